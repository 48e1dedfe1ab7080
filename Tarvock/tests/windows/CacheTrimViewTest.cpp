#include "Tarvock/windows/CacheTrimView.h"

#include "Await.h"
#include "LoopbackServer.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <optional>

using SiteAppCore::LoopbackServer;
namespace CacheTrim = SiteAppCore::CacheTrim;

namespace {

// The engine reports the end of every load and every script, however long a
// loaded machine takes; only an engine that stopped answering meets this.
constexpr int engineGone = 180000;

bool loadedOnce(QWebEngineView &view, const QUrl &url)
{
    std::optional<bool> finished;
    const QMetaObject::Connection connection =
        QObject::connect(&view, &QWebEngineView::loadFinished, [&finished](bool ok) { finished = ok; });
    view.load(url);
    (void)QTest::qWaitFor([&finished] { return finished.has_value(); }, engineGone);
    QObject::disconnect(connection);
    return finished.value_or(false);
}

QString cookiesOf(QWebEngineView &view)
{
    QString cookies;
    bool done = false;
    view.page()->runJavaScript(QStringLiteral("document.cookie"), [&](const QVariant &value) {
        cookies = value.toString();
        done = true;
    });
    (void)QTest::qWaitFor([&done] { return done; }, engineGone);
    return cookies;
}

// The entries of the engine's disk cache, its index aside.
QStringList cacheEntries(const QString &cachePath)
{
    QStringList entries;
    QDirIterator it(cachePath, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name != u"index" && name != u"the-real-index")
            entries.append(name);
    }
    return entries;
}

qsizetype requestsFor(const LoopbackServer &server, const QByteArray &target)
{
    return server.targets().count(target);
}

} // namespace

// The trim removes a live profile's disk cache through the engine: cached
// files are fetched anew, the cache keeps working and the user stays signed in.
TEST(CacheTrimView, TheEngineRemovesItsOwnDiskCache)
{
    QTemporaryDir dir;
    LoopbackServer server;
    const QByteArray page = "<link rel=stylesheet href=\"/look.css\"><p>page</p>";
    server.serve("/", {200, {{"Content-Type", "text/html"}, {"Set-Cookie", "signed=in; Path=/; Max-Age=86400"}}, page});
    server.page("/again", page);
    server.page("/later", page);
    server.serve("/look.css", {200, {{"Content-Type", "text/css"}, {"Cache-Control", "max-age=86400"}},
                               QByteArray("p { color: green }").repeated(2000)});

    auto *profile = new QWebEngineProfile(QStringLiteral("trim"));
    profile->setPersistentStoragePath(dir.filePath(QStringLiteral("data")));
    profile->setCachePath(dir.filePath(QStringLiteral("cache")));
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    auto *view = new QWebEngineView;
    view->setPage(new QWebEnginePage(profile, view));
    view->show();

    Tarvock::CacheTrimView trimView(*view);
    EXPECT_TRUE(trimView.isPersistent());
    ASSERT_TRUE(loadedOnce(*view, server.url()));
    ASSERT_TRUE(loadedOnce(*view, server.url(QStringLiteral("/again"))));
    EXPECT_EQ(requestsFor(server, "/look.css"), 1) << "the style sheet comes from the cache";
    ASSERT_FALSE(cacheEntries(profile->cachePath()).isEmpty());

    const CacheTrim::Places places{profile->cachePath(), dir.filePath(QStringLiteral("support/CacheTrimmed"))};
    const CacheTrim::Pause noPause = [](std::function<void()> done) { done(); };
    const std::optional<std::optional<CacheTrim::Result>> result =
        SiteAppCore::await(CacheTrim::run(trimView, places, 0, QDateTime::currentDateTimeUtc(), noPause));
    ASSERT_TRUE(result && *result);
    EXPECT_TRUE((*result)->trimmed);
    EXPECT_TRUE(QFileInfo::exists(places.marker));

    // The engine clears in the background; a page loaded while it does can
    // stall on an entry being removed. Once the entries are gone, the style
    // sheet is fetched anew and cached again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cacheEntries(profile->cachePath()).isEmpty(); }, engineGone));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return loadedOnce(*view, server.url(QStringLiteral("/later"))) && requestsFor(server, "/look.css") == 2; },
        engineGone));
    ASSERT_TRUE(loadedOnce(*view, server.url(QStringLiteral("/again"))));
    EXPECT_EQ(requestsFor(server, "/look.css"), 2);
    EXPECT_EQ(cookiesOf(*view), QStringLiteral("signed=in"));

    delete view;
    delete profile;
}

TEST(CacheTrimView, AnOffTheRecordProfileIsNotPersistent)
{
    QWebEngineProfile profile;
    QWebEngineView view;
    view.setPage(new QWebEnginePage(&profile, &view));
    EXPECT_FALSE(Tarvock::CacheTrimView(view).isPersistent());
}
