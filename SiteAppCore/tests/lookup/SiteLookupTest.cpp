/*
 * Runs SiteLookup end to end against a LoopbackServer through a URLSessionFetch, and tests its
 * static helpers on fixed inputs. Each network test serves a page and some files, runs one look-up
 * to completion with the await helper, and then checks the returned SiteFacts. It also checks the
 * server's list of requested targets, which pins down the order and the number of icon fetches.
 * Where a phase must be cut off, the look-up limit is lowered to 300 ms while the fetcher keeps
 * its 10 s transfer limit, so the look-up's own clock is what ends it. The later tests cover
 * cancelling the future, the thread a continuation runs on, and what is left running afterwards.
 */
#include "SiteAppCore/lookup/SiteLookup.h"

#include "SiteAppCore/lookup/PageHead.h"
#include "SiteAppCore/lookup/URLSessionFetch.h"

#include "Await.h"
#include "HarbrixKit/tests/FreedMemory.h"
#include "LoopbackServer.h"
#include "TestImages.h"
#include "Platform/tests/BootClockTimers.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace SiteAppCore;
using namespace std::chrono_literals;

namespace {

// The 10 s argument is the fetcher's per-transfer limit and is separate from the look-up's own
// time limit, which is the parameter here.
SiteLookup makeLookup(std::chrono::milliseconds timeout = 5s)
{
    return SiteLookup(std::make_shared<URLSessionFetch>(10s), timeout);
}

// A missing result is recorded as a test failure, and placeholder facts with an Own icon are
// returned so that the caller's checks still run and report their own mismatches.
SiteFacts lookUp(const QUrl &address, std::chrono::milliseconds timeout = 5s)
{
    const std::optional<SiteFacts> facts = await(makeLookup(timeout).lookUp(address));
    EXPECT_TRUE(facts.has_value()) << "the look-up gave no result";
    return facts.value_or(SiteFacts{QUrl(), QString(), IconChoice::Own{}, std::nullopt});
}

// The placeholder text makes a letter icon show up readably in failure messages, instead of the
// test crashing on a null picture.
QString pictureSource(const SiteFacts &facts)
{
    return facts.icon.picture() ? facts.icon.picture()->source.toString() : QStringLiteral("<no picture>");
}

// Wraps only the head, because the look-up reads its candidates from there; the body is filler.
QByteArray html(const QByteArray &head)
{
    return "<!DOCTYPE html><html><head>" + head + "</head><body>Hello</body></html>";
}

} // namespace

