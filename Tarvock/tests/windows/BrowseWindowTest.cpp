/*
 * Tests the browse window against pages served by a local loopback server. They drive each page
 * through scripts, keys and clicks, then check what the window shows, which addresses reach
 * `recording.opened`, and where windows land and how they are coloured. `textOf`, `run` and
 * `loaded` turn the engine's asynchronous callbacks into blocking waits with a time limit. The
 * `Browse` fixture registers every window in `BrowseWindow::openWindows()` and deletes them all in
 * `TearDown`. The person-input test needs events from a real window system, so it reruns this same
 * program in a child process on a virtual X server, limited to the disabled helper tests.
 */
#include "Tarvock/windows/BrowseWindow.h"

#include "LoopbackServer.h"
#include "QtPrinters.h"
#include "HarbrixUI/tests/RecordingCalls.h"
#include "HarbrixUI/tests/XServer.h"

#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Appearance.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using Tarvock::BrowseWindow;
using SiteAppCore::LoopbackServer;

namespace {

// `toPlainText` answers later through the callback, so this spins the event loop for up to 5 s; if
// the engine never answers, the empty string is returned.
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

// Same wait as `textOf`. A script that yields nothing, throws or takes longer than 5 s leaves an
// invalid `QVariant`.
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
    // A load counts as finished once the view shows the expected address and the reload action no
    // longer reads "Stop", which it does only while loading.
    return QTest::qWaitFor([&] { return window.view()->url() == url && !window.reloadAction()->text().contains(u"Stop"); },
                           15000);
}

