/*
 * Checks PublicSuffixList, the parsed public suffix list, and the free functions built on it that
 * tell public suffixes and registrable domains. A fixture text with every kind of line break,
 * comments, blank lines and trailing words is parsed once into a static list. Each lookup test
 * passes that list in explicitly. Other tests reach the shipped resource through shared() and the
 * forms without a list argument. Rules land in three sets, plain rules, wildcard parents and
 * exceptions, all lower-cased and with Unicode labels in xn-- form.
 */
#include "SiteAppCore/links/PublicSuffixList.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

using namespace SiteAppCore;

namespace {

// A small list in the published format, with the line breaks, comments and
// trailing words the real file may carry.
const QString &fixtureText()
{
    // Lines end in \n, \r\n, \r, \v, \f, U+2028, U+2029 and U+0085, so the parser must split on
    // each of these. "  github.io" tests leading blanks, and "foo..bar" tests an empty label,
    // which is dropped to give "foo.bar".
    static const QString text = QStringLiteral(
        "// a comment line\n"
        "com\r\n"
        "jp\r"
        "*.kobe.jp   trailing words are ignored\n"
        "!city.kobe.jp\n"
        "\n"
        "   \t  \n"
        "*.ck\v"
        "!www.ck\f"
        "CO.UK\u2028"
        "uk\u2029"
        "公司.cn\u0085"
        "cn\n"
        "  github.io\n"
        "foo..bar\n");
    return text;
}

const PublicSuffixList &fixture()
{
    // Dereferenced unchecked; the first test asserts this same text parses to a list.
    static const PublicSuffixList list = *PublicSuffixList::parse(fixtureText());
    return list;
}

} // namespace

// "*.kobe.jp" lands in wildcards as its parent "kobe.jp", and "!city.kobe.jp" lands in exceptions
// without the "!". "CO.UK" is lowered, and the Unicode rule is stored in its xn-- form. Comment
// lines, blank lines and trailing words add nothing.
TEST(PublicSuffixList, ParsesRulesWildcardsAndExceptionsInNormalForm)
{
    const std::optional<PublicSuffixList> list = PublicSuffixList::parse(fixtureText());
    ASSERT_TRUE(list.has_value());
    const QSet<QString> rules{QStringLiteral("com"), QStringLiteral("jp"), QStringLiteral("co.uk"),
                              QStringLiteral("uk"), QStringLiteral("xn--55qx5d.cn"),
                              QStringLiteral("cn"), QStringLiteral("github.io"),
                              QStringLiteral("foo.bar")};
    EXPECT_EQ(list->rules, rules);
    EXPECT_EQ(list->wildcards, (QSet<QString>{QStringLiteral("kobe.jp"), QStringLiteral("ck")}));
    EXPECT_EQ(list->exceptions, (QSet<QString>{QStringLiteral("city.kobe.jp"), QStringLiteral("www.ck")}));
}

// Works on one label: it lowers case, keeps a leading "!" or a lone "*", and Punycode-encodes
// non-ASCII text after lowering. That is why "MÜNCHEN" and "München" share one encoding.
TEST(PublicSuffixList, NormalizesOneLabel)
{
    EXPECT_EQ(normalizeSuffixRule(QStringLiteral("ExAmple")), QStringLiteral("example"));
    EXPECT_EQ(normalizeSuffixRule(QStringLiteral("!City")), QStringLiteral("!city"));
    EXPECT_EQ(normalizeSuffixRule(QStringLiteral("*")), QStringLiteral("*"));
    EXPECT_EQ(normalizeSuffixRule(QStringLiteral("MÜNCHEN")), QStringLiteral("xn--mnchen-3ya"));
    EXPECT_EQ(normalizeSuffixRule(QStringLiteral("!München")), QStringLiteral("!xn--mnchen-3ya"));
}

// parse gives no list unless at least one plain rule is present, even when wildcards and
// exceptions exist.
TEST(PublicSuffixList, IsAbsentWithoutPlainRules)
{
    EXPECT_FALSE(PublicSuffixList::parse(QString()).has_value());
    EXPECT_FALSE(PublicSuffixList::parse(QStringLiteral("// only\n*.kobe.jp\n!city.kobe.jp\n")).has_value());
}

