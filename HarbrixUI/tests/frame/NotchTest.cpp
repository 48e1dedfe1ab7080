/*
 * Tests for the notch layer. NotchGeometry picks a display that has both side strips, derives the
 * notch width and centre from the gap between them, and falls back to the main screen otherwise.
 * NotchClaimer posts claim and release notices through a notification center and answers queries
 * only while it holds the claim. NotchPanel hosts content in a window that takes no focus and
 * whose level and stacking hints follow an offset. RecordingCenter records posts and observers and
 * delivers notices by hand, while one test uses the live session bus and another a private X
 * server; both are skipped when these are missing.
 */
#include "HarbrixUI/frame/NotchClaimer.h"
#include "HarbrixUI/frame/NotchGeometry.h"
#include "HarbrixUI/frame/NotchPanel.h"

#include "HarbrixKit/models/NotchClaim.h"
#include "Platform/DistributedNotification.h"
#include "Platform/NotificationCenter.h"

#include "RecordingCenter.h"
#include "XServer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

using namespace HarbrixUI;
namespace NotchClaim = HarbrixKit::NotchClaim;

namespace {

QString ownId()
{
    // The claimer identifies itself by the application's pid as a decimal string, which is what
    // every claim and release post carries.
    return QString::number(QCoreApplication::applicationPid());
}

} // namespace

TEST(NotchGeometry, MeasuresTheFirstNotchedDisplayOrFallsBack)
{
    const QRectF main(0, 0, 1440, 900);
    // A second display to the right of the main one, starting at x 1440 and y -200, 1512 wide.
    const QRectF side(1440, -200, 1512, 982);
    const NotchGeometry::Display plain{main, 0, std::nullopt, std::nullopt};
    // Both strips are present: the left one ends at x 2100 and the right one starts at x 2292,
    // leaving a 192-wide gap.
    const NotchGeometry::Display notched{side, 32, QRectF(1440, -200, 660, 32), QRectF(2292, -200, 660, 32)};
    // Only the left strip is present, so this display does not count as notched.
    const NotchGeometry::Display strips{side, 32, QRectF(1440, -200, 660, 32), std::nullopt};

    // With no notched display the main screen is used, centred at 1440 / 2 = 720; the notch is 24
    // wide and as tall as the last argument.
    const NotchGeometry fallback = NotchGeometry::measure({plain}, main, 24);
    EXPECT_EQ(fallback, (NotchGeometry{main, 720, QSizeF(24, 24), false}));

    // A notched display that is not the main one.
    const NotchGeometry found = NotchGeometry::measure({plain, notched}, main, 24);
    EXPECT_TRUE(found.hasNotch);
    EXPECT_EQ(found.screen, side);
    // The width is the gap between the strips: 1512 − 660 − 660 = 192.
    EXPECT_DOUBLE_EQ(found.notch.width(), 1512 - 660 - 660);
    // The centre is the middle of that gap: 1440 + 660 + 192 / 2 = 2196.
    EXPECT_DOUBLE_EQ(found.centerX, 1440 + 660 + 96);
    EXPECT_TRUE(side.left() < found.centerX && found.centerX < side.right());

    // A missing strip ends the search: no further display is tried.
    EXPECT_FALSE(NotchGeometry::measure({strips, notched}, main, 24).hasNotch);
    // With no displays and no main screen the result still uses a 1440×900 screen; the notch
    // height follows the 30 passed in while the width stays 24.
    EXPECT_EQ(NotchGeometry::measure({}, std::nullopt, 30),
              (NotchGeometry{QRectF(0, 0, 1440, 900), 720, QSizeF(24, 30), false}));
}

TEST(NotchGeometry, FramesHangFromTheTopEdgeAroundTheCentre)
{
    const NotchGeometry geometry{QRectF(0, 0, 1728, 1117), 864, QSizeF(185, 32), true};
    // A hanging frame keeps its own size, touches the top edge and is centred on centerX, whatever
    // the notch width is.
    const QRectF hanging = geometry.hangingFrame(QSizeF(200, 32));
    EXPECT_EQ(hanging.top(), 0);
    EXPECT_EQ(hanging.center().x(), 864);
    EXPECT_EQ(hanging.size(), QSizeF(200, 32));
    // The notch frame centres the 185×32 notch on x 864, so its left edge is 864 − 92.5 = 771.5.
    EXPECT_EQ(geometry.notchFrame(), QRectF(864 - 92.5, 0, 185, 32));
}

