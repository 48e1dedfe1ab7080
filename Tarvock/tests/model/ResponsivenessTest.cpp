#include "Tarvock/model/Responsiveness.h"

#include "Platform/Log.h"

#include "MadeAppsFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QtConcurrent>

#include <gtest/gtest.h>

using namespace Tarvock;

TEST(Responsiveness, TheLineReadsAsTheExample)
{
    EXPECT_EQ(responsivenessLine(QStringLiteral("Tarvock came to the front"), {1312, 1, 0.2405}),
              QStringLiteral("Tarvock came to the front: longest stall 240 ms, page-ins 1312, memory pressure 1"));
}

TEST(Responsiveness, PressureLevelsFromTheKernelsReport)
{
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
    const QString label = QStringLiteral("busy test %1").arg(QCoreApplication::applicationPid());
    QFuture<Responsiveness> probe = QtConcurrent::run([&] {
        return watchResponsiveness(label, 1.2, {}, dir.filePath(QStringLiteral("missing")));
    });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 200)
        QCoreApplication::processEvents();
    QThread::msleep(500); // the GUI thread is busy
    while (!probe.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    const Responsiveness seen = probe.result();
    EXPECT_GE(seen.longestStall, 0.45);
    EXPECT_EQ(seen.pressure, 0) << "no pressure report";
    const QList<Platform::Log::Entry> entries = Platform::Log::entries(responsivenessSubsystem());
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.last().category, QStringLiteral("responsiveness"));
    EXPECT_TRUE(entries.last().message.startsWith(label + QStringLiteral(": longest stall ")));
    EXPECT_TRUE(entries.last().message.endsWith(QStringLiteral("memory pressure 0")));
}

TEST(Responsiveness, AnEmptyWindowMeasuresNothingAndProbesStopWithTheirOwner)
{
    EXPECT_EQ(watchResponsiveness(QStringLiteral("empty"), 0).longestStall, 0);

    QElapsedTimer clock;
    clock.start();
    {
        ResponsivenessProbes probes;
        probes.start(QStringLiteral("first"), 10);
        probes.start(QStringLiteral("second"), 10);
        QThread::msleep(150);
    }
    EXPECT_LT(clock.elapsed(), 2000) << "the owner's end stops its probes";
}
