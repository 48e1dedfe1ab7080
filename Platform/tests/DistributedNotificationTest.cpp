#include "Platform/DistributedNotification.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Platform;

TEST(DistributedNotification, ARealSignalReachesAnObserverOfItsName)
{
    DistributedObserver claims(QStringLiteral("com.quelmerid.brimcask.notch.claim"));
    DistributedObserver other(QStringLiteral("com.quelmerid.brimcask.notch.release"));
    if (!claims.isListening())
        GTEST_SKIP() << "no session bus in this run";
    QSignalSpy got(&claims, &DistributedObserver::received);
    QSignalSpy missed(&other, &DistributedObserver::received);

    ASSERT_TRUE(DistributedNotification::post(QStringLiteral("com.quelmerid.brimcask.notch.claim"),
                                              QStringLiteral("4242")));
    ASSERT_TRUE(got.wait(5000));
    EXPECT_EQ(got.first().first().toString(), QStringLiteral("4242"));
    EXPECT_TRUE(missed.isEmpty());
}

TEST(DistributedNotification, NamesThatCannotFormASignalAreRefused)
{
    for (const char *name : {"", "plain", "ends.with.", ".lead", "a.b"}) {
        const QString text = QString::fromLatin1(name);
        EXPECT_FALSE(DistributedObserver(text).isListening()) << name;
        EXPECT_FALSE(DistributedNotification::post(text)) << name;
    }
}
