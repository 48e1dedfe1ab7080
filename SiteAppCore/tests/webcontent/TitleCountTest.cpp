/*
 * Checks how a page title yields a badge text. A leading star or bullet followed by a space gives
 * a bullet, and a leading count in matching round or square brackets gives that count; anything
 * else gives none.
 */
#include "SiteAppCore/webcontent/TitleCount.h"

#include <gtest/gtest.h>

using namespace SiteAppCore;

// Only spaces may come before the mark, not tabs. Counts take ASCII digits only, with leading
// zeros dropped (007 gives 7) and commas or dots skipped (1.5 gives 15). Counts above 99 show as
// 99+, while zero, blanks, signs or a digit from another script give none. A plain four-digit
// count from 1900 to 2099 gives none, but 1899, 2100, 2,024 and 02024 give 99+. So does a number
// longer than any integer type holds.
TEST(TitleCount, Badges)
{
    // U+2022; a leading star also maps to this bullet.
    const QString bullet(QChar(0x2022));
    const struct
    {
        QString title;
        std::optional<QString> badge;
    } cases[] = {
        {QStringLiteral("* Inbox"), bullet},
        {bullet + QStringLiteral(" Inbox"), bullet},
        {QStringLiteral("   * Inbox"), bullet},
        {QStringLiteral("*Inbox"), std::nullopt},
        {bullet + QStringLiteral("Inbox"), std::nullopt},
        {QStringLiteral("\t* Inbox"), std::nullopt},
        {QStringLiteral("\t(3) Inbox"), std::nullopt},
        {QStringLiteral("Inbox (3)"), std::nullopt},
        {QStringLiteral("(3) Inbox"), QStringLiteral("3")},
        {QStringLiteral("  [3] Inbox"), QStringLiteral("3")},
        {QStringLiteral("(007)"), QStringLiteral("7")},
        {QStringLiteral("(99)"), QStringLiteral("99")},
        {QStringLiteral("(100)"), QStringLiteral("99+")},
        {QStringLiteral("(0) Inbox"), std::nullopt},
        {QStringLiteral("(000)"), std::nullopt},
        {QStringLiteral("()"), std::nullopt},
        {QStringLiteral("(,.)"), std::nullopt},
        {QStringLiteral("( 3 )"), std::nullopt},
        {QStringLiteral("(+3)"), std::nullopt},
        {QStringLiteral("(3"), std::nullopt},
        {QStringLiteral("(3]"), std::nullopt},
        {QStringLiteral("[3)]"), std::nullopt},
        {QStringLiteral("(3]) x"), std::nullopt},
        {QStringLiteral("(\u0663)"), std::nullopt},
        {QStringLiteral("(1,234)"), QStringLiteral("99+")},
        {QStringLiteral("(1.5)"), QStringLiteral("15")},
        {QStringLiteral("(2024) Photos"), std::nullopt},
        {QStringLiteral("[1900]"), std::nullopt},
        {QStringLiteral("(2099)"), std::nullopt},
        {QStringLiteral("(2,024)"), QStringLiteral("99+")},
        {QStringLiteral("(1899)"), QStringLiteral("99+")},
        {QStringLiteral("(2100)"), QStringLiteral("99+")},
        {QStringLiteral("(02024)"), QStringLiteral("99+")},
        {QStringLiteral("(1234567890123456789012345)"), QStringLiteral("99+")},
        {QString(), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TitleCount::badge(c.title), c.badge) << qPrintable(c.title);
}
