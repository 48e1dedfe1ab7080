/*
 * Checks AppContext, which is built from a bundle id, an accent pair, an owner config,
 * command-line arguments and a flag that lets --state-dir count. Tests run inside the platform
 * test host unless OutsideTestHost switches it off for one test, to show how an ordinary process
 * picks its folders and defaults. The cases cover where the fields come from, the --state-dir
 * override, fresh folders under the host, the fallback when the defaults file cannot open, the
 * current-context pointer, and reading version and build from a bundle's Info.plist.
 */
#include "HarbrixUI/frame/AppContext.h"

#include "HarbrixKit/models/AccentPair.h"
#include "Platform/Bundle.h"
#include "Platform/PropertyList.h"
#include "Platform/TestHost.h"
#include "Platform/UserDefaults.h"
#include "Platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

const QString id = QStringLiteral("com.example.context");

// Sets only the display name and box name; the product fields are read back from these two keys.
HarbrixKit::OwnerConfig config()
{
    HarbrixKit::OwnerConfig config;
    config.info.insert(QStringLiteral("CFBundleDisplayName"), QStringLiteral("Ferrow"));
    config.info.insert(QStringLiteral("HXBoxName"), QStringLiteral("BrimCask"));
    return config;
}

// Runs as an ordinary process would, outside the test host.
struct OutsideTestHost
{
    OutsideTestHost() { Platform::TestHost::setActive(false); }
    // Sets the host active again on destruction, so the tests that follow run under it even if an
    // assertion returns early.
    ~OutsideTestHost() { Platform::TestHost::setActive(true); }
};

TEST(AppContext, FieldsComeFromWhatItIsGiven)
{
    const AppContext context(id, HarbrixKit::AccentPair::tarvock(), config(), {}, false);
    EXPECT_EQ(context.bundleId(), id);
    EXPECT_EQ(context.config(), config());
    EXPECT_EQ(context.product().name, QStringLiteral("Ferrow"));
    EXPECT_EQ(context.product().boxName, QStringLiteral("BrimCask"));
    EXPECT_EQ(context.accent().name, QStringLiteral("tarvock"));
}

// The same arguments are given twice. With the last flag false, the usual application-support and
// defaults paths win. With it true, folders go under the given directory, shared goes into its
// shared subfolder, and defaults go into defaults.ini.
TEST(AppContext, StateDirCountsOnlyWhenAllowed)
{
    const OutsideTestHost outside;
    QTemporaryDir dir;
    const QStringList arguments{QStringLiteral("--state-dir"), dir.path()};

    const AppContext ignored(id, HarbrixKit::AccentPair::tarvock(), config(), arguments, false);
    EXPECT_EQ(ignored.folders().app, Platform::UserFolders::applicationSupport() + u'/' + id);
    EXPECT_EQ(ignored.defaults().fileName(), Platform::UserDefaults::path(id));

    const AppContext chosen(id, HarbrixKit::AccentPair::tarvock(), config(), arguments, true);
    EXPECT_EQ(chosen.folders().app, dir.path() + u'/' + id);
    EXPECT_EQ(chosen.folders().shared, dir.path() + QStringLiteral("/shared"));
    EXPECT_EQ(chosen.defaults().fileName(), dir.path() + QStringLiteral("/defaults.ini"));
    chosen.defaults().setValue(QStringLiteral("settings.tab"), QStringLiteral("about"));
    // Syncs so that a separate QSettings on the same file can read the written value back.
    chosen.defaults().sync();
    EXPECT_EQ(QSettings(dir.path() + QStringLiteral("/defaults.ini"), QSettings::IniFormat)
                  .value(QStringLiteral("settings.tab")),
              QStringLiteral("about"));
}

