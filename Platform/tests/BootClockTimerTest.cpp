/*
 * Tests that BootClockTimer fires once after its interval and that stop and restart cancel a
 * pending count.
 */
#include "Platform/BootClockTimer.h"

#include "BootClockTimers.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Platform;
using namespace std::chrono_literals;

TEST(BootClockTimer, FiresOnceAfterItsTimeOnTheBootClock)
{
    // Taken as a baseline because other timers may already be running.
    const int before = runningBootClockTimers();
    BootClockTimer timer;
    QSignalSpy fired(&timer, &BootClockTimer::timeout);
    QElapsedTimer clock;
    clock.start();
    timer.start(80ms);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(runningBootClockTimers(), before + 1);

    ASSERT_TRUE(fired.wait(2000));
    // 75 rather than 80 leaves a few milliseconds of slack for clock rounding.
    EXPECT_GE(clock.elapsed(), 75);
    EXPECT_FALSE(timer.isActive());
    // Waits past the interval again to show the timer is single-shot.
    QTest::qWait(150);
    EXPECT_EQ(fired.size(), 1);
}

TEST(BootClockTimer, StopAndRestartDropTheRunningCount)
{
    BootClockTimer timer;
    QSignalSpy fired(&timer, &BootClockTimer::timeout);
    timer.start(40ms);
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    QTest::qWait(120);
    EXPECT_EQ(fired.size(), 0);

    timer.start(40ms);
    QTest::qWait(20);
    // Restarting at 20 ms replaces the 40 ms count, so nothing fires at 40 ms or by 100 ms.
    timer.start(200ms);
    QTest::qWait(100);
    EXPECT_EQ(fired.size(), 0) << "the first count was replaced";
    EXPECT_TRUE(fired.wait(2000));
}
