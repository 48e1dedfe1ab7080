#pragma once

#include <QString>

#include <optional>

namespace HarbrixKit {

// Names of keys by their platform virtual key codes.
namespace KeyNames {

// The special key's glyph or function key's name, else the typed characters
// upper-cased, else the letter on the ANSI layout, else "#<code>".
[[nodiscard]] QString name(quint16 keyCode, const std::optional<QString> &characters = std::nullopt);
[[nodiscard]] std::optional<QString> functionKeyName(quint16 keyCode);
[[nodiscard]] bool isModifierKey(quint16 keyCode);
// The text key and English default of a special key's spoken name.
struct SpokenName { QString key; QString english; };
[[nodiscard]] std::optional<SpokenName> spokenName(quint16 keyCode);

} // namespace KeyNames
} // namespace HarbrixKit
