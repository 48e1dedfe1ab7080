/*
 * Builds fonts from the application font, scaled so that a size given in kit points comes out in
 * logical pixels. Each named font is cached in a function-local static on its first call.
 */
#include "HarbrixUI/look/Fonts.h"

#include <QGuiApplication>

namespace HarbrixUI::Font {

namespace {

// Font sizes are given in points at 72 per inch while the desktop lays text
// out at 96 logical pixels per inch; a point of ours is one logical pixel.
constexpr qreal pointsPerPixel = 72.0 / 96.0;

} // namespace

QFont system(qreal points, QFont::Weight weight, Design design)
{
    QFont font = QGuiApplication::font();
    // Rounded faces come first in the family list, with the application font's own family last, so
    // the first of them that is installed wins.
    if (design == Design::rounded) {
        font.setFamilies({QStringLiteral("Nunito"), QStringLiteral("Varela Round"),
                          QStringLiteral("M PLUS Rounded 1c"), font.family()});
    }
    // Multiplies by 0.75: 16 kit points become a point size of 12, which draws 16 pixels high at
    // 96 per inch.
    font.setPointSizeF(points * pointsPerPixel);
    font.setWeight(weight);
    return font;
}

qreal points(const QFont &font)
{
    // Undoes the scaling in system(): a point size of 9 reads back as 12.
    return font.pointSizeF() / pointsPerPixel;
}

const QFont &heroNumber()
{
    // Made once; a later change to the application font leaves this font, like every other cached
    // one, as it was.
    static const QFont font = system(42, QFont::Bold, Design::rounded);
    return font;
}

const QFont &onboardingTitle()
{
    static const QFont font = system(26, QFont::Bold, Design::rounded);
    return font;
}

const QFont &statNumber()
{
    static const QFont font = system(24, QFont::Bold, Design::rounded);
    return font;
}

const QFont &inlineNumber()
{
    static const QFont font = system(15, QFont::DemiBold, Design::rounded);
    return font;
}

const QFont &smallNumber()
{
    static const QFont font = system(12, QFont::DemiBold, Design::rounded);
    return font;
}

const QFont &headline15()
{
    static const QFont font = system(15, QFont::DemiBold);
    return font;
}

const QFont &title13()
{
    static const QFont font = system(13, QFont::DemiBold);
    return font;
}

const QFont &button12()
{
    static const QFont font = system(12, QFont::Medium);
    return font;
}

const QFont &body13()
{
    static const QFont font = system(13);
    return font;
}

const QFont &captionText()
{
    static const QFont font = system(11.5);
    return font;
}

const QFont &label()
{
    static const QFont font = system(11, QFont::DemiBold);
    return font;
}

} // namespace HarbrixUI::Font
