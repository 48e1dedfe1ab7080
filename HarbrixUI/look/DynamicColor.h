#pragma once

#include "HarbrixKit/models/Palette.h"
#include "HarbrixUI/look/Appearance.h"

#include <QColor>

#include <cstdint>

namespace HarbrixUI {

// A colour that follows the appearance: one tone for dark, one for light,
// chosen when it is drawn.
struct DynamicColor
{
    HarbrixKit::Palette::Tone dark;
    HarbrixKit::Palette::Tone light;

    [[nodiscard]] QColor resolve(Appearance appearance) const;
    [[nodiscard]] QColor resolve(const QWidget *widget) const { return resolve(appearanceOf(widget)); }

    bool operator==(const DynamicColor &) const = default;
};

// An sRGB colour from the low 24 bits of `hex` (0xRRGGBB) with opacity `alpha`;
// higher bits are ignored.
[[nodiscard]] QColor colorFromHex(std::uint32_t hex, double alpha = 1);

// The dark tone in the dark appearance, the light tone otherwise.
[[nodiscard]] QColor appearanceColor(Appearance appearance, std::uint32_t darkHex, std::uint32_t lightHex,
                                     double darkAlpha, double lightAlpha);

// `from` turned `amount` (0 to 1) of the way into `to`, channels and opacity alike.
[[nodiscard]] QColor mixed(const QColor &from, const QColor &to, qreal amount);

// The label colour of the destructive button.
[[nodiscard]] QColor dangerLabelProvider(Appearance appearance);

} // namespace HarbrixUI
