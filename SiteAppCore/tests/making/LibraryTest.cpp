/*
 * Tests how Library lists, loads, sorts and checks made app bundles, plus how UpdatePlan and
 * RunningApps work out what to update and what is running. The fixture copies the shipped
 * Shell.app template into a temporary folder when it is built, so a test can rewrite the
 * template's version without touching the build output. writeApp fakes a made bundle on disk: an
 * Info.plist with an optional TarvockMadeBy entry, an optional seed.json, and an optional
 * options.json under support/<bundleId>. library() builds a new Library on each call, so one built
 * after setTemplateVersion sees the new template.
 */
#include "SiteAppCore/making/Library.h"

#include "SiteAppCore/files/DiskFiles.h"

#include "Platform/FileTree.h"
#include "Platform/PropertyList.h"
#include "Platform/tests/TestPrograms.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SiteAppCore;

namespace {

// Maker identity passed to AppBuilder, written into each fake TarvockMadeBy entry and used as the
// prefix of the fake bundle identifiers.
const QString maker = QStringLiteral("com.quelmerid.harbrix.tarvock");

// A failed open fails the test but returns only from this helper, so the caller keeps running.
void writeFile(const QString &path, const QByteArray &data)
{
    // Parent folders are made first because QFile does not create them.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

AppSpec specNamed(const QString &name, const QString &id = QStringLiteral("app-a1b2c3"))
{
    return AppSpec(id, name, QStringLiteral("https://example.com"));
}

// The bundle path is never created on disk, so this suits only tests that work on MadeApp values;
// shell is the template version the app was made from, which outdated compares.
MadeApp appNamed(const QString &name, const QString &bundleId = QString(), const QString &shell = QString())
{
    return MadeApp{specNamed(name), QStringLiteral("/Apps/") + name + QStringLiteral(".app"), bundleId, shell};
}

QStringList namesOf(const QList<MadeApp> &apps)
{
    QStringList names;
    for (const MadeApp &app : apps)
        names.append(app.spec.name);
    return names;
}

class LibraryTest : public ::testing::Test
{
protected:
    // Runs before every test, so each test starts from an unchanged copy of the template.
    LibraryTest()
    {
        QDir().mkpath(QFileInfo(shell).path());
        Platform::FileTree::copy(QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/Helpers/Shell.app"), shell);
    }

    // With test set, the library lists only bundles whose identifier ends in ".test", as
    // ATestBuildListsOnlyTestApps shows.
    Library library(bool test = false) const
    {
        const auto files = std::make_shared<DiskFiles>(false);
        return Library{files, AppBuilder{files, nullptr, shell, maker, support, test, std::nullopt, {}, {}}};
    }

    // A bundle as the builder leaves it, with what a test wants changed.
    QString writeApp(const QString &fileName, const QString &bundleId, const QVariant &madeBy,
                     const std::optional<QByteArray> &seed, const std::optional<QByteArray> &options = std::nullopt) const
    {
        const QString bundle = apps + u'/' + fileName;
        QVariantMap info{{QStringLiteral("CFBundleIdentifier"), bundleId}, {QStringLiteral("CFBundleExecutable"), QStringLiteral("Shell")}};
        // An invalid madeBy leaves out the marker entirely, which is how the unmarked case is
        // built.
        if (madeBy.isValid())
            info.insert(QStringLiteral("TarvockMadeBy"), madeBy);
        writeFile(bundle + QStringLiteral("/Contents/Info.plist"), Platform::PropertyList::toXml(info));
        if (seed)
            writeFile(bundle + QStringLiteral("/Contents/Resources/seed.json"), *seed);
        // options.json sits under support, outside the bundle, and is keyed by the bundle
        // identifier.
        if (options)
            writeFile(support + u'/' + bundleId + QStringLiteral("/options.json"), *options);
        return bundle;
    }

    // shellVersion is kept as a string, matching what the listed MadeApp carries in its shell
    // field.
    static QVariantMap madeBy(const QString &shellVersion = QStringLiteral("1"), const QString &by = maker)
    {
        return {{QStringLiteral("maker"), by}, {QStringLiteral("id"), QStringLiteral("x")}, {QStringLiteral("shell"), shellVersion}};
    }

    // The dereference assumes toJson succeeds for every spec built by specNamed.
    static QByteArray json(const QString &name)
    {
        return *specNamed(name).toJson();
    }

    // Rewrites the whole plist but keeps its other keys; taking a QVariant lets a test store a
    // number instead of text.
    void setTemplateVersion(const QVariant &version) const
    {
        QVariantMap info = *Platform::PropertyList::readDictionary(shell + QStringLiteral("/Contents/Info.plist"));
        info.insert(QStringLiteral("TarvockShellVersion"), version);
        writeFile(shell + QStringLiteral("/Contents/Info.plist"), Platform::PropertyList::toXml(info));
    }

    // root must be declared before the paths below, because members are initialised in declaration
    // order and those paths are built from root.
    QTemporaryDir root;
    const QString apps = root.filePath(QStringLiteral("Apps"));
    const QString support = root.filePath(QStringLiteral("support"));
    const QString shell = root.filePath(QStringLiteral("Template/Shell.app"));
};

} // namespace

TEST_F(LibraryTest, AFolderThatIsNoFolderListsNothing)
{
    EXPECT_TRUE(library().apps(root.filePath(QStringLiteral("missing"))).isEmpty());
    writeFile(root.filePath(QStringLiteral("file")), "x");
    // A regular file in place of the folder also gives an empty list rather than an error.
    EXPECT_TRUE(library().apps(root.filePath(QStringLiteral("file"))).isEmpty());
}

TEST_F(LibraryTest, ListsOnlyTheAppsThisBuildMade)
{
    const QString id = maker + QStringLiteral(".app.");
    writeApp(QStringLiteral("Mail.app"), id + QStringLiteral("mail-a1b2c3"), madeBy(), json(QStringLiteral("Mail")));
    // The damaged options.json is ignored and the name comes from seed.json instead.
    writeApp(QStringLiteral("Seeded.app"), id + QStringLiteral("seeded-a1b2c3"), madeBy(), json(QStringLiteral("Seeded")), "{ damaged");
    // A valid options.json overrides the seed, so this bundle is listed as "Current name".
    writeApp(QStringLiteral("Old.app"), id + QStringLiteral("old-a1b2c3"), madeBy(), json(QStringLiteral("Seed name")),
             json(QStringLiteral("Current name")));

    // None of the bundles from here on is listed: the extension is case-sensitive, a bundle needs
    // ".app", the marker's id must be text, the marker must be a dictionary with this maker, a
    // non-test build drops ".test" identifiers, a seed is required, "[]" is no spec, an identifier
    // with path parts is refused, and a bundle needs an Info.plist.
    writeApp(QStringLiteral("Caps.APP"), id + QStringLiteral("caps-a1b2c3"), madeBy(), json(QStringLiteral("Caps")));
    writeApp(QStringLiteral("Plain"), id + QStringLiteral("plain-a1b2c3"), madeBy(), json(QStringLiteral("Plain")));
    QVariantMap numbered = madeBy();
    numbered.insert(QStringLiteral("id"), 5);
    writeApp(QStringLiteral("Number.app"), id + QStringLiteral("number-a1b2c3"), numbered, json(QStringLiteral("Number")));
    writeApp(QStringLiteral("Text.app"), id + QStringLiteral("text-a1b2c3"), QStringLiteral("maker"), json(QStringLiteral("Text")));
    writeApp(QStringLiteral("Foreign.app"), id + QStringLiteral("foreign-a1b2c3"), madeBy(QStringLiteral("1"), QStringLiteral("org.other")),
             json(QStringLiteral("Foreign")));
    writeApp(QStringLiteral("Unmarked.app"), id + QStringLiteral("unmarked-a1b2c3"), QVariant(), json(QStringLiteral("Unmarked")));
    writeApp(QStringLiteral("Tested.app"), id + QStringLiteral("tested-a1b2c3.test"), madeBy(), json(QStringLiteral("Tested")));
    writeApp(QStringLiteral("Empty.app"), id + QStringLiteral("empty-a1b2c3"), madeBy(), std::nullopt);
    writeApp(QStringLiteral("Broken.app"), id + QStringLiteral("broken-a1b2c3"), madeBy(), "[]", "nope");
    writeApp(QStringLiteral("Escape.app"), id + QStringLiteral("../../escape"), madeBy(), json(QStringLiteral("Escape")));
    writeFile(apps + QStringLiteral("/NoInfo.app/Contents/Resources/seed.json"), json(QStringLiteral("NoInfo")));

    const QList<MadeApp> listed = library().apps(apps);

    // The result is sorted by the names actually in use, so "Current name" comes before "Mail".
    EXPECT_EQ(namesOf(listed), (QStringList{QStringLiteral("Current name"), QStringLiteral("Mail"), QStringLiteral("Seeded")}));
    ASSERT_EQ(listed.size(), 3);
    // The shell field is copied from the marker's "shell" entry.
    EXPECT_EQ(listed[1], (MadeApp{specNamed(QStringLiteral("Mail")), apps + QStringLiteral("/Mail.app"),
                                  id + QStringLiteral("mail-a1b2c3"), QStringLiteral("1")}));
}

TEST_F(LibraryTest, ATestBuildListsOnlyTestApps)
{
    const QString id = maker + QStringLiteral(".app.");
    writeApp(QStringLiteral("Mail.app"), id + QStringLiteral("mail-a1b2c3"), madeBy(), json(QStringLiteral("Mail")));
    writeApp(QStringLiteral("Mail (Test).app"), id + QStringLiteral("mail-a1b2c3.test"), madeBy(), json(QStringLiteral("Mail")));

    // The same app made by a normal build is left out, so each build sees only its own apps.
    const QList<MadeApp> listed = library(true).apps(apps);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].bundleId, id + QStringLiteral("mail-a1b2c3.test"));
}

