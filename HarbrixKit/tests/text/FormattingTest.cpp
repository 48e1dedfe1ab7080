/*
 * Checks how sizes and percentages are worded and how colour contrast is computed. Formatting
 * turns byte counts, size changes and percentages into text through a process-wide locale and the
 * current StringsTable; one test swaps both and then restores them. Contrast blends packed
 * 0xRRGGBB colours and computes relative luminance and contrast ratios.
 */
#include "HarbrixKit/config/StringsTable.h"
#include "HarbrixKit/text/Contrast.h"
#include "HarbrixKit/text/Formatting.h"

#include <gtest/gtest.h>

using namespace HarbrixKit;

TEST(Formatting, Bytes)
{
    struct Case { qint64 count; const char *expected; };
    // Units step by 1000: KB show whole numbers, MB one decimal, and GB and up two decimals, with
    // trailing zeros dropped. A value that rounds to 1000 of a unit moves to the next one, so
    // 999,500 shows as 1 MB and 999,950,000 as 1 GB. Zero reads "0 KB" and one reads "1 byte".
    // Negatives mirror positives, with halves rounding away from zero, so -2500 is -3 KB; both
    // qint64 extremes are handled.
    const QList<Case> cases = {
        {0, "0 KB"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {2500, "3 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"},
        {1'000'000, "1 MB"},
        {1'250'000, "1.3 MB"},
        {1'500'000, "1.5 MB"},
        {12'345'678, "12.3 MB"},
        {999'950'000, "1 GB"},
        {1'234'567'890, "1.23 GB"},
        {1'500'000'000, "1.5 GB"},
        {2'000'000'000'000, "2 TB"},
        {std::numeric_limits<qint64>::max(), "9.22 EB"},
        {-2500, "-3 KB"},
        {-1, "-1 byte"},
        {std::numeric_limits<qint64>::min(), "-9.22 EB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Formatting::bytes(c.count), QString::fromUtf8(c.expected)) << c.count;
}

TEST(Formatting, SizeChange)
{
    struct Case { qint64 before; qint64 after; std::optional<QString> expected; };
    // There is no answer when the old size isn't positive. The change is rounded to a whole
    // percent of the old size, and anything under 1% reads "About the same size". For example,
    // 1000 to 1004 is 0.4%, 1000 to 1005 is 0.5% and rounds to 1%, and 1 to 10,000 is 999,900%,
    // with digit grouping.
    const QList<Case> cases = {
        {0, 500, std::nullopt},
        {-10, 500, std::nullopt},
        {1000, 1000, QStringLiteral("About the same size")},
        {1000, 1004, QStringLiteral("About the same size")},
        {1000, 996, QStringLiteral("About the same size")},
        {1000, 1005, QStringLiteral("1% larger")},
        {1000, 995, QStringLiteral("1% smaller")},
        {200, 150, QStringLiteral("25% smaller")},
        {200, 0, QStringLiteral("100% smaller")},
        {100, 250, QStringLiteral("150% larger")},
        {1, 10'000, QStringLiteral("999,900% larger")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Formatting::sizeChange(c.before, c.after), c.expected) << c.before << " -> " << c.after;
}

TEST(Formatting, Percent)
{
    struct Case { qint64 value; const char *expected; };
    const QList<Case> cases = {{0, "0%"}, {42, "42%"}, {-5, "-5%"}, {1234, "1,234%"}, {100, "100%"}};
    for (const Case &c : cases)
        EXPECT_EQ(Formatting::percent(c.value), QLatin1String(c.expected));
}

TEST(Formatting, UsesItsOwnLocaleAndTheStringsTable)
{
    // The locale is shared by every later call, so it is put back to en_US before the
    // strings-table checks.
    EXPECT_EQ(Formatting::locale().name(), QStringLiteral("en_US"));
    Formatting::setLocale(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(Formatting::bytes(1'500'000), QStringLiteral("1,5 MB"));
    EXPECT_EQ(Formatting::percent(1234), QStringLiteral("1.234%"));
    Formatting::setLocale(QLocale(QStringLiteral("en_US")));

    // In the table's strings, "%@" marks where the percentage goes. sizeChange(150, 100) has no
    // entry here and falls back to the built-in English. Clearing the table with nullopt keeps
    // later tests unaffected.
    StringsTable::setCurrentForTests(StringsTable({{"unit.zeroKB", "Nichts"}, {"size.larger", "%@ mehr"}}));
    EXPECT_EQ(Formatting::bytes(0), QStringLiteral("Nichts"));
    EXPECT_EQ(Formatting::sizeChange(100, 150), QStringLiteral("50% mehr"));
    EXPECT_EQ(Formatting::sizeChange(150, 100), QStringLiteral("33% smaller"));
    StringsTable::setCurrentForTests(std::nullopt);
}

TEST(Contrast, Blend)
{
    struct Case { std::uint32_t a; std::uint32_t b; double t; std::uint32_t expected; };
    // t weights a against b, so 1 gives a and 0 gives b. Each channel rounds to nearest: 255 × 0.5
    // = 127.5 becomes 0x80, and at 0.25 red 63.75 becomes 0x40 and blue 191.25 becomes 0xBF. The
    // alpha byte is dropped from the result.
    const QList<Case> cases = {
        {0xFFFFFF, 0x000000, 0.5, 0x808080},
        {0xFFFFFF, 0x000000, 1, 0xFFFFFF},
        {0xFFFFFF, 0x000000, 0, 0x000000},
        {0xFF0000, 0x0000FF, 0.25, 0x4000BF},
        {0xFF123456, 0xAA000000, 1, 0x123456},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Contrast::blend(c.a, c.b, c.t), c.expected) << std::hex << c.a << " " << c.b << " " << c.t;
}

TEST(Contrast, LuminanceAndRatio)
{
    // Channel values below the sRGB threshold scale linearly by 1/12.92, and pure red contributes
    // only its weight of 0.2126.
    EXPECT_DOUBLE_EQ(Contrast::luminance(0xFFFFFF), 1.0);
    EXPECT_DOUBLE_EQ(Contrast::luminance(0x000000), 0.0);
    EXPECT_NEAR(Contrast::luminance(0xFF0000), 0.2126, 1e-12);
    EXPECT_NEAR(Contrast::luminance(0x808080), 0.2158605, 1e-6);
    EXPECT_NEAR(Contrast::luminance(0x0A0A0A), 10.0 / 255 / 12.92, 1e-12) << "below the sRGB threshold";

    // The ratio puts the lighter colour on top whatever the argument order and adds 0.05 to each
    // luminance. White against black is 1.05 / 0.05 = 21, and equal colours give 1.
    EXPECT_DOUBLE_EQ(Contrast::ratio(0xFFFFFF, 0x000000), 21.0);
    EXPECT_DOUBLE_EQ(Contrast::ratio(0x000000, 0xFFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(Contrast::ratio(0x3366CC, 0x3366CC), 1.0);
    EXPECT_NEAR(Contrast::ratio(0x777777, 0xFFFFFF), 4.478, 1e-3);
    EXPECT_DOUBLE_EQ(Contrast::ratio(0x777777, 0xFFFFFF), Contrast::ratio(0xFFFFFF, 0x777777));
}
