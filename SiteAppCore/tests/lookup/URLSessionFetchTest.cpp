/*
 * Tests URLSessionFetch against a LoopbackServer. Each fetch returns a future of a Result that
 * holds either an Answer (body plus response) or an Error with a kind. Two local helpers pick one
 * side or the other out of an awaited result, so that each test can check status, body, headers,
 * the final address, or the error kind. The cases cover the user-agent string, error pages,
 * redirects, calls from other threads, statelessness between requests, refused schemes, failures,
 * time-outs and cancelling.
 */
#include "SiteAppCore/lookup/URLSessionFetch.h"

#include "Await.h"
#include "LoopbackServer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

using namespace SiteAppCore;
using namespace std::chrono_literals;
using Kind = SiteFetch::Error::Kind;

namespace {

// Gives null both when await produced no result and when the result is an Error.
const SiteFetch::Answer *answerOf(const std::optional<SiteFetch::Result> &result)
{
    return result ? std::get_if<SiteFetch::Answer>(&*result) : nullptr;
}

// Gives nullopt both when there is no result and when the result is an Answer, so comparing with a
// Kind fails in either case.
std::optional<Kind> errorOf(const std::optional<SiteFetch::Result> &result)
{
    const SiteFetch::Error *error = result ? std::get_if<SiteFetch::Error>(&*result) : nullptr;
    return error ? std::optional(error->kind) : std::nullopt;
}

} // namespace

// The OS part of the string stays fixed, and only the Version field follows the major version
// passed in, as "15.0" or "26.0".
TEST(URLSessionFetch, UserAgentNamesTheSystemMajorVersion)
{
    EXPECT_EQ(URLSessionFetch::userAgent(15),
              "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
              "Version/15.0 Safari/605.1.15");
    EXPECT_TRUE(URLSessionFetch::userAgent(26).endsWith("Version/26.0 Safari/605.1.15"));
}

TEST(URLSessionFetch, ReturnsBodyStatusAndHeadersAndSendsTheUserAgent)
{
    LoopbackServer server;
    server.serve("/page?x=1", {200, {{"Content-Type", "text/html"}, {"X-Extra", "yes"}}, "<title>Hi</title>"});
    URLSessionFetch fetch(10s);

    const auto result = await(fetch.fetch(server.url(QStringLiteral("/page?x=1"))));

    const SiteFetch::Answer *answer = answerOf(result);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->body, "<title>Hi</title>");
    EXPECT_EQ(answer->response.statusCode, 200);
    EXPECT_EQ(answer->response.url, server.url(QStringLiteral("/page?x=1")));
    EXPECT_EQ(answer->response.headerField("x-extra"), QByteArray("yes"));
    ASSERT_EQ(server.requests().size(), 1);
    // The header sent must match userAgent() of the running system, so the check depends on no
    // particular version.
    EXPECT_EQ(server.requests().first().header("User-Agent"), fetch.userAgent());
    EXPECT_TRUE(fetch.userAgent().endsWith(".0 Safari/605.1.15"));
}

// A 4xx or 5xx status is still an Answer that carries its status and body; it is not turned into
// an Error.
TEST(URLSessionFetch, AnErrorPageIsAnAnswer)
{
    LoopbackServer server;
    server.serve("/missing", {404, {{"Content-Type", "text/html"}}, "<h1>Not here</h1>"});
    server.serve("/broken", {500, {}, "oops"});
    server.serve("/bad", {400, {}, "bad"});
    URLSessionFetch fetch(10s);

    for (const auto &[target, status, body] :
         {std::tuple{"/missing", 404, "<h1>Not here</h1>"}, {"/broken", 500, "oops"}, {"/bad", 400, "bad"}}) {
        const auto result = await(fetch.fetch(server.url(QString::fromLatin1(target))));
        const SiteFetch::Answer *answer = answerOf(result);
        ASSERT_NE(answer, nullptr) << target;
        EXPECT_EQ(answer->response.statusCode, status) << target;
        EXPECT_EQ(answer->body, body) << target;
    }
}

