/*
 * Checks that a log keeps this run's entries per subsystem, in order and with message, category,
 * level and time. Also checks that the test host ends the process when a test reaches a live
 * system call.
 */
#include "Platform/Log.h"
#include "Platform/TestHost.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(Log, KeepsThisRunsEntriesPerSubsystem)
{
    const Log store(QStringLiteral("test.log.a"), QStringLiteral("store"));
    const Log other(QStringLiteral("test.log.b"), QStringLiteral("other"));
    store.info(QStringLiteral("first"));
    other.error(QStringLiteral("elsewhere"));
    store.error(QStringLiteral("second\nline"));

    const QList<Log::Entry> entries = Log::entries(QStringLiteral("test.log.a"));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].message, QStringLiteral("first"));
    EXPECT_EQ(entries[0].category, QStringLiteral("store"));
    EXPECT_EQ(entries[1].level, Log::Level::Error);
    EXPECT_EQ(entries[1].message, QStringLiteral("second\nline"));
    // Times only have to not go backward, since both entries can fall within the same clock tick.
    EXPECT_LE(entries[0].time, entries[1].time);
}

TEST(TestHost, LiveCallsStopUnderTheTestHost)
{
    ASSERT_TRUE(TestHost::isActive());
    // The death message is the given action followed by the fixed text that stopIfActive adds.
    EXPECT_DEATH(TestHost::stopIfActive("opening a URL"),
                 "opening a URL under the test host: a test reached the live system calls");
}
