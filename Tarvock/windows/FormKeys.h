#pragma once

class QAbstractButton;
class QKeyEvent;

namespace Tarvock {

// The keys of a screen with a leaving and a primary button: Escape presses
// `leave`; Return and Enter press `primary`, except in a one-line text
// field, which keeps them. True when the key was one of these.
bool pressFormKey(const QKeyEvent &event, QAbstractButton *leave, QAbstractButton *primary);

} // namespace Tarvock