// The expected names are the label just before a known suffix such as com, co.uk or com.au, with a
// leading capital. For news.bbc.co.uk, the subdomain and the two-part suffix are dropped, leaving
// "Bbc". An IP host is kept whole, and a URL with no usable host gives "Site".
TEST(SiteLookup, NameFromHost)
{
    const struct
    {
        const char *address;
        const char *name;
    } cases[] = {
        {"http://intranet/", "Intranet"},
        {"https://example.com/path", "Example"},
        {"https://WWW.Example.COM", "Example"},
        {"https://news.example.com", "Example"},
        {"https://bbc.co.uk", "Bbc"},
        {"https://news.bbc.co.uk", "Bbc"},
        {"https://shop.example.de", "Example"},
        {"https://abc.com.au", "Abc"},
        {"https://www.co.uk", "Co"},
        {"http://192.168.1.20:8080/", "192.168.1.20"},
        {"file:///tmp/page.html", "Site"},
        {"https://www./", "Site"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SiteLookup::nameFromHost(QUrl(QString::fromLatin1(c.address))), QString::fromLatin1(c.name))
            << c.address;
}

TEST(SiteLookup, SiteNameFromTheHead)
{
    // The string is 59 'x' followed by " yz and more", 71 characters in all. Its first 60
    // characters are the 59 'x' and a space, which is the expected name.
    const QString sixtyNine = QString(59, u'x') + QStringLiteral(" yz and more");
    const struct
    {
        const char *what;
        QString head;
        std::optional<QString> name;
    } cases[] = {
        {"application name before the title",
         QStringLiteral("<title>Home | Desk</title><meta name=application-name content=\"Desk\">"), QStringLiteral("Desk")},
        {"a blank application name falls through to og:site_name",
         QStringLiteral("<meta name=application-name content=\" &nbsp; \"><meta property=og:site_name content=Paper>"
                        "<title>T</title>"),
         QStringLiteral("Paper")},
        {"white space runs joined, entities decoded", QStringLiteral("<title>\n  Tea &amp;\t\u00a0 Biscuits \n</title>"),
         QStringLiteral("Tea & Biscuits")},
        {"sixty characters, a cut after a space keeps it", QStringLiteral("<title>") + sixtyNine + QStringLiteral("</title>"),
         QString(59, u'x') + u' '},
        {"a blank title gives nothing", QStringLiteral("<title>  </title>"), std::nullopt},
        {"no candidates", QStringLiteral("<link rel=icon href=a.png>"), std::nullopt},
    };
    // The head text goes through PageHead::parse first, so these cases test siteName on parsed
    // candidates, not on raw markup.
    for (const auto &c : cases)
        EXPECT_EQ(SiteLookup::siteName(PageHead::parse(c.head)), c.name) << c.what;
}

// Only a base tag that has an href and no rel counts. The first such tag decides even when its
// href is empty or a data address; in that case the page address itself is kept, and later base
// tags are ignored.
TEST(SiteLookup, BaseAddressIsTheFirstQualifyingBaseTag)
{
    const QUrl page(QStringLiteral("https://example.com/a/page.html"));
    const struct
    {
        const char *what;
        QString head;
        QString base;
    } cases[] = {
        {"no base tag", QStringLiteral("<link rel=icon href=x>"), QStringLiteral("https://example.com/a/page.html")},
        {"another host", QStringLiteral("<base href=\"https://cdn.example.net/assets/\">"),
         QStringLiteral("https://cdn.example.net/assets/")},
        {"relative to the page", QStringLiteral("<base href=/sub/>"), QStringLiteral("https://example.com/sub/")},
        {"a base tag with rel does not count", QStringLiteral("<base rel=x href=/a/><base href=/b/>"),
         QStringLiteral("https://example.com/b/")},
        {"a base tag without href does not count", QStringLiteral("<base target=_blank><base href=/b/>"),
         QStringLiteral("https://example.com/b/")},
        {"an empty first href decides", QStringLiteral("<base href=\"\"><base href=/b/>"),
         QStringLiteral("https://example.com/a/page.html")},
        {"a data href decides", QStringLiteral("<base href=\"data:text/html,x\"><base href=/b/>"),
         QStringLiteral("https://example.com/a/page.html")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SiteLookup::baseAddress(page, PageHead::parse(c.head)).toString(), c.base) << c.what;
}

// Icon entries keep only src and purpose, so sizes is dropped. A missing or null icons field gives
// an empty manifest, and a null purpose is treated like a missing one. A non-array icons field, an
// entry that is not an object, an entry with a non-string src or purpose, a top-level array, or
// invalid JSON all reject the whole manifest.
TEST(SiteLookup, ManifestDecoding)
{
    using Manifest = SiteLookup::Manifest;
    const struct
    {
        const char *json;
        std::optional<Manifest> manifest;
    } cases[] = {
        {R"({"name":"x","icons":[{"src":"a.png","purpose":"any","sizes":"192x192"},{"src":"b.png"}]})",
         Manifest{QList<Manifest::Icon>{{QStringLiteral("a.png"), QStringLiteral("any")}, {QStringLiteral("b.png"), {}}}}},
        {R"({"name":"no icons"})", Manifest{}},
        {R"({"icons":null})", Manifest{}},
        {R"({"icons":[{"src":"a.png","purpose":null}]})", Manifest{QList<Manifest::Icon>{{QStringLiteral("a.png"), {}}}}},
        {R"({"icons":{}})", std::nullopt},
        {R"({"icons":[{"purpose":"any"}]})", std::nullopt},
        {R"({"icons":[{"src":5}]})", std::nullopt},
        {R"({"icons":[{"src":"a.png","purpose":7}]})", std::nullopt},
        {R"({"icons":["a.png"]})", std::nullopt},
        {R"([{"src":"a.png"}])", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Manifest::decode(c.json), c.manifest) << c.json;
}

// The apple-touch-icon's decoded width of 180 beats the icon link that declares 32x32. Because a
// picture was found, /favicon.ico is never requested.
TEST(SiteLookup, TakesTheNameAndTheWidestIcon)
{
    LoopbackServer server;
    server.page("/", html("<title>Home</title><meta name=application-name content=\"Fern Desk\">"
                          "<link rel=icon sizes=32x32 href=/icon-32.png>"
                          "<link rel=apple-touch-icon href=/touch.png>"));
    server.file("/touch.png", TestImages::png(180), "image/png");
    server.file("/icon-32.png", TestImages::png(32), "image/png");

    const SiteFacts facts = lookUp(server.url());

    EXPECT_EQ(facts.address, server.url());
    EXPECT_EQ(facts.name, QStringLiteral("Fern Desk"));
    EXPECT_EQ(pictureSource(facts), server.url(QStringLiteral("/touch.png")).toString());
    ASSERT_TRUE(facts.icon.picture());
    EXPECT_EQ(facts.icon.picture()->pixels, 180);
    EXPECT_EQ(facts.icon.picture()->data, TestImages::png(180));
    EXPECT_EQ(facts.problem, std::nullopt);
    EXPECT_FALSE(server.targets().contains("/favicon.ico"));
}

// The expected order is: the manifest first, then the apple-touch-icon, then the manifest's icons
// in their listed order, then the icon links with the larger declared size first (32 before 16).
// None of these gives a picture, since /icon-16.png serves HTML, so the favicon is fetched last.
// Its widest frame, 48 of {16, 48, 32}, gives the pixel count.
TEST(SiteLookup, TriesEveryCandidateInOrderThenTheFavicon)
{
    LoopbackServer server;
    server.page("/", html("<link rel=icon sizes=16x16 href=/icon-16.png>"
                          "<link rel=apple-touch-icon href=/touch.png>"
                          "<link rel=manifest href=/app.webmanifest>"
                          "<link rel=icon sizes=32x32 href=/icon-32.png>"));
    server.file("/app.webmanifest", R"({"icons":[{"src":"/m-1.png"},{"src":"/m-2.png"}]})", "application/manifest+json");
    server.file("/icon-16.png", "<html>not an image</html>", "image/png");
    server.file("/favicon.ico", TestImages::ico({16, 48, 32}), "image/x-icon");

    const SiteFacts facts = lookUp(server.url());

    EXPECT_EQ(server.targets(), QByteArrayList({"/", "/app.webmanifest", "/touch.png", "/m-1.png", "/m-2.png",
                                                "/icon-32.png", "/icon-16.png", "/favicon.ico"}));
    EXPECT_EQ(pictureSource(facts), server.url(QStringLiteral("/favicon.ico")).toString());
    ASSERT_TRUE(facts.icon.picture());
    EXPECT_EQ(facts.icon.picture()->pixels, 48);
}

TEST(SiteLookup, ReadsManifestIconsBehindARedirect)
{
    LoopbackServer server;
    // Two manifest links, but only the first is fetched. It is followed through a redirect, and
    // its relative srcs are resolved against the final /assets/ address.
    server.page("/", html("<link rel=manifest href=/manifest><link rel=manifest href=/second.json>"
                          "<link rel=icon href=/icon.png>"));
    server.redirect("/manifest", server.url(QStringLiteral("/assets/app.json")));
    // mono.png carries "monochrome" next to "any" and is never requested, and the data: src is
    // never fetched over the network. The maskable 96-pixel icon still wins over /icon.png at 64,
    // and /icon.png is fetched anyway, so finding one picture does not stop the search.
    server.file("/assets/app.json",
                R"({"icons":[{"src":"mono.png","purpose":"any monochrome"},)"
                R"({"src":"mask.png","purpose":"maskable"},{"src":"data:image/png;base64,AAAA"}]})",
                "application/json");
    server.file("/assets/mask.png", TestImages::png(96), "image/png");
    server.file("/icon.png", TestImages::png(64), "image/png");

    const SiteFacts facts = lookUp(server.url());

    EXPECT_EQ(pictureSource(facts), server.url(QStringLiteral("/assets/mask.png")).toString());
    EXPECT_FALSE(server.targets().contains("/assets/mono.png"));
    EXPECT_FALSE(server.targets().contains("/second.json"));
    EXPECT_TRUE(server.targets().contains("/icon.png"));
}

TEST(SiteLookup, FetchesTenDistinctIconsAtMostAndKeepsTheFirstOfEqualWidth)
{
    // Builds links for a to l with a duplicate a: 13 links, 12 distinct. Only the first ten
    // distinct ones, a to j, are fetched, so the 256-pixel k.png is never seen. b and c tie at 32,
    // and b wins because it came first.
    QByteArray links;
    for (char name = 'a'; name <= 'l'; ++name)
        links += "<link rel=icon href=/" + QByteArray(1, name) + ".png>" + (name == 'a' ? "<link rel=icon href=/a.png>" : "");
    LoopbackServer server;
    server.page("/", html(links));
    server.file("/b.png", TestImages::png(32), "image/png");
    server.file("/c.png", TestImages::png(32), "image/png");
    server.file("/j.png", TestImages::png(24), "image/png");
    server.file("/k.png", TestImages::png(256), "image/png");

    const SiteFacts facts = lookUp(server.url());

    EXPECT_EQ(server.targets(), QByteArrayList({"/", "/a.png", "/b.png", "/c.png", "/d.png", "/e.png", "/f.png",
                                                "/g.png", "/h.png", "/i.png", "/j.png"}));
    EXPECT_EQ(pictureSource(facts), server.url(QStringLiteral("/b.png")).toString());
}

// The broken file declares 512x512 and sends half a PNG. It is dropped for failing to decode, and
// the 16-pixel icon is used instead.
TEST(SiteLookup, SkipsAPictureThatDoesNotDecode)
{
    const QByteArray big = TestImages::png(512);
    LoopbackServer server;
    server.page("/", html("<link rel=icon sizes=512x512 href=/broken.png><link rel=icon href=/small.png>"));
    server.file("/broken.png", big.left(big.size() / 2), "image/png");
    server.file("/small.png", TestImages::png(16), "image/png");

    const SiteFacts facts = lookUp(server.url());

    EXPECT_EQ(pictureSource(facts), server.url(QStringLiteral("/small.png")).toString());
}

// When the one icon link and the favicon both fail, the letter icon is kept and no problem is
// reported; a missing icon is not a look-up failure.
TEST(SiteLookup, KeepsTheLetterWhenNoIconGivesAPicture)
{
    LoopbackServer server;
    server.page("/", html("<title>Plain</title><link rel=icon href=/gone.png>"));

    const SiteFacts facts = lookUp(server.url());

    EXPECT_EQ(facts.icon, IconChoice::letterIcon(server.url(), QStringLiteral("Plain")));
    EXPECT_EQ(facts.problem, std::nullopt);
    EXPECT_EQ(server.targets(), QByteArrayList({"/", "/gone.png", "/favicon.ico"}));
}

// With no head there is no name candidate, so the name comes from the host. The favicon is still
// tried at the page's root.
TEST(SiteLookup, APageWithoutHeadIsNamedFromItsHostAndGetsTheFavicon)
{
    LoopbackServer server;
    server.page("/", "just some text");
    server.file("/favicon.ico", TestImages::ico({16, 32}), "image/x-icon");

    const SiteFacts facts = lookUp(server.localhostUrl());

    EXPECT_EQ(facts.name, QStringLiteral("Localhost"));
    EXPECT_EQ(pictureSource(facts), server.localhostUrl(QStringLiteral("/favicon.ico")).toString());
    EXPECT_EQ(facts.problem, std::nullopt);
}

// The base tag points to the localhost host, so the relative icon is requested there as
// /base/icon.png, which the Host header shows. The favicon is also taken from the base's host,
// while facts.address stays the page that was looked up.
TEST(SiteLookup, ABaseTagOnAnotherHostMovesRelativeIconsAndTheFavicon)
{
    LoopbackServer server;
    server.page("/", html("<base href=\"" + server.localhostUrl(QStringLiteral("/base/")).toEncoded()
                          + "\"><link rel=icon href=icon.png>"));
    server.file("/favicon.ico", TestImages::ico({32}), "image/x-icon");

    const SiteFacts facts = lookUp(server.url());

    // The three requests are the page, the icon and the favicon, in that order.
    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.requests()[1].target, "/base/icon.png");
    EXPECT_TRUE(server.requests()[1].header("Host").value_or(QByteArray()).startsWith("localhost:"));
    EXPECT_EQ(pictureSource(facts), server.localhostUrl(QStringLiteral("/favicon.ico")).toString());
    EXPECT_EQ(facts.address, server.url());
}

// After a redirect to another host, the final address is reported, and both the name and the
// letter icon follow the final host instead of the starting one.
TEST(SiteLookup, ARedirectToAnotherHostNamesTheAppAfterTheFinalHost)
{
    LoopbackServer server;
    server.redirect("/start", server.localhostUrl(QStringLiteral("/home")));
    server.page("/home", html(""));

    const SiteFacts facts = lookUp(server.url(QStringLiteral("/start")));

    EXPECT_EQ(facts.address, server.localhostUrl(QStringLiteral("/home")));
    EXPECT_EQ(facts.name, QStringLiteral("Localhost"));
    EXPECT_EQ(facts.icon, IconChoice::letterIcon(server.localhostUrl(), QStringLiteral("Localhost")));
}

// A 404, even one carrying HTML, or a non-page content type, gives notFound with a host-derived
// name and a letter icon. A missing Content-Type is read as HTML, and an XHTML type is accepted in
// any letter case. In every case the address reported is the one requested.
TEST(SiteLookup, AnswersThatAreNoPageGiveNotFound)
{
    const struct
    {
        const char *what;
        LoopbackServer::Reply reply;
        std::optional<LookupProblem> problem;
        const char *name;
    } cases[] = {
        {"404 with a page", {404, {{"Content-Type", "text/html"}}, html("<title>Missing</title>")},
         LookupProblem::notFound, "Localhost"},
        {"a picture", {200, {{"Content-Type", "image/png"}}, TestImages::png(16)}, LookupProblem::notFound, "Localhost"},
        {"a PDF", {200, {{"Content-Type", "application/pdf"}}, "%PDF-1.4"}, LookupProblem::notFound, "Localhost"},
        {"no content type reads as HTML", {200, {}, html("<title>Bare</title>")}, std::nullopt, "Bare"},
        {"XHTML", {200, {{"content-type", "Application/XHTML+XML"}}, html("<title>Strict</title>")}, std::nullopt,
         "Strict"},
    };
    for (const auto &c : cases) {
        LoopbackServer server;
        server.serve("/page", c.reply);
        const QUrl address = server.localhostUrl(QStringLiteral("/page"));

        const SiteFacts facts = lookUp(address);

        EXPECT_EQ(facts.problem, c.problem) << c.what;
        EXPECT_EQ(facts.name, QString::fromLatin1(c.name)) << c.what;
        EXPECT_EQ(facts.address, address) << c.what;
        EXPECT_TRUE(facts.icon.letter()) << c.what;
    }
}

// 524288 spaces are exactly half a mebibyte, so the title lies past the part that is read, and the
// name falls back to the host.
TEST(SiteLookup, OnlyTheFirstHalfMebibyteOfThePageIsRead)
{
    LoopbackServer server;
    server.page("/", "<html><head>" + QByteArray(524288, ' ') + "<title>Too late</title></head></html>");

    EXPECT_EQ(lookUp(server.localhostUrl()).name, QStringLiteral("Localhost"));
}

TEST(SiteLookup, NoAnswerGivesTheFallback)
{
    // The probe server is closed at the end of the block, leaving a local port that refuses
    // connections.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    LoopbackServer server;
    server.serve("/slow", {.hang = true});
    const QUrl refused(QStringLiteral("http://localhost:%1/").arg(closedPort));
    const QUrl slow = server.localhostUrl(QStringLiteral("/slow"));

    // A refused connection and a server that never answers both give the full fallback with
    // noAnswer. The 300 ms look-up limit keeps each one well under 3 s, although the fetcher would
    // wait 10 s.
    for (const QUrl &address : {refused, slow}) {
        QElapsedTimer clock;
        clock.start();
        const SiteFacts facts = lookUp(address, 300ms);

        EXPECT_EQ(facts, (SiteFacts{address, QStringLiteral("Localhost"),
                                    IconChoice::letterIcon(address, QStringLiteral("Localhost")), LookupProblem::noAnswer}))
            << address.toString().toStdString();
        EXPECT_LT(clock.elapsed(), 3000) << address.toString().toStdString();
    }
}

// touch.png is fetched and would give a picture, but the hanging slow.png keeps the icon phase
// running past 300 ms. The whole icon result is then dropped for the letter, and the name from the
// page is kept with no problem reported.
TEST(SiteLookup, AnIconSearchCutOffByItsTimeLimitGivesNoPicture)
{
    LoopbackServer server;
    server.page("/", html("<title>Slow Icons</title><link rel=apple-touch-icon href=/touch.png>"
                          "<link rel=icon href=/slow.png>"));
    server.file("/touch.png", TestImages::png(180), "image/png");
    server.serve("/slow.png", {.hang = true});

    const SiteFacts facts = lookUp(server.url(), 300ms);

    EXPECT_TRUE(server.targets().contains("/touch.png"));
    EXPECT_EQ(facts.name, QStringLiteral("Slow Icons"));
    EXPECT_EQ(facts.icon, IconChoice::letterIcon(server.url(), QStringLiteral("Slow Icons")));
    EXPECT_EQ(facts.problem, std::nullopt);
}

// Starting a look-up adds exactly one running boot-clock timer. Cancelling must stop it, which is
// checked by waiting for the count to drop back.
TEST(SiteLookup, PhaseLimitsCountOnAClockThatKeepsRunningInSleep)
{
    LoopbackServer server;
    server.serve("/slow", {.hang = true});
    const int before = runningBootClockTimers();

    QFuture<SiteFacts> future = makeLookup(10s).lookUp(server.url(QStringLiteral("/slow")));
    EXPECT_EQ(runningBootClockTimers(), before + 1);
    future.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runningBootClockTimers() == before; }, 5000));
}

