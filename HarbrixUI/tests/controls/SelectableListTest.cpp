/*
 * Tests selectableList, which adds keyboard handling to a plain widget through a Hooks struct. In
 * that struct, read and write reach the caller's ListSelection, tickable decides which rows may be
 * selected, onReturn, onDelete and onSpace take those keys, and layout decides how the arrow keys
 * move. ListStage builds a ten-row list in which row 3 is not tickable. It installs KeySink on the
 * window so that any key the list leaves unhandled is recorded, which tells a consumed key apart
 * from one passed on. The tests cover arrow moves in the row, column and grid layouts, range
 * extension, Escape, ticking with Space, select-all and the caller's callbacks.
 */
#include "HarbrixUI/controls/SelectableList.h"

#include "KitStage.h"

#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

using Selection = HarbrixKit::ListSelection<int>;

// Catches keys that travel on past the list.
struct KeySink : QObject
{
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent *>(event)->key());
        // Returning false records the key without stopping it.
        return false;
    }
    QList<int> keys;
};

struct ListStage
{
    ListStage(Selection::Kind kind, ListLayout layout, bool hooks = true)
        : selection(kind)
    {
        QList<int> rows;
        for (int i = 0; i < 10; ++i)
            rows.append(i);
        selection.setRows(rows);
        list = stage.place(new QWidget, QRect(10, 10, 200, 150));
        SelectableList<int>::Hooks h;
        // The list works on the stage's own selection field, so a test can read s.selection
        // straight after a key.
        h.read = [this] { return selection; };
        h.write = [this](const Selection &changed) { selection = changed; };
        h.tickable = [](int row) { return row != 3; };
        // With hooks false the three callbacks stay unset, so those keys are expected to pass on.
        if (hooks) {
            h.onReturn = [this] { ++returns; };
            h.onDelete = [this] { ++deletes; };
            h.onSpace = [this] { ++spaces; };
        }
        h.layout = layout;
        selectableList<int>(list, h);
        // The filter sits on the window root, so it sees only keys that travel on past the list.
        stage.root.installEventFilter(&sink);
        stage.activate();
        list->setFocus();
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(list, key, modifiers); }
    [[nodiscard]] bool passedOn(Qt::Key key) const { return sink.keys.contains(key); }

    KitStage stage;
    Selection selection;
    QWidget *list = nullptr;
    KeySink sink;
    int returns = 0;
    int deletes = 0;
    int spaces = 0;
};

struct MoveCase
{
    const char *name;
    ListLayout layout;
    Qt::Key key;
    int from;
    std::optional<int> to; // none: the key is not the list's
};

std::ostream &operator<<(std::ostream &out, const MoveCase &c)
{
    return out << c.name;
}

class SelectableListMoves : public testing::TestWithParam<MoveCase>
{};

TEST_P(SelectableListMoves, FollowTheLayout)
{
    const MoveCase c = GetParam();
    ListStage s(Selection::Kind::highlight, c.layout);
    s.selection.select(c.from, false);
    s.key(c.key);
    // A key the list does not take must leave the current row where it was and reach the sink.
    EXPECT_EQ(s.selection.current(), c.to.value_or(c.from));
    EXPECT_EQ(s.passedOn(c.key), !c.to.has_value());
}

