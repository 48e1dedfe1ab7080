#pragma once

#include <QString>

namespace Platform {

// The user's folders, on the freedesktop layout. Every path is absolute and
// has no trailing separator; none is created here.
namespace UserFolders {

[[nodiscard]] QString home();
[[nodiscard]] QString applicationSupport();        // $XDG_DATA_HOME or ~/.local/share
[[nodiscard]] QString caches();                    // $XDG_CACHE_HOME or ~/.cache
[[nodiscard]] QString preferences();               // $XDG_CONFIG_HOME or ~/.config
[[nodiscard]] QString library(const QString &name); // WebKit, HTTPStorages, Cookies, ... under the data home
[[nodiscard]] QString appGroupContainer(const QString &groupId);
[[nodiscard]] QString applications();              // ~/Applications
[[nodiscard]] QString trash();                     // $XDG_DATA_HOME/Trash
[[nodiscard]] QString autostart();                 // $XDG_CONFIG_HOME/autostart

} // namespace UserFolders
} // namespace Platform