// load rejects any file that is not valid UTF-8, including one whose multibyte sequence is cut at
// the end. It also rejects a missing file, a directory and an empty path. A valid file must
// compare equal to the list parsed from the same text.
TEST(PublicSuffixList, LoadsOnlyReadableUtf8Files)
{
    QTemporaryDir dir;
    // Returns the full path. The QFile closes when the lambda returns, so load sees every byte
    // written.
    const auto write = [&dir](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };

    EXPECT_EQ(PublicSuffixList::load(write("good.dat", fixtureText().toUtf8())), fixture());
    EXPECT_FALSE(PublicSuffixList::load(write("bad.dat", "com\n\xff\xfe\n")).has_value());
    EXPECT_FALSE(PublicSuffixList::load(write("cut.dat", "com\nj\xc3")).has_value());
    EXPECT_FALSE(PublicSuffixList::load(write("lone.dat", "com\n\xc3")).has_value());
    EXPECT_FALSE(PublicSuffixList::load(dir.filePath(QStringLiteral("missing.dat"))).has_value());
    EXPECT_FALSE(PublicSuffixList::load(dir.path()).has_value());
    EXPECT_FALSE(PublicSuffixList::load(QString()).has_value());

    // A byte-order mark in front is no part of the first line.
    const std::optional<PublicSuffixList> marked = PublicSuffixList::load(write("bom.dat", "\xef\xbb\xbf// c\ncom\n"));
    ASSERT_TRUE(marked.has_value());
    EXPECT_EQ(marked->rules, QSet<QString>{QStringLiteral("com")});
}

