/*
 * Checks how an owner configuration, built from a map of entries, turns raw entries into values.
 * Text is kept only when it is a non-empty string without the upper-case PLACEHOLDER marker, and
 * the URL, support e-mail and update accessors build on that rule. Product::from derives a name, a
 * box name and a strict whole-number box count from the same map, with "?" as the name when
 * nothing is set. The main configuration and the kit resource lookup are checked against the
 * running application's bundle, and kitResourceFolders is checked to search Resources before the
 * bundle's top folder.
 */
#include "HarbrixKit/config/KitResources.h"
#include "HarbrixKit/config/OwnerConfig.h"
#include "HarbrixKit/config/Product.h"

#include "Platform/Bundle.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HarbrixKit;

namespace {

// Wraps one key and value in a configuration, so each case varies only the value under test.
OwnerConfig configWith(const QString &key, const QVariant &value)
{
    return OwnerConfig(QVariantMap{{key, value}});
}

} // namespace

TEST(OwnerConfig, UnsetValues)
{
    // An expected nullopt means string() treats the entry as unset.
    struct Case { const char *name; QVariant value; std::optional<QString> expected; };
    // The marker check is case-sensitive and matches anywhere in the text: "PLACEHOLDER" inside a
    // URL unsets it, while "placeholder" is kept. Spaces are not trimmed, and non-string variants
    // (integer, boolean, list) are never turned into text.
    const QList<Case> cases = {
        {"ordinary text", QStringLiteral("help@example.com"), QStringLiteral("help@example.com")},
        {"empty", QString(), std::nullopt},
        {"marker alone", QStringLiteral("PLACEHOLDER"), std::nullopt},
        {"marker inside other text", QStringLiteral("https://PLACEHOLDER.example"), std::nullopt},
        {"marker in lower case", QStringLiteral("placeholder"), QStringLiteral("placeholder")},
        {"spaces only, untrimmed", QStringLiteral("  "), QStringLiteral("  ")},
        {"integer is not kept", qint64(12), std::nullopt},
        {"boolean is not kept", true, std::nullopt},
        {"array is not kept", QVariantList{QStringLiteral("a")}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(configWith(QStringLiteral("K"), c.value).string(QStringLiteral("K")), c.expected) << c.name;
    // A default-constructed configuration has no entries, so every key reads as unset.
    EXPECT_EQ(OwnerConfig().string(QStringLiteral("K")), std::nullopt);
}

TEST(OwnerConfig, URLsParseOrAreAbsent)
{
    // The URL entries cover one valid URL, one with a space in the host and one holding only the
    // marker.
    const OwnerConfig config(QVariantMap{
        {QStringLiteral("HXSiteURL"), QStringLiteral("https://tarvock.example/app")},
        {QStringLiteral("HXBoxAppsURL"), QStringLiteral("https://exa mple.com/apps.json")},
        {QStringLiteral("HXBrimCaskURL"), QStringLiteral("PLACEHOLDER")},
        {QStringLiteral("HXSupportEmail"), QStringLiteral("help@tarvock.example")},
    });
    EXPECT_EQ(config.siteURL(), QUrl(QStringLiteral("https://tarvock.example/app")));
    // The space makes the URL unparsable, so the accessor gives nullopt even though string() below
    // still returns the raw text.
    EXPECT_EQ(config.boxAppsURL(), std::nullopt);
    EXPECT_EQ(config.string(QStringLiteral("HXBoxAppsURL")), QStringLiteral("https://exa mple.com/apps.json"));
    // The page URL is expected to be absent; the one remaining URL entry holds only the marker.
    EXPECT_EQ(config.boxPageURL(), std::nullopt);
    EXPECT_EQ(config.supportEmail(), QStringLiteral("help@tarvock.example"));
}

TEST(OwnerConfig, UpdatesNeedBothEntries)
{
    // An invalid QVariant in a case means that entry is left out of the map altogether.
    struct Case { QVariant feed; QVariant key; bool expected; };
    // Updates count as configured only when both SUFeedURL and SUPublicEDKey hold usable text. The
    // last case shows that the feed is not parsed: any set text counts.
    const QList<Case> cases = {
        {QStringLiteral("https://updates.example/feed.xml"), QStringLiteral("abc="), true},
        {QStringLiteral("https://updates.example/feed.xml"), QVariant(), false},
        {QVariant(), QStringLiteral("abc="), false},
        {QStringLiteral("https://updates.example/feed.xml"), QStringLiteral("PLACEHOLDER"), false},
        {QStringLiteral("not parsed as anything"), QStringLiteral("x"), true},
    };
    for (const Case &c : cases) {
        QVariantMap info;
        if (c.feed.isValid())
            info.insert(QStringLiteral("SUFeedURL"), c.feed);
        if (c.key.isValid())
            info.insert(QStringLiteral("SUPublicEDKey"), c.key);
        EXPECT_EQ(OwnerConfig(info).updatesConfigured(), c.expected) << c.feed.toString().toStdString();
    }
}

// Depends on the test executable's own bundle info. Its identifier is expected to be set, while
// the support e-mail and update entries are not.
TEST(OwnerConfig, MainReadsTheApplicationsInfoPlist)
{
    const OwnerConfig config = OwnerConfig::main();
    EXPECT_EQ(config.string(QStringLiteral("CFBundleIdentifier")), QStringLiteral("com.quelmerid.harbrix.tarvock"));
    EXPECT_EQ(config.supportEmail(), std::nullopt);
    EXPECT_FALSE(config.updatesConfigured());
    EXPECT_EQ(Product::from(config).name, QStringLiteral("Tarvock"));
}

TEST(Product, Names)
{
    struct Case { const char *name; QVariantMap info; QString expected; };
    // An empty or marker display name counts as unset and falls back to CFBundleName. With neither
    // set, the name is "?".
    const QList<Case> cases = {
        {"display name wins", {{"CFBundleDisplayName", "Shown"}, {"CFBundleName", "Plain"}}, "Shown"},
        {"empty display name", {{"CFBundleDisplayName", ""}, {"CFBundleName", "Plain"}}, "Plain"},
        {"placeholder display name", {{"CFBundleDisplayName", "PLACEHOLDER"}, {"CFBundleName", "Plain"}}, "Plain"},
        {"both unset", {}, "?"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Product::from(OwnerConfig(c.info)).name, c.expected) << c.name;
}

TEST(Product, BoxCountIsAStrictWholeNumber)
{
    struct Case { QVariant text; qint64 expected; };
    // Only an optional sign followed by ASCII digits that fit in qint64 is accepted, and leading
    // zeros are allowed (007 gives 7). Surrounding spaces, a lone sign, decimals, hex, grouping
    // commas, a non-ASCII digit and the marker all give 0. The range ends are exact: the maximum
    // parses, one more gives 0, and the minimum parses. A qint64 variant gives 0 because only
    // string entries are read.
    const QList<Case> cases = {
        {QStringLiteral("12"), 12},
        {QStringLiteral("+7"), 7},
        {QStringLiteral("-3"), -3},
        {QStringLiteral("007"), 7},
        {QStringLiteral(" 5"), 0},
        {QStringLiteral("5 "), 0},
        {QStringLiteral("+"), 0},
        {QStringLiteral("-"), 0},
        {QStringLiteral("1.5"), 0},
        {QStringLiteral("0x10"), 0},
        {QStringLiteral("1,000"), 0},
        {QString::fromUtf8("\u0663"), 0},
        {QStringLiteral("9223372036854775807"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("9223372036854775808"), 0},
        {QStringLiteral("-9223372036854775808"), std::numeric_limits<qint64>::min()},
        {QStringLiteral("PLACEHOLDER"), 0},
        {qint64(9), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Product::from(configWith(QStringLiteral("HXBoxCount"), c.text)).boxCount, c.expected)
            << c.text.toString().toStdString();
}

TEST(Product, EmptyConfiguration)
{
    // An empty configuration gives "?" for both names and a box count of 0.
    const Product expected{QStringLiteral("?"), QStringLiteral("?"), 0};
    EXPECT_EQ(Product::from(OwnerConfig()), expected);
    // With all three entries set, each field takes its own entry, and the count is parsed from the
    // text "9".
    const Product named = Product::from(OwnerConfig(QVariantMap{
        {QStringLiteral("CFBundleName"), QStringLiteral("Tarvock")},
        {QStringLiteral("HXBoxName"), QStringLiteral("Brimcask")},
        {QStringLiteral("HXBoxCount"), QStringLiteral("9")}}));
    EXPECT_EQ(named, (Product{QStringLiteral("Tarvock"), QStringLiteral("Brimcask"), 9}));
}

TEST(KitResources, FoundInTheApplicationsResources)
{
    // The kit bundle is looked up inside the main bundle's resource folder. The address check
    // shows that every call returns the same object.
    const Platform::Bundle &kit = kitResources();
    EXPECT_EQ(kit.path(), Platform::Bundle::main().resourcePath() + QStringLiteral("/HarbrixKit_HarbrixKit.bundle"));
    EXPECT_EQ(&kit, &kitResources());
}

TEST(KitResources, FallsBackToTheBundlesOwnFolderAndStopsWhenMissing)
{
    // An empty app bundle with a Resources folder is built in a temporary folder, so the search
    // order can be driven without touching the real application.
    QTemporaryDir dir;
    const QString app = dir.filePath(QStringLiteral("Other.app"));
    ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/Contents/Resources")));
    const auto bundle = Platform::Bundle::open(app);
    ASSERT_TRUE(bundle.has_value());
    // The search order is the bundle's Contents/Resources first, then the bundle's top folder.
    EXPECT_EQ(kitResourceFolders(*bundle), QStringList({app + QStringLiteral("/Contents/Resources"), app}));

    // When neither folder holds the kit bundle, require ends the process. So the call runs in a
    // death-test child, and the check matches the message it prints.
    EXPECT_DEATH((void) Platform::Bundle::require(QStringLiteral("HarbrixKit_HarbrixKit.bundle"),
                                                  kitResourceFolders(*bundle)),
                 "unable to find bundle named HarbrixKit_HarbrixKit");

    // Creating the kit bundle at the top folder, the second place searched, lets require find it
    // there.
    ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/HarbrixKit_HarbrixKit.bundle")));
    const Platform::Bundle found = Platform::Bundle::require(QStringLiteral("HarbrixKit_HarbrixKit.bundle"),
                                                             kitResourceFolders(*bundle));
    EXPECT_EQ(found.path(), app + QStringLiteral("/HarbrixKit_HarbrixKit.bundle"));
}