// A 301 followed by a 307 is followed to the end. response.url reports the final address, with the
// status of the last answer.
TEST(URLSessionFetch, FollowsRedirectsAndReportsTheFinalAddress)
{
    LoopbackServer server;
    server.redirect("/old", server.url(QStringLiteral("/middle")), 301);
    server.redirect("/middle", server.url(QStringLiteral("/new")), 307);
    server.page("/new", "new page");
    URLSessionFetch fetch(10s);

    const auto result = await(fetch.fetch(server.url(QStringLiteral("/old"))));
    const SiteFetch::Answer *answer = answerOf(result);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->response.url, server.url(QStringLiteral("/new")));
    EXPECT_EQ(answer->response.statusCode, 200);
    EXPECT_EQ(answer->body, "new page");
}

TEST(URLSessionFetch, FetchesForCallersOnOtherThreads)
{
    LoopbackServer server;
    server.page("/", "page");
    URLSessionFetch fetch(10s);

    // fetch is called on a pool thread and the future it returns is awaited here, so the fetch
    // must work when started off the thread that owns it.
    QFuture<QFuture<SiteFetch::Result>> started = QtConcurrent::run([&fetch, url = server.url()] { return fetch.fetch(url); });
    const std::optional<QFuture<SiteFetch::Result>> future = await(started);
    ASSERT_TRUE(future.has_value());

    const auto result = await(*future);
    const SiteFetch::Answer *answer = answerOf(result);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->body, "page");
}

TEST(URLSessionFetch, KeepsNoCookiesAndNoCache)
{
    LoopbackServer server;
    server.serve("/", {200,
                       {{"Content-Type", "text/html"},
                        {"Set-Cookie", "session=secret; Path=/"},
                        {"Cache-Control", "public, max-age=3600"},
                        {"ETag", "\"v1\""}},
                       "page"});
    URLSessionFetch fetch(10s);

    // The second request carries neither the cookie nor an If-None-Match for the ETag, so no
    // cookie store or cache is kept between fetches.
    ASSERT_TRUE(answerOf(await(fetch.fetch(server.url()))));
    ASSERT_TRUE(answerOf(await(fetch.fetch(server.url()))));

    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_FALSE(server.requests()[1].header("Cookie").has_value());
    EXPECT_FALSE(server.requests()[1].header("If-None-Match").has_value());
}

TEST(URLSessionFetch, FetchesOnlyWebAddresses)
{
    LoopbackServer server;
    server.redirect("/to-file", QUrl(QStringLiteral("file:///etc/hostname")));
    URLSessionFetch fetch(10s);

    // Non-web schemes and an empty URL are refused as badServerResponse. A redirect from a web
    // address to a file address fails as a network error instead.
    const struct
    {
        QUrl url;
        Kind kind;
    } cases[] = {
        {QUrl(QStringLiteral("file:///etc/hostname")), Kind::badServerResponse},
        {QUrl(QStringLiteral("data:text/html,<title>x</title>")), Kind::badServerResponse},
        {QUrl(QStringLiteral("ftp://127.0.0.1/file")), Kind::badServerResponse},
        {QUrl(), Kind::badServerResponse},
        {server.url(QStringLiteral("/to-file")), Kind::network},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOf(await(fetch.fetch(c.url))), c.kind) << c.url.toString().toStdString();
}

TEST(URLSessionFetch, ARefusedConnectionFails)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    URLSessionFetch fetch(10s);

    const auto result = await(fetch.fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort))));

    EXPECT_EQ(errorOf(result), Kind::network);
}

TEST(URLSessionFetch, AStalledTransferTimesOut)
{
    LoopbackServer server;
    server.serve("/slow", {.hang = true});
    // The 200 ms transfer limit must end a request that never gets an answer with timedOut, well
    // within 5 s.
    URLSessionFetch fetch(200ms);

    QElapsedTimer clock;
    clock.start();
    const auto result = await(fetch.fetch(server.url(QStringLiteral("/slow"))));

    EXPECT_EQ(errorOf(result), Kind::timedOut);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(URLSessionFetch, CancellingTheFutureEndsTheTransfer)
{
    LoopbackServer server;
    server.serve("/slow", {.hang = true});
    URLSessionFetch fetch(10s);

    QFuture<SiteFetch::Result> future = fetch.fetch(server.url(QStringLiteral("/slow")));
    // Waits until the request has arrived, so the cancel ends an open transfer and closes its
    // connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 5000));
    future.cancel();

    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 5000));
    EXPECT_TRUE(future.isCanceled());
}