TEST(NotchGeometry, CurrentDisplaysHaveNoCameraHousing)
{
    // The real displays are read here; the test environment has none with side strips, so this
    // lands in the fallback.
    const NotchGeometry now = NotchGeometry::current();
    EXPECT_FALSE(now.hasNotch);
    EXPECT_EQ(now.notch.width(), 24);
    EXPECT_EQ(now.centerX, now.screen.center().x());
}

TEST(NotchClaimer, PostsOnlyRealChangesAndAnswersQueriesWhileClaimed)
{
    RecordingCenter center;
    using Post = std::pair<QString, QString>;
    {
        NotchClaimer claimer(center);
        // The claimer starts unclaimed, so releasing again is no change and posts nothing.
        claimer.setClaimed(false);
        EXPECT_TRUE(center.posts.isEmpty());

        claimer.setClaimed(true);
        // A repeated claim is no change either, so only one claim is posted.
        claimer.setClaimed(true);
        EXPECT_EQ(center.posts, (QList<Post>{{NotchClaim::claimName(), ownId()}}));

        // Each query while claimed is answered with a fresh claim post, whatever id it carries, so
        // the posts grow from 1 to 3.
        center.deliver(NotchClaim::queryName(), QStringLiteral("4711"));
        center.deliver(NotchClaim::queryName(), QStringLiteral("4712"));
        EXPECT_EQ(center.posts.size(), 3);
        EXPECT_EQ(center.posts.last(), (Post{NotchClaim::claimName(), ownId()}));

        // Releasing posts a release and drops the query observer, so the next query goes
        // unanswered.
        claimer.setClaimed(false);
        EXPECT_EQ(center.posts.last(), (Post{NotchClaim::releaseName(), ownId()}));
        center.deliver(NotchClaim::queryName(), QStringLiteral("4711"));
        EXPECT_EQ(center.posts.size(), 4);
        EXPECT_TRUE(center.observers.isEmpty());

        // Claiming again adds a fifth post and registers the observer again; the scope then ends
        // while claimed.
        claimer.setClaimed(true);
    }
    // Going away posts nothing and stops answering.
    EXPECT_EQ(center.posts.size(), 5);
    // The destructor removed the observer even though the claimer was still claimed.
    EXPECT_TRUE(center.observers.isEmpty());
    center.deliver(NotchClaim::queryName(), QStringLiteral("4711"));
    EXPECT_EQ(center.posts.size(), 5);
}

TEST(NotchClaimer, AnswersAnotherAppsQueryOverTheSessionBus)
{
    // Listens for claim notices on the real bus; the test is skipped when this observer cannot
    // listen.
    Platform::DistributedObserver claims(NotchClaim::claimName());
    SKIP_WHEN_MISSING(claims.isListening() ? QString() : TestPrograms::noSessionBus());
    // The first argument of each received signal is the posted object, here the sender's pid.
    QSignalSpy heard(&claims, &Platform::DistributedObserver::received);

    NotchClaimer claimer(Platform::NotificationCenter::live());
    claimer.setClaimed(true);
    // The claim notice comes back through the bus to this process's own observer.
    ASSERT_TRUE(heard.wait(2000));
    EXPECT_EQ(heard.takeFirst().at(0).toString(), ownId());

    // A query from another sender, which the claimer answers with a fresh claim.
    ASSERT_TRUE(Platform::DistributedNotification::post(NotchClaim::queryName(), QStringLiteral("1")));
    ASSERT_TRUE(heard.wait(2000));
    EXPECT_EQ(heard.takeFirst().at(0).toString(), ownId());

    // The release observer is set up before releasing so that the notice is not missed.
    Platform::DistributedObserver releases(NotchClaim::releaseName());
    QSignalSpy released(&releases, &Platform::DistributedObserver::received);
    claimer.setClaimed(false);
    ASSERT_TRUE(released.wait(2000));
    // After the release a query must stay unanswered; 300 ms is the window given to a reply that
    // should not come.
    Platform::DistributedNotification::post(NotchClaim::queryName(), QStringLiteral("1"));
    EXPECT_FALSE(heard.wait(300));
}

