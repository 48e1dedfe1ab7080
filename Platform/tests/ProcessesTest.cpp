/*
 * Checks process lookup: mapping an executable path to the .app bundle that holds it, finding a
 * running copy of a test program placed inside a bundle, and telling which process ids may be
 * signalled. A real process is started, then killed and reaped, so each query is seen both while
 * the process runs and after it is gone.
 */
#include "Platform/Processes.h"

#include "Platform/tests/TestPrograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Platform;

TEST(Processes, BundleOfExecutableNeedsTheBundleShape)
{
    // Only an executable directly inside Contents/MacOS of a folder ending in .app yields a
    // bundle. A helper elsewhere in Contents, a folder without .app, a plain path and an empty
    // path all yield nothing.
    const QList<std::pair<QString, QString>> rows{
        {QStringLiteral("/a/X.app/Contents/MacOS/X"), QStringLiteral("/a/X.app")},
        {QStringLiteral("/a/X.app/Contents/Helpers/codesign"), QString()},
        {QStringLiteral("/a/X/Contents/MacOS/X"), QString()},
        {QStringLiteral("/usr/bin/sleep"), QString()},
        {QString(), QString()},
    };
    for (const auto &[executable, bundle] : rows)
        EXPECT_EQ(Processes::bundleOfExecutable(executable), bundle) << executable.toStdString();
}

TEST(Processes, FindsAProcessRunningFromABundle)
{
    QTemporaryDir dir;
    // The canonical path is used so that the expected bundle and executable strings are spelled as
    // a fully resolved path.
    const QString bundle = QDir(dir.path()).canonicalPath() + QStringLiteral("/Sleeper.app");
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    const QString program = bundle + QStringLiteral("/Contents/MacOS/Sleeper");
    ASSERT_TRUE(QFile::copy(TestPrograms::find(QStringLiteral("sleep")), program));
    // Owner read and execute only; the copy needs the execute bit to start.
    QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);

    QProcess process;
    process.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(process.waitForStarted());
    EXPECT_EQ(Processes::executableOf(process.processId()), program);
    EXPECT_TRUE(Processes::runningBundles().contains(bundle));
    EXPECT_TRUE(Processes::canSignal(process.processId()));

    const qint64 pid = process.processId();
    process.kill();
    // Waiting reaps the killed child, so its id no longer names a running process.
    process.waitForFinished();
    EXPECT_FALSE(Processes::runningBundles().contains(bundle));
    EXPECT_FALSE(Processes::canSignal(pid));
    EXPECT_TRUE(Processes::executableOf(pid).isEmpty());
}

TEST(Processes, OnlyRealProcessIdsCanBeSignalled)
{
    EXPECT_TRUE(Processes::canSignal(QCoreApplication::applicationPid()));
    EXPECT_FALSE(Processes::canSignal(0)) << "0 would mean the whole process group";
    EXPECT_FALSE(Processes::canSignal(-1)) << "-1 would mean every process";
    // 2^40 lies far beyond any process id, so nothing by that id can be signalled.
    EXPECT_FALSE(Processes::canSignal(qint64(1) << 40));
}