// The middle of a page element, on the screen.
QPoint screenPointOf(BrowseWindow &window, const QString &id)
{
    // The script returns the element's centre as `[x, y]` in the view's coordinates, e.g. a rect
    // at (10, 20) sized 300×60 gives [160, 50].
    const QVariantList box = run(window, QStringLiteral("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                                                         "(document.getElementById('%1').getBoundingClientRect())")
                                             .arg(id))
                                 .toList();
    // An unknown id makes `getElementById` return null, so the script throws and no two-item list
    // comes back; the null point returned here is what callers assert against.
    if (box.size() != 2)
        return {};
    // Turned into global coordinates because xdotool moves the pointer in screen coordinates.
    return window.view()->mapToGlobal(QPoint(box.at(0).toInt(), box.at(1).toInt()));
}

// Runs xdotool on this process's display.
bool xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(TestPrograms::find(QStringLiteral("xdotool")), arguments);
    // Counts as success only when the tool ends within 10 s, by a normal exit with code 0.
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Each test's windows open and close within it.
struct Browse : ::testing::Test
{
    // The tests read its `opened` list for the addresses a window passed on, and set `refuseOpen`
    // to make that step fail.
    RecordingCalls recording;
    LoopbackServer server;

    BrowseWindow *open(const QUrl &url)
    {
        // The window gets the recorder's calls, so what it passes on lands in `recording.opened`.
        auto *window = new BrowseWindow(url, recording.calls());
        // Registered so that cascading can see this window and `TearDown` can delete it.
        BrowseWindow::openWindows().append(window);
        window->show();
        return window;
    }

    void TearDown() override
    {
        // The loop ends only because deleting a window removes it from `openWindows()`.
        while (!BrowseWindow::openWindows().isEmpty())
            delete BrowseWindow::openWindows().last();
    }
};

// A link to a page of the same server loads in the window itself and is not passed on.
TEST_F(Browse, LinksOfThePageSchemesOpenInside)
{
    server.page("/", "<title>Home</title><a id=next href=\"/next\">next</a>");
    server.page("/next", "<p>second page</p>");
    BrowseWindow *window = open(server.url());
    ASSERT_TRUE(loaded(*window, server.url()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Home"));
    EXPECT_EQ(window->addressField()->text(), server.url().toString());
    // On the first page there is no history, so Back starts disabled.
    EXPECT_FALSE(window->backAction()->isEnabled());

    run(*window, QStringLiteral("document.getElementById('next').click()"));
    ASSERT_TRUE(loaded(*window, server.url(QStringLiteral("/next"))));
    // No title: the host stands in.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(window->backAction()->isEnabled());
    // Following an in-page link must hand nothing over.
    EXPECT_TRUE(recording.opened.isEmpty());
}

// A page's scripts reach nothing outside: a script's click on a link, a
// location change after a timer, a local file, and a window asked for
// without a person's click.
TEST_F(Browse, ScriptsHandNothingToTheSystem)
{
    // Three links of schemes the page may not open itself, the last with `target=_blank` so it
    // asks for a new window.
    server.page("/", "<a id=mail href=\"mailto:a@b.example\">m</a><a id=file href=\"file:///etc/passwd\">f</a>"
                     "<a id=blank target=_blank href=\"tel:123\">t</a>");
    BrowseWindow *window = open(server.url());
    ASSERT_TRUE(loaded(*window, server.url()));

    run(*window, QStringLiteral("document.getElementById('mail').click()"));
    run(*window, QStringLiteral("document.getElementById('file').click()"));
    run(*window, QStringLiteral("document.getElementById('blank').click()"));
    // The timers start the change outside any click handler; the script's `true` makes `run` get
    // an answer at once.
    run(*window, QStringLiteral("setTimeout(() => { location.href = 'mailto:timer@b.example' }, 10); true"));
    run(*window, QStringLiteral("setTimeout(() => { window.open('sms:123') }, 10); true"));
    // The 1 s pause lets the 10 ms timers fire and any hand-off arrive before checking.
    QTest::qWait(1000);
    EXPECT_EQ(recording.opened, QList<QUrl>());
    // The window also stays on the page it started on.
    EXPECT_EQ(window->view()->url(), server.url());
}

TEST_F(Browse, AFrameOfAnotherOriginCannotReplaceThePage)
{
    LoopbackServer other;
    // The second server listens on another port, so the frame is of another origin.
    server.page("/", "<p>home</p><iframe src=\"" + other.url(QStringLiteral("/frame")).toEncoded() + "\"></iframe>");
    const QByteArray taken = server.url(QStringLiteral("/taken")).toEncoded();
    other.page("/frame", "<script>window.open('" + taken + "')</script>");
    server.page("/taken", "<p>taken</p>");
    BrowseWindow *window = open(server.url());
    ASSERT_TRUE(loaded(*window, server.url()));
    // Waits until the frame was really requested, so its script had its chance to run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.targets().contains("/frame"); }, 5000));
    QTest::qWait(1000);
    EXPECT_EQ(window->view()->url(), server.url());
    // The server never saw a request for `/taken`, so the `window.open` was stopped before any
    // load.
    EXPECT_FALSE(server.targets().contains("/taken"));
}

TEST_F(Browse, RedirectsToOtherSchemesAreOnlyCancelled)
{
    server.redirect("/mail", QUrl(QStringLiteral("mailto:a@b.example")));
    server.redirect("/file", QUrl(QStringLiteral("file:///etc/passwd")));
    server.redirect("/script", QUrl(QStringLiteral("javascript:document.title='run'")));
    server.page("/", "<title>Home</title><p>home</p>");
    BrowseWindow *window = open(server.url());
    ASSERT_TRUE(loaded(*window, server.url()));
    // Each target is answered by the server with a redirect to a non-HTTP scheme.
    for (const QByteArray target : {"/mail", "/file", "/script"}) {
        run(*window, QStringLiteral("location.href = '%1'").arg(QString::fromLatin1(target)));
        // Waits until the server got the request, so the redirect was really served before the
        // page is checked.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.targets().contains(target); }, 5000)) << target.constData();
        QTest::qWait(500);
        // The old page's text is still shown: the navigation was only cancelled, with no error
        // page in its place.
        EXPECT_EQ(textOf(*window), QStringLiteral("home")) << target.constData();
    }
    EXPECT_TRUE(recording.opened.isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Home"));
}

TEST_F(Browse, AFailedLoadShowsTheErrorPage)
{
    // Nothing listens on the discard port.
    const QUrl nowhere(QStringLiteral("http://127.0.0.1:9/"));
    BrowseWindow *window = open(nowhere);
    // Polls the page text until the error page's heading appears, since a refused connection may
    // take a while to be reported.
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf(*window).contains(u"Can't open this page"); }, 15000));
}

TEST(BrowseErrorPage, ShowsTheDescriptionLiterally)
{
    const QString html = BrowseWindow::errorPage(QStringLiteral("a <b> & c"));
    // `<` and `&` come out escaped, while `>` is left as it is.
    EXPECT_TRUE(html.contains(QStringLiteral("</p>a &lt;b> &amp; c</body>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral(">Can't open this page</p>")));
}

TEST_F(Browse, WindowsDoNotShareCookies)
{
    // Only the home page sets a cookie, and only in the first window.
    server.serve("/", {200, {{"Content-Type", "text/html"}, {"Set-Cookie", "signed=in; Path=/"}}, "<p>in</p>"});
    server.page("/other", "<p>other</p>");
    BrowseWindow *first = open(server.url());
    ASSERT_TRUE(loaded(*first, server.url()));
    EXPECT_EQ(run(*first, QStringLiteral("document.cookie")).toString(), QStringLiteral("signed=in"));

    BrowseWindow *second = open(server.url(QStringLiteral("/other")));
    ASSERT_TRUE(loaded(*second, server.url(QStringLiteral("/other"))));
    // The second window, on the same host, sees no cookie at all.
    EXPECT_EQ(run(*second, QStringLiteral("document.cookie")).toString(), QString());
    // The check covers what went over the wire as well as what scripts see: no `/other` request
    // carried a Cookie header.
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
    // Waiting for "Stop" shows the load is still under way when `reload()` runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->reloadAction()->text() == QStringLiteral("Stop"); }, 5000));
    window->reload();
    // `reload()` during a load stops it, so the action turns back to "Reload Page".
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->reloadAction()->text() == QStringLiteral("Reload Page"); }, 5000));
}

TEST_F(Browse, TypedTextThatIsNoAddressChangesNothing)
{
    server.page("/", "<p>home</p>");
    BrowseWindow *window = open(server.url());
    ASSERT_TRUE(loaded(*window, server.url()));
    window->addressField()->setText(QStringLiteral("not an address"));
    // `go()` with text that is not an address neither navigates nor rewrites the field.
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

    // The second window is closed so the third one cascades from the first.
    second->close();
    // Gives the close time to take the window out of `openWindows()` before the check.
    QTest::qWait(50);
    ASSERT_EQ(BrowseWindow::openWindows(), QList<BrowseWindow *>{first});
    BrowseWindow *third = open(server.url());
    // The cascade step is 22 pixels right and 22 down from the last open window.
    EXPECT_EQ(third->frameGeometry().topLeft() - first->frameGeometry().topLeft(), QPoint(22, 22));
}

// However many windows open, each stands wholly inside the screen's free
// area: a cascade that would leave it starts again at its top left.
TEST_F(Browse, ACascadeOfWindowsStaysOnTheScreen)
{
    server.page("/", "<p>home</p>");
    const QRect room = QApplication::primaryScreen()->availableGeometry();
    // Made small, as the next windows open.
    open(server.url())->resize(room.width() / 2, room.height() / 2);
    bool restarted = false;
    for (int i = 0; i < 30; ++i) {
        const QRect frame = open(server.url())->frameGeometry();
        EXPECT_TRUE(room.contains(frame)) << "window " << i << " stands at " << frame.left() << "," << frame.top()
                                          << " " << frame.width() << "x" << frame.height();
        // Notes whether any window landed exactly on the free area's top-left corner.
        restarted = restarted || frame.topLeft() == room.topLeft();
    }
    EXPECT_TRUE(restarted) << "the cascade never came back to the top left";
}

// How far two colours are apart, summed over the three channels.
int apartFrom(const QColor &a, const QColor &b)
{
    // For example, (255, 0, 0) against (240, 10, 0) gives 15 + 10 + 0 = 25.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// How many pixels of the picture are of `colour`, near enough.
int pixelsOf(const QImage &picture, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // A tolerance of 24 counts shades that antialiasing and blending bring near the
            // colour; the 25 apart in the example above would not count.
            if (apartFrom(picture.pixelColor(x, y), colour) <= 24)
                ++count;
        }
    }
    return count;
}

