/*
 * Tests MenuBarPanel's placement, resizing and closing against the primary screen's available
 * area, and WorkspaceWatch's signal on a desktop switch under an X server started for the test.
 * Stage builds a tray icon, a Sized content widget whose size hint the test can change, and a
 * panel whose icon rectangle is fixed or absent; it also counts onClose calls. The expected
 * rectangles show the rules the panel keeps: 8 pixels from the screen sides and a 6-pixel gap from
 * the icon, or from the top when there is no icon.
 */
#include "HarbrixUI/frame/MenuBarPanel.h"
#include "HarbrixUI/frame/WorkspaceWatch.h"

#include "XServer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

using namespace HarbrixUI;

namespace {

// Content of a size the test sets.
class Sized final : public QWidget
{
public:
    explicit Sized(QSize size) : m_size(size) {}
    void grow(QSize size)
    {
        m_size = size;
        // updateGeometry tells the layout the hint changed; without it the panel would not resize
        // in GrowsAwayFromTheIcon.
        updateGeometry();
    }
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

QRect visibleArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

struct Stage
{
    // Members are built in declaration order, so icon and content exist before panel receives
    // them.
    Stage()
        : content(new Sized({300, 200}))
        , panel(&icon, content)
    {
        panel.onClose = [this] { ++closes; };
    }

    void at(const std::optional<QRect> &geometry)
    {
        // The panel takes the icon's rectangle from this function, so each case can place the icon
        // or report that it has none.
        panel.iconGeometry = [geometry] { return geometry; };
    }

    QSystemTrayIcon icon;
    Sized *content;
    MenuBarPanel panel;
    int closes = 0;
};

} // namespace

TEST(MenuBarPanel, HangsUnderTheIconAndStaysInsideTheScreen)
{
    const QRect v = visibleArea();
    // For example, a 20-wide icon at the centre gives a 300-wide panel at centre x minus 150, and
    // its top is the icon top plus 22 plus 6, that is top + 28; at either end the panel is pushed
    // back to 8 pixels from the side.
    struct Case
    {
        const char *name;
        std::optional<QRect> icon;
        QRect expected;
    } cases[] = {
        {"centred", QRect(v.center().x() - 10, v.top(), 20, 22), QRect(v.center().x() - 150, v.top() + 28, 300, 200)},
        {"right end", QRect(v.right() - 20, v.top(), 20, 22), QRect(v.right() + 1 - 8 - 300, v.top() + 28, 300, 200)},
        {"left end", QRect(v.left(), v.top(), 20, 22), QRect(v.left() + 8, v.top() + 28, 300, 200)},
        {"no geometry", std::nullopt, QRect(v.right() + 1 - 8 - 300, v.top() + 6, 300, 200)},
    };
    for (const Case &c : cases) {
        Stage stage;
        stage.at(c.icon);
        EXPECT_EQ(stage.panel.shownPanel(), nullptr);
        stage.panel.show();
        ASSERT_NE(stage.panel.shownPanel(), nullptr) << c.name;
        EXPECT_EQ(stage.panel.shownPanel()->geometry(), c.expected) << c.name;
    }
}

TEST(MenuBarPanel, OpensAboveAnIconAtTheBottomOfTheScreen)
{
    // A tray along the bottom edge, its icons below the visible area or on
    // its last rows.
    const QRect v = visibleArea();
    // Here the panel sits above the icon: an icon top at bottom - 24 gives a panel top of bottom -
    // 24 - 6 - 200, with the same side margins as at the top.
    struct Case
    {
        const char *name;
        QRect icon;
        QRect expected;
    } cases[] = {
        {"below the visible area", QRect(v.center().x() - 10, v.bottom() + 1, 20, 22),
         QRect(v.center().x() - 150, v.bottom() + 1 - 6 - 200, 300, 200)},
        {"bottom right corner", QRect(v.right() - 40, v.bottom() - 24, 20, 22),
         QRect(v.right() + 1 - 8 - 300, v.bottom() - 24 - 6 - 200, 300, 200)},
        {"bottom left corner", QRect(v.left() + 2, v.bottom() - 24, 20, 22),
         QRect(v.left() + 8, v.bottom() - 24 - 6 - 200, 300, 200)},
    };
    for (const Case &c : cases) {
        Stage stage;
        stage.at(c.icon);
        stage.panel.show();
        ASSERT_NE(stage.panel.shownPanel(), nullptr) << c.name;
        EXPECT_EQ(stage.panel.shownPanel()->geometry(), c.expected) << c.name;
        EXPECT_TRUE(v.contains(stage.panel.shownPanel()->geometry())) << c.name;
    }
}

TEST(MenuBarPanel, APanelTallerThanEitherSideStaysOnScreen)
{
    const QRect v = visibleArea();
    Stage stage;
    // Two thirds of the screen height fits neither above nor below an icon at the centre, and the
    // panel must still end up inside the visible area.
    stage.content->grow({300, v.height() * 2 / 3});
    stage.at(QRect(v.center().x() - 10, v.center().y() - 11, 20, 22));
    stage.panel.show();
    EXPECT_TRUE(v.contains(stage.panel.shownPanel()->geometry()));
}

TEST(MenuBarPanel, GrowsAwayFromTheIcon)
{
    const QRect v = visibleArea();
    for (const bool bottom : {false, true}) {
        Stage stage;
        stage.at(QRect(v.center().x(), bottom ? v.bottom() + 1 : v.top(), 20, 22));
        stage.panel.show();
        QWidget *window = stage.panel.shownPanel();
        const QRect before = window->geometry();
        stage.content->grow({300, 320});
        // The new height arrives after the layout reacts to the changed hint, so the test waits up
        // to a second.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->height() == 320; }, 1000)) << bottom;
        // Under the icon the top edge stays; above it the bottom edge does.
        if (bottom)
            EXPECT_EQ(window->geometry().bottom(), before.bottom());
        else
            EXPECT_EQ(window->y(), before.y());
    }
}

TEST(MenuBarPanel, EscapeFocusLossAndTheHostCloseItOnce)
{
    Stage stage;
    stage.at(std::nullopt);
    // Closing a panel that was never shown does not call onClose.
    stage.panel.close();
    EXPECT_EQ(stage.closes, 0);

    stage.panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(stage.panel.shownPanel()));
    QTest::keyClick(stage.panel.shownPanel(), Qt::Key_Escape);
    // Escape also drops the window, so shownPanel goes back to null.
    EXPECT_FALSE(stage.panel.isShown());
    EXPECT_EQ(stage.panel.shownPanel(), nullptr);
    EXPECT_EQ(stage.closes, 1);

