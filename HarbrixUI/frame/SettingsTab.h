#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace HarbrixUI {

// The settings window's tabs; the window keeps the chosen one's raw value
// under storageKey in the application's defaults.
enum class SettingsTab { general, about };

namespace SettingsTabs {
inline constexpr char storageKey[] = "settings.tab";

[[nodiscard]] QString rawValue(SettingsTab tab);
// None for a value that names no tab.
[[nodiscard]] std::optional<SettingsTab> fromRawValue(const QString &raw);
[[nodiscard]] QString title(SettingsTab tab);
} // namespace SettingsTabs

// What the General tab shows of the application's updates.
struct UpdatesState
{
    bool configured = false; // the update feed is set up
    bool canCheck = false;   // a check may start now
    std::function<void()> check;
};

} // namespace HarbrixUI
