/*
 * Tests RuleHelper, which runs an external helper program and folds requests made during a run
 * into one further run, and PackChecks, which refreshes packs, keeps the time of its last counted
 * check in an INI file and decides when the helper runs again. Each helper here is a shell script
 * that appends its arguments to a runs file and sleeps, so a test counts runs by counting lines.
 * The fixture hands PackChecks a refresh function backed by a promise it holds and a clock reading
 * its own now, so each test chooses when a check ends, with what outcomes and at what time.
 */
#include "Tarvock/model/PackChecks.h"
#include "Tarvock/model/RuleHelper.h"

#include "MadeAppsFolder.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tarvock;
using SiteAppCore::PackFeedOutcome;

namespace {

// A helper that notes each run, with its arguments, and takes a moment.
QString countingHelper(const QTemporaryDir &dir)
{
    const QString program = dir.filePath(QStringLiteral("Shell"));
    // Each run appends one line of its arguments beside the script; the 0.3 s sleep keeps a run
    // alive long enough for further requests to arrive during it.
    Testing::writeFile(program, "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/runs\"\nsleep 0.3\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    return program;
}

QStringList runs(const QTemporaryDir &dir)
{
    QFile file(dir.filePath(QStringLiteral("runs")));
    // No file yet means no run has happened, so the list is empty.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(RuleHelper, RequestsWhileItRunsFoldIntoOneMoreRun)
{
    QTemporaryDir dir;
    RuleHelper helper(countingHelper(dir));
    QSignalSpy ended(&helper, &RuleHelper::ended);
    helper.run();
    EXPECT_TRUE(helper.isRunning());
    helper.run();
    helper.run();
    helper.run();
    // Three requests during the first run give exactly one more: two ends, then 400 ms, longer
    // than a 0.3 s run, with no third.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 2; }, 5000));
    QTest::qWait(400);
    EXPECT_EQ(ended.count(), 2);
    EXPECT_EQ(runs(dir), (QStringList{QStringLiteral("--prepare-rules"), QStringLiteral("--prepare-rules")}));
    EXPECT_FALSE(helper.isRunning());
}

TEST(RuleHelper, AMissingHelperIsTriedAgainOnTheNextRequest)
{
    QTemporaryDir dir;
    RuleHelper helper(dir.filePath(QStringLiteral("missing")));
    // A failed start leaves the helper idle and is not remembered; once the program exists the
    // next request starts it.
    helper.run();
    EXPECT_FALSE(helper.isRunning());
    const QString program = countingHelper(dir);
    QFile::rename(program, dir.filePath(QStringLiteral("missing")));
    helper.run();
    EXPECT_TRUE(helper.isRunning());
}

namespace {

class PackChecksTest : public ::testing::Test
{
protected:
    // checks is declared last, so dir, defaults and now are built before its constructor uses
    // them.
    PackChecksTest()
        : checks(defaults, countingHelper(dir), [this] { return refresh(); }, [this] { return now; })
    {
    }

    QFuture<PackOutcomes> refresh()
    {
        ++refreshes;
        // Each refresh makes a fresh promise, so answer always completes the latest check.
        promise = std::make_shared<QPromise<PackOutcomes>>();
        promise->start();
        return promise->future();
    }

    void answer(const PackOutcomes &outcomes)
    {
        promise->addResult(outcomes);
        promise->finish();
        // Waiting for checkRunning to go false lets the outcomes' effects, such as storing the
        // time, finish before the test looks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !checks.checkRunning(); }, 5000));
    }

    std::optional<QDateTime> stored() const
    {
        const QVariant value = QSettings(defaults, QSettings::IniFormat).value(QStringLiteral("blockListChecked"));
        // An absent key gives nullopt, so a test can tell no counted check from any stored time.
        return value.isValid() ? std::optional(value.toDateTime()) : std::nullopt;
    }

    void waitForHelper() { EXPECT_TRUE(QTest::qWaitFor([&] { return !checks.helper().isRunning(); }, 5000)); }

    QTemporaryDir dir;
    const QString defaults = dir.filePath(QStringLiteral("defaults.ini"));
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    std::shared_ptr<QPromise<PackOutcomes>> promise;
    int refreshes = 0;
    PackChecks checks;
};

// Going by the cases below, the first outcome is the block list's and the third the gallery's;
// here both are newly installed.
const PackOutcomes installedAll{PackFeedOutcome::installed(12), PackFeedOutcome::upToDate(3), PackFeedOutcome::installed(5)};

} // namespace

TEST_F(PackChecksTest, TheHelperWaitsForTheStart)
{
    // Before start nothing runs the helper, not even an explicit request.
    checks.runRuleHelper();
    EXPECT_FALSE(checks.helper().isRunning());
    EXPECT_TRUE(runs(dir).isEmpty());
}

TEST_F(PackChecksTest, AFirstStartChecksAndANewBlockListRunsTheHelperAgain)
{
    int galleries = 0;
    checks.start([&] { ++galleries; });
    EXPECT_TRUE(checks.helper().isRunning()) << "the launch run";
    EXPECT_EQ(refreshes, 1);
    // Start arms the daily timer with an interval of 86,400,000 ms, one day.
    EXPECT_TRUE(checks.daily().isActive());
    EXPECT_EQ(checks.daily().interval(), 86'400'000);

    checks.checkPacks(now);
    EXPECT_EQ(refreshes, 1) << "a check in flight is never doubled";

    // An installed block list counts the check at now, the installed gallery calls the gallery
    // callback once, and a second helper run follows.
    answer(installedAll);
    EXPECT_EQ(stored(), now);
    EXPECT_EQ(galleries, 1);
    waitForHelper();
    // The second run may begin only as the first ends, so the test waits, pauses and waits again
    // before counting two runs.
    QTest::qWait(50);
    waitForHelper();
    EXPECT_EQ(runs(dir).size(), 2);
}

TEST_F(PackChecksTest, DueRulesFollowTheLastCountedCheck)
{
    checks.start({});
    // An up-to-date block list counts even though the other feeds were offline.
    answer({PackFeedOutcome::upToDate(4), PackFeedOutcome::offline(), PackFeedOutcome::offline()});
    ASSERT_EQ(stored(), now);

    const struct
    {
        const char *what;
        qint64 secondsLater;
        bool checks;
    } cases[] = {
        {"ten hours later", 10 * 3600, false},
        {"a launch almost a day later", 86'400 - 3'000, false},
        {"a day later", 86'400, true},
        {"the clock went back", -60, true},
    };
    // checkPacks needs a full day since the stored check: 83,400 s (23 h 10 min) is not enough,
    // 86,400 s is, and a time before the stored one also checks.
    for (const auto &c : cases) {
        const int before = refreshes;
        checks.checkPacks(now.addSecs(c.secondsLater));
        EXPECT_EQ(refreshes - before, c.checks ? 1 : 0) << c.what;
        if (c.checks)
            answer({PackFeedOutcome::offline(), PackFeedOutcome::offline(), PackFeedOutcome::offline()});
    }
    EXPECT_EQ(stored(), now) << "offline checks do not count";
}

// The daily activity fires a day after it was armed, a little before or
// after a day has passed since the check it stored; within its tolerance
// that counts as a day.
TEST_F(PackChecksTest, TheDailyActivityChecksWithinItsTolerance)
{
    // scheduledCheck, unlike checkPacks, accepts up to an hour short of a day: 82,800 s (23 h)
    // checks, 82,799 s does not, and a clock set back also checks.
    checks.start({});
    answer({PackFeedOutcome::upToDate(4), PackFeedOutcome::offline(), PackFeedOutcome::offline()});
    const QDateTime counted = now;
    ASSERT_EQ(stored(), counted);

    const struct
    {
        const char *what;
        qint64 msecsLater;
        bool checks;
    } cases[] = {
        {"half a second early", 86'400'000 - 500, true},
        {"on time", 86'400'000, true},
        {"half a second late", 86'400'000 + 500, true},
        {"at the edge of the tolerance", (86'400 - 3'600) * 1000LL, true},
        {"before the tolerance", (86'400 - 3'601) * 1000LL, false},
        {"ten hours later", 36'000'000, false},
        {"the clock went back", -60'000, true},
    };
    for (const auto &c : cases) {
        const int before = refreshes;
        now = counted.addMSecs(c.msecsLater);
        checks.scheduledCheck();
        EXPECT_EQ(refreshes - before, c.checks ? 1 : 0) << c.what;
        if (refreshes > before)
            answer({PackFeedOutcome::offline(), PackFeedOutcome::offline(), PackFeedOutcome::offline()});
    }
    EXPECT_EQ(stored(), counted) << "offline checks do not count";

    // Day after day, each activity a little early on the check before it.
    for (int day = 1; day <= 4; ++day) {
        // Each counted check moves the stored time to now, so it drifts 500 ms earlier each day
        // and every activity still falls within the tolerance.
        now = stored()->addMSecs(86'400'000 - 500);
        const int before = refreshes;
        checks.scheduledCheck();
        ASSERT_EQ(refreshes - before, 1) << "day " << day;
        answer({PackFeedOutcome::upToDate(4), PackFeedOutcome::offline(), PackFeedOutcome::offline()});
        EXPECT_EQ(stored(), now) << "day " << day;
    }
}

// The block list's outcome decides counting and a second helper run: refused or up to date counts
// but leaves only the launch run, while an offline block list with a new gallery does not count
// yet still calls the gallery callback.
TEST_F(PackChecksTest, OutcomesDecideWhatFollows)
{
    const struct
    {
        const char *what;
        PackOutcomes outcomes;
        bool counts;
        int helperRuns;
        int galleries;
    } cases[] = {
        {"block list refused", {PackFeedOutcome::refused(), PackFeedOutcome::offline(), PackFeedOutcome::offline()}, true, 1, 0},
        {"block list up to date", {PackFeedOutcome::upToDate(7), PackFeedOutcome::installed(2), PackFeedOutcome::upToDate(3)}, true, 1, 0},
        {"offline with a new gallery", {PackFeedOutcome::offline(), PackFeedOutcome::offline(), PackFeedOutcome::installed(9)}, false, 1, 1},
    };
    for (const auto &c : cases) {
        QTemporaryDir place;
        const QString file = place.filePath(QStringLiteral("defaults.ini"));
        // Each case gets its own folder and PackChecks; its refresh still goes through the
        // fixture, so promise belongs to this case.
        PackChecks each(file, countingHelper(place), [this] { return refresh(); }, [this] { return now; });
        int galleries = 0;
        each.start([&] { ++galleries; });
        promise->addResult(c.outcomes);
        promise->finish();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !each.checkRunning(); }, 2000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !each.helper().isRunning(); }, 5000)) << c.what;
        QTest::qWait(50);
        EXPECT_EQ(QSettings(file, QSettings::IniFormat).contains(QStringLiteral("blockListChecked")), c.counts) << c.what;
        EXPECT_EQ(runs(place).size(), c.helperRuns) << c.what;
        EXPECT_EQ(galleries, c.galleries) << c.what;
    }
}

TEST_F(PackChecksTest, AStoredValueOfAnotherTypeCountsAsMissing)
{
    // A string under the key counts as no stored check, so checkPacks refreshes.
    QSettings(defaults, QSettings::IniFormat).setValue(QStringLiteral("blockListChecked"), QStringLiteral("yesterday"));
    checks.checkPacks(now);
    EXPECT_EQ(refreshes, 1);
}
