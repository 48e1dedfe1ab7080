/*
 * Tests the TickTable<int> list view through a Caller harness. The harness owns a Spec, gives the
 * table callbacks that record choose, tick and open calls, and records the model's reset, removal
 * and insert signals. Each test edits spec fields and then calls apply(), so the table sees only
 * what apply hands it. The assertions compare the recorded calls and signals with the minimal
 * change each case expects.
 */
#include "HarbrixUI/controls/TickTable.h"
#include "HarbrixUI/flows/ActionBar.h"

#include "KitStage.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

using Table = TickTable<int>;

// Builds one Row per id, all with the same kind and height, so whole lists can be compared with
// table->rows().
QList<Table::Row> rowsOf(const QList<int> &ids, qreal height = 20, const QString &kind = QStringLiteral("plain"))
{
    QList<Table::Row> rows;
    for (int id : ids)
        rows.append({id, kind, height});
    return rows;
}

// range(3, 4) gives {3, 4, 5, 6}, and a count of 0 gives an empty list.
QList<int> range(int first, int count)
{
    QList<int> ids;
    for (int i = 0; i < count; ++i)
        ids.append(first + i);
    return ids;
}

// A table in a window with a caller that keeps the chosen id and records
// what the table asks for.
struct Caller
{
    // choose writes the id back into spec.chosen and logs it, so the next apply hands the table
    // the choice it reported itself. The model signals are connected after the table is built, so
    // the initial fill is not counted.
    explicit Caller(const QList<Table::Row> &rows, std::optional<qreal> rowHeight = 20, bool selects = true)
    {
        spec.rows = rows;
        spec.rowHeight = rowHeight;
        spec.selects = selects;
        spec.choose = [this](const std::optional<int> &id) {
            spec.chosen = id;
            chosenWrites.append(id);
        };
        spec.onTick = [this](int id) { ticked.append(id); };
        spec.onOpen = [this](int id) { opened.append(id); };
        // The painter draws nothing, since no test here reads pixels.
        spec.paint = [](QPainter &, const QRectF &, const int &, int, bool) {};
        table = stage.place(new Table(spec), QRect(0, 0, 200, 200));
        // The window is activated and the table focused so that key clicks reach it.
        stage.activate();
        table->setFocus();
        QObject::connect(table->model(), &QAbstractItemModel::modelReset, [this] { ++reloads; });
        QObject::connect(table->model(), &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex &, int first, int last) { removals.append({first, last}); });
        QObject::connect(table->model(), &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex &, int first, int last) { inserts.append({first, last}); });
    }

    void apply() { table->apply(spec); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(table, key, modifiers); }

    KitStage stage{HarbrixUI::Appearance::light, {220, 220}};
    Table::Spec spec;
    Table *table = nullptr;
    // Holds every value passed to choose, in order; an empty list means the table never reported a
    // choice.
    QList<std::optional<int>> chosenWrites;
    QList<int> ticked;
    QList<int> opened;
    int reloads = 0;
    // Each pair holds the first and last row of one notification, both inclusive.
    QList<std::pair<int, int>> removals;
    QList<std::pair<int, int>> inserts;
};

// While rowsKey stays 1, a new row list is ignored, so the key rather than the list decides
// whether the rows are new. Changing the key to 2 makes the table take the three new rows.
TEST(TickTable, ARowsKeyStandsForTheRows)
{
    Caller caller(rowsOf(range(0, 5)));
    caller.spec.rowsKey = QVariant(1);
    caller.apply();
    caller.spec.rows = rowsOf(range(10, 3));
    caller.apply();
    EXPECT_EQ(caller.table->rows(), rowsOf(range(0, 5)));
    EXPECT_EQ(caller.table->shownCount(), 5);
    caller.spec.rowsKey = QVariant(2);
    caller.apply();
    EXPECT_EQ(caller.table->rows(), rowsOf(range(10, 3)));
    EXPECT_EQ(caller.table->shownCount(), 3);
}

// Applying the same rows with only the revision changed sends no reset, removal or insert, yet the
// table stores the new revision.
TEST(TickTable, SameRowsOnlyRepaint)
{
    Caller caller(rowsOf(range(0, 5)));
    caller.spec.revision = 4;
    caller.apply();
    EXPECT_EQ(caller.reloads, 0);
    EXPECT_TRUE(caller.removals.isEmpty());
    EXPECT_TRUE(caller.inserts.isEmpty());
    EXPECT_EQ(caller.table->spec().revision, 4);
}

struct RemovalCase
{
    const char *name;
    QList<int> before;
    QList<int> after;
    // The removals the table is told of: the gone rows themselves, or only
    // the end of the list when it just matches the count.
    QList<std::pair<int, int>> removals;
};

std::ostream &operator<<(std::ostream &out, const RemovalCase &c)
{
    return out << c.name;
}

class TickTableRemovals : public testing::TestWithParam<RemovalCase>
{};

