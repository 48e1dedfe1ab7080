#pragma once

class QAbstractButton;
class QKeyEvent;

namespace Tarvock {

// The keys of a screen with a leaving and a primary button: Escape presses
// `leave`; Return and Enter press `primary` while it is enabled, from any
// control that hands them on (a focused button presses itself, and a text
// field that keeps Return takes it, before the screen sees it). True when
// the key was one of these.
bool pressFormKey(const QKeyEvent &event, QAbstractButton *leave, QAbstractButton *primary);

} // namespace Tarvock
