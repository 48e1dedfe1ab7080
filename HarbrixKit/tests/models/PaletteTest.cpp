/*
 * Pins the colours of the dark and light palettes and the accent table: fourteen named pairs, from
 * kitDefault to tarvock, each with dark and light stops. named() looks a pair up by exact name and
 * falls back to pearl, which is not in the table.
 */
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixKit/models/Palette.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace HarbrixKit;

TEST(Palette, DarkAndLightKeepTheirOwnInks)
{
    const Palette &dark = Palette::dark();
    const Palette &light = Palette::light();
    // Colours are plain 0xRRGGBB integers; a Tone pairs such a colour with an opacity.
    EXPECT_EQ(dark.windowTop, 0x15132Au);
    EXPECT_EQ(light.windowBottom, 0xE8E6F0u);
    EXPECT_EQ(dark.tertiary, (Palette::Tone{0xFFFFFF, 0.55}));
    EXPECT_EQ(light.tertiary, (Palette::Tone{0x000000, 0.56}));
    EXPECT_EQ(light.primary, (Palette::Tone{0x17161F, 1}));
    EXPECT_EQ(light.cardStroke, (Palette::Tone{0x000000, 0.13}));
    EXPECT_EQ(dark.onAccent, (Palette::Tone{0x000000, 0.8}));
    EXPECT_EQ(dark.danger, (Palette::Tone{0xFF6B6B, 1}));
    EXPECT_EQ(light.danger, (Palette::Tone{0xBE2E28, 1}));
    EXPECT_NE(dark, light);
}

TEST(Palette, DescribesItselfByName)
{
    EXPECT_EQ(Palette::dark().description(), QStringLiteral("dark"));
    EXPECT_EQ(Palette::light().testDescription(), QStringLiteral("light"));
    EXPECT_EQ(AccentPair::tarvock().description(), QStringLiteral("tarvock"));
    EXPECT_EQ(AccentPair::tarvock().testDescription(), QStringLiteral("tarvock"));
}

TEST(AccentPair, TableRunsFromTheKitDefaultToThisApplication)
{
    const QList<AccentPair> &rows = AccentPair::all();
    ASSERT_EQ(rows.size(), 14);
    EXPECT_EQ(rows.first(), AccentPair::kitDefault());
    EXPECT_EQ(rows.last(), AccentPair::tarvock());
    EXPECT_EQ(AccentPair::kitDefault().name, QStringLiteral("vardle"));
    EXPECT_EQ(AccentPair::kitDefault().dark, (AccentPair::Stops{0x5BF0B4, 0x12B07A, 0x5BF0B4}));
    EXPECT_EQ(AccentPair::kitDefault().light, (AccentPair::Stops{0x0B7A53, 0x086A47, 0x086A47}));
    EXPECT_EQ(AccentPair::tarvock().dark, (AccentPair::Stops{0xF1D3AB, 0xD9B383, 0xE6C597}));
    EXPECT_EQ(AccentPair::tarvock().light, (AccentPair::Stops{0x96652A, 0x7D5220, 0x7D5220}));

    QSet<QString> names;
    for (const AccentPair &row : rows) {
        names.insert(row.name);
        EXPECT_FALSE(row.name.isEmpty());
        EXPECT_EQ(row.name, row.name.toLower());
        // The top byte must be zero, so no stop carries an alpha or stray high bits.
        for (std::uint32_t colour : {row.dark.top, row.dark.bottom, row.dark.ink,
                                     row.light.top, row.light.bottom, row.light.ink})
            EXPECT_EQ(colour & 0xFF000000u, 0u) << row.name.toStdString();
    }
    EXPECT_EQ(names.size(), 14);
    EXPECT_FALSE(names.contains(QStringLiteral("pearl")));
}

TEST(AccentPair, NamedLooksUpExactlyAndFallsBackToPearl)
{
    struct Case { const char *id; const AccentPair &expected; };
    // The lookup is exact: a different case, a leading space or an empty name all give pearl, and
    // "pearl" gives pearl too although all() does not list it.
    const Case cases[] = {
        {"tarvock", AccentPair::tarvock()},
        {"vardle", AccentPair::kitDefault()},
        {"oskel", AccentPair::oskel()},
        {"Tarvock", AccentPair::pearl()},
        {"", AccentPair::pearl()},
        {"pearl", AccentPair::pearl()},
        {" tarvock", AccentPair::pearl()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AccentPair::named(QString::fromUtf8(c.id)), c.expected) << c.id;
    EXPECT_EQ(AccentPair::pearl().light, (AccentPair::Stops{0x34304F, 0x242138, 0x2B2840}));
}
