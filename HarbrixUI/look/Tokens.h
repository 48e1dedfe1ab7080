#pragma once

#include "HarbrixUI/look/DynamicColor.h"

#include <QtGlobal>

// The kit's look in one place: inks for text and symbols, surfaces for
// windows, cards and controls, corner radii and spacings. Sizes are in points,
// which are logical pixels here.
namespace HarbrixUI {

namespace Ink {
[[nodiscard]] const DynamicColor &primary();
[[nodiscard]] const DynamicColor &secondary();
[[nodiscard]] const DynamicColor &tertiary();
[[nodiscard]] const DynamicColor &onAccent();
[[nodiscard]] const DynamicColor &danger();
} // namespace Ink

namespace Surface {
// Always opaque, whatever the palette's opacity.
[[nodiscard]] const DynamicColor &windowTop();
[[nodiscard]] const DynamicColor &windowBottom();
[[nodiscard]] const DynamicColor &card();
[[nodiscard]] const DynamicColor &cardStroke();
[[nodiscard]] const DynamicColor &hairline();
// Fill of text fields, chip rows, switch and slider tracks, plain capsules.
[[nodiscard]] const DynamicColor &control();
// One-point border of those controls.
[[nodiscard]] const DynamicColor &controlStroke();
// A pressed plain capsule, steppers, step dots.
[[nodiscard]] const DynamicColor &controlPressed();
// Top of a card's edge gradient.
[[nodiscard]] const DynamicColor &cardHighlight();
// Card shadows; invisible in the dark appearance.
[[nodiscard]] const DynamicColor &shadow();
} // namespace Surface

namespace Radius {
inline constexpr qreal hero = 24;
inline constexpr qreal card = 14;
inline constexpr qreal notice = 18;
inline constexpr qreal chip = 8;
} // namespace Radius

namespace Space {
inline constexpr qreal xs = 4;
inline constexpr qreal s = 8;
inline constexpr qreal m = 12;
inline constexpr qreal l = 16;
inline constexpr qreal panel = 18;
inline constexpr qreal xl = 24;
} // namespace Space

} // namespace HarbrixUI