// The continuation is attached with a context object living on the test thread, and must run
// there, not on a thread used by the look-up.
TEST(SiteLookup, DeliversToAContinuationOnTheCallersThread)
{
    LoopbackServer server;
    server.page("/", html("<title>Threaded</title>"));
    QObject context;
    std::optional<QString> name;
    QThread *deliveredOn = nullptr;

    makeLookup().lookUp(server.url()).then(&context, [&](const SiteFacts &facts) {
        name = facts.name;
        deliveredOn = QThread::currentThread();
    });

    ASSERT_TRUE(QTest::qWaitFor([&] { return name.has_value(); }, 5000));
    EXPECT_EQ(name, QStringLiteral("Threaded"));
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}

// Waits until the hanging request has reached the server, so the cancel hits a live transfer. The
// cancel must close that connection and leave the future finished and cancelled.
TEST(SiteLookup, CancellingALookUpEndsItsFetch)
{
    LoopbackServer server;
    server.serve("/slow", {.hang = true});
    const SiteLookup lookup = makeLookup(10s);

    QFuture<SiteFacts> future = lookup.lookUp(server.url(QStringLiteral("/slow")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 5000));
    future.cancel();

    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished() && server.openConnections() == 0; }, 2000));
    EXPECT_TRUE(future.isCanceled());
}