TEST(NotchPanel, HostsItsContentWithoutTakingFocus)
{
    auto *content = new QLabel(QStringLiteral("Now playing"));
    // An offset of 2 gives level 26, and the last argument makes the panel join all workspaces.
    NotchPanel panel(content, 2, true);
    EXPECT_EQ(panel.level(), 26);
    EXPECT_TRUE(panel.joinsAllSpaces());
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    // The content is reparented into the panel's container.
    EXPECT_EQ(content->parentWidget(), panel.container());

    QList<bool> hovers;
    QList<QPointF> moves;
    panel.container()->onHover = [&](bool inside) { hovers.append(inside); };
    panel.container()->onMove = [&](QPointF p) { moves.append(p); };
    panel.setGeometry(100, 0, 200, 40);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    // The event carries local, window and global positions; the container reports it as hover
    // true.
    QEnterEvent enter(QPointF(5, 5), QPointF(105, 5), QPointF(105, 5));
    QCoreApplication::sendEvent(panel.container(), &enter);
    // A move over the hosted label still reaches the container, in its own coordinates.
    const QPointF over(20, 10);
    // The move goes to the label, not the container, yet it still reaches onMove translated into
    // container coordinates, as checked below.
    QMouseEvent move(QEvent::MouseMove, over, content->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(content, &move);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(panel.container(), &leave);

    EXPECT_EQ(hovers, (QList<bool>{true, false}));
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.last(), QPointF(content->mapTo(panel.container(), QPoint(20, 10))));
    EXPECT_FALSE(panel.container()->isInside());

    // Between them enter() and clearInside() add exactly one hover report, and the container ends
    // up outside.
    panel.container()->enter();
    panel.container()->clearInside();
    EXPECT_FALSE(panel.container()->isInside());
    EXPECT_EQ(hovers.size(), 3);
}

TEST(NotchPanel, JoiningAllSpacesPutsTheWindowOnEveryWorkspace)
{
    // A private X server; the test is skipped when none is available.
    XServer server;
    SKIP_WHEN_MISSING(server.missing());
    xcb_connection_t *connection = xcb_connect(server.display().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(connection));
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // A bare 10×10 window that is never mapped; the property is set on it directly.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    showOnAllWorkspaces(connection, window);

    const char name[] = "_NET_WM_DESKTOP";
    // only_if_exists is 1, so the atom is looked up, not created, and the lookup fails unless the
    // helper interned it.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr);
    ASSERT_NE(atom, nullptr);
    // Reads one 32-bit CARDINAL from offset 0, which is 4 bytes.
    xcb_get_property_reply_t *property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    ASSERT_NE(property, nullptr);
    ASSERT_EQ(xcb_get_property_value_length(property), 4);
    // In EWMH, 0xFFFFFFFF in _NET_WM_DESKTOP means the window is on all desktops.
    EXPECT_EQ(*static_cast<quint32 *>(xcb_get_property_value(property)), 0xFFFFFFFFu);
    // xcb replies are allocated with malloc and released with free().
    std::free(property);
    std::free(atom);
    xcb_disconnect(connection);
}

TEST(NotchPanel, ItsLevelPicksTheDesktopsLayer)
{
    struct Case
    {
        int offset;
        int level;
        bool above;
        bool below;
    } cases[] = {
        {0, 24, true, false},  {2, 26, true, false},    {-21, 3, true, false},
        {-22, 2, false, false}, {-24, 0, false, false}, {-25, -1, false, true},
    };
    // The level is 24 plus the offset; in the table, levels of 3 and up stay on top, -1 gets the
    // bottom hint, and 0 to 2 get neither.
    for (const Case &c : cases) {
        // The last argument is false, so the panel joins no workspaces.
        NotchPanel panel(new QLabel(QStringLiteral("Now playing")), c.offset, false);
        EXPECT_EQ(panel.level(), c.level) << c.offset;
        EXPECT_EQ(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.above) << c.offset;
        EXPECT_EQ(panel.windowFlags().testFlag(Qt::WindowStaysOnBottomHint), c.below) << c.offset;
    }
}
