#pragma once

#include <QWidget>

namespace HarbrixUI {
class ChipPicker;
class SettingsSwitch;
} // namespace HarbrixUI

namespace Tarvock {

class TarvockModel;

// The card of where the app lives: title bar, Dock or menu bar, ad
// blocking and opening at login, each bound to the draft's setting.
// Its card casts its shadow beyond it: lay it out with cardShadowRoom()
// (addWithRoom) to see it whole.
class AppPlace final : public QWidget
{
    Q_OBJECT

public:
    explicit AppPlace(TarvockModel *model, QWidget *parent = nullptr);

    [[nodiscard]] HarbrixUI::SettingsSwitch *hideTitleBar() const { return m_hideTitleBar; }
    [[nodiscard]] HarbrixUI::ChipPicker *livesIn() const { return m_livesIn; }
    [[nodiscard]] HarbrixUI::SettingsSwitch *blockAds() const { return m_blockAds; }
    [[nodiscard]] HarbrixUI::SettingsSwitch *openAtLogin() const { return m_openAtLogin; }

private:
    void follow();

    TarvockModel *m_model;
    HarbrixUI::SettingsSwitch *m_hideTitleBar;
    HarbrixUI::ChipPicker *m_livesIn;
    HarbrixUI::SettingsSwitch *m_blockAds;
    HarbrixUI::SettingsSwitch *m_openAtLogin;
};

} // namespace Tarvock
