/*
 * Checks that windows are kept inside the screen's free area. The first test drives the pure
 * placement function, KeepOnScreen::placed, with a fixed room and frame. The second drives
 * keepOnScreen on a real window shown at, grown past and shrunk back from the primary screen's
 * foot.
 */
#include "HarbrixUI/windows/KeepOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

TEST(KeepOnScreenPlace, MovesAsLittleAsItTakesToStandInTheRoom)
{
    // The room spans x 0 to 1439 and y 25 to 899. The frame adds 22 above the content and 1 on
    // each other side, and that whole frame must fit.
    const QRect room(0, 25, 1440, 875);
    const QMargins frame(1, 22, 1, 1);
    struct Case
    {
        const char *name;
        QRect content;
        QRect expected;
    };
    // Worked numbers: content 470,525 with height 561 ends at 1085, so its frame ends at 1086;
    // moved up to 338 its frame ends at 899. With height 562 at 338 the frame ends at 900, one too
    // low, so it goes to 337. At 30 the frame top is 8, so the content drops to 25 + 22 = 47. At x
    // 1200 the frame's right edge is 1700; moved to 939 it is 1439. At x -80 the frame's left edge
    // is -81, so the content goes to 1 and the frame starts at 0.
    const Case cases[] = {
        {"inside stays", {500, 300, 500, 400}, {500, 300, 500, 400}},
        {"off the bottom moves up", {470, 525, 500, 561}, {470, 338, 500, 561}},
        {"its frame's bottom edge counts", {470, 338, 500, 562}, {470, 337, 500, 562}},
        {"its title bar stays under the top", {470, 30, 500, 400}, {470, 47, 500, 400}},
        {"off the right moves left", {1200, 300, 500, 400}, {939, 300, 500, 400}},
        {"off the left moves right", {-80, 300, 500, 400}, {1, 300, 500, 400}},
        {"taller than the room keeps its top in it", {470, 400, 500, 1000}, {470, 47, 500, 1000}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeepOnScreen::placed(c.content, frame, room), c.expected) << c.name;
}

// A window shown low on the screen, or growing past its foot, stands wholly
// in the screen's free area.
TEST(KeepOnScreen, AWindowShownOrGrownPastTheScreensFootMovesUp)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window(nullptr, Qt::Window);
    keepOnScreen(&window);
    // Placed 100 px above the free area's bottom, the 200-tall window cannot fit until it is
    // moved.
    window.setGeometry(room.left() + 40, room.bottom() - 100, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(room.contains(window.frameGeometry())) << "shown low";

    const QRect shown = window.geometry();
    // Growing from 200 to 260 tall must move the window up again, but never sideways.
    window.resize(300, 260);
    EXPECT_TRUE(room.contains(window.frameGeometry())) << "grown";
    EXPECT_EQ(window.geometry().left(), shown.left());

    // Smaller again, it stays where it moved to.
    const QRect grown = window.geometry();
    window.resize(300, 120);
    // Shrinking leaves it in place rather than dropping it back toward where it was first put.
    EXPECT_EQ(window.geometry().topLeft(), grown.topLeft());
}

} // namespace
