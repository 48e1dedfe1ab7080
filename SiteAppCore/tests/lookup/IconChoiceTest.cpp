/*
 * Tests IconChoice, a value holding one of three alternatives. A Letter has a letter and a seed, a
 * SitePicture has an address, a format and a pixel size, and an Own holds a format. The tests also
 * cover how letterIcon fills a Letter from an address and a name, the smallness threshold of
 * SitePicture, and the equality of SiteFacts. The two helpers read a Letter's fields through
 * letter(). They return a marker text for other alternatives, so a wrong alternative fails as a
 * mismatch, not a null dereference.
 */
#include "SiteAppCore/lookup/IconChoice.h"
#include "SiteAppCore/lookup/SiteFacts.h"

#include <QUrl>

#include <gtest/gtest.h>

using namespace SiteAppCore;

namespace {

QString letterOf(const IconChoice &choice)
{
    return choice.letter() ? choice.letter()->letter : QStringLiteral("<not a letter>");
}

QString seedOf(const IconChoice &choice)
{
    return choice.letter() ? choice.letter()->seed : QStringLiteral("<not a letter>");
}

} // namespace

// The letter is the first letter or digit of the name, upper-cased with its attached marks. "ß"
// upper-cases to two letters, of which only the first is kept. A name with no letter or digit
// falls back to "S".
TEST(IconChoice, LetterIsTheFirstLetterOrDigitUpperCased)
{
    // Worked rows: the Devanagari conjunct keeps all three code points, while the Tamil name keeps
    // the letter and its virama but not the next letter.
    const struct
    {
        const char *what;
        QString name;
        QString letter;
    } cases[] = {
        {"plain word", QStringLiteral("news"), QStringLiteral("N")},
        {"spaces before digits", QStringLiteral("  42 Things"), QStringLiteral("4")},
        {"punctuation first", QStringLiteral("(beta) app"), QStringLiteral("B")},
        {"precomposed e acute", QStringLiteral("\u00e9t\u00e9"), QStringLiteral("\u00c9")},
        {"e with combining acute", QStringLiteral("e\u0301t\u00e9"), QStringLiteral("E\u0301")},
        {"sharp s upper-cases to two letters", QStringLiteral("\u00dfpiel"), QStringLiteral("S")},
        {"Devanagari conjunct", QStringLiteral("\u0915\u094D\u0937a"), QStringLiteral("\u0915\u094D\u0937")},
        {"Tamil letter with its virama", QStringLiteral("\u0B95\u0BCD\u0BB7"), QStringLiteral("\u0B95\u0BCD")},
        {"hyphens only", QStringLiteral("---"), QStringLiteral("S")},
        {"empty name", QString(), QStringLiteral("S")},
    };
    const QUrl address(QStringLiteral("https://example.com/"));
    for (const auto &c : cases)
        EXPECT_EQ(letterOf(IconChoice::letterIcon(address, c.name)), c.letter) << c.what;
}

TEST(IconChoice, SeedIsTheLowerCasedHostWithoutOneLeadingWww)
{
    const struct
    {
        const char *what;
        QUrl address;
        QString seed;
    } cases[] = {
        {"capitals and www", QUrl(QStringLiteral("https://WWW.Example.COM/x")), QStringLiteral("example.com")},
        {"www2 is a name", QUrl(QStringLiteral("https://www2.example.com")), QStringLiteral("www2.example.com")},
        {"www removed once", QUrl(QStringLiteral("https://www.www.a.com")), QStringLiteral("www.a.com")},
        {"no host", QUrl(QStringLiteral("file:///tmp/page.html")), QString()},
        {"empty address", QUrl(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(seedOf(IconChoice::letterIcon(c.address, QStringLiteral("Name"))), c.seed) << c.what;
}

// Equality needs the same alternative and the same payload: letter and seed, or picture address,
// format and size. Equal letters must also hash alike.
TEST(IconChoice, EqualityComparesCaseAndPayload)
{
    const QUrl a(QStringLiteral("https://a.example/icon.png"));
    const QUrl b(QStringLiteral("https://b.example/icon.png"));
    const IconChoice letterA = IconChoice::Letter{QStringLiteral("A"), QStringLiteral("a.example")};

    EXPECT_EQ(letterA, IconChoice(IconChoice::Letter{QStringLiteral("A"), QStringLiteral("a.example")}));
    EXPECT_EQ(qHash(letterA), qHash(IconChoice(IconChoice::Letter{QStringLiteral("A"), QStringLiteral("a.example")})));
    EXPECT_NE(letterA, IconChoice(IconChoice::Letter{QStringLiteral("A"), QStringLiteral("b.example")}));
    EXPECT_NE(IconChoice(SitePicture{a, "png", 32}), IconChoice(SitePicture{b, "png", 32}));
    EXPECT_NE(IconChoice(SitePicture{a, "png", 32}), IconChoice(SitePicture{a, "png", 33}));
    EXPECT_NE(IconChoice(IconChoice::Own{"png"}), IconChoice(SitePicture{a, "png", 32}));
    EXPECT_EQ(IconChoice(IconChoice::Own{"png"}), IconChoice(IconChoice::Own{"png"}));
}

// The threshold is 128: width 127 is small and 128 is not.
TEST(IconChoice, PicturesBelow128PixelsAreSmall)
{
    EXPECT_TRUE((SitePicture{QUrl(), {}, 127}.isSmall()));
    EXPECT_FALSE((SitePicture{QUrl(), {}, 128}.isSmall()));
}

// SiteFacts equality includes the problem field. An empty problem matches only another empty one,
// and two different problems differ.
TEST(SiteFacts, AnAbsentProblemEqualsOnlyAnAbsentProblem)
{
    const QUrl address(QStringLiteral("https://example.com/"));
    const SiteFacts found{address, QStringLiteral("Example"), IconChoice::letterIcon(address, QStringLiteral("Example")), std::nullopt};
    SiteFacts unanswered = found;
    unanswered.problem = LookupProblem::noAnswer;
    SiteFacts missing = found;
    missing.problem = LookupProblem::notFound;

    EXPECT_EQ(found, SiteFacts(found));
    EXPECT_NE(found, unanswered);
    EXPECT_NE(unanswered, missing);
}
