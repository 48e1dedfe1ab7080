#pragma once

#include "HarbrixUI/frame/LoginItem.h"
#include "HarbrixUI/frame/SettingsTab.h"

#include <QPointer>
#include <QWidget>

#include <optional>

#include <QAbstractButton>

namespace HarbrixUI {

// The settings window's General tab: the application's own content, then
// "Open at login" (when offered), then updates. Laid out in settings cards
// inside the glass shell, as a grouped form elsewhere.
// Its cards cast their shadows beyond it: lay it out with cardShadowRoom()
// (addWithRoom) to see them whole.
class GeneralSettingsTab final : public QWidget
{
    Q_OBJECT

public:
    // The tab takes `extra` (may be null) as its child.
    GeneralSettingsTab(const UpdatesState &updates, bool offersLoginItem, QWidget *extra, QWidget *parent = nullptr);

    void setUpdates(const UpdatesState &updates);

    // None until the tab first comes on screen with the login item offered.
    [[nodiscard]] std::optional<LoginItem::Status> loginStatus() const { return m_login; }
    [[nodiscard]] std::optional<QString> loginError() const { return m_loginError; }
    [[nodiscard]] bool isGlass() const { return m_glass; }

    // The controls as laid out now; null when not shown.
    [[nodiscard]] QAbstractButton *loginSwitch() const { return m_loginSwitch; }
    [[nodiscard]] QAbstractButton *openLoginItemsButton() const { return m_openLoginItems; }
    [[nodiscard]] QAbstractButton *checkButton() const { return m_check; }

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void rebuild();
    void buildGlass(QWidget *body);
    void buildPlain(QWidget *body);
    void changeLogin(bool on);
    void openLoginItems();
    [[nodiscard]] bool loginShownOn() const;
    [[nodiscard]] QString updatesDetail() const;

    UpdatesState m_updates;
    bool m_offersLoginItem;
    QPointer<QWidget> m_extra;
    std::optional<LoginItem::Status> m_login;
    std::optional<QString> m_loginError;
    bool m_glass = false;
    QWidget *m_body = nullptr;
    QPointer<QAbstractButton> m_loginSwitch;
    QPointer<QAbstractButton> m_openLoginItems;
    QPointer<QAbstractButton> m_check;
};

} // namespace HarbrixUI
