#pragma once

#include "HarbrixKit/models/Shortcut.h"

#include <Qt>

#include <optional>

// Keys as the kit's shortcuts store them: the platform's virtual key codes
// (the key's place on the ANSI keyboard) and its four modifiers. On Linux
// Control, Alt, Shift and the Super (Meta) key stand for control, option,
// shift and command.
namespace HarbrixUI::KeyCodes {

// The virtual key code of a key Qt reports; keypad keys by the keypad flag.
// None for keys without one.
[[nodiscard]] std::optional<quint16> virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

[[nodiscard]] HarbrixKit::Shortcut::Modifiers modifiers(Qt::KeyboardModifiers modifiers);

} // namespace HarbrixUI::KeyCodes
