/*
 * Checks that leftCharacters keeps the first count whole user-perceived characters, not code
 * units; each case pairs a text and a count with the expected left part and a label shown on
 * failure.
 */
#include "SiteAppCore/Characters.h"

#include <gtest/gtest.h>

using namespace SiteAppCore;

TEST(Characters, LeftCharactersCutsBetweenWholeCharacters)
{
    const struct
    {
        const char *what;
        QString text;
        qsizetype count;
        QString left;
    } cases[] = {
        {"plain", QStringLiteral("abc"), 2, QStringLiteral("ab")},
        {"more than there is", QStringLiteral("ab"), 5, QStringLiteral("ab")},
        {"none", QStringLiteral("ab"), 0, QString()},
        {"CR LF is one", QStringLiteral("a\r\nb"), 2, QStringLiteral("a\r\n")},
        {"combining mark", QStringLiteral("e\u0301x"), 1, QStringLiteral("e\u0301")},
        {"Devanagari conjunct", QStringLiteral("\u0915\u094D\u0937x"), 1, QStringLiteral("\u0915\u094D\u0937")},
        {"Tamil virama ends its character", QStringLiteral("\u0B95\u0BCD\u0BB7"), 1, QStringLiteral("\u0B95\u0BCD")},
        {"Thai vowel on a space", QStringLiteral("\u0E01 \u0E33x"), 2, QStringLiteral("\u0E01 \u0E33")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(leftCharacters(c.text, c.count), c.left) << c.what;
}
