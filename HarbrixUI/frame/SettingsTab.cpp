/*
 * Converts settings tabs to and from stable raw strings and gives their displayed titles.
 */
#include "HarbrixUI/frame/SettingsTab.h"

#include "HarbrixKit/text/Copy.h"

namespace HarbrixUI::SettingsTabs {

QString rawValue(SettingsTab tab)
{
    // Any tab other than general maps to "about".
    return tab == SettingsTab::general ? QStringLiteral("general") : QStringLiteral("about");
}

std::optional<SettingsTab> fromRawValue(const QString &raw)
{
    // Compares against each tab's raw value, so an unknown or differently cased string gives no
    // tab.
    for (const SettingsTab tab : {SettingsTab::general, SettingsTab::about}) {
        if (raw == rawValue(tab))
            return tab;
    }
    return std::nullopt;
}

QString title(SettingsTab tab)
{
    return tab == SettingsTab::general ? HarbrixKit::Copy::Settings::tabGeneral()
                                       : HarbrixKit::Copy::Settings::tabAbout();
}

} // namespace HarbrixUI::SettingsTabs
