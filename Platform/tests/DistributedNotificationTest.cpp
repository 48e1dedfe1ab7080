/*
 * Posts and observes named notifications over the session bus. An observer gets the payload of a
 * notification posted under its own name and nothing from other names. Names that could not form a
 * bus signal are refused on both sides.
 */
#include "Platform/DistributedNotification.h"

#include "Platform/tests/TestPrograms.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Platform;

TEST(DistributedNotification, ARealSignalReachesAnObserverOfItsName)
{
    // Names of this process alone: other test executables share the bus.
    const QString prefix = QStringLiteral("com.quelmerid.test.p%1.").arg(QCoreApplication::applicationPid());
    DistributedObserver claims(prefix + QStringLiteral("claim"));
    DistributedObserver other(prefix + QStringLiteral("release"));
    // The claim name is well formed, so an observer that is not listening is taken to mean that no
    // session bus is reachable.
    SKIP_WHEN_MISSING(claims.isListening() ? QString() : TestPrograms::noSessionBus());
    QSignalSpy got(&claims, &DistributedObserver::received);
    QSignalSpy missed(&other, &DistributedObserver::received);

    ASSERT_TRUE(DistributedNotification::post(prefix + QStringLiteral("claim"), QStringLiteral("4242")));
    ASSERT_TRUE(got.wait(5000));
    // The payload arrives as the first argument of the received signal.
    EXPECT_EQ(got.first().first().toString(), QStringLiteral("4242"));
    EXPECT_TRUE(missed.isEmpty());
}

TEST(DistributedNotification, NamesThatCannotFormASignalAreRefused)
{
    // The empty name, a name with no dot, a dot at either end, and a two-part name are all
    // refused.
    for (const char *name : {"", "plain", "ends.with.", ".lead", "a.b"}) {
        const QString text = QString::fromLatin1(name);
        EXPECT_FALSE(DistributedObserver(text).isListening()) << name;
        EXPECT_FALSE(DistributedNotification::post(text)) << name;
    }
}
