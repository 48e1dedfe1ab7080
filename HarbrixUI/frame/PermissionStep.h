#pragma once

#include "HarbrixKit/config/Product.h"
#include "HarbrixKit/models/Permission.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;

namespace HarbrixUI {

class PillButton;
class TextBlock;

// The path through the system settings as a row of capsules, the last one
// in the accent; read as one element, the pane names joined by ", ".
class PathCrumbs final : public QWidget
{
    Q_OBJECT

public:
    explicit PathCrumbs(const QStringList &pane, QWidget *parent = nullptr);

    [[nodiscard]] QStringList pane() const { return m_pane; }

private:
    QStringList m_pane;
};

// The onboarding step of one privacy permission: a badge, the title and the
// reason, the path and what to do there, and a row with the live status
// and the buttons. It holds no state of its own: the owner passes whether
// the permission is granted (normally from its PermissionMonitor). The step
// itself takes the keys, for Return; with the keyboard's focus it rings its
// instructions.
class PermissionStep final : public QWidget
{
    Q_OBJECT

public:
    struct Texts
    {
        QString title;
        // Why the app needs the permission.
        QString why;
        // The badge's symbol.
        QString symbol;
    };

    PermissionStep(const HarbrixKit::Permission &permission, const HarbrixKit::Product &product, const Texts &texts,
                   bool granted, std::function<void()> reopen, bool returnOpens, std::function<void()> open,
                   QWidget *parent = nullptr);

    [[nodiscard]] bool granted() const { return m_granted; }
    void setGranted(bool granted);

    [[nodiscard]] PillButton *openButton() const { return m_open; }
    // Present only while a reopen action is set and the permission is not granted.
    [[nodiscard]] PillButton *reopenButton() const { return m_reopen; }
    [[nodiscard]] QString stuckNote() const;
    [[nodiscard]] QString statusText() const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuildState();
    void updateFocusRing();

    HarbrixKit::Permission m_permission;
    HarbrixKit::Product m_product;
    bool m_granted;
    bool m_returnOpens;
    std::function<void()> m_reopenAction;
    std::function<void()> m_openAction;
    QWidget *m_instructions = nullptr;
    QWidget *m_stuckRow = nullptr;
    TextBlock *m_stuck = nullptr;
    QWidget *m_status = nullptr;
    PillButton *m_reopen = nullptr;
    PillButton *m_open = nullptr;
    QVBoxLayout *m_card = nullptr;
    QHBoxLayout *m_buttons = nullptr;
};

} // namespace HarbrixUI
