/*
 * Defines the kit's inks and surfaces as a pair of colours, one for the dark appearance and one
 * for the light. Most come from the HarbrixKit dark and light palettes, read through a pointer to
 * a Palette member. The rest are given directly as a colour with an opacity. Each is built on its
 * first call, held in a function-local static and returned by reference.
 */
#include "HarbrixUI/look/Tokens.h"

using HarbrixKit::Palette;

namespace HarbrixUI {

namespace {

// One member pointer picks the same field from both palettes, dark first and light second, which
// is the order every literal pair below follows too.
DynamicColor fromPalettes(Palette::Tone Palette::*field)
{
    return {Palette::dark().*field, Palette::light().*field};
}

DynamicColor opaqueFromPalettes(std::uint32_t Palette::*field)
{
    // Builds each tone from the palette's raw value with opacity 1, setting aside any opacity the
    // palette holds; this keeps window surfaces opaque.
    return {{Palette::dark().*field, 1}, {Palette::light().*field, 1}};
}

} // namespace

namespace Ink {

const DynamicColor &primary()
{
    static const DynamicColor color = fromPalettes(&Palette::primary);
    return color;
}

const DynamicColor &secondary()
{
    static const DynamicColor color = fromPalettes(&Palette::secondary);
    return color;
}

const DynamicColor &tertiary()
{
    static const DynamicColor color = fromPalettes(&Palette::tertiary);
    return color;
}

const DynamicColor &onAccent()
{
    static const DynamicColor color = fromPalettes(&Palette::onAccent);
    return color;
}

const DynamicColor &danger()
{
    static const DynamicColor color = fromPalettes(&Palette::danger);
    return color;
}

} // namespace Ink

namespace Surface {

const DynamicColor &windowTop()
{
    static const DynamicColor color = opaqueFromPalettes(&Palette::windowTop);
    return color;
}

const DynamicColor &windowBottom()
{
    static const DynamicColor color = opaqueFromPalettes(&Palette::windowBottom);
    return color;
}

const DynamicColor &card()
{
    static const DynamicColor color = fromPalettes(&Palette::card);
    return color;
}

const DynamicColor &cardStroke()
{
    static const DynamicColor color = fromPalettes(&Palette::cardStroke);
    return color;
}

const DynamicColor &hairline()
{
    static const DynamicColor color = fromPalettes(&Palette::hairline);
    return color;
}

const DynamicColor &control()
{
    // White at 9% in dark, black at 5% in light: a faint lift on either background.
    static const DynamicColor color{{0xFFFFFF, 0.09}, {0x000000, 0.05}};
    return color;
}

const DynamicColor &controlStroke()
{
    static const DynamicColor color{{0xFFFFFF, 0.12}, {0x000000, 0.10}};
    return color;
}

const DynamicColor &controlPressed()
{
    static const DynamicColor color{{0xFFFFFF, 0.16}, {0x000000, 0.10}};
    return color;
}

const DynamicColor &cardHighlight()
{
    static const DynamicColor color{{0xFFFFFF, 0.12}, {0xFFFFFF, 0.95}};
    return color;
}

const DynamicColor &shadow()
{
    // Opacity 0 in the dark appearance, so card shadows paint nothing there, and isVisible() on a
    // Shadow made from it is false.
    static const DynamicColor color{{0x000000, 0}, {0x2A2160, 0.13}};
    return color;
}

} // namespace Surface

} // namespace HarbrixUI
