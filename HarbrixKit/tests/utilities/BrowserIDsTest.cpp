/*
 * Checks the browser bundle identifier lists and the family lookup built on them.
 * BrowserIDs::family matches an identifier exactly, case included, against the Safari, Chromium
 * and Firefox lists, and falls back to other. toString and familyFromString convert families to
 * raw strings and back.
 */
#include "HarbrixKit/utilities/BrowserIDs.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace HarbrixKit;
using BrowserIDs::Family;

TEST(BrowserIDs, FamiliesOfListedIdentifiersOnly)
{
    struct Case
    {
        const char *id;
        Family family;
    };
    // Only exact list entries count: a lowercased identifier, an extra suffix or a bare prefix
    // gives other, just as the empty string does.
    const Case cases[] = {
        {"com.apple.Safari", Family::safari},
        {"com.apple.SafariTechnologyPreview", Family::safari},
        {"com.google.Chrome.canary", Family::chromium},
        {"company.thebrowser.dia", Family::chromium},
        {"com.operasoftware.Opera", Family::chromium},
        {"org.mozilla.nightly", Family::firefox},
        {"", Family::other},
        {"com.example.browser", Family::other},
        {"com.google.chrome", Family::other},
        {"com.google.Chrome.extra", Family::other},
        {"org.mozilla", Family::other},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BrowserIDs::family(QString::fromUtf8(c.id)), c.family) << c.id;
}

TEST(BrowserIDs, ListsHoldTwentyOneDistinctIdentifiers)
{
    // The lists add up to 21 entries, and the set check shows no identifier appears twice, within
    // a list or across lists. The Chromium list's first and last entries are pinned.
    EXPECT_EQ(BrowserIDs::safari().size(), 2);
    EXPECT_EQ(BrowserIDs::chromium().size(), 16);
    EXPECT_EQ(BrowserIDs::firefox().size(), 3);
    const QStringList all = BrowserIDs::safari() + BrowserIDs::chromium() + BrowserIDs::firefox();
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 21);
    EXPECT_EQ(BrowserIDs::chromium().first(), QStringLiteral("com.google.Chrome"));
    EXPECT_EQ(BrowserIDs::chromium().last(), QStringLiteral("com.operasoftware.Opera"));
}

TEST(BrowserIDs, RawValuesMatchExactly)
{
    for (const Family family : {Family::chromium, Family::firefox, Family::safari, Family::other})
        EXPECT_EQ(BrowserIDs::familyFromString(BrowserIDs::toString(family)), family);
    // familyFromString is case-sensitive and yields nothing for text that names no family,
    // including empty text.
    EXPECT_EQ(BrowserIDs::toString(Family::safari), QStringLiteral("safari"));
    EXPECT_FALSE(BrowserIDs::familyFromString(QStringLiteral("Safari")).has_value());
    EXPECT_FALSE(BrowserIDs::familyFromString(QString()).has_value());
}