// The address bar shows that it has the focus with a ring in the
// application's accent, when the keyboard brought the focus and after a
// click, in the light and the dark appearance; without the focus it has none.
TEST_F(Browse, TheAddressBarShowsItsFocusInTheAccent)
{
    server.page("/", "<p>home</p>");
    BrowseWindow *window = open(server.url());
    ASSERT_TRUE(loaded(*window, server.url()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QLineEdit *field = window->addressField();
    const HarbrixUI::Accent accent(HarbrixKit::AccentPair::tarvock());
    for (const HarbrixUI::Appearance appearance : {HarbrixUI::Appearance::light, HarbrixUI::Appearance::dark}) {
        SCOPED_TRACE(appearance == HarbrixUI::Appearance::dark ? "dark" : "light");
        HarbrixUI::setAppearance(window, appearance);
        const QColor ring = accent.top.resolve(appearance);
        // Putting the focus in the web view takes it from the field, giving the unfocused picture.
        window->view()->setFocus(Qt::OtherFocusReason);
        ASSERT_FALSE(field->hasFocus());
        // Fewer than 8 near-accent pixels are allowed without the focus, for stray shades that
        // happen to match.
        EXPECT_LT(pixelsOf(field->grab().toImage(), ring), 8) << "a ring without the focus";

        // Ctrl+L brings the focus to the field by keyboard.
        QTest::keyClick(window->windowHandle(), Qt::Key_L, Qt::ControlModifier);
        ASSERT_TRUE(field->hasFocus());
        // More accent pixels than the field is wide: a line along a single edge would not be
        // enough.
        EXPECT_GT(pixelsOf(field->grab().toImage(), ring), field->width()) << "no ring in the accent for Ctrl+L";

        window->view()->setFocus(Qt::OtherFocusReason);
        // A click is the second way in, giving focus by mouse rather than by key.
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->hasFocus());
        EXPECT_GT(pixelsOf(field->grab().toImage(), ring), field->width()) << "no ring in the accent after a click";
    }
}

// The window's menus light the item under the pointer with the
// application's accent, in the light and the dark appearance: the address
// bar's edit menu and the tool bar's menu, each made as the window makes it
// for a right click.
TEST_F(Browse, MenusLightTheirItemsWithTheAccent)
{
    server.page("/", "<p>home</p>");
    BrowseWindow *window = open(server.url());
    ASSERT_TRUE(loaded(*window, server.url()));
    // Focus in the field, as it would be when a person right-clicks it.
    window->addressField()->setFocus();
    struct Shown
    {
        const char *name;
        std::unique_ptr<QMenu> menu;
    };
    // The menus are built but never opened; `unique_ptr` deletes them when the test ends.
    Shown shown[] = {{"address bar", std::unique_ptr<QMenu>(window->addressField()->createStandardContextMenu())},
                     {"tool bar", std::unique_ptr<QMenu>(window->createPopupMenu())}};

    const HarbrixUI::Accent accent(HarbrixKit::AccentPair::tarvock());
    for (const HarbrixUI::Appearance appearance : {HarbrixUI::Appearance::light, HarbrixUI::Appearance::dark}) {
        HarbrixUI::setAppearance(window, appearance);
        const QColor lit = accent.top.resolve(appearance);
        for (const Shown &each : shown) {
            SCOPED_TRACE(each.name);
            ASSERT_NE(each.menu, nullptr);
            QAction *item = nullptr;
            for (QAction *action : each.menu->actions()) {
                // The first item that is not a separator, is enabled and has text is the one lit.
                if (!action->isSeparator() && action->isEnabled() && !action->text().isEmpty()) {
                    item = action;
                    break;
                }
            }
            ASSERT_NE(item, nullptr);
            // Polishing and sizing first makes the palette, `grab` and `actionGeometry` reflect
            // the menu as it would be shown.
            each.menu->ensurePolished();
            each.menu->adjustSize();
            each.menu->setActiveAction(item);
            // The highlight role itself must carry the accent in this appearance.
            EXPECT_EQ(each.menu->palette().color(QPalette::Highlight), lit);
            const QImage drawn = each.menu->grab().toImage();
            const QRect place = each.menu->actionGeometry(item);
            // The sample is taken 6 pixels in from the item's left edge at its vertical centre,
            // inside the highlight but ahead of the item's text.
            const QColor pixel = drawn.pixelColor(place.left() + 6, place.center().y());
            EXPECT_LE(apartFrom(pixel, lit), 24) << (appearance == HarbrixUI::Appearance::dark ? "dark: " : "light: ")
                                                 << pixel.name().toStdString() << " for " << lit.name().toStdString();
            // The highlight is cleared so the next appearance starts from an unlit menu.
            each.menu->setActiveAction(nullptr);
        }
    }
}

} // namespace