// A look-up cancels its fetch when it ends, and its caller may cancel it
// at any time, also long after it finished: none of that touches what
// either has let go of. Run in a copy of the program that crashes on any
// write to freed memory.
TEST(SiteLookup, CancelsTouchNothingLetGo)
{
    // cancelFirst cancels while the hanging page is still being fetched. cancelCalled cancels
    // after the future has finished and the event loop has had time to tear down the run. The last
    // two cases never cancel: one is ended by its 300 ms limit, the other finishes normally after
    // its icon.
    const struct
    {
        const char *name;
        QByteArray target;
        std::chrono::milliseconds timeout;
        bool cancelFirst;
        bool cancelCalled;
    } cases[] = {
        {"the caller cancels while the page is fetched", "/hangs", 10s, true, true},
        {"the caller cancels after it finished and its run went", "/", 5s, false, true},
        {"its time limit ends it while the page is fetched", "/hangs", 300ms, false, false},
        {"it ends after its icons", "/", 5s, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectNoUseOfFreedMemory([&c] {
            LoopbackServer server;
            server.page("/", html("<title>Ferns</title><link rel=icon href=/icon.png>"));
            server.file("/icon.png", TestImages::png(64), "image/png");
            server.serve("/hangs", {.hang = true});
            QFuture<SiteFacts> future = makeLookup(c.timeout).lookUp(server.url(QString::fromLatin1(c.target)));
            // Waiting for the target to be requested makes sure a fetch is in flight before any
            // cancel or time limit acts on it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return server.targets().contains(c.target); }, 5000));
            if (c.cancelFirst)
                future.cancel();
            ASSERT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 5000));
            // The run and its fetches go with the event loop.
            QTest::qWait(100);
            if (c.cancelCalled)
                future.cancel();
            // A late cancel still marks the future cancelled, while a look-up ended by its own
            // time limit or by finishing is not marked cancelled.
            EXPECT_EQ(future.isCanceled(), c.cancelCalled);
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 5000));
        });
    }
}