    stage.panel.show();
    QWidget *window = stage.panel.shownPanel();
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(window, &deactivate);
    EXPECT_EQ(stage.closes, 2);
    // A second deactivate and an escape after the close leave the count at two, because onClose
    // runs once for each showing.
    QCoreApplication::sendEvent(window, &deactivate);
    stage.panel.escape();
    EXPECT_EQ(stage.closes, 2);

    stage.panel.show();
    // Showing twice is still one showing, so the close counts once.
    stage.panel.show();
    stage.panel.close();
    EXPECT_EQ(stage.closes, 3);
}

TEST(WorkspaceWatch, TellsASwitchOfTheCurrentDesktop)
{
    // A display that cannot be reached leaves the watch inactive instead of failing.
    EXPECT_FALSE(WorkspaceWatch(":987654").isWatching());
    XServer server;
    SKIP_WHEN_MISSING(server.missing());
    WorkspaceWatch watch(server.display());
    ASSERT_TRUE(watch.isWatching());
    QSignalSpy switched(&watch, &WorkspaceWatch::switched);

    // A window manager's switch, played by another client.
    xcb_connection_t *desktop = xcb_connect(server.display().constData(), nullptr);
    const char name[] = "_NET_CURRENT_DESKTOP";
    // The atom is interned on the test's own connection; xcb allocates the reply with malloc, and
    // it is freed at the end.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(desktop, xcb_intern_atom(desktop, 0, std::strlen(name), name), nullptr);
    ASSERT_NE(atom, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(desktop)).data->root;
    const quint32 second = 1;
    // Replacing the root window's current-desktop property with 1, from another client, is the
    // change the watch must notice.
    xcb_change_property(desktop, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 32, 1, &second);
    xcb_flush(desktop);
    // Waits up to three seconds for switched to fire.
    EXPECT_TRUE(switched.wait(3000));
    std::free(atom);
    xcb_disconnect(desktop);
}
