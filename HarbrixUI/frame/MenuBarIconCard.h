#pragma once

#include <QWidget>

class QAbstractButton;

namespace HarbrixUI {

class SettingsSwitch;

// The settings card of a menu-bar app: the "Show in the menu bar" switch
// and, while the icon is hidden, a button that quits the app (the only way
// out when it has neither a Dock icon nor a menu-bar icon).
// Its card casts its shadow beyond it: lay it out with cardShadowRoom()
// (addWithRoom) to see it whole.
class MenuBarIconCard final : public QWidget
{
    Q_OBJECT

public:
    MenuBarIconCard(const QString &app, bool on, QWidget *parent = nullptr);

    [[nodiscard]] bool isOn() const;
    void setOn(bool on);

    [[nodiscard]] SettingsSwitch *iconSwitch() const { return m_switch; }
    [[nodiscard]] QAbstractButton *quitButton() const { return m_quit; }

signals:
    // The user turned the icon on or off.
    void toggled(bool on);

private:
    SettingsSwitch *m_switch;
    QAbstractButton *m_quit;
};

} // namespace HarbrixUI
