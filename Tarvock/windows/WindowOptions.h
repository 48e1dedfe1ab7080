#pragma once

#include "SiteAppCore/record/AppSpec.h"

#include <QList>
#include <QWidget>

#include <utility>

namespace HarbrixUI {
class ChipPicker;
class GlassStepper;
class SettingsRow;
class SettingsSwitch;
class TextBlock;
} // namespace HarbrixUI

namespace Tarvock {

class PasskeySwitch;
class TarvockModel;

// The Window tab: the window's size, its title bar and buttons, and how the
// app keeps pages, logins and passwords.
// Its cards cast their shadows beyond it: lay it out with cardShadowRoom()
// (addWithRoom) to see them whole.
class WindowOptions final : public QWidget
{
    Q_OBJECT

public:
    // `passkeysReady` tells whether this computer can serve passkeys now.
    WindowOptions(TarvockModel *model, bool passkeysReady, QWidget *parent = nullptr);

    [[nodiscard]] HarbrixUI::ChipPicker *sizePicker() const { return m_size; }
    [[nodiscard]] HarbrixUI::SettingsRow *widthRow() const { return m_widthRow; }
    [[nodiscard]] HarbrixUI::SettingsRow *heightRow() const { return m_heightRow; }
    [[nodiscard]] HarbrixUI::GlassStepper *widthStepper() const { return m_width; }
    [[nodiscard]] HarbrixUI::GlassStepper *heightStepper() const { return m_height; }
    // The switch row of a yes-or-no setting of the app record, if shown here.
    [[nodiscard]] HarbrixUI::SettingsSwitch *switchFor(bool SiteAppCore::AppSpec::*key) const;
    [[nodiscard]] PasskeySwitch *passkeys() const { return m_passkeys; }
    [[nodiscard]] HarbrixUI::TextBlock *note() const { return m_note; }

private:
    void follow();

    TarvockModel *m_model;
    HarbrixUI::ChipPicker *m_size;
    HarbrixUI::SettingsRow *m_widthRow;
    HarbrixUI::SettingsRow *m_heightRow;
    HarbrixUI::GlassStepper *m_width;
    HarbrixUI::GlassStepper *m_height;
    QList<std::pair<bool SiteAppCore::AppSpec::*, HarbrixUI::SettingsSwitch *>> m_switches;
    PasskeySwitch *m_passkeys;
    HarbrixUI::TextBlock *m_note;
};

} // namespace Tarvock
