#pragma once

class QAbstractButton;
class QEvent;
class QKeyEvent;

namespace HarbrixUI::ReturnKey {

// Return or Enter, with no modifier but the keypad's.
[[nodiscard]] bool is(const QKeyEvent &key);

// For a button's event(): as on every Linux desktop, a focused button takes
// Return and Enter as it takes Space, ahead of the window's shortcuts, a
// card's confirming button and a screen's primary one. A disabled button
// takes them too and does nothing, so the key never presses another. True
// when `event` was such a key, now handled.
bool pressButton(QAbstractButton &button, QEvent *event);

} // namespace HarbrixUI::ReturnKey
