/*
 * Checks the cache trim in four parts: when a trim is due from the last trim time and the measured
 * size, where the web folder and marker live, how a folder is measured, and a whole asynchronous
 * run against a fake view. The fixture fills a temporary web folder with a disk cache, cookies and
 * local storage. It then drives CacheTrim::run with a pause callback that counts passes and wears
 * down the fake view's loading. Each run test checks what the store was asked to remove, which
 * files survive and whether the marker was written.
 */
#include "SiteAppCore/webcontent/CacheTrim.h"

#include "Await.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SiteAppCore;
using CacheTrim::Result;

namespace {

// Stands in for the view and its data store. It reports persistence and loading from plain fields,
// records every set of types it is asked to remove, and calls done before returning.
class FakeView : public CacheTrim::View
{
public:
    bool persistent = true;
    int loadingPasses = 0; // how many more looks see the page loading
    QString diskCache;     // what the store removes when asked for its disk cache; none when empty
    QList<QSet<QString>> removals;

    bool isPersistent() const override { return persistent; }
    // Stays true until the pause in runWith has lowered loadingPasses to zero. Starting at 3, the
    // run needs three pauses before it sees an idle page.
    bool isLoading() const override { return loadingPasses > 0; }
    void removeData(const QSet<QString> &types, std::function<void()> done) override
    {
        removals.append(types);
        // Only a request naming the disk cache type deletes anything, and only when a path was
        // set. Tests that leave diskCache empty can therefore show that the trim itself deletes
        // nothing.
        if (types.contains(CacheTrim::diskCache) && !diskCache.isEmpty())
            QDir(diskCache).removeRecursively();
        done();
    }
};

// Creates the parent folders first. A failed ASSERT_TRUE here only returns from this helper, not
// from the calling test.
void writeFile(const QString &path, qsizetype bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
}

class CacheTrimRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Braced in member order: the web folder, then the marker. The disk cache lies inside the
        // web folder, so the web folder's measured size includes it.
        places = {dir.filePath(QStringLiteral("cache/WebKit")), dir.filePath(QStringLiteral("support/CacheTrimmed"))};
        // The four files add up to 200,000 + 8,000 × 3 = 224,000 bytes, above the 100,000 cap.
        // With no marker a run is therefore due. Removing the disk cache leaves 16,000 bytes,
        // under the 50,000 the first run test expects.
        writeFile(diskCache + QStringLiteral("/Cache_Data/data_1"), 200'000);
        writeFile(diskCache + QStringLiteral("/index"), 8'000);
        writeFile(places.webFolder + QStringLiteral("/Cookies"), 8'000);
        writeFile(places.webFolder + QStringLiteral("/Local Storage/leveldb/000003.log"), 8'000);
    }

    std::optional<Result> runWith(FakeView &view, const QDateTime &now)
    {
        // Each pause counts itself, takes one loading pass off the view, and resumes at once.
        const CacheTrim::Pause pause = [this, &view](std::function<void()> done) {
            ++pauses;
            --view.loadingPasses;
            done();
        };
        // The outer optional is empty when the run never completes. The inner one is the run's own
        // answer, which is empty for a store that is not persistent.
        const std::optional<std::optional<Result>> result = await(CacheTrim::run(view, places, cap, now, pause));
        EXPECT_TRUE(result) << "the run never finished";
        // A run that never finished has already been reported as a failure above; it comes back as
        // an empty result.
        return result.value_or(std::nullopt);
    }

    QTemporaryDir dir;
    CacheTrim::Places places;
    // Built from dir, which is declared earlier and so is constructed first.
    const QString diskCache = dir.filePath(QStringLiteral("cache/WebKit/NetworkCache"));
    const qint64 cap = 100'000;
    int pauses = 0;
    const QDateTime now = QDateTime(QDate(2026, 5, 4), QTime(12, 0), Qt::UTC);
};

} // namespace

// The size must exceed the cap (100 is not due, 101 is). With no last trim, size alone decides. A
// last trim 86,399 s ago is not due, while exactly 86,400 s is. A last time two days ahead of now
// counts as due, but one only an hour ahead does not.
TEST(CacheTrim, WhenATrimIsDue)
{
    const QDateTime now(QDate(2026, 5, 4), QTime(12, 0), Qt::UTC);
    const struct
    {
        std::optional<QDateTime> last;
        qint64 size;
        bool due;
    } cases[] = {
        {std::nullopt, 100, false},
        {std::nullopt, 101, true},
        {now.addSecs(-86'399), 101, false},
        {now.addSecs(-86'400), 101, true},
        {now.addDays(-30), 100, false},
        {now.addDays(2), 101, true},
        {now.addSecs(3'600), 101, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CacheTrim::shouldTrim(c.last, now, c.size, 100), c.due)
            << qPrintable(c.last ? c.last->toString(Qt::ISODate) : QStringLiteral("never")) << " " << c.size;
}

TEST(CacheTrim, PlacesAndSizes)
{
    // Both paths end in a folder named after the identifier given. An empty identifier falls back
    // to a fixed folder name.
    const CacheTrim::Places app = CacheTrim::places(QStringLiteral("com.example.app.mail"));
    EXPECT_TRUE(app.webFolder.endsWith(QStringLiteral("/com.example.app.mail/WebKit")));
    // The only website data type the trim ever asks the store to remove.
    EXPECT_EQ(CacheTrim::types, QSet<QString>{QStringLiteral("WKWebsiteDataTypeDiskCache")});
    EXPECT_TRUE(app.marker.endsWith(QStringLiteral("/com.example.app.mail/CacheTrimmed")));
    EXPECT_TRUE(CacheTrim::places(QString()).webFolder.endsWith(QStringLiteral("/tarvock-app/WebKit")));
    EXPECT_TRUE(CacheTrim::places(QString()).marker.endsWith(QStringLiteral("/tarvock-app/CacheTrimmed")));

    QTemporaryDir dir;
    // A missing folder measures 0 rather than failing.
    EXPECT_EQ(CacheTrim::folderSize(dir.filePath(QStringLiteral("missing"))), 0);
    writeFile(dir.filePath(QStringLiteral("in/a")), 10'000);
    writeFile(dir.filePath(QStringLiteral("in/deep/b")), 5'000);
    writeFile(dir.filePath(QStringLiteral("out/big")), 500'000);
    // The link inside "in" leads to the 500,000-byte folder. The size must cover the 15,000 real
    // bytes yet stay under 100,000, so the link is not followed. The bounds are loose because the
    // link entry itself may count a few bytes.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("out")), dir.filePath(QStringLiteral("in/link"))));
    const qint64 size = CacheTrim::folderSize(dir.filePath(QStringLiteral("in")));
    EXPECT_GE(size, 15'000);
    EXPECT_LT(size, 100'000); // the linked folder is not measured
}

// The first run is due, waits out three loading passes, asks the store once for the disk cache,
// keeps cookies and local storage, and leaves an empty marker.
TEST_F(CacheTrimRun, TrimsOnlyTheDiskCacheAndMarksTheTime)
{
    FakeView view;
    view.diskCache = diskCache;
    view.loadingPasses = 3;
    const std::optional<Result> result = runWith(view, now);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->trimmed);
    EXPECT_GT(result->before, cap);
    EXPECT_LT(result->after, 50'000);
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(view.removals, QList<QSet<QString>>{CacheTrim::types});
    EXPECT_FALSE(QFileInfo::exists(diskCache));
    EXPECT_TRUE(QFileInfo::exists(places.webFolder + QStringLiteral("/Cookies")));
    EXPECT_TRUE(QFileInfo::exists(places.webFolder + QStringLiteral("/Local Storage/leveldb/000003.log")));
    ASSERT_TRUE(QFileInfo::exists(places.marker));
    EXPECT_EQ(QFileInfo(places.marker).size(), 0);

    // Within a day the cache may grow again without a trim.
    writeFile(diskCache + QStringLiteral("/index"), 300'000);
    // Timed an hour after the real clock rather than after the fixed now, so it falls within a day
    // of when the first run wrote the marker.
    const std::optional<Result> again = runWith(view, QDateTime::currentDateTimeUtc().addSecs(3'600));
    ASSERT_TRUE(again);
    // When nothing is trimmed, the result reports after equal to before.
    EXPECT_EQ(again, (Result{again->before, again->before, false}));
    EXPECT_GT(again->before, cap);
    EXPECT_EQ(view.removals.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(diskCache + QStringLiteral("/index")));
}

// The store's files are the store's: a live engine keeps them open and
// indexed, so the trim asks the store to remove its disk cache and deletes
// nothing itself, nor anything a link there leads to.
TEST_F(CacheTrimRun, LeavesTheStoresFilesToTheStore)
{
    // A link from the disk cache to an outside folder. The view has no diskCache path set, so the
    // removal request deletes nothing at all.
    writeFile(dir.filePath(QStringLiteral("elsewhere/keep")), 1'000);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), diskCache + QStringLiteral("/link")));
    FakeView view;
    // The run reports trimmed as true even though every file stays. value_or avoids dereferencing
    // a missing result.
    ASSERT_TRUE(runWith(view, now).value_or(Result()).trimmed);
    EXPECT_EQ(view.removals, QList<QSet<QString>>{CacheTrim::types});
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere/keep"))));
    EXPECT_TRUE(QFileInfo::exists(diskCache + QStringLiteral("/index")));
    EXPECT_TRUE(QFileInfo::exists(diskCache + QStringLiteral("/Cache_Data/data_1")));
}

// A page that never stops loading makes the run give up after 30 pauses. It removes nothing,
// writes no marker and reports an untrimmed result.
TEST_F(CacheTrimRun, APageThatKeepsLoadingIsLeftAlone)
{
    FakeView view;
    view.loadingPasses = 1'000;
    const std::optional<Result> result = runWith(view, now);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (Result{result->before, result->before, false}));
    EXPECT_EQ(pauses, 30);
    EXPECT_TRUE(view.removals.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(diskCache + QStringLiteral("/index")));
    EXPECT_FALSE(QFileInfo::exists(places.marker));
}

// A non-persistent store gets no result at all, no removal request and no marker.
TEST_F(CacheTrimRun, APrivateStoreIsNotTouched)
{
    FakeView view;
    view.persistent = false;
    EXPECT_EQ(runWith(view, now), std::nullopt);
    EXPECT_TRUE(view.removals.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(diskCache + QStringLiteral("/index")));
    EXPECT_FALSE(QFileInfo::exists(places.marker));
}

TEST_F(CacheTrimRun, SmallOrMissingFoldersAreNotTrimmed)
{
    FakeView view;
    // Points the measured folder at a path that does not exist, so the size is 0 and no trim is
    // due. The disk cache files elsewhere are not counted.
    places.webFolder = dir.filePath(QStringLiteral("nothing/WebKit"));
    EXPECT_EQ(runWith(view, now), (Result{0, 0, false}));
    EXPECT_FALSE(QFileInfo::exists(places.marker));
}
