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
