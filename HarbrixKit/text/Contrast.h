#pragma once

#include <cstdint>

// Colour arithmetic on 0xRRGGBB values in sRGB; the top byte is ignored on
// input and zero on output.
namespace HarbrixKit::Contrast {

// t * a + (1 - t) * b per channel, halves rounded away from zero; t lies in 0...1.
[[nodiscard]] std::uint32_t blend(std::uint32_t a, std::uint32_t b, double t);

// WCAG 2 relative luminance: 0 for black to 1 for white.
[[nodiscard]] double luminance(std::uint32_t colour);

// (lighter + 0.05) / (darker + 0.05): 1 to 21, whatever the order.
[[nodiscard]] double ratio(std::uint32_t a, std::uint32_t b);

} // namespace HarbrixKit::Contrast
