#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace HarbrixKit {
struct Shortcut;
}

// What a key types on the keyboard layout in use, for showing shortcuts.
namespace HarbrixUI::KeyboardLayout {

// The character of the key (a platform virtual key code) with no modifiers
// on the current layout, trimmed of white space and control characters;
// none when that leaves nothing or no layout can be read (no X display).
[[nodiscard]] std::optional<QString> character(quint16 keyCode);
// The same on the given X display.
[[nodiscard]] std::optional<QString> character(quint16 keyCode, const QByteArray &display);

// The shortcut's text with its key's character on the current layout.
[[nodiscard]] QString label(const HarbrixKit::Shortcut &shortcut);

} // namespace HarbrixUI::KeyboardLayout