// In grid(4), Down from 1 goes to 5, one row of four, and Up from 2 clamps to 0. grid(0) moves
// Down by one, from 1 to 2.
INSTANTIATE_TEST_SUITE_P(SelectableList, SelectableListMoves,
                         testing::Values(MoveCase{"row_ignores_up", ListLayout::row(), Qt::Key_Up, 5, std::nullopt},
                                         MoveCase{"row_right", ListLayout::row(), Qt::Key_Right, 5, 6},
                                         MoveCase{"column_ignores_left", ListLayout::column(), Qt::Key_Left, 5,
                                                  std::nullopt},
                                         MoveCase{"column_up", ListLayout::column(), Qt::Key_Up, 5, 4},
                                         MoveCase{"grid_down_by_a_row", ListLayout::grid(4), Qt::Key_Down, 1, 5},
                                         MoveCase{"grid_right_by_one", ListLayout::grid(4), Qt::Key_Right, 1, 2},
                                         MoveCase{"grid_up_clamps", ListLayout::grid(4), Qt::Key_Up, 2, 0},
                                         MoveCase{"grid_of_none_down_by_one", ListLayout::grid(0), Qt::Key_Down, 1,
                                                  2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SelectableList, ControlShiftDownExtendsToTheLastRow)
{
    ListStage s(Selection::Kind::highlight, ListLayout::column());
    s.selection.select(6, false);
    // Control with Shift and Down extends from 6 through the last row, selecting 6 to 9. Control
    // with Up alone then jumps to row 0 and collapses the selection to it.
    s.key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(s.selection.current(), 9);
    EXPECT_EQ(s.selection.selectedRows(), (QList<int>{6, 7, 8, 9}));
    s.key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(s.selection.current(), 0);
    EXPECT_EQ(s.selection.selectedRows(), QList<int>{0});
}

TEST(SelectableList, EscapeNarrowsOnlyAMultipleHighlight)
{
    ListStage one(Selection::Kind::highlight, ListLayout::column());
    one.key(Qt::Key_Escape);
    // A single highlight has nothing to narrow, so Escape passes on.
    EXPECT_TRUE(one.passedOn(Qt::Key_Escape));

    ListStage ticks(Selection::Kind::ticks, ListLayout::column());
    ticks.selection.selectAll([](int) { return true; });
    ticks.key(Qt::Key_Escape);
    // With ticks, Escape also passes on and all ten ticks stay in place.
    EXPECT_TRUE(ticks.passedOn(Qt::Key_Escape));
    EXPECT_EQ(ticks.selection.selected().size(), 10);

    ListStage many(Selection::Kind::highlight, ListLayout::column());
    many.selection.select(2, false);
    // Shift with Down from 2 highlights 2 and 3. Escape then narrows the selection to the current
    // row, 3, and is consumed.
    many.key(Qt::Key_Down, Qt::ShiftModifier);
    many.key(Qt::Key_Escape);
    EXPECT_FALSE(many.passedOn(Qt::Key_Escape));
    EXPECT_EQ(many.selection.selectedRows(), QList<int>{3});
}

TEST(SelectableList, SpaceTicksTickableRowsAndUnticksAnyTickedOne)
{
    ListStage s(Selection::Kind::ticks, ListLayout::column());
    s.selection.select(3, false);
    // Row 3 is not tickable, so Space does nothing here. It still does not pass on and does not
    // reach onSpace.
    s.key(Qt::Key_Space);
    EXPECT_TRUE(s.selection.selected().isEmpty());
    EXPECT_FALSE(s.passedOn(Qt::Key_Space));
    EXPECT_EQ(s.spaces, 0);

    // The row is ticked directly through the selection. Space on it must still untick it.
    s.selection.toggle(3);
    s.key(Qt::Key_Space);
    EXPECT_FALSE(s.selection.selected().contains(3));
    s.key(Qt::Key_Down);
    s.key(Qt::Key_Space);
    EXPECT_EQ(s.selection.selectedRows(), QList<int>{4});
}

TEST(SelectableList, ControlASelectsEverythingTickableAndShiftNothing)
{
    ListStage s(Selection::Kind::ticks, ListLayout::column());
    // A window shortcut on the same keys must stay silent while the list takes Control with A.
    QShortcut menuSelectAll(QKeySequence(Qt::CTRL | Qt::Key_A), &s.stage.root);
    QSignalSpy fired(&menuSelectAll, &QShortcut::activated);
    s.key(Qt::Key_A, Qt::ControlModifier);
    // Nine rows are selected, because row 3 is not tickable.
    EXPECT_EQ(s.selection.selected().size(), 9);
    EXPECT_FALSE(s.selection.selected().contains(3));
    EXPECT_EQ(fired.size(), 0);
    s.key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(s.selection.selected().isEmpty());
    // A plain A is not a key the list takes.
    s.key(Qt::Key_A);
    EXPECT_TRUE(s.passedOn(Qt::Key_A));

    auto *keys = s.list->findChild<SelectableListKeys *>();
    ASSERT_NE(keys, nullptr);
    // The list's SelectableListKeys child exposes selectAll as an invokable slot, which does what
    // Control with A does.
    QMetaObject::invokeMethod(keys, "selectAll");
    EXPECT_EQ(s.selection.selected().size(), 9);
}

TEST(SelectableList, ReturnDeleteAndSpaceGoToTheCallerWhenItListens)
{
    ListStage listening(Selection::Kind::highlight, ListLayout::column());
    listening.key(Qt::Key_Return);
    listening.key(Qt::Key_Backspace);
    listening.key(Qt::Key_Delete);
    listening.key(Qt::Key_Space);
    EXPECT_EQ(listening.returns, 1);
    // Backspace and Delete both go to onDelete, which gives two.
    EXPECT_EQ(listening.deletes, 2);
    EXPECT_EQ(listening.spaces, 1);
    EXPECT_TRUE(listening.sink.keys.isEmpty());

    ListStage deaf(Selection::Kind::highlight, ListLayout::column(), false);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Delete, Qt::Key_Space})
        deaf.key(key);
    // With no callbacks set, Return, Delete and Space all pass on to the window.
    EXPECT_EQ(deaf.sink.keys, (QList<int>{Qt::Key_Return, Qt::Key_Delete, Qt::Key_Space}));
}

} // namespace
