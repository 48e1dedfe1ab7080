/*
 * Turns packed 0xRRGGBB values and opacities into QColors, picks the dark or light tone by
 * appearance, and blends two colours channel by channel.
 */
#include "HarbrixUI/look/DynamicColor.h"

namespace HarbrixUI {

QColor DynamicColor::resolve(Appearance appearance) const
{
    return appearanceColor(appearance, dark.hex, light.hex, dark.alpha, light.alpha);
}

QColor colorFromHex(std::uint32_t hex, double alpha)
{
    // The shifts take out one byte each: 0x3366CC gives red 0x33, green 0x66 and blue 0xCC.
    QColor color((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF);
    color.setAlphaF(float(alpha));
    return color;
}

QColor appearanceColor(Appearance appearance, std::uint32_t darkHex, std::uint32_t lightHex, double darkAlpha,
                       double lightAlpha)
{
    if (appearance == Appearance::dark)
        return colorFromHex(darkHex, darkAlpha);
    return colorFromHex(lightHex, lightAlpha);
}

QColor mixed(const QColor &from, const QColor &to, qreal amount)
{
    // A linear blend of each channel: red 0.2 mixed toward 0.6 by 0.25 gives 0.2 + 0.4 × 0.25 =
    // 0.3.
    const auto mix = [amount](float a, float b) { return a + (b - a) * float(amount); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

QColor dangerLabelProvider(Appearance appearance)
{
    return appearanceColor(appearance, 0x000000, 0xFFFFFF, 0.8, 1);
}

} // namespace HarbrixUI