TEST(AppContext, UnderTheTestHostTheFoldersAreFreshOnes)
{
    // Under the host, the folder root is in the caches folder, at Harbrix/state-apptest- followed
    // by the id. A left-over subfolder made beforehand is gone once the context is built, so each
    // run starts empty.
    const QString root = Platform::UserFolders::caches() + QStringLiteral("/Harbrix/state-apptest-") + id;
    QDir().mkpath(root + QStringLiteral("/left-over"));
    const AppContext context(id, HarbrixKit::AccentPair::tarvock(), config(), {}, false);
    EXPECT_EQ(context.folders().app, root + u'/' + id);
    EXPECT_FALSE(QDir(root + QStringLiteral("/left-over")).exists());
    EXPECT_EQ(context.defaults().fileName(), root + QStringLiteral("/defaults.ini"));
}

TEST(AppContext, SuiteThatCannotBeOpenedFallsBackToTheStandardDefaults)
{
    const OutsideTestHost outside;
    QTemporaryDir dir;
    // A folder where the suite's file would be.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("defaults.ini")));
    // --state-dir is allowed, yet a directory stands where defaults.ini would be, so the context
    // falls back to the standard defaults path.
    const AppContext context(id, HarbrixKit::AccentPair::tarvock(), config(),
                             {QStringLiteral("--state-dir"), dir.path()}, true);
    EXPECT_EQ(context.defaults().fileName(), Platform::UserDefaults::path(id));
}

TEST(AppContext, CurrentFollowsTheContextBuiltLast)
{
    // current() must be null at the start, so no earlier test may leave a context alive. It then
    // points at the newest live context. Destroying the older one leaves it unchanged, and
    // destroying the last one left clears it.
    EXPECT_EQ(AppContext::current(), nullptr);
    auto first = std::make_unique<AppContext>(id, HarbrixKit::AccentPair::tarvock(), config(), QStringList(), false);
    EXPECT_EQ(AppContext::current(), first.get());
    auto second = std::make_unique<AppContext>(id, HarbrixKit::AccentPair::tarvock(), config(), QStringList(), false);
    EXPECT_EQ(AppContext::current(), second.get());
    first.reset();
    EXPECT_EQ(AppContext::current(), second.get());
    second.reset();
    EXPECT_EQ(AppContext::current(), nullptr);
}

TEST(AppContext, VersionAndBuildOfTheBundle)
{
    struct Case
    {
        const char *name;
        QVariantMap info;
        QString version;
        QString build;
    };
    // Missing keys and keys that are not strings (the number 2 and a boolean here) both give
    // version 1.0 and an empty build.
    const QList<Case> cases = {
        {"both set", {{"CFBundleShortVersionString", "2.4"}, {"CFBundleVersion", "57"}}, "2.4", "57"},
        {"both missing", {{"CFBundleName", "X"}}, "1.0", ""},
        {"not strings", {{"CFBundleShortVersionString", qint64(2)}, {"CFBundleVersion", true}}, "1.0", ""},
    };
    // Each case writes the plist into a fresh X.app/Contents and opens the bundle from it.
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString contents = dir.path() + QStringLiteral("/X.app/Contents");
        ASSERT_TRUE(QDir().mkpath(contents));
        QFile plist(contents + QStringLiteral("/Info.plist"));
        ASSERT_TRUE(plist.open(QIODevice::WriteOnly));
        plist.write(Platform::PropertyList::toXml(c.info));
        plist.close();
        const std::optional<Platform::Bundle> bundle = Platform::Bundle::open(dir.path() + QStringLiteral("/X.app"));
        ASSERT_TRUE(bundle) << c.name;
        EXPECT_EQ(AppContext::appVersion(*bundle), c.version) << c.name;
        EXPECT_EQ(AppContext::appBuild(*bundle), c.build) << c.name;
    }
    // The overload without arguments must match the main bundle's short version string.
    EXPECT_EQ(AppContext::appVersion(), Platform::Bundle::main().infoString(QStringLiteral("CFBundleShortVersionString")));
}

} // namespace