// The cases expect isPublicSuffix to follow the list's matching rules. A plain rule is a suffix
// and an exception is not. One label under a wildcard parent is a suffix, but the parent alone is
// not. An unlisted single label is a suffix by the implicit wildcard. The input is neither lowered
// nor encoded, so "CO.UK" and the Unicode form miss. An empty name counts as a suffix.
TEST(PublicSuffixList, TellsPublicSuffixes)
{
    struct Case
    {
        const char *name;
        QString input;
        bool suffix;
    };
    const Case cases[] = {
        {"plain rule", QStringLiteral("co.uk"), true},
        {"exception under a wildcard parent", QStringLiteral("city.kobe.jp"), false},
        {"one label under a wildcard parent", QStringLiteral("nagata.kobe.jp"), true},
        {"two labels under a wildcard parent", QStringLiteral("a.nagata.kobe.jp"), false},
        {"the wildcard parent itself", QStringLiteral("kobe.jp"), false},
        {"unlisted single label", QStringLiteral("zz"), true},
        {"uncovered two labels", QStringLiteral("example.com"), false},
        {"Unicode rule in xn-- form", QStringLiteral("xn--55qx5d.cn"), true},
        {"Unicode rule in Unicode form", QStringLiteral("公司.cn"), false},
        {"upper case is not lowered", QStringLiteral("CO.UK"), false},
        {"empty name", QString(), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isPublicSuffix(c.input, &fixture()), c.suffix) << c.name;
}

TEST(PublicSuffixList, FindsRegistrableDomains)
{
    struct Case
    {
        const char *name;
        QString host;
        QString domain;
    };
    // Empty labels are dropped from a built result but kept when the host is itself a suffix and
    // comes back as written, as ".co..uk" shows.
    const Case cases[] = {
        {"under a plain rule", QStringLiteral("a.b.example.co.uk"), QStringLiteral("example.co.uk")},
        {"one label above the rule", QStringLiteral("example.co.uk"), QStringLiteral("example.co.uk")},
        {"plain rule itself", QStringLiteral("co.uk"), QStringLiteral("co.uk")},
        {"bare top-level label", QStringLiteral("com"), QStringLiteral("com")},
        {"unlisted top-level label", QStringLiteral("www.example.zz"), QStringLiteral("example.zz")},
        {"under a wildcard", QStringLiteral("a.b.nagata.kobe.jp"), QStringLiteral("b.nagata.kobe.jp")},
        {"one label under a wildcard", QStringLiteral("nagata.kobe.jp"), QStringLiteral("nagata.kobe.jp")},
        {"exception itself", QStringLiteral("city.kobe.jp"), QStringLiteral("city.kobe.jp")},
        {"under an exception", QStringLiteral("www.city.kobe.jp"), QStringLiteral("city.kobe.jp")},
        {"exception under a single-label parent", QStringLiteral("a.www.ck"), QStringLiteral("www.ck")},
        {"wildcard parent itself", QStringLiteral("kobe.jp"), QStringLiteral("kobe.jp")},
        {"Unicode rule in xn-- form", QStringLiteral("shop.xn--55qx5d.cn"), QStringLiteral("shop.xn--55qx5d.cn")},
        {"empty labels are dropped", QStringLiteral(".a..example.com"), QStringLiteral("example.com")},
        {"a suffix keeps its empty labels", QStringLiteral(".co..uk"), QStringLiteral(".co..uk")},
        {"empty host", QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(registrableDomain(c.host, &fixture()), c.domain) << c.name;
}

// Passing nullptr makes every name a suffix, so the whole host comes back as its own registrable
// domain.
TEST(PublicSuffixList, AbsentListMakesEveryNameASuffix)
{
    EXPECT_TRUE(isPublicSuffix(QStringLiteral("example.com"), nullptr));
    EXPECT_TRUE(isPublicSuffix(QStringLiteral("city.kobe.jp"), nullptr));
    EXPECT_EQ(registrableDomain(QStringLiteral("a.b.example.com"), nullptr), QStringLiteral("a.b.example.com"));
}

// shared() must hand back one and the same pointer on every call, loaded from the bundled file.
// The calls without a list argument use that list.
TEST(PublicSuffixList, SharedListIsTheShippedResource)
{
    EXPECT_TRUE(publicSuffixListPath().endsWith(
        QStringLiteral("/SiteAppCore_SiteAppCore.bundle/public_suffix_list.dat")));
    ASSERT_NE(PublicSuffixList::shared(), nullptr);
    EXPECT_EQ(PublicSuffixList::shared(), PublicSuffixList::shared());

    EXPECT_TRUE(isPublicSuffix(QStringLiteral("co.uk")));
    EXPECT_TRUE(isPublicSuffix(QStringLiteral("github.io")));
    EXPECT_FALSE(isPublicSuffix(QStringLiteral("city.kobe.jp")));
    EXPECT_TRUE(isPublicSuffix(QStringLiteral("xn--55qx5d.cn")));
    EXPECT_EQ(registrableDomain(QStringLiteral("mail.google.com")), QStringLiteral("google.com"));
    EXPECT_EQ(registrableDomain(QStringLiteral("a.b.example.co.uk")), QStringLiteral("example.co.uk"));
    EXPECT_EQ(registrableDomain(QStringLiteral("docs.user.github.io")), QStringLiteral("user.github.io"));
    EXPECT_EQ(registrableDomain(QStringLiteral("www.city.kobe.jp")), QStringLiteral("city.kobe.jp"));
}

// Every non-ASCII label in the shipped file must encode the same way through normalizeSuffixRule
// as through QUrl::toAce. Comment lines are skipped, and the other lines are trimmed and split on
// dots.
TEST(PublicSuffixList, UnicodeRulesOfTheShippedListMatchTheirIdnaForm)
{
    QFile file(publicSuffixListPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    int checked = 0;
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(QStringLiteral("//")))
            continue;
        for (const QString &label : line.trimmed().split(u'.', Qt::SkipEmptyParts)) {
            if (std::all_of(label.begin(), label.end(), [](QChar c) { return c.unicode() < 0x80; }))
                continue;
            EXPECT_EQ(normalizeSuffixRule(label), QString::fromLatin1(QUrl::toAce(label))) << qPrintable(label);
            ++checked;
        }
    }
    // Guards against a silent pass: an empty or unreadable-as-expected file would leave the count
    // low.
    EXPECT_GT(checked, 100);
}
