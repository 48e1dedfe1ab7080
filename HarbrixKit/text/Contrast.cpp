/*
 * Turns 0xRRGGBB colours into WCAG contrast figures: channel picks one byte by its shift, linear
 * undoes the sRGB curve, luminance weights the three linear channels and ratio compares two
 * luminances; blend mixes channels directly in sRGB without linearising.
 */
#include "HarbrixKit/text/Contrast.h"

#include <algorithm>
#include <cmath>

namespace HarbrixKit::Contrast {

namespace {

double channel(std::uint32_t colour, int shift)
{
    return double((colour >> shift) & 0xff);
}

double linear(double value)
{
    const double v = value / 255;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

} // namespace

std::uint32_t blend(std::uint32_t a, std::uint32_t b, double t)
{
    std::uint32_t result = 0;
    for (const int shift : {16, 8, 0}) {
        // With t in 0...1 each mixed channel stays within 0...255, so the shifted byte cannot
        // spill into its neighbour.
        const double mixed = std::round(t * channel(a, shift) + (1 - t) * channel(b, shift));
        result |= std::uint32_t(mixed) << shift;
    }
    return result;
}

double luminance(std::uint32_t colour)
{
    return 0.2126 * linear(channel(colour, 16)) + 0.7152 * linear(channel(colour, 8))
           + 0.0722 * linear(channel(colour, 0));
}

double ratio(std::uint32_t a, std::uint32_t b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace HarbrixKit::Contrast
