/*
 * Checks the fixed look values. Each DynamicColor token resolves to a set RGB and alpha per
 * Appearance. colorFromHex keeps only the low 24 bits and takes its alpha from the second
 * argument. mixed interpolates channels and alpha, and every named font has a set point size and
 * weight. An Accent takes its top, bottom and ink colours and its gradient from a
 * HarbrixKit::AccentPair but compares by name alone, and a widget with no accent set anywhere up
 * its tree gets the kit accent. Colours are compared as a 24-bit hex value plus an alpha within
 * 0.001.
 */
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

struct Expected
{
    std::uint32_t hex;
    double alpha;
};

// QColor::rgb() packs alpha into the top byte of 0xAARRGGBB; masking with 0xFFFFFF leaves only RGB
// for the hex check, and alpha is compared separately within a tolerance.
void expectColour(const QColor &colour, Expected expected, const char *name)
{
    EXPECT_EQ(colour.rgb() & 0xFFFFFFu, expected.hex) << name;
    EXPECT_NEAR(colour.alphaF(), expected.alpha, 0.001) << name;
}

} // namespace

TEST(Tokens, ResolvePerAppearance)
{
    // Each case pairs one token with its dark and light expectations; the name labels any failing
    // check.
    struct Case { const char *name; const DynamicColor &token; Expected dark; Expected light; };
    const Case cases[] = {
        {"Ink.primary", Ink::primary(), {0xFFFFFF, 0.92}, {0x17161F, 1}},
        {"Ink.secondary", Ink::secondary(), {0xFFFFFF, 0.62}, {0x000000, 0.62}},
        {"Ink.tertiary", Ink::tertiary(), {0xFFFFFF, 0.55}, {0x000000, 0.56}},
        {"Ink.onAccent", Ink::onAccent(), {0x000000, 0.8}, {0xFFFFFF, 1}},
        {"Ink.danger", Ink::danger(), {0xFF6B6B, 1}, {0xBE2E28, 1}},
        {"Surface.windowTop", Surface::windowTop(), {0x15132A, 1}, {0xF6F5FB, 1}},
        {"Surface.windowBottom", Surface::windowBottom(), {0x09080F, 1}, {0xE8E6F0, 1}},
        {"Surface.card", Surface::card(), {0xFFFFFF, 0.06}, {0xFFFFFF, 0.72}},
        {"Surface.cardStroke", Surface::cardStroke(), {0xFFFFFF, 0.07}, {0x000000, 0.13}},
        {"Surface.hairline", Surface::hairline(), {0xFFFFFF, 0.07}, {0x000000, 0.08}},
        {"Surface.control", Surface::control(), {0xFFFFFF, 0.09}, {0x000000, 0.05}},
        {"Surface.controlStroke", Surface::controlStroke(), {0xFFFFFF, 0.12}, {0x000000, 0.10}},
        {"Surface.controlPressed", Surface::controlPressed(), {0xFFFFFF, 0.16}, {0x000000, 0.10}},
        {"Surface.cardHighlight", Surface::cardHighlight(), {0xFFFFFF, 0.12}, {0xFFFFFF, 0.95}},
        {"Surface.shadow", Surface::shadow(), {0x000000, 0}, {0x2A2160, 0.13}},
    };
    // Tokens resolve straight from an Appearance, with no widget involved.
    for (const Case &c : cases) {
        expectColour(c.token.resolve(Appearance::dark), c.dark, c.name);
        expectColour(c.token.resolve(Appearance::light), c.light, c.name);
    }
}

TEST(Tokens, ColourFromHexKeepsTheLow24BitsOnly)
{
    // The inputs differ only in the top byte (0x12 against 0xAB) yet give equal colours, so that
    // byte is ignored and alpha comes from the second argument.
    EXPECT_EQ(colorFromHex(0x12345678, 0.5), colorFromHex(0xAB345678, 0.5));
    // 0xFF2A2160 splits into red 0x2A, green 0x21 and blue 0x60 once the top 0xFF is dropped.
    const QColor colour = colorFromHex(0xFF2A2160, 0.25);
    EXPECT_EQ(colour.red(), 0x2A);
    EXPECT_EQ(colour.green(), 0x21);
    EXPECT_EQ(colour.blue(), 0x60);
    EXPECT_NEAR(colour.alphaF(), 0.25, 0.001);
}

TEST(Tokens, DangerLabelFollowsTheAppearance)
{
    // These are the same dark and light values the table expects for Ink.onAccent.
    expectColour(dangerLabelProvider(Appearance::dark), {0x000000, 0.8}, "dark");
    expectColour(dangerLabelProvider(Appearance::light), {0xFFFFFF, 1}, "light");
}

