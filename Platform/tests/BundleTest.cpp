/*
 * Checks how bundles are found and read, and how user folders follow XDG variables. The running
 * program must be an assembled application bundle. Resource bundles open by path or through a
 * search list, and a bundle that is required but absent ends the process. Data folders come from
 * XDG_DATA_HOME only when it holds an absolute path.
 */
#include "Platform/Bundle.h"
#include "Platform/UserFolders.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Platform;

TEST(Bundle, MainIsTheAssembledApplication)
{
    const Bundle &main = Bundle::main();
    EXPECT_TRUE(main.isApplication());
    EXPECT_EQ(main.identifier(), QStringLiteral("com.quelmerid.harbrix.tarvock"));
    EXPECT_EQ(main.infoString(QStringLiteral("CFBundleName")), QStringLiteral("Tarvock"));
    EXPECT_TRUE(main.executablePath().endsWith(QStringLiteral("/Contents/MacOS/Tarvock")));
    // Resource lookup takes a name and an extension, and an empty path means the file is absent,
    // so LICENSES.txt must ship in the application's resources.
    EXPECT_FALSE(main.resource(QStringLiteral("LICENSES"), QStringLiteral("txt")).isEmpty());
    EXPECT_TRUE(main.resource(QStringLiteral("missing"), QStringLiteral("txt")).isEmpty());
}

TEST(Bundle, ResourceBundlesOpenAndMissingOnesAreAbsent)
{
    const QString resources = Bundle::main().resourcePath();
    const auto kit = Bundle::open(resources + QStringLiteral("/HarbrixKit_HarbrixKit.bundle"));
    ASSERT_TRUE(kit.has_value());
    EXPECT_FALSE(kit->isApplication());
    // This resource bundle is flat: its resources sit at its own root, and it has no Info.plist.
    EXPECT_EQ(kit->resourcePath(), kit->path());
    EXPECT_FALSE(kit->hasInfo());
    EXPECT_FALSE(Bundle::open(resources + QStringLiteral("/Nothing.bundle")).has_value());

    // An empty entry and a folder that does not exist come first in the list, and neither stops
    // the bundle from being found in the resources folder.
    const Bundle found = Bundle::require(QStringLiteral("HarbrixKit_HarbrixKit.bundle"),
                                         {QString(), QStringLiteral("/nonexistent"), resources});
    EXPECT_EQ(found, *kit);
}

TEST(Bundle, MissingRequiredBundleStopsTheProcess)
{
    // EXPECT_DEATH runs the call in a child process, so the process-ending failure is checked
    // without ending the test run.
    EXPECT_DEATH((void) Bundle::require(QStringLiteral("Gone_Gone.bundle"), {QStringLiteral("/nonexistent")}),
                 "unable to find bundle named Gone_Gone");
}

TEST(UserFolders, FollowXdgVariablesAndIgnoreRelativeOnes)
{
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    EXPECT_EQ(UserFolders::applicationSupport(), dir.path());
    EXPECT_EQ(UserFolders::library(QStringLiteral("WebKit")), dir.path() + QStringLiteral("/WebKit"));
    EXPECT_EQ(UserFolders::trash(), dir.path() + QStringLiteral("/Trash"));
    // A relative value is ignored, and the default under the home folder is used instead.
    qputenv("XDG_DATA_HOME", "relative/path");
    EXPECT_EQ(UserFolders::applicationSupport(), QDir::homePath() + QStringLiteral("/.local/share"));
    // Puts back the earlier value so that later tests see the environment they started with.
    qputenv("XDG_DATA_HOME", saved);
}
