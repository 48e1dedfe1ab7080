#include "HarbrixKit/utilities/GuiContinuation.h"

#include <QPromise>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

TEST(GuiContinuation, AResultFromAnotherThreadIsHandledOnTheAppsThread)
{
    QPromise<int> promise;
    promise.start();
    QObject receiver;
    int got = 0;
    QThread *handledOn = nullptr;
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
    promise.future().cancel();
    promise.finish();
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done.isFinished(); }, 5000));
    EXPECT_TRUE(done.isCanceled());
    QTest::qWait(50);
    EXPECT_FALSE(handled);
}
