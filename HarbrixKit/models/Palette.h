#pragma once

#include <QString>

#include <cstdint>

namespace HarbrixKit {

// The kit's window colours as plain numbers, one palette per appearance.
// Colours are 0xRRGGBB in sRGB; tones carry their own opacity.
struct Palette
{
    struct Tone
    {
        std::uint32_t hex = 0;
        double alpha = 1;

        bool operator==(const Tone &) const = default;
    };

    std::uint32_t windowTop = 0;
    std::uint32_t windowBottom = 0;
    Tone card;
    Tone cardStroke;
    Tone hairline;
    Tone primary;
    Tone secondary;
    Tone tertiary;
    Tone onAccent;
    Tone danger;
    QString name;

    [[nodiscard]] static const Palette &dark();
    [[nodiscard]] static const Palette &light();

    [[nodiscard]] QString description() const { return name; }
    [[nodiscard]] QString testDescription() const { return name; }

    bool operator==(const Palette &) const = default;
};

} // namespace HarbrixKit
