#pragma once

#include <QString>

namespace Platform {

// Programs started when the user logs in: XDG autostart entries,
// <config>/autostart/<id>.desktop. An entry is enabled when its file exists
// and does not say Hidden=true.
namespace Autostart {

// The entry's file; empty for an id that cannot be a plain file name.
[[nodiscard]] QString path(const QString &id);

[[nodiscard]] bool isEnabled(const QString &id);

// Writes the entry atomically, starting `executable` with no arguments.
// Throws SystemError (EINVAL for an unusable id or a path with a line break).
void enable(const QString &id, const QString &name, const QString &executable);

// Removes the entry; an entry that is not there is already off. Throws
// SystemError.
void disable(const QString &id);

// The Exec value that starts `executable`: quoted where the desktop entry
// rules ask for it, with "%" doubled and backslashes escaped.
[[nodiscard]] QString execLine(const QString &executable);

} // namespace Autostart
} // namespace Platform