TEST_F(LibraryTest, AnAppWithoutShellEntryHasTheEmptyShell)
{
    QVariantMap noShell = madeBy();
    noShell.remove(QStringLiteral("shell"));
    const QString bundle = writeApp(QStringLiteral("Mail.app"), maker + QStringLiteral(".app.mail-a1b2c3"), noShell,
                                    json(QStringLiteral("Mail")));
    const auto app = library().load(bundle);
    ASSERT_TRUE(app.has_value());
    EXPECT_EQ(app->shell, QString());
    // A missing shell entry counts as version 0, which is below the shipped template's version.
    EXPECT_EQ(library().outdated({*app}).size(), 1) << "counts as version 0";
}

TEST_F(LibraryTest, SortsByNameAsAFileManagerDoesAndKeepsTies)
{
    QList<MadeApp> list{appNamed(QStringLiteral("Same"), QStringLiteral("first")), appNamed(QStringLiteral("app 10")),
                        appNamed(QStringLiteral("App 2")), appNamed(QStringLiteral("beta")),
                        appNamed(QStringLiteral("Same"), QStringLiteral("second")), appNamed(QStringLiteral("Alpha"))};
    // Case is ignored, digit runs compare as numbers ("App 2" before "app 10") and equal names
    // keep their input order.
    Library::sortByName(list);
    EXPECT_EQ(namesOf(list), (QStringList{QStringLiteral("Alpha"), QStringLiteral("App 2"), QStringLiteral("app 10"),
                                          QStringLiteral("beta"), QStringLiteral("Same"), QStringLiteral("Same")}));
    EXPECT_EQ(list[4].bundleId, QStringLiteral("first"));
    EXPECT_EQ(list[5].bundleId, QStringLiteral("second"));
}

