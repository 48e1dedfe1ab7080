/*
 * Exercises AreaSelector, whose pick() returns a future that finishes with a rectangle in screen
 * coordinates or with nothing. While a pick runs, the selector shows SelectionView windows. The
 * tests wait for the first view to be exposed, send mouse or key events in view coordinates, and
 * read the answer with a two-second limit. Expected rectangles are shifted by the primary screen's
 * top-left, because drags are given in view-local points.
 */
#include "HarbrixUI/frame/AreaSelector.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

using Pick = QFuture<std::optional<QRectF>>;

QRectF screenFrame()
{
    return QRectF(QGuiApplication::primaryScreen()->geometry());
}

// Returns null if there is no view or it is not exposed in time, so callers can assert rather than
// send events to a hidden window.
SelectionView *shownView(AreaSelector &selector)
{
    const QList<SelectionView *> views = selector.views();
    if (views.isEmpty() || !QTest::qWaitForWindowExposed(views.first()))
        return nullptr;
    return views.first();
}

// Drags on the view between two points of the view's own.
void dragOn(SelectionView *view, QPoint from, QPoint to)
{
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    // Passes through the midpoint before the end, so the view gets more than one move during the
    // drag.
    QTest::mouseMove(view, (from + to) / 2);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
}

std::optional<QRectF> answer(Pick pick)
{
    // A timeout answers an impossible rectangle of -1 values rather than nullopt, so a pick that
    // never finishes cannot pass for a cancelled one.
    if (!QTest::qWaitFor([&] { return pick.isFinished(); }, 2000))
        return QRectF(-1, -1, -1, -1);
    return pick.result();
}

} // namespace

// Every drag direction over the same box gives the same 200 by 100 rectangle at (40,50). A 4 by 4
// drag counts, but (10,10) to (13,210) is only 3 wide and answers nothing, as does a press and
// release at one point. After each answer, picking has stopped and every view is gone.
TEST(AreaSelector, AnswersTheDraggedRectangleWhicheverWayItWasDrawn)
{
    const QPoint origin = screenFrame().topLeft().toPoint();
    struct Case
    {
        QPoint from, to;
        std::optional<QRectF> expected;
    } cases[] = {
        {{40, 50}, {240, 150}, QRectF(40, 50, 200, 100)},
        {{240, 150}, {40, 50}, QRectF(40, 50, 200, 100)},
        {{240, 50}, {40, 150}, QRectF(40, 50, 200, 100)},
        {{10, 10}, {14, 14}, QRectF(10, 10, 4, 4)},
        {{10, 10}, {13, 210}, std::nullopt},
        {{30, 30}, {30, 30}, std::nullopt},
    };
    for (const Case &c : cases) {
        AreaSelector selector;
        Pick pick = selector.pick({});
        SelectionView *view = shownView(selector);
        ASSERT_NE(view, nullptr);
        dragOn(view, c.from, c.to);
        const std::optional<QRectF> expected =
            c.expected ? std::optional(c.expected->translated(origin)) : std::nullopt;
        EXPECT_EQ(answer(pick), expected) << c.from.x() << "," << c.from.y() << " to " << c.to.x() << "," << c.to.y();
        EXPECT_FALSE(selector.isPicking());
        EXPECT_TRUE(selector.views().isEmpty());
    }
}

TEST(AreaSelector, EscapeRightClickAndCancelAnswerNothing)
{
    AreaSelector selector;
    Pick pick = selector.pick({});
    SelectionView *view = shownView(selector);
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(answer(pick), std::nullopt);

    pick = selector.pick({});
    view = shownView(selector);
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(answer(pick), std::nullopt);

    pick = selector.pick({});
    // Cancel is called twice; the second finds no pick to end, and the answer is still nothing.
    selector.cancel();
    selector.cancel();
    EXPECT_EQ(answer(pick), std::nullopt);
}

// A pick made while one is running finishes at once with nothing and leaves the first running. The
// first then answers the later drag from 100,100 to 200,180 as a 100 by 80 rectangle.
TEST(AreaSelector, ASecondPickAnswersAtOnceAndLeavesTheFirstRunning)
{
    AreaSelector selector;
    Pick first = selector.pick({});
    Pick second = selector.pick({});
    ASSERT_TRUE(second.isFinished());
    EXPECT_EQ(second.result(), std::nullopt);
    EXPECT_TRUE(selector.isPicking());
    EXPECT_FALSE(first.isFinished());

    SelectionView *view = shownView(selector);
    ASSERT_NE(view, nullptr);
    dragOn(view, {100, 100}, {200, 180});
    EXPECT_EQ(answer(first), QRectF(100, 100, 100, 80).translated(screenFrame().topLeft()));
}

TEST(AreaSelector, TheHintLeavesAtTheFirstPressAndTheLabelStaysInside)
{
    AreaSelector selector;
    // The cursor is centred first, then the pick gets a colour and the hint text to show.
    QCursor::setPos(screenFrame().center().toPoint());
    Pick pick = selector.pick({QColor(Qt::red), QStringLiteral("Drag over the area")});
    SelectionView *view = shownView(selector);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->showsHint());

    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(view->showsHint());
    // Dragging to the bottom-right pixel makes a selection from (20,20) that reaches the view's
    // far corner, so the size label must be pushed back inside.
    const QPoint corner(view->width() - 1, view->height() - 1);
    QTest::mouseMove(view, corner);
    ASSERT_TRUE(view->selection());
    EXPECT_EQ(*view->selection(), QRectF(20, 20, corner.x() - 20, corner.y() - 20));

    const QRectF pill = view->sizeLabelPill(*view->selection());
    // The pill ends exactly 8 pixels from the right and bottom edges.
    EXPECT_DOUBLE_EQ(pill.right(), view->width() - 8);
    EXPECT_DOUBLE_EQ(pill.bottom(), view->height() - 8);

    const QImage drawn = view->grab().toImage();
    // Outside the selection the display is dimmed; inside it stays clear.
    EXPECT_GT(drawn.pixelColor(5, 5).alpha(), 60);
    EXPECT_EQ(drawn.pixelColor(200, 200).alpha(), 0);
    QTest::mouseRelease(view, Qt::LeftButton, {}, corner);
    EXPECT_TRUE(answer(pick).has_value());
}
