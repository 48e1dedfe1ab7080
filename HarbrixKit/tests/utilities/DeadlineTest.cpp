/*
 * Checks running work under a time limit. Deadline::runBlocking waits up to the limit and gives an
 * empty optional if the work is late, while the work carries on to its end on its own thread.
 * Deadline::run does the same through a QFuture, on a given Deadline::Pool or, with nullptr,
 * elsewhere. The work may take an Expired check, and a stop token can decide the run early. Once a
 * run is decided, neither late work nor later cancelling changes its result.
 */
#include "HarbrixKit/utilities/Deadline.h"

#include <QElapsedTimer>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <stop_token>

using namespace HarbrixKit;

namespace {

// Fifty milliseconds. Elapsed-time checks accept 45 ms to allow for coarse timers, and use 5 s as
// an upper bound for slow machines.
constexpr double shortLimit = 0.05;

// Long enough that a test never reaches it unless something is wrong.
constexpr double longLimit = 30;

} // namespace

TEST(Deadline, WorkInTimeGivesItsValueInEveryForm)
{
    EXPECT_EQ(Deadline::runBlocking(longLimit, [] { return 42; }), 42);

    Deadline::Pool pool(2);
    // Work that takes an Expired callback sees it return false while the limit hasn't passed.
    EXPECT_EQ(Deadline::run(longLimit, nullptr, [](const Deadline::Expired &expired) {
                  return expired() ? -1 : 7;
              }).result(),
              7);
    EXPECT_EQ(Deadline::run(longLimit, &pool, [] { return QStringLiteral("plain"); }).result(),
              QStringLiteral("plain"));
}

TEST(Deadline, BlockingLateWorkIsEmptyAtTheLimitAndStillRunsToItsEnd)
{
    // Shared with the late thread, which outlives the call.
    const auto release = std::make_shared<std::latch>(1);
    const auto ended = std::make_shared<std::latch>(1);

    QElapsedTimer clock;
    clock.start();
    const std::optional<int> result = Deadline::runBlocking(shortLimit, [release, ended] {
        release->wait();
        ended->count_down();
        return 1;
    });
    // The latch is still closed, so the work is blocked and the call could only have returned at
    // the limit.
    EXPECT_FALSE(result.has_value());
    EXPECT_GE(clock.elapsed(), 45);
    EXPECT_LT(clock.elapsed(), 5000);

    // Opening the latch and waiting for the work to end keeps the late thread from outliving the
    // test.
    release->count_down();
    ended->wait();
}

TEST(Deadline, AsynchronousLateWorkSeesItselfExpired)
{
    struct Seen
    {
        std::latch release{1};
        std::latch ended{1};
        std::atomic_bool expiredAtStart = true;
        std::atomic_bool expiredAfterLimit = false;
    };
    const auto seen = std::make_shared<Seen>();

    QElapsedTimer clock;
    clock.start();
    QFuture<std::optional<int>> future = Deadline::run(shortLimit, nullptr, [seen](const Deadline::Expired &expired) {
        seen->expiredAtStart = expired();
        seen->release.wait();
        seen->expiredAfterLimit = expired();
        seen->ended.count_down();
        return 1;
    });
    // The work is still blocked here, so the empty result comes from the limit. Its second check
    // of expired, made after the limit, reads true, and finishing late leaves the result empty.
    EXPECT_FALSE(future.result().has_value());
    EXPECT_GE(clock.elapsed(), 45);
    EXPECT_LT(clock.elapsed(), 5000);

    seen->release.count_down();
    seen->ended.wait();
    EXPECT_FALSE(seen->expiredAtStart);
    EXPECT_TRUE(seen->expiredAfterLimit);
    EXPECT_FALSE(future.result().has_value());
}

TEST(Deadline, NoTimeLeftGivesEmptyUnlessTheWorkIsAlreadyDone)
{
    // A limit of zero or below decides the run as empty at once; count_down afterwards lets the
    // blocked work finish.
    for (const double seconds : {0.0, -1.0}) {
        const auto release = std::make_shared<std::latch>(1);
        EXPECT_FALSE(Deadline::runBlocking(seconds, [release] {
            release->wait();
            return 1;
        }).has_value());
        QFuture<std::optional<int>> future = Deadline::run(seconds, nullptr, [release] {
            release->wait();
            return 2;
        });
        EXPECT_FALSE(future.result().has_value());
        release->count_down();
    }
}

TEST(Deadline, CancelledBeforehandEndsAtOnceAndNeverCallsTheWork)
{
    Deadline::Pool pool(1);
    std::stop_source task;
    // Stop is requested before run is called, so the future is already finished and the work is
    // never started. waitForDone makes the check on called meaningful.
    task.request_stop();
    std::atomic_bool called = false;

    QFuture<std::optional<int>> future = Deadline::run(
        longLimit, &pool,
        [&] {
            called = true;
            return 1;
        },
        task.get_token());

    EXPECT_TRUE(future.isFinished());
    EXPECT_FALSE(future.result().has_value());
    pool.queue().waitForDone();
    EXPECT_FALSE(called);
}

TEST(Deadline, CancellingDecidesOnlyAnUndecidedRun)
{
    Deadline::Pool pool(2);
    std::stop_source running;
    std::latch release(1);
    QElapsedTimer clock;
    clock.start();
    QFuture<std::optional<int>> waiting = Deadline::run(
        longLimit, &pool,
        [&](const Deadline::Expired &) {
            release.wait();
            return 1;
        },
        running.get_token());
    // Stopping while the work is blocked decides the run as empty long before the 30 s limit.
    running.request_stop();
    EXPECT_FALSE(waiting.result().has_value());
    EXPECT_LT(clock.elapsed(), 5000);
    release.count_down();

    std::stop_source delivered;
    // Once 9 is delivered, a later stop request doesn't change it.
    QFuture<std::optional<int>> done = Deadline::run(longLimit, &pool, [] { return 9; }, delivered.get_token());
    EXPECT_EQ(done.result(), 9);
    delivered.request_stop();
    EXPECT_EQ(done.result(), 9);
    // The first work holds a reference to the local latch, so the pool is drained before the
    // locals go away.
    pool.queue().waitForDone();
    EXPECT_FALSE(waiting.result().has_value());
}

TEST(Deadline, WorkQueuedPastItsLimitIsSkipped)
{
    Deadline::Pool pool(1);
    std::latch release(1);
    std::atomic_bool secondCalled = false;

    QFuture<std::optional<int>> first = Deadline::run(longLimit, &pool, [&] {
        release.wait();
        return 1;
    });
    // With the only thread busy on the first work, the second waits in the queue past its 50 ms
    // limit. It reports empty and, when finally dequeued, is skipped rather than run.
    QFuture<std::optional<int>> second = Deadline::run(shortLimit, &pool, [&] {
        secondCalled = true;
        return 2;
    });

    EXPECT_FALSE(second.result().has_value());
    release.count_down();
    EXPECT_EQ(first.result(), 1);
    pool.queue().waitForDone();
    EXPECT_FALSE(secondCalled);
}
