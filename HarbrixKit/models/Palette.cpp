/*
 * Two fixed palettes, each built once on first call and returned by reference, so the same object
 * is handed out every time. Callers can compare palettes with `==`, and `name` is part of that
 * comparison.
 */
#include "HarbrixKit/models/Palette.h"

#include "HarbrixKit/SelfDescribing.h"

namespace HarbrixKit {

// The build fails here unless Palette meets the SelfDescribing concept.
static_assert(SelfDescribing<Palette>);

const Palette &Palette::dark()
{
    // Opaque window colours are plain hex values; every other colour is a Tone with its own alpha.
    static const Palette palette{
        .windowTop = 0x15132A,
        .windowBottom = 0x09080F,
        .card = {0xFFFFFF, 0.06},
        .cardStroke = {0xFFFFFF, 0.07},
        .hairline = {0xFFFFFF, 0.07},
        .primary = {0xFFFFFF, 0.92},
        .secondary = {0xFFFFFF, 0.62},
        .tertiary = {0xFFFFFF, 0.55},
        .onAccent = {0x000000, 0.8},
        .danger = {0xFF6B6B, 1},
        .name = QStringLiteral("dark"),
    };
    return palette;
}

const Palette &Palette::light()
{
    // In the light palette the text tones are dark and `onAccent` is white, the opposite of the
    // dark palette.
    static const Palette palette{
        .windowTop = 0xF6F5FB,
        .windowBottom = 0xE8E6F0,
        .card = {0xFFFFFF, 0.72},
        .cardStroke = {0x000000, 0.13},
        .hairline = {0x000000, 0.08},
        .primary = {0x17161F, 1},
        .secondary = {0x000000, 0.62},
        .tertiary = {0x000000, 0.56},
        .onAccent = {0xFFFFFF, 1},
        .danger = {0xBE2E28, 1},
        .name = QStringLiteral("light"),
    };
    return palette;
}

} // namespace HarbrixKit
