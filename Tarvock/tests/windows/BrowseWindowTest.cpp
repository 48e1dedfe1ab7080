#include "Tarvock/windows/BrowseWindow.h"

#include "LoopbackServer.h"
#include "HarbrixUI/tests/RecordingCalls.h"

#include <QLineEdit>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

using Tarvock::BrowseWindow;
using SiteAppCore::LoopbackServer;

namespace {

QString textOf(BrowseWindow &window)
{
    QString text;
    bool done = false;
    window.view()->page()->toPlainText([&](const QString &t) {
        text = t;
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 5000);
    return text;
}

QVariant run(BrowseWindow &window, const QString &script)
{
    QVariant result;
    bool done = false;
    window.view()->page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 5000);
    return result;
}

bool loaded(BrowseWindow &window, const QUrl &url)
{
    return QTest::qWaitFor([&] { return window.view()->url() == url && !window.reloadAction()->text().contains(u"Stop"); },
                           15000);
}

// Each test's windows open and close within it.
struct Browse : ::testing::Test
{
    RecordingCalls recording;
    LoopbackServer server;

    BrowseWindow *open(const QUrl &url)
    {
        auto *window = new BrowseWindow(url, recording.calls());
        BrowseWindow::openWindows().append(window);
        window->show();
        return window;
    }

    void TearDown() override
    {
        while (!BrowseWindow::openWindows().isEmpty())
            delete BrowseWindow::openWindows().last();
    }
};

TEST_F(Browse, LinksOfThePageSchemesOpenInside)
{
    server.page("/", "<title>Home</title><a id=next href=\"/next\">next</a>");
    server.page("/next", "<p>second page</p>");
    BrowseWindow *window = open(server.url());
    ASSERT_TRUE(loaded(*window, server.url()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Home"));
    EXPECT_EQ(window->addressField()->text(), server.url().toString());
    EXPECT_FALSE(window->backAction()->isEnabled());

    run(*window, QStringLiteral("document.getElementById('next').click()"));
    ASSERT_TRUE(loaded(*window, server.url(QStringLiteral("/next"))));
    // No title: the host stands in.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(window->backAction()->isEnabled());
    EXPECT_TRUE(recording.opened.isEmpty());
}

TEST_F(Browse, MailLinksGoToTheSystemAndLocalFilesNowhere)
{
    server.page("/", "<a id=file href=\"file:///etc/passwd\">f</a><a id=mail href=\"mailto:a@b.example\">m</a>");
    BrowseWindow *window = open(server.url());
    ASSERT_TRUE(loaded(*window, server.url()));

    run(*window, QStringLiteral("document.getElementById('file').click()"));
    run(*window, QStringLiteral("document.getElementById('mail').click()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recording.opened.isEmpty(); }, 5000));
    QTest::qWait(200);
    EXPECT_EQ(recording.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:a@b.example"))});
    EXPECT_EQ(window->view()->url(), server.url());
}

TEST_F(Browse, RedirectsToOtherSchemesAreOnlyCancelled)
{
    server.redirect("/away", QUrl(QStringLiteral("mailto:a@b.example")));
    server.page("/", "<a id=away href=\"/away\">a</a>");
    BrowseWindow *window = open(server.url());
    ASSERT_TRUE(loaded(*window, server.url()));
    run(*window, QStringLiteral("document.getElementById('away').click()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.targets().contains("/away"); }, 5000));
    QTest::qWait(300);
    EXPECT_TRUE(recording.opened.isEmpty());
}

TEST_F(Browse, AFailedLoadShowsTheErrorPage)
{
    // Nothing listens on the discard port.
    const QUrl nowhere(QStringLiteral("http://127.0.0.1:9/"));
    BrowseWindow *window = open(nowhere);
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf(*window).contains(u"Can't open this page"); }, 15000));
}

TEST(BrowseErrorPage, ShowsTheDescriptionLiterally)
{
    const QString html = BrowseWindow::errorPage(QStringLiteral("a <b> & c"));
    EXPECT_TRUE(html.contains(QStringLiteral("</p>a &lt;b> &amp; c</body>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral(">Can't open this page</p>")));
}

TEST_F(Browse, WindowsDoNotShareCookies)
{
    server.serve("/", {200, {{"Content-Type", "text/html"}, {"Set-Cookie", "signed=in; Path=/"}}, "<p>in</p>"});
    server.page("/other", "<p>other</p>");
    BrowseWindow *first = open(server.url());
    ASSERT_TRUE(loaded(*first, server.url()));
    EXPECT_EQ(run(*first, QStringLiteral("document.cookie")).toString(), QStringLiteral("signed=in"));

    BrowseWindow *second = open(server.url(QStringLiteral("/other")));
    ASSERT_TRUE(loaded(*second, server.url(QStringLiteral("/other"))));
    EXPECT_EQ(run(*second, QStringLiteral("document.cookie")).toString(), QString());
    for (const LoopbackServer::Request &request : server.requests()) {
        if (request.target == "/other") {
            EXPECT_FALSE(request.header("Cookie").has_value());
        }
    }
}

TEST_F(Browse, ReloadBecomesStopWhileLoading)
{
    server.serve("/", {200, {}, {}, std::chrono::milliseconds(0), true});
    BrowseWindow *window = open(server.url());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->reloadAction()->text() == QStringLiteral("Stop"); }, 5000));
    window->reload();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->reloadAction()->text() == QStringLiteral("Reload Page"); }, 5000));
}

TEST_F(Browse, TypedTextThatIsNoAddressChangesNothing)
{
    server.page("/", "<p>home</p>");
    BrowseWindow *window = open(server.url());
    ASSERT_TRUE(loaded(*window, server.url()));
    window->addressField()->setText(QStringLiteral("not an address"));
    window->go();
    QTest::qWait(200);
    EXPECT_EQ(window->view()->url(), server.url());
    EXPECT_EQ(window->addressField()->text(), QStringLiteral("not an address"));
}

TEST_F(Browse, NewWindowsCascadeFromTheLastOpenOne)
{
    server.page("/", "<p>home</p>");
    BrowseWindow *first = open(server.url());
    BrowseWindow *second = open(server.url());
    EXPECT_GT(second->frameGeometry().left(), first->frameGeometry().left());
    EXPECT_GT(second->frameGeometry().top(), first->frameGeometry().top());

    second->close();
    QTest::qWait(50);
    ASSERT_EQ(BrowseWindow::openWindows(), QList<BrowseWindow *>{first});
    BrowseWindow *third = open(server.url());
    EXPECT_EQ(third->frameGeometry().topLeft() - first->frameGeometry().topLeft(), QPoint(22, 22));
}

} // namespace