// With animateChanges on, every case must be handled by row removals alone, with no reset, and the
// table must end up showing the after count.
TEST_P(TickTableRemovals, ApplyPureRemovalsOfUpToEightyRows)
{
    const RemovalCase c = GetParam();
    Caller caller(rowsOf(c.before));
    caller.spec.animateChanges = true;
    caller.spec.rows = rowsOf(c.after);
    caller.apply();
    EXPECT_EQ(caller.removals, c.removals);
    EXPECT_EQ(caller.reloads, 0);
    EXPECT_EQ(caller.table->shownCount(), c.after.size());
}

// without(range(0, 6), 1, 2) gives {0, 3, 4, 5}.
QList<int> without(QList<int> ids, int first, int count)
{
    ids.remove(first, count);
    return ids;
}

// Removing 80 rows from the middle is reported as the single range 60 to 139. At 81 rows only the
// tail is removed: 200 - 81 = 119, so rows 119 to 199. The two_apart case removes row 4 before row
// 1, so the earlier row numbers stay valid. A swapped order, an added id or a repeated id also
// fall back to trimming the tail to the new count, for example 6 rows to 4 removes 4 to 5.
INSTANTIATE_TEST_SUITE_P(
    TickTable, TickTableRemovals,
    testing::Values(RemovalCase{"eighty_from_the_middle", range(0, 200), without(range(0, 200), 60, 80), {{60, 139}}},
                    RemovalCase{"eighty_one_only_match_the_count", range(0, 200), without(range(0, 200), 60, 81),
                                {{119, 199}}},
                    RemovalCase{"two_apart", range(0, 6), {0, 2, 3, 5}, {{4, 4}, {1, 1}}},
                    RemovalCase{"removed_and_added", range(0, 6), {0, 1, 2, 9}, {{4, 5}}},
                    RemovalCase{"reordered", range(0, 6), {1, 0, 2, 3, 4}, {{5, 5}}},
                    RemovalCase{"repeated_id", {0, 1, 1, 2, 3}, {0, 1, 2, 3}, {{4, 4}}}),
    [](const auto &info) { return std::string(info.param.name); });

// With rowHeight unset, each row keeps its own height. New ids with the same heights and kinds
// cause no reset. Setting row 2 to 44 causes one reset, and changing row 1's kind causes a second.
// Row 2 then draws 44 tall.
TEST(TickTable, VaryingHeightsReloadOnlyWhenTheShapeChanges)
{
    Caller caller(rowsOf(range(0, 4), 30), std::nullopt);
    caller.spec.rows = rowsOf(range(10, 4), 30);
    caller.apply();
    EXPECT_EQ(caller.reloads, 0);
    caller.spec.rows[2].height = 44;
    caller.apply();
    EXPECT_EQ(caller.reloads, 1);
    caller.spec.rows[1].kind = QStringLiteral("header");
    caller.apply();
    EXPECT_EQ(caller.reloads, 2);
    EXPECT_EQ(caller.table->visualRect(caller.table->model()->index(2, 0)).height(), 44);
}

// Up with nothing chosen picks row 0. The third Down stops at the last row without a write, so the
// log is 0, 1, 2, and Shift+Up still moves the choice to 1.
TEST(TickTable, ArrowsMoveTheChoiceWithinTheList)
{
    Caller caller(rowsOf(range(0, 3)));
    caller.key(Qt::Key_Up);
    EXPECT_EQ(caller.spec.chosen, 0);
    caller.key(Qt::Key_Down);
    caller.key(Qt::Key_Down);
    caller.key(Qt::Key_Down);
    EXPECT_EQ(caller.spec.chosen, 2);
    caller.key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(caller.spec.chosen, 1);
    EXPECT_EQ(caller.chosenWrites, (QList<std::optional<int>>{0, 1, 2, 1}));
    // With Control the keys are the list's own: no tick, no opening.
    caller.key(Qt::Key_Space, Qt::ControlModifier);
    caller.key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(caller.ticked.isEmpty());
    EXPECT_TRUE(caller.opened.isEmpty());
}

// With nothing chosen, Space and Return do nothing. Once chosen = 2 is applied, Space ticks once,
// and Return and keypad Enter each open the row. The choice came from the spec, so choose is never
// called.
TEST(TickTable, SpaceTicksAndReturnOpensTheChosenRow)
{
    Caller caller(rowsOf(range(0, 3)));
    caller.key(Qt::Key_Space);
    caller.key(Qt::Key_Return);
    EXPECT_TRUE(caller.ticked.isEmpty());
    EXPECT_TRUE(caller.opened.isEmpty());
    caller.spec.chosen = 2;
    caller.apply();
    caller.key(Qt::Key_Space);
    caller.key(Qt::Key_Return);
    caller.key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(caller.ticked, QList<int>{2});
    EXPECT_EQ(caller.opened, (QList<int>{2, 2}));
    EXPECT_TRUE(caller.chosenWrites.isEmpty());
}

