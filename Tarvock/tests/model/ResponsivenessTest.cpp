/*
 * Checks the responsiveness model: the one-line summary it logs, the memory-pressure level it
 * reads from a kernel pressure report, the stall a prober thread measures while the GUI thread is
 * blocked, and that probes end with their owner. The stall test runs watchResponsiveness on its
 * own thread while the GUI thread pumps events, then blocks that thread long enough that the
 * measured stall must pass half a second.
 */
#include "Tarvock/model/Responsiveness.h"

#include "Platform/Log.h"

#include "MadeAppsFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QtConcurrent>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace Tarvock;

TEST(Responsiveness, TheLineReadsAsTheExample)
{
    // The stall is given in seconds and printed in whole milliseconds, so 0.2405 s shows as 240
    // ms; page-ins and pressure print as given.
    EXPECT_EQ(responsivenessLine(QStringLiteral("Tarvock came to the front"), {1312, 1, 0.2405}),
              QStringLiteral("Tarvock came to the front: longest stall 240 ms, page-ins 1312, memory pressure 1"));
}

TEST(Responsiveness, PressureLevelsFromTheKernelsReport)
{
    // Each case's report is written to the same file in turn; a report that doesn't parse gives
    // level 0, as does a file that isn't there.
    const struct
    {
        const char *what;
        const char *report;
        int level;
    } cases[] = {
        {"calm", "some avg10=0.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n", 1},
        {"some tasks stalled", "some avg10=12.50 avg60=1.00 avg300=0.00 total=9\nfull avg10=2.00 avg60=0.00 avg300=0.00 total=1\n", 2},
        {"every task stalled", "some avg10=40.00 avg60=1.00 avg300=0.00 total=9\nfull avg10=15.00 avg60=0.00 avg300=0.00 total=1\n", 4},
        {"unreadable", "nothing here\n", 0},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QString file = dir.filePath(QStringLiteral("memory"));
        Testing::writeFile(file, c.report);
        EXPECT_EQ(memoryPressureLevel(file), c.level) << c.what;
    }
    EXPECT_EQ(memoryPressureLevel(dir.filePath(QStringLiteral("missing"))), 0);
}

TEST(Responsiveness, ABusyGuiThreadShowsAsAStall)
{
    QTemporaryDir dir;
    // The process id makes the label differ from run to run, so the search below matches only this
    // run's line.
    const QString label = QStringLiteral("busy test %1").arg(QCoreApplication::applicationPid());
    std::atomic<bool> started = false;
    std::atomic<bool> finished = false;
    Responsiveness seen;
    std::thread prober([&] {
        started = true;
        // Pointing at a file that doesn't exist makes the pressure 0, which is checked below.
        seen = watchResponsiveness(label, 1.2, {}, dir.filePath(QStringLiteral("missing")));
        finished = true;
    });
    // The window has to be open before the GUI thread blocks, or the sleep could fall outside it.
    while (!started)
        QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 150)
        QCoreApplication::processEvents();
    // Busy for 650 ms: a pass starts at most 100 ms in, so it waits at least 550 ms.
    QThread::msleep(650);
    // Events are still pumped until the prober returns, in slices of at most 20 ms.
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    prober.join();

    EXPECT_GE(seen.longestStall, 0.5);
    EXPECT_EQ(seen.pressure, 0) << "no pressure report";
    const QList<Platform::Log::Entry> entries = Platform::Log::entries(responsivenessSubsystem());
    const auto line = std::find_if(entries.cbegin(), entries.cend(),
                                   [&](const Platform::Log::Entry &e) { return e.message.startsWith(label + u':'); });
    ASSERT_NE(line, entries.cend());
    EXPECT_EQ(line->category, QStringLiteral("responsiveness"));
    EXPECT_EQ(line->message, responsivenessLine(label, seen));
}

TEST(Responsiveness, AnEmptyWindowMeasuresNothingAndProbesStopWithTheirOwner)
{
    EXPECT_EQ(watchResponsiveness(QStringLiteral("empty"), 0).longestStall, 0);

    QElapsedTimer clock;
    clock.start();
    {
        // Two 10-second probes are left running; leaving the scope well under 2 s later shows the
        // owner's destruction does not wait out their windows.
        ResponsivenessProbes probes;
        probes.start(QStringLiteral("first"), 10);
        probes.start(QStringLiteral("second"), 10);
        QThread::msleep(150);
    }
    EXPECT_LT(clock.elapsed(), 2000) << "the owner's end stops its probes";
}