TEST_F(LibraryTest, OutdatedComparesTemplateVersionsAsNumbers)
{
    const QList<MadeApp> list{appNamed(QStringLiteral("a"), {}, QString()), appNamed(QStringLiteral("b"), {}, QStringLiteral("9")),
                              appNamed(QStringLiteral("c"), {}, QStringLiteral("10")), appNamed(QStringLiteral("d"), {}, QStringLiteral("x")),
                              appNamed(QStringLiteral("e"), {}, QStringLiteral("-1")), appNamed(QStringLiteral("f"), {}, QStringLiteral("+12")),
                              appNamed(QStringLiteral("g"), {}, QStringLiteral("12\n"))};
    // Trace for template "10": a (empty, so 0), b (9), d ("x", so 0), e (-1) and g ("12\n", not a
    // plain number, so 0) fall below 10; c (10) and f ("+12" read as 12) do not. An unreadable
    // template (text, leading space, trailing newline, or a number instead of text) counts as 0,
    // leaving only e (-1) below it.
    const QList<std::pair<QVariant, QStringList>> rows{
        {QStringLiteral("10"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("g")}},
        {QStringLiteral("not a number"), {QStringLiteral("e")}},
        {QStringLiteral(" 10"), {QStringLiteral("e")}},
        {QStringLiteral("10\n"), {QStringLiteral("e")}},
        {qint64(10), {QStringLiteral("e")}},
    };
    for (const auto &[version, outdated] : rows) {
        setTemplateVersion(version);
        EXPECT_EQ(namesOf(library().outdated(list)), outdated) << version.toString().toStdString();
    }
}

