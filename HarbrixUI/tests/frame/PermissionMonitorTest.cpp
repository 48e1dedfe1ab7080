/*
 * Tests for PermissionMonitor and settingsURL. The monitor reads a grant through a probe function
 * and tells grantedChanged and onChange only when the value flips. It polls while the grant is
 * missing and refreshes shortly after an accessibility notice arrives through a RecordingCenter.
 * Given QSettings, it remembers that a grant was seen, so a later loss is reported once.
 */
#include "HarbrixUI/frame/PermissionMonitor.h"

#include "HarbrixKit/models/Permission.h"

#include "RecordingCalls.h"
#include "RecordingCenter.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;
using HarbrixKit::GrantWatch;
using HarbrixKit::Permission;

namespace {

struct Memory
{
    // folder is declared first, so it exists before settings is built and is removed only after
    // settings is destroyed.
    QTemporaryDir folder;
    QSettings settings{folder.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat};
};

} // namespace

TEST(PermissionMonitor, SettingsPanesByPermission)
{
    // Permissions with a known anchor get it as the query of this security pane URL.
    const QString security = QStringLiteral("x-apple.systempreferences:com.apple.preference.security");
    EXPECT_EQ(settingsURL(Permission::accessibility()).toString(), security + QStringLiteral("?Privacy_Accessibility"));
    EXPECT_EQ(settingsURL(Permission::screenRecording()).toString(), security + QStringLiteral("?Privacy_ScreenCapture"));
    EXPECT_EQ(settingsURL(Permission::fullDiskAccess()).toString(), security + QStringLiteral("?Privacy_AllFiles"));
    EXPECT_EQ(settingsURL(Permission::photos()).toString(), security + QStringLiteral("?Privacy_Photos"));
    // Microphone and input monitoring have no anchor and open the bare security pane.
    EXPECT_EQ(settingsURL(Permission::microphone()).toString(), security);
    EXPECT_EQ(settingsURL(Permission::inputMonitoring()).toString(), security);
}

TEST(PermissionMonitor, AGrantedStartPollsNotAndTellsOnlyLaterFlips)
{
    RecordingCenter center;
    bool granted = true;
    // Null settings means no memory; the monitor registers its observer on &center.
    PermissionMonitor monitor(Permission::screenRecording(), [&] { return granted; }, nullptr, &center);
    QSignalSpy changed(&monitor, &PermissionMonitor::grantedChanged);
    QList<GrantWatch::Change> told;
    monitor.onChange = [&](GrantWatch::Change change) { told.append(change); };
    EXPECT_TRUE(monitor.granted());
    // Granted at construction, so no polling starts.
    EXPECT_FALSE(monitor.isPolling());

    // A refresh that finds the same value tells nobody.
    monitor.refresh();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(told.isEmpty());

    // Lost: noticed by a refresh, polling resumes.
    granted = false;
    monitor.refresh();
    EXPECT_EQ(told, QList<GrantWatch::Change>{GrantWatch::Change::lost});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(monitor.isPolling());

    // The once-a-second poll finds the grant back and stops.
    granted = true;
    // The wait of up to 2.5 s leaves room for a poll tick; once granted again polling stops, and
    // landed follows lost.
    EXPECT_TRUE(QTest::qWaitFor([&] { return monitor.granted(); }, 2500));
    EXPECT_FALSE(monitor.isPolling());
    EXPECT_EQ(told, (QList<GrantWatch::Change>{GrantWatch::Change::lost, GrantWatch::Change::landed}));
}

TEST(PermissionMonitor, TheAccessibilityNoticeRefreshesShortlyAfter)
{
    RecordingCenter center;
    bool granted = true;
    auto monitor = std::make_unique<PermissionMonitor>(Permission::photos(), [&] { return granted; }, nullptr, &center);
    // The constructor registers exactly one observer, on this notice name, even for the photos
    // permission.
    ASSERT_EQ(center.observers.size(), 1);
    EXPECT_EQ(center.observers.first().name, QStringLiteral("com.apple.accessibility.api"));

    granted = false;
    center.deliver(QStringLiteral("com.apple.accessibility.api"), {});
    // The notice does not refresh at once: granted still reads true right after the delivery.
    EXPECT_TRUE(monitor->granted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !monitor->granted(); }, 1000));

    // A notice that arrives after the monitor is gone finds nothing.
    center.deliver(QStringLiteral("com.apple.accessibility.api"), {});
    // The monitor is destroyed while the second notice is pending and its observer goes; the wait
    // gives any delayed refresh time to come due afterwards.
    monitor.reset();
    EXPECT_TRUE(center.observers.isEmpty());
    QTest::qWait(500);
}

TEST(PermissionMonitor, ALostGrantIsToldOnceAndOnlyWithAMemory)
{
    Memory memory;
    RecordingCenter center;
    bool granted = true;
    PermissionMonitor monitor(Permission::accessibility(), [&] { return granted; }, &memory.settings, &center);
    // Constructing while granted stores the seen key, named after the permission.
    EXPECT_TRUE(memory.settings.value(QStringLiteral("grant.accessibility.seen")).toBool());
    EXPECT_FALSE(monitor.lostGrant());

    granted = false;
    // The first check after the loss reports it, and the second does not repeat it.
    EXPECT_TRUE(monitor.lostGrant());
    EXPECT_FALSE(monitor.lostGrant());

    // Without settings nothing is remembered, so a loss is never reported.
    PermissionMonitor forgetful(Permission::accessibility(), [&] { return granted; }, nullptr, &center);
    EXPECT_FALSE(forgetful.lostGrant());
}

TEST(PermissionMonitor, BuiltInProbesAndOpeningThePane)
{
    RecordingCenter center;
    // With no probe function the built-in probe is used; photos comes out not granted, so polling
    // starts.
    PermissionMonitor photos(Permission::photos(), {}, nullptr, &center);
    EXPECT_FALSE(photos.granted());
    EXPECT_TRUE(photos.isPolling());
    // The built-in probes in this environment report accessibility as granted and camera as not.
    EXPECT_TRUE(PermissionMonitor::probe(Permission::accessibility()));
    EXPECT_FALSE(PermissionMonitor::probe(Permission::camera()));

    RecordingCalls recording;
    // open() hands the pane's URL to the recording calls.
    photos.open(recording.calls());
    EXPECT_EQ(recording.opened, QList<QUrl>{settingsURL(Permission::photos())});
}