// The table is focused above an ActionBar whose action counts its runs. Return opens row 1, Space
// ticks it, and Down moves the choice, all without the bar running. Only Control+Return reaches
// the bar.
TEST(TickTable, ItsOwnKeysGoAheadOfTheWindowsActionBar)
{
    Caller caller(rowsOf(range(0, 3)));
    int barRuns = 0;
    // The window is made 320 tall so the bar at y = 220 fits below the 200-high table.
    caller.stage.root.resize(220, 320);
    caller.stage.place(new ActionBar(QStringLiteral("3 rows"), QStringLiteral("Move"), true, true, std::nullopt,
                                     std::nullopt, [&barRuns] { ++barRuns; }),
                       QRect(0, 220, 220, 100));
    caller.spec.chosen = 1;
    caller.apply();
    caller.table->setFocus();
    // Keys are sent to the focus widget so they follow the same route as real input.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Down})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(caller.opened, QList<int>{1});
    EXPECT_EQ(caller.ticked, QList<int>{1});
    EXPECT_EQ(barRuns, 0);
    // With Control held the key is the window's again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(barRuns, 1);
}

// With selects false, a click and a Down key leave no selected row and make no choose call. Only a
// double click opens row 1.
TEST(TickTable, WithoutSelectingOnlyDoubleClicksOpen)
{
    Caller caller(rowsOf(range(0, 3)), 20, false);
    const QPoint second = caller.table->visualRect(caller.table->model()->index(1, 0)).center();
    QTest::mouseClick(caller.table->viewport(), Qt::LeftButton, {}, second);
    caller.key(Qt::Key_Down);
    EXPECT_EQ(caller.table->selectedRow(), -1);
    EXPECT_TRUE(caller.chosenWrites.isEmpty());
    QTest::mouseDClick(caller.table->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(caller.opened, QList<int>{1});
}

// When the chosen id 1 leaves the rows, the table clears its selection but does not call choose,
// so the caller's spec still holds 1.
TEST(TickTable, AChosenRowThatGoesClearsTheTableButNotTheCaller)
{
    Caller caller(rowsOf(range(0, 3)));
    caller.spec.chosen = 1;
    caller.apply();
    EXPECT_EQ(caller.table->selectedRow(), 1);
    caller.spec.rows = rowsOf({0, 2});
    caller.apply();
    EXPECT_EQ(caller.table->selectedRow(), -1);
    EXPECT_EQ(caller.spec.chosen, 1);
    EXPECT_TRUE(caller.chosenWrites.isEmpty());
}

// scrollTo 150 cannot be served with 20 rows, so nothing scrolls. It is served by the apply that
// brings 200 rows. Once the user scrolls back to 0, the same request is not carried out again.
TEST(TickTable, ScrollsToARequestedRowOnceItIsThere)
{
    Caller caller(rowsOf(range(0, 20)));
    QScrollBar *bar = caller.table->verticalScrollBar();
    caller.spec.scrollTo = 150;
    caller.apply();
    EXPECT_EQ(bar->value(), 0);
    caller.spec.rows = rowsOf(range(0, 200));
    caller.apply();
    EXPECT_GT(bar->value(), 0);
    bar->setValue(0);
    caller.apply();
    EXPECT_EQ(bar->value(), 0);
}

// placeOf gives the first index of a repeated id, and nullopt for an absent id. Choosing 5
// therefore selects row 0.
TEST(TickTable, ARepeatedIdIsFoundAtItsFirstPlace)
{
    Caller caller(rowsOf({5, 7, 5}));
    EXPECT_EQ(caller.table->placeOf(5), 0);
    EXPECT_EQ(caller.table->placeOf(8), std::nullopt);
    caller.spec.chosen = 5;
    caller.apply();
    EXPECT_EQ(caller.table->selectedRow(), 0);
}

// The table was built with rowHeight unset; setting it to 20 later neither turns on uniform item
// sizes nor reloads.
TEST(TickTable, TheFirstValueDecidesTheRowHeightForGood)
{
    Caller caller(rowsOf(range(0, 3), 30), std::nullopt);
    caller.spec.rowHeight = 20;
    caller.spec.rows = rowsOf(range(0, 3), 20);
    caller.apply();
    EXPECT_FALSE(caller.table->uniformItemSizes());
    EXPECT_EQ(caller.reloads, 0);
}

// A single click on the third row's centre reports id 2 through choose.
TEST(TickTable, ClickingARowChoosesIt)
{
    Caller caller(rowsOf(range(0, 3)));
    const QPoint third = caller.table->visualRect(caller.table->model()->index(2, 0)).center();
    QTest::mouseClick(caller.table->viewport(), Qt::LeftButton, {}, third);
    EXPECT_EQ(caller.spec.chosen, 2);
}

} // namespace