TEST(Tokens, MixedRunsBetweenTwoColours)
{
    // From fully transparent black to opaque 0xFF8000: at 0.5, red is 1×0.5 = 0.5, green is about
    // 0.502×0.5 ≈ 0.25 and alpha is 0.5, so each channel and alpha move linearly.
    const QColor from = colorFromHex(0x000000, 0);
    const QColor to = colorFromHex(0xFF8000, 1);
    EXPECT_EQ(mixed(from, to, 0), from);
    EXPECT_EQ(mixed(from, to, 1), to);
    const QColor half = mixed(from, to, 0.5);
    EXPECT_NEAR(half.redF(), 0.5, 0.01);
    EXPECT_NEAR(half.greenF(), 0.25, 0.01);
    EXPECT_NEAR(half.alphaF(), 0.5, 0.01);
}

TEST(Fonts, SizesAndWeights)
{
    // Font::points reads the size in points; the cases cover fractional sizes such as 11.5.
    struct Case { const char *name; const QFont &font; qreal points; QFont::Weight weight; };
    const Case cases[] = {
        {"heroNumber", Font::heroNumber(), 42, QFont::Bold},
        {"onboardingTitle", Font::onboardingTitle(), 26, QFont::Bold},
        {"statNumber", Font::statNumber(), 24, QFont::Bold},
        {"inlineNumber", Font::inlineNumber(), 15, QFont::DemiBold},
        {"smallNumber", Font::smallNumber(), 12, QFont::DemiBold},
        {"headline15", Font::headline15(), 15, QFont::DemiBold},
        {"title13", Font::title13(), 13, QFont::DemiBold},
        {"button12", Font::button12(), 12, QFont::Medium},
        {"body13", Font::body13(), 13, QFont::Normal},
        {"captionText", Font::captionText(), 11.5, QFont::Normal},
        {"label", Font::label(), 11, QFont::DemiBold},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(Font::points(c.font), c.points) << c.name;
        EXPECT_EQ(c.font.weight(), c.weight) << c.name;
    }
    // A point is one logical pixel: text lays out at the size given.
    EXPECT_NEAR(QFontInfo(Font::heroNumber()).pixelSize(), 42, 1);
}

TEST(Accent, ColoursFollowThePairAndEqualityIsByName)
{
    // The expected hex values come from the tarvock pair for the dark top, light bottom and dark
    // ink.
    const Accent tarvock(HarbrixKit::AccentPair::tarvock());
    expectColour(tarvock.top.resolve(Appearance::dark), {0xF1D3AB, 1}, "top dark");
    expectColour(tarvock.bottom.resolve(Appearance::light), {0x7D5220, 1}, "bottom light");
    expectColour(tarvock.ink.resolve(Appearance::dark), {0xE6C597, 1}, "ink dark");
    EXPECT_EQ(tarvock.name, QStringLiteral("tarvock"));

    HarbrixKit::AccentPair recoloured = HarbrixKit::AccentPair::tarvock();
    // Changing a colour while keeping the name still compares equal, since equality looks only at
    // the name.
    recoloured.dark.top = 0x000000;
    EXPECT_EQ(Accent(recoloured), tarvock);
    EXPECT_NE(Accent(HarbrixKit::AccentPair::kitDefault()), tarvock);

    // For the rect (0, 10, 50, 20) the gradient runs vertically along the left edge from (0, 10)
    // to (0, 10 + 20 = 30); the first stop is the top colour and the last stop is the bottom
    // colour.
    const QLinearGradient gradient = tarvock.gradient(QRectF(0, 10, 50, 20), Appearance::light);
    EXPECT_EQ(gradient.start(), QPointF(0, 10));
    EXPECT_EQ(gradient.finalStop(), QPointF(0, 30));
    EXPECT_EQ(gradient.stops().first().second, tarvock.top.resolve(Appearance::light));
    EXPECT_EQ(gradient.stops().last().second, tarvock.bottom.resolve(Appearance::light));
}

TEST(Accent, EnvironmentDefaultsToTheKitAccent)
{
    QWidget window;
    auto *child = new QWidget(&window);
    // With no accent set on the window or the child, the environment yields the kit default pair
    // named vardle.
    EXPECT_EQ(accentOf(child).name, QStringLiteral("vardle"));
    expectColour(accentOf(child).top.resolve(Appearance::dark), {0x5BF0B4, 1}, "kit top");

    setAccent(&window, Accent(HarbrixKit::AccentPair::tarvock()));
    EXPECT_EQ(accentOf(child), Accent(HarbrixKit::AccentPair::tarvock()));
}
