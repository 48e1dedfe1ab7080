#pragma once

class QWidget;

namespace HarbrixUI {

enum class Appearance { light, dark };

// The appearance a widget draws in: the nearest one set in its environment,
// else the desktop's.
[[nodiscard]] Appearance appearanceOf(const QWidget *widget);

// Draws `widget` and its descendants in `appearance` whatever the desktop says.
void setAppearance(QWidget *widget, Appearance appearance);

} // namespace HarbrixUI
