#pragma once

#include <QWidget>

namespace HarbrixUI {
class SettingsSwitch;
class ShortcutField;
} // namespace HarbrixUI

namespace Tarvock {

class TarvockModel;

// The Shortcut tab: the keys that show or hide the app from anywhere, and
// how its window keeps above others or starts hidden.
// Its cards cast their shadows beyond it: lay it out with cardShadowRoom()
// (addWithRoom) to see them whole.
class ShortcutOptions final : public QWidget
{
    Q_OBJECT

public:
    explicit ShortcutOptions(TarvockModel *model, QWidget *parent = nullptr);

    [[nodiscard]] HarbrixUI::ShortcutField *shortcutField() const { return m_shortcut; }
    [[nodiscard]] HarbrixUI::SettingsSwitch *alwaysOnTopSwitch() const { return m_onTop; }
    [[nodiscard]] HarbrixUI::SettingsSwitch *startHiddenSwitch() const { return m_hidden; }

private:
    void follow();

    TarvockModel *m_model;
    HarbrixUI::ShortcutField *m_shortcut;
    HarbrixUI::SettingsSwitch *m_onTop;
    HarbrixUI::SettingsSwitch *m_hidden;
};

} // namespace Tarvock