namespace {

// Runs in a child on a virtual X server (below): the page's links meet a
// person's clicks and keys as the window system delivers them.
struct BrowseInputHelper : Browse
{
};

} // namespace

// `DISABLED_` keeps ordinary runs from running it; only the child started by `BrowseInput` runs
// it, on the virtual display.
TEST_F(BrowseInputHelper, DISABLED_APersonsClickOrKeyHandsALinkToTheSystem)
{
    server.page("/", "<style>a { display: block; width: 300px; height: 60px }</style>"
                     "<a id=mail href=\"mailto:a@b.example\">mail</a><a id=call href=\"tel:123\">call</a>");
    BrowseWindow *window = open(server.url());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(loaded(*window, server.url()));

    // The same link clicked by a script goes nowhere.
    run(*window, QStringLiteral("document.getElementById('mail').click()"));
    QTest::qWait(500);
    EXPECT_EQ(recording.opened, QList<QUrl>());

    const QPoint mail = screenPointOf(*window, QStringLiteral("mail"));
    ASSERT_FALSE(mail.isNull());
    // `--sync` makes xdotool wait until the pointer has arrived before returning.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(mail.x()),
                         QString::number(mail.y())}));
    QTest::qWait(150);
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recording.opened.isEmpty(); }, 5000));
    EXPECT_EQ(recording.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:a@b.example"))});
    EXPECT_EQ(window->view()->url(), server.url());
    // When the hand-off succeeds, the status bar stays empty.
    EXPECT_EQ(window->statusBar()->currentMessage(), QString());

    // Return on a focused link, a while after the click.
    QTest::qWait(1500);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->view()->setFocus();
    // The link gets the focus through the page, so Return reaches it as a key on a focused link.
    run(*window, QStringLiteral("document.getElementById('call').focus()"));
    QTest::qWait(150);
    // This time nothing on the desktop takes the address: the window says so.
    recording.refuseOpen = true;
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return recording.opened.size() == 2; }, 5000));
    // The second address passed on is the focused `tel:` link.
    EXPECT_EQ(recording.opened.value(1), QUrl(QStringLiteral("tel:123")));
    EXPECT_EQ(window->statusBar()->currentMessage().toStdString(),
              "Nothing on this computer is set up to open tel:123.");
}

TEST(BrowseInput, APersonsClickOrKeyHandsALinkToTheSystem)
{
    XServer x;
    // The test is skipped when xdotool is not installed, as the child could not click without it.
    SKIP_WHEN_MISSING(x.missing({QStringLiteral("xdotool")}));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.display()));
    // Forces Qt onto the X platform so the child really uses that display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess child;
    child.setProcessEnvironment(environment);
    // The child's test output appears in this run's own output.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // Reruns this program with only the helper tests, with disabled tests allowed.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=BrowseInputHelper.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    // The child's test run exits with code 0 only when all its tests pass.
    EXPECT_EQ(child.exitCode(), 0);
}