TEST(UpdatePlan, SkipsTheRunningAppsAndKeepsTheOrder)
{
    const QList<MadeApp> list{appNamed(QStringLiteral("a"), QStringLiteral("id.a")), appNamed(QStringLiteral("b"), QStringLiteral("id.b")),
                              appNamed(QStringLiteral("c"), QStringLiteral("id.c"))};
    // Apps whose identifier is in the running set go to skipped, and both lists keep the input
    // order.
    const UpdatePlan plan = UpdatePlan::make(list, {QStringLiteral("id.b")});
    EXPECT_EQ(namesOf(plan.update), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(namesOf(plan.skipped), QStringList{QStringLiteral("b")});
    EXPECT_EQ(UpdatePlan::make(list, {}), (UpdatePlan{list, {}}));
}

TEST(RunningApps, ApplyTracksOnlyOurAppsAndRealChanges)
{
    const QSet<QString> ours{QStringLiteral("a"), QStringLiteral("b")};
    const QSet<QString> running{QStringLiteral("a")};
    struct Row
    {
        const char *name;
        std::optional<QString> bundleId;
        bool isRunning;
        std::optional<QSet<QString>> result;
    };
    // apply returns a new set only when it changes; std::nullopt means no change, whether the
    // identifier is missing, not one of ours, or already in the state it reports.
    const QList<Row> rows{
        {"no identifier", std::nullopt, true, std::nullopt},
        {"not ours", QStringLiteral("c"), true, std::nullopt},
        {"not ours quits", QStringLiteral("c"), false, std::nullopt},
        {"launch", QStringLiteral("b"), true, QSet<QString>{QStringLiteral("a"), QStringLiteral("b")}},
        {"launch again", QStringLiteral("a"), true, std::nullopt},
        {"quit", QStringLiteral("a"), false, QSet<QString>{}},
        {"quit of one not running", QStringLiteral("b"), false, std::nullopt},
    };
    for (const Row &row : rows)
        EXPECT_EQ(RunningApps::apply(running, row.bundleId, row.isRunning, ours), row.result) << row.name;
}

TEST(RunningApps, ScanFindsAppsWhoseProgramRuns)
{
    QTemporaryDir dir;
    const QString bundle = dir.filePath(QStringLiteral("Sleeper.app"));
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    const QString program = bundle + QStringLiteral("/Contents/MacOS/Sleeper");
    // A copy of a real program goes inside the bundle so that the running process's executable
    // lies within Sleeper.app; Idle's bundle does not exist at all.
    ASSERT_TRUE(QFile::copy(TestPrograms::find(QStringLiteral("sleep")), program));
    MadeApp sleeper = appNamed(QStringLiteral("Sleeper"), QStringLiteral("id.sleeper"));
    sleeper.bundle = bundle;
    MadeApp idle = appNamed(QStringLiteral("Idle"), QStringLiteral("id.idle"));

    QProcess process;
    process.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(process.waitForStarted());
    EXPECT_EQ(RunningApps::scan({sleeper, idle}), QSet<QString>{QStringLiteral("id.sleeper")});
    process.kill();
    // Waiting for the exit makes sure the process is gone before the second scan.
    process.waitForFinished();
    EXPECT_TRUE(RunningApps::scan({sleeper, idle}).isEmpty());
}
