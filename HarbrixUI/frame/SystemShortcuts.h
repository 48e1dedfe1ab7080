#pragma once

#include "HarbrixKit/models/Shortcut.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The shortcuts the desktop itself has in use: GNOME's window-manager, shell
// and media-key bindings and KDE's global shortcuts.
namespace HarbrixUI::SystemShortcuts {

[[nodiscard]] QSet<HarbrixKit::Shortcut> taken();

// One GNOME accelerator ("<Primary><Alt>t"); none for keys without a
// virtual key code and for "disabled".
[[nodiscard]] std::optional<HarbrixKit::Shortcut> fromAccelerator(const QString &accelerator);
// The accelerators of `gsettings list-recursively` output lines.
[[nodiscard]] QSet<HarbrixKit::Shortcut> fromGSettings(const QString &listing);
// The active shortcuts of a kglobalshortcutsrc file's text.
[[nodiscard]] QSet<HarbrixKit::Shortcut> fromKdeConfig(const QString &text);

} // namespace HarbrixUI::SystemShortcuts
