/*
 * Checks HarbrixKit::whenDone, which runs a handler for a future's result on the thread of a
 * receiver QObject. It returns a QFuture<void> that finishes once the handling is over. The
 * handling is delivered through the event loop, so each test spins it with QTest::qWaitFor. A
 * destroyed receiver, a cancelled future or a failed future skips the handler, and cancelling or
 * failure carries over to the returned future. QCoreApplication::instance() is dereferenced, so
 * the runner must have created one.
 */
#include "HarbrixKit/utilities/GuiContinuation.h"

#include "FreedMemory.h"

#include <QPromise>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

TEST(GuiContinuation, AResultFromAnotherThreadIsHandledOnTheAppsThread)
{
    QPromise<int> promise;
    promise.start();
    QObject receiver;
    int got = 0;
    QThread *handledOn = nullptr;
    // The result is produced on a plain std::thread, yet the handler must run on the application's
    // thread.
    const QFuture<void> done = HarbrixKit::whenDone(promise.future(), &receiver, [&](int value) {
        got = value;
        handledOn = QThread::currentThread();
    });
    std::thread([&promise] {
        promise.addResult(7);
        promise.finish();
    }).join();
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done.isFinished(); }, 5000));
    EXPECT_EQ(got, 7);
    EXPECT_EQ(handledOn, QCoreApplication::instance()->thread());
}

TEST(GuiContinuation, AReceiverThatIsGoneHandlesNothing)
{
    QPromise<void> promise;
    promise.start();
    auto receiver = std::make_unique<QObject>();
    bool handled = false;
    const QFuture<void> done = HarbrixKit::whenDone(promise.future(), receiver.get(), [&handled] { handled = true; });
    // Destroying the receiver before the future finishes drops the handler, while the returned
    // future still finishes.
    receiver.reset();
    std::thread([&promise] { promise.finish(); }).join();
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done.isFinished(); }, 5000));
    EXPECT_FALSE(handled);
}

// A caller connects to what the handler announces after setting it up; a
// future that finished first must not be handled before that.
TEST(GuiContinuation, AFinishedFutureIsHandledFromTheEventLoopNotInsideTheCall)
{
    QObject receiver;
    int got = 0;
    const QFuture<void> done = HarbrixKit::whenDone(QtFuture::makeReadyFuture(5), &receiver, [&](int value) { got = value; });
    EXPECT_EQ(got, 0) << "handled inside the call";
    EXPECT_FALSE(done.isFinished());
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done.isFinished(); }, 5000));
    EXPECT_EQ(got, 5);
    EXPECT_FALSE(done.isCanceled());
}

TEST(GuiContinuation, ACancelledFutureIsNotHandledAndCancelsTheResult)
{
    QPromise<int> promise;
    promise.start();
    QObject receiver;
    bool handled = false;
    const QFuture<void> done = HarbrixKit::whenDone(promise.future(), &receiver, [&handled](int) { handled = true; });
    // Cancelling goes through another future of the same promise, which shares its state.
    promise.future().cancel();
    promise.finish();
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done.isFinished(); }, 5000));
    EXPECT_TRUE(done.isCanceled());
    // A short extra spin of the event loop gives any wrongly queued handler the chance to run
    // before checking that it didn't.
    QTest::qWait(50);
    EXPECT_FALSE(handled);
}

// A holder may cancel a future long after it finished and its promise went,
// not knowing it was handled: nothing of the handling may be left on it.
TEST(GuiContinuation, AFutureCancelledAfterItsPromiseWentIsLeftWhole)
{
    const struct
    {
        const char *name;
        bool handledFirst;
    } cases[] = {
        {"after it was handled", true},
        {"before its handler ran", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The promise is destroyed at the end of the inner block, and cancel is then called on the
        // remaining future; the wrapper fails the test if that touches freed memory. When handling
        // already happened, done stays finished and uncancelled. Otherwise the cancel reaches the
        // pending handling, and done ends cancelled.
        expectNoUseOfFreedMemory([&c] {
            QObject receiver;
            bool handled = false;
            QFuture<int> future;
            QFuture<void> done;
            {
                QPromise<int> promise;
                promise.start();
                future = promise.future();
                done = HarbrixKit::whenDone(future, &receiver, [&handled](int) { handled = true; });
                promise.addResult(3);
                promise.finish();
                if (c.handledFirst) {
                    ASSERT_TRUE(QTest::qWaitFor([&done] { return done.isFinished(); }, 5000));
                }
            }
            future.cancel();
            ASSERT_TRUE(QTest::qWaitFor([&done] { return done.isFinished(); }, 5000));
            EXPECT_EQ(handled, c.handledFirst);
            EXPECT_EQ(done.isCanceled(), !c.handledFirst) << "the handling goes with the future";
        });
    }
}

TEST(GuiContinuation, AFailureOfTheFutureReachesTheResultAndSkipsTheHandler)
{
    QPromise<int> promise;
    promise.start();
    QObject receiver;
    bool handled = false;
    QFuture<void> done = HarbrixKit::whenDone(promise.future(), &receiver, [&handled](int) { handled = true; });
    promise.setException(std::make_exception_ptr(std::runtime_error("no answer")));
    promise.finish();
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done.isFinished(); }, 5000));
    EXPECT_FALSE(handled);
    // The future's exception is rethrown by the returned future instead of reaching the handler.
    EXPECT_THROW(done.waitForFinished(), std::runtime_error);
}
