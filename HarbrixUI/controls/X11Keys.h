#pragma once

#include <QtGlobal>

#include <optional>

// Where the platform's virtual key codes (places on the ANSI keyboard) sit on
// a Linux keyboard: the kernel's input codes, which X servers with evdev key
// codes offset by 8.
namespace HarbrixUI::X11Keys {

[[nodiscard]] std::optional<quint16> inputCode(quint16 virtualKey);
[[nodiscard]] std::optional<quint8> x11KeyCode(quint16 virtualKey);

} // namespace HarbrixUI::X11Keys
