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

class FakeView : public CacheTrim::View
{
public:
    bool persistent = true;
    int loadingPasses = 0; // how many more looks see the page loading

    bool isPersistent() const override { return persistent; }
    bool isLoading() const override { return loadingPasses > 0; }
};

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
        places = {dir.filePath(QStringLiteral("cache/WebKit")), dir.filePath(QStringLiteral("cache/WebKit/NetworkCache")),
                  dir.filePath(QStringLiteral("support/CacheTrimmed"))};
        writeFile(places.diskCache + QStringLiteral("/Cache_Data/data_1"), 200'000);
        writeFile(places.diskCache + QStringLiteral("/index"), 8'000);
        writeFile(places.webFolder + QStringLiteral("/Cookies"), 8'000);
        writeFile(places.webFolder + QStringLiteral("/Local Storage/leveldb/000003.log"), 8'000);
    }

    std::optional<Result> runWith(FakeView &view, const QDateTime &now)
    {
        const CacheTrim::Pause pause = [this, &view](std::function<void()> done) {
            ++pauses;
            --view.loadingPasses;
            done();
        };
        const std::optional<std::optional<Result>> result = await(CacheTrim::run(view, places, cap, now, pause));
        EXPECT_TRUE(result) << "the run never finished";
        return result.value_or(std::nullopt);
    }

    QTemporaryDir dir;
    CacheTrim::Places places;
    const qint64 cap = 100'000;
    int pauses = 0;
    const QDateTime now = QDateTime(QDate(2026, 5, 4), QTime(12, 0), Qt::UTC);
};

} // namespace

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
    const CacheTrim::Places app = CacheTrim::places(QStringLiteral("com.example.app.mail"));
    EXPECT_TRUE(app.webFolder.endsWith(QStringLiteral("/com.example.app.mail/WebKit")));
    EXPECT_TRUE(app.diskCache.startsWith(app.webFolder + u'/'));
    EXPECT_TRUE(app.marker.endsWith(QStringLiteral("/com.example.app.mail/CacheTrimmed")));
    EXPECT_TRUE(CacheTrim::places(QString()).webFolder.endsWith(QStringLiteral("/tarvock-app/WebKit")));
    EXPECT_TRUE(CacheTrim::places(QString()).marker.endsWith(QStringLiteral("/tarvock-app/CacheTrimmed")));

    QTemporaryDir dir;
    EXPECT_EQ(CacheTrim::folderSize(dir.filePath(QStringLiteral("missing"))), 0);
    writeFile(dir.filePath(QStringLiteral("in/a")), 10'000);
    writeFile(dir.filePath(QStringLiteral("in/deep/b")), 5'000);
    writeFile(dir.filePath(QStringLiteral("out/big")), 500'000);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("out")), dir.filePath(QStringLiteral("in/link"))));
    const qint64 size = CacheTrim::folderSize(dir.filePath(QStringLiteral("in")));
    EXPECT_GE(size, 15'000);
    EXPECT_LT(size, 100'000); // the linked folder is not measured
}

TEST_F(CacheTrimRun, TrimsOnlyTheDiskCacheAndMarksTheTime)
{
    FakeView view;
    view.loadingPasses = 3;
    const std::optional<Result> result = runWith(view, now);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->trimmed);
    EXPECT_GT(result->before, cap);
    EXPECT_LT(result->after, 50'000);
    EXPECT_EQ(pauses, 3);
    EXPECT_FALSE(QFileInfo::exists(places.diskCache));
    EXPECT_TRUE(QFileInfo::exists(places.webFolder + QStringLiteral("/Cookies")));
    EXPECT_TRUE(QFileInfo::exists(places.webFolder + QStringLiteral("/Local Storage/leveldb/000003.log")));
    ASSERT_TRUE(QFileInfo::exists(places.marker));
    EXPECT_EQ(QFileInfo(places.marker).size(), 0);

    // Within a day the cache may grow again without a trim.
    writeFile(places.diskCache + QStringLiteral("/index"), 300'000);
    const std::optional<Result> again = runWith(view, QDateTime::currentDateTimeUtc().addSecs(3'600));
    ASSERT_TRUE(again);
    EXPECT_EQ(again, (Result{again->before, again->before, false}));
    EXPECT_GT(again->before, cap);
    EXPECT_TRUE(QFileInfo::exists(places.diskCache + QStringLiteral("/index")));
}

TEST_F(CacheTrimRun, APageThatKeepsLoadingIsLeftAlone)
{
    FakeView view;
    view.loadingPasses = 1'000;
    const std::optional<Result> result = runWith(view, now);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (Result{result->before, result->before, false}));
    EXPECT_EQ(pauses, 30);
    EXPECT_TRUE(QFileInfo::exists(places.diskCache + QStringLiteral("/index")));
    EXPECT_FALSE(QFileInfo::exists(places.marker));
}

TEST_F(CacheTrimRun, APrivateStoreIsNotTouched)
{
    FakeView view;
    view.persistent = false;
    EXPECT_EQ(runWith(view, now), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(places.diskCache + QStringLiteral("/index")));
    EXPECT_FALSE(QFileInfo::exists(places.marker));
}

TEST_F(CacheTrimRun, SmallOrMissingFoldersAreNotTrimmed)
{
    FakeView view;
    places.webFolder = dir.filePath(QStringLiteral("nothing/WebKit"));
    EXPECT_EQ(runWith(view, now), (Result{0, 0, false}));
    EXPECT_FALSE(QFileInfo::exists(places.marker));
}

TEST_F(CacheTrimRun, NeverFollowsALinkOutOfTheDiskCache)
{
    writeFile(dir.filePath(QStringLiteral("elsewhere/keep")), 1'000);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), places.diskCache + QStringLiteral("/link")));
    FakeView view;
    ASSERT_TRUE(runWith(view, now).value_or(Result()).trimmed);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere/keep"))));

    // A disk cache that is itself a link goes as a link.
    writeFile(dir.filePath(QStringLiteral("other/WebKit/big")), 200'000);
    writeFile(dir.filePath(QStringLiteral("target/keep")), 1'000);
    places.webFolder = dir.filePath(QStringLiteral("other/WebKit"));
    places.diskCache = dir.filePath(QStringLiteral("other/WebKit/NetworkCache"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("target")), places.diskCache));
    QFile::remove(places.marker);
    ASSERT_TRUE(runWith(view, now).value_or(Result()).trimmed);
    EXPECT_FALSE(QFileInfo(places.diskCache).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("target/keep"))));
}
