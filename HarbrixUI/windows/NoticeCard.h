#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace HarbrixUI {

class CardFocus;
class KeyClaim;
class TextBlock;

enum class NoticeOutcome { done, failed, locked };

// A floating card that says how a task ended: a symbol, a title, optional
// preview and detail lines, up to two buttons and a button that reveals the
// result's folder. Its title is announced each time it is shown. It floats
// on an opaque glass surface with a rounded edge and a deep shadow.
//
// With buttons, it takes the keys when shown: its default button (the
// prominent one, or the only one) has the focus, and while the focus is in
// the card Return presses that button and Escape the other one, or the only
// one. A click elsewhere leaves the keys there.
class NoticeCard final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    struct Action
    {
        QString title;
        bool prominent = false;
        std::function<void()> run;
    };

    struct Folder
    {
        QString name;
        std::function<void()> open;
    };

    static constexpr qreal cornerRadius = 18;
    static constexpr qreal iconSide = 32;

    // `symbol` is the symbol of a done card; without one the card draws its
    // check. Of `actions`, only the first two are kept.
    NoticeCard(NoticeOutcome outcome, const std::optional<QString> &symbol, const QString &title,
               const std::optional<QString> &preview, const std::optional<QString> &detail,
               const std::optional<Folder> &folder, const QList<Action> &actions, qreal width,
               QWidget *parent = nullptr);
    ~NoticeCard() override;

    [[nodiscard]] NoticeOutcome outcome() const { return m_outcome; }
    [[nodiscard]] QString title() const { return m_title; }
    // The symbol on the disc; none when the card draws its check.
    [[nodiscard]] std::optional<QString> shownSymbol() const;
    [[nodiscard]] QList<QAbstractButton *> actionButtons() const { return m_buttons; }
    [[nodiscard]] QAbstractButton *folderButton() const { return m_folderButton; }
    [[nodiscard]] TextBlock *titleText() const { return m_titleText; }
    [[nodiscard]] TextBlock *previewText() const { return m_previewText; }

    // Answered or replaced, though it may still be fading out: the focus
    // goes back where it was before the card took it, and its keys go.
    void letGo();

    // A container whose parts speak for themselves.
    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    NoticeOutcome m_outcome;
    std::optional<QString> m_symbol;
    QString m_title;
    QList<Action> m_actions;
    QList<QAbstractButton *> m_buttons;
    QAbstractButton *m_folderButton = nullptr;
    TextBlock *m_titleText = nullptr;
    TextBlock *m_previewText = nullptr;
    CardFocus *m_focus = nullptr;
    QList<KeyClaim *> m_claims;
};

} // namespace HarbrixUI
