/*
 * Tests permission descriptions, grant tracking and the full disk access probe. Permission pairs
 * an id with the path to its settings pane. GrantWatch reports changes in a live reading,
 * GrantMemory stores in QSettings whether a grant was seen so that a later loss is reported once,
 * and FullDiskAccess tries its probe paths in order until one is not missing.
 */
#include "HarbrixKit/models/Permission.h"
#include "HarbrixKit/models/PermissionGrant.h"
#include "HarbrixKit/utilities/FullDiskAccess.h"

#include "Platform/UserFolders.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HarbrixKit;

TEST(Permission, KnownPermissionsAndTheirPanes)
{
    struct Case { const Permission &permission; const char *id; const char *last; };
    const QList<Case> cases = {
        {Permission::screenRecording(), "screenRecording", "Screen & System Audio Recording"},
        {Permission::fullDiskAccess(), "fullDiskAccess", "Full Disk Access"},
        {Permission::photos(), "photos", "Photos"},
        {Permission::microphone(), "microphone", "Microphone"},
        {Permission::camera(), "camera", "Camera"},
        {Permission::inputMonitoring(), "inputMonitoring", "Input Monitoring"},
        {Permission::accessibility(), "accessibility", "Accessibility"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.permission.id, QLatin1String(c.id));
        EXPECT_EQ(c.permission.pane,
                  QStringList({"System Settings", "Privacy & Security", QString::fromUtf8(c.last)}));
    }
    // panePath joins the three pane parts with " > ".
    EXPECT_EQ(Permission::camera().panePath(), QStringLiteral("System Settings > Privacy & Security > Camera"));
}

TEST(Permission, AccessibilityIsRenamedFromVersion27)
{
    // Every version up to 26, 12 included, gets the older pane name; from 27 the pane name changes
    // but the id stays, and the two values still compare unequal.
    const Permission older = Permission::accessibilityFor(26);
    const Permission newer = Permission::accessibilityFor(27);
    EXPECT_EQ(older.pane.last(), QStringLiteral("Accessibility"));
    EXPECT_EQ(newer.pane.last(), QStringLiteral("Device Control and Data Access"));
    EXPECT_EQ(older.id, QStringLiteral("accessibility"));
    EXPECT_EQ(newer.id, QStringLiteral("accessibility"));
    EXPECT_NE(older, newer);
    EXPECT_EQ(Permission::accessibilityFor(12), older);
}

TEST(GrantWatch, ReportsChangesAfterTheFirstReading)
{
    using Change = GrantWatch::Change;
    // The first reading only records the state; after that each flip reports lost or landed, and a
    // repeated reading reports nothing.
    GrantWatch watch;
    struct Step { bool reading; std::optional<Change> expected; };
    const QList<Step> steps = {
        {true, std::nullopt},
        {false, Change::lost},
        {false, std::nullopt},
        {true, Change::landed},
        {true, std::nullopt},
    };
    for (const Step &step : steps) {
        EXPECT_EQ(watch.update(step.reading), step.expected);
        EXPECT_EQ(watch.granted, step.reading);
    }
    EXPECT_EQ(GrantWatch(), GrantWatch{std::nullopt});
    EXPECT_NE(GrantWatch{false}, GrantWatch{std::nullopt});
}

TEST(GrantMemory, ReportsALossOnceAndReArms)
{
    QTemporaryDir dir;
    QSettings defaults(dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    const Permission &camera = Permission::camera();
    EXPECT_EQ(GrantMemory::key(camera), QStringLiteral("grant.camera.seen"));

    // note writes the key only for a granted reading, and wasLost is true only while the key is
    // set and the reading is false.
    EXPECT_FALSE(GrantMemory::wasLost(camera, false, defaults));
    GrantMemory::note(camera, false, defaults);
    EXPECT_TRUE(defaults.allKeys().isEmpty()) << "nothing written without a grant";

    GrantMemory::note(camera, true, defaults);
    EXPECT_TRUE(defaults.value(QStringLiteral("grant.camera.seen")).toBool());
    EXPECT_TRUE(GrantMemory::wasLost(camera, false, defaults));
    // Reporting the loss removes the key, so a second call with the same reading stays quiet.
    EXPECT_FALSE(defaults.contains(QStringLiteral("grant.camera.seen")));
    EXPECT_FALSE(GrantMemory::wasLost(camera, false, defaults));

    // A granted reading passed to wasLost writes the key back, so the next loss is reported again;
    // keys are per permission, so photos is unaffected.
    EXPECT_FALSE(GrantMemory::wasLost(camera, true, defaults));
    EXPECT_TRUE(GrantMemory::wasLost(camera, false, defaults)) << "re-armed by the grant";
    EXPECT_FALSE(GrantMemory::wasLost(Permission::photos(), false, defaults));
}

TEST(GrantButton, ButtonsInOrder)
{
    // Without the flag, openSettings follows quitAndReopen.
    EXPECT_EQ(grantButtons(true), QList<GrantButton>{GrantButton::quitAndReopen});
    EXPECT_EQ(grantButtons(false), (QList<GrantButton>{GrantButton::quitAndReopen, GrantButton::openSettings}));
}

TEST(FullDiskAccess, TheFirstProbeThatIsNotMissingDecides)
{
    using O = FullDiskAccess::Opened;
    struct Case { const char *name; QList<O> answers; bool skip; bool expected; qsizetype probed; };
    const QList<Case> cases = {
        {"skip", {O::opened, O::opened}, true, false, 0},
        {"first opens", {O::opened, O::refused}, false, true, 1},
        {"first missing, second opens", {O::missing, O::opened}, false, true, 2},
        {"first refused", {O::refused, O::opened}, false, false, 1},
        {"both missing", {O::missing, O::missing}, false, false, 2},
    };
    for (const Case &c : cases) {
        QStringList probed;
        const bool granted = FullDiskAccess::isGranted(
            [&](const QString &path) {
                probed.append(path);
                // Indexing by the number of calls so far gives each probe the next prepared
                // answer.
                return c.answers.at(probed.size() - 1);
            },
            c.skip);
        EXPECT_EQ(granted, c.expected) << c.name;
        EXPECT_EQ(probed, FullDiskAccess::probePaths().mid(0, c.probed)) << c.name;
    }
    EXPECT_EQ(FullDiskAccess::probePaths(),
              QStringList({"/Library/Application Support/com.apple.TCC/TCC.db",
                           Platform::UserFolders::home() + QStringLiteral("/Library/Safari/CloudTabs.db")}));
}

TEST(FullDiskAccess, OpenProbe)
{
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("present.db"));
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(FullDiskAccess::open(present), FullDiskAccess::Opened::opened);
    EXPECT_EQ(FullDiskAccess::open(dir.filePath(QStringLiteral("absent.db"))), FullDiskAccess::Opened::missing);
    // Opening a path under a regular file fails with ENOTDIR, which open reports as refused.
    EXPECT_EQ(FullDiskAccess::open(present + QStringLiteral("/inside")), FullDiskAccess::Opened::refused)
        << "ENOTDIR is a refusal, not a missing file";
    // Runs the real open on the real probe paths and expects this test process to have no grant.
    EXPECT_FALSE(FullDiskAccess::isGranted(FullDiskAccess::open, false)) << "nothing here grants full disk access";
}
