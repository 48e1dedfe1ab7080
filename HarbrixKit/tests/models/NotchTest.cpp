/*
 * Tests three notch helpers. NotchPace holds back a changed value until 1000 ms after the last
 * shown change and keeps only the latest request. NotchLayout and NotchRule do the size arithmetic
 * around the notch. NotchClaim supplies the notification names and the sender text that apps
 * exchange over the session bus.
 */
#include "HarbrixKit/models/NotchClaim.h"
#include "HarbrixKit/models/NotchLayout.h"
#include "HarbrixKit/models/NotchPace.h"

#include "Platform/DistributedNotification.h"

#include "Platform/tests/TestPrograms.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace HarbrixKit;

namespace {
// A fixed base time keeps the tests deterministic, and at(ms) offsets from it.
const QDateTime t0 = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
QDateTime at(int ms) { return t0.addMSecs(ms); }
}

TEST(NotchPace, AChangeTooSoonWaitsAndOnlyTheLastSurvives)
{
    NotchPace pace;
    // The first request shows at once; later requests within 1000 ms of it wait in pending, and
    // each one replaces the last.
    EXPECT_EQ(pace.request(5, at(0)), 5);
    EXPECT_EQ(pace.request(6, at(500)), std::nullopt);
    EXPECT_EQ(pace.request(7, at(600)), std::nullopt);
    EXPECT_EQ(pace.pending, 7);
    EXPECT_EQ(pace.dueDate(), at(1000));
    EXPECT_EQ(pace.due(at(900)), std::nullopt);
    EXPECT_EQ(pace.due(at(1000)), 7);
    EXPECT_EQ(pace.shown, 7);
    EXPECT_EQ(pace.dueDate(), std::nullopt);
    EXPECT_EQ(pace.due(at(5000)), std::nullopt);
}

TEST(NotchPace, TheShownValueClearsWhatWaits)
{
    NotchPace pace;
    pace.request(5, at(0));
    pace.request(6, at(100));
    // Asking again for the value already shown discards the waiting 6 and returns nothing.
    EXPECT_EQ(pace.request(5, at(200)), std::nullopt);
    EXPECT_EQ(pace.pending, std::nullopt);

    // due() also drops a pending value equal to the shown one instead of releasing it.
    pace.pending = 5;
    EXPECT_EQ(pace.due(at(3000)), std::nullopt);
    EXPECT_EQ(pace.pending, std::nullopt);
}

TEST(NotchPace, AClockThatWentBackIsTooSoon)
{
    NotchPace pace;
    pace.request(1, at(10'000));
    // A time before the last shown change counts as too soon, so the wait still ends at 10'000 +
    // 1000 ms.
    EXPECT_EQ(pace.request(2, at(0)), std::nullopt);
    EXPECT_EQ(pace.due(at(10'999)), std::nullopt);
    EXPECT_EQ(pace.due(at(11'000)), 2);
    pace.reset();
    EXPECT_EQ(pace, NotchPace{});
}

TEST(NotchLayout, SizesAroundTheNotch)
{
    const NotchLayout small{QSizeF(180, 32)};
    // The list width is the notch width plus 200 (180 gives 380, 200 gives 400) and its height
    // does not depend on the width.
    EXPECT_EQ(small.listSize(3), QSizeF(380, 160));
    EXPECT_EQ(NotchLayout{QSizeF(200, 32)}.listSize(3), QSizeF(400, 160));
    EXPECT_EQ(small.capsuleSize(true), QSizeF(400, 62));
    EXPECT_EQ(small.capsuleSize(false), QSizeF(336, 62));
    // widened adds the margin on both sides: 180 + 2 × 10 = 200.
    EXPECT_EQ(small.widened(10), QSizeF(200, 32));

    const std::pair<double, double> bars[] = {{24, 40}, {32, 46}, {37.2, 48}, {26.5, 41}};
    for (const auto &[height, bar] : bars)
        EXPECT_EQ(NotchRule::barHeight(height), bar) << height;
    EXPECT_TRUE(NotchRule::shows(true, true));
    EXPECT_FALSE(NotchRule::shows(true, false));
}

TEST(NotchClaim, NamesAreSpelledAsEveryApplicationExpects)
{
    EXPECT_EQ(NotchClaim::claimName(), QStringLiteral("com.quelmerid.brimcask.notch.claim"));
    EXPECT_EQ(NotchClaim::releaseName(), QStringLiteral("com.quelmerid.brimcask.notch.release"));
    EXPECT_EQ(NotchClaim::queryName(), QStringLiteral("com.quelmerid.brimcask.notch.query"));
    // Built once: every call gives the same text.
    EXPECT_EQ(&NotchClaim::claimName(), &NotchClaim::claimName());
    EXPECT_EQ(NotchClaim::sender(4242), QStringLiteral("4242"));
    EXPECT_EQ(NotchClaim::sender(-7), QStringLiteral("-7"));
}

TEST(NotchClaim, AClaimTravelsToOtherApplications)
{
    // The observer starts listening before the post; without a session bus the test is skipped.
    Platform::DistributedObserver observer(NotchClaim::claimName());
    SKIP_WHEN_MISSING(observer.isListening() ? QString() : TestPrograms::noSessionBus());
    // Other test executables may post claims on the same bus: wait for ours.
    const QString ours = NotchClaim::sender(-qint32(QCoreApplication::applicationPid()));
    QSignalSpy spy(&observer, &Platform::DistributedObserver::received);
    ASSERT_TRUE(Platform::DistributedNotification::post(NotchClaim::claimName(), ours));
    const auto arrived = [&] {
        for (const QList<QVariant> &signal : std::as_const(spy)) {
            if (signal.first().toString() == ours)
                return true;
        }
        return false;
    };
    // Polls for up to 50 × 100 ms for the claim carrying this process's own sender text.
    for (int i = 0; i < 50 && !arrived(); ++i)
        spy.wait(100);
    EXPECT_TRUE(arrived());
    EXPECT_NE(NotchClaim::releaseName(), NotchClaim::queryName());
}
