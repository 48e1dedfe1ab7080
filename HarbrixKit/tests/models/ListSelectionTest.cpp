/*
 * Tests ListSelection<QString> in two kinds: highlight, where the selection follows clicks and
 * moves of the current row, and ticks, where the ticked set changes only through toggle, shift
 * actions, command-clicks, invert and clear. Each check compares three parts of the state through
 * expectState: the current row, the selected set and the anchor. listed() builds a selection that
 * already has rows, and setRows focuses the first row. How current, selected and anchor survive a
 * new row list differs between the two kinds.
 */
#include "HarbrixKit/models/ListSelection.h"

#include <QString>

#include <gtest/gtest.h>

using namespace HarbrixKit;

namespace {

using Selection = ListSelection<QString>;
using Kind = Selection::Kind;
using Rows = QList<QString>;
using Set = QSet<QString>;

const Rows abcde{"a", "b", "c", "d", "e"};

Selection listed(Kind kind, const Rows &rows)
{
    Selection selection(kind);
    selection.setRows(rows);
    return selection;
}

// A default State means no current row, nothing selected and no anchor.
struct State
{
    std::optional<QString> current;
    Set selected;
    std::optional<QString> anchor;
};

void expectState(const Selection &s, const State &expected, const char *what)
{
    EXPECT_EQ(s.current(), expected.current) << what;
    EXPECT_EQ(s.selected(), expected.selected) << what;
    EXPECT_EQ(s.anchor(), expected.anchor) << what;
}

} // namespace

// With no rows, moves, jumps and selectIfListed change nothing, so the selection still equals the
// untouched copy.
TEST(ListSelection, NewSelectionsAreEmptyAndStayEmptyOnMoves)
{
    for (const Kind kind : {Kind::highlight, Kind::ticks}) {
        Selection s(kind);
        const Selection fresh = s;
        s.move(1, false);
        s.jumpToEnd(true, true);
        s.selectIfListed(QStringLiteral("a"));
        EXPECT_EQ(s, fresh);
        expectState(s, {}, "fresh");
        EXPECT_TRUE(s.rows().isEmpty());
        EXPECT_EQ(s.currentIndex(), std::nullopt);
    }
}

TEST(ListSelection, HighlightMovesAndShiftRanges)
{
    Selection s(Kind::highlight);
    s.setRows({"a", "b", "c", "d"});
    expectState(s, {"a", {"a"}, "a"}, "setRows focuses the first row");

    Selection lone = listed(Kind::highlight, {"a", "b", "c", "d"});
    // A command-click on the only selected row keeps it selected instead of leaving the selection
    // empty.
    lone.click("b", false, false);
    lone.click("b", false, true);
    expectState(lone, {"b", {"b"}, "b"}, "a lone selected row stays selected");

    s.move(1, false);
    expectState(s, {"b", {"b"}, "b"}, "move down");
    s.move(-1, false);
    expectState(s, {"a", {"a"}, "a"}, "move up");

    Selection e = listed(Kind::highlight, abcde);
    e.click("c", false, false);
    // Shift-click selects every row from the anchor c up to the clicked a; current moves to a and
    // the anchor stays c.
    e.click("a", true, false);
    expectState(e, {"a", {"a", "b", "c"}, "c"}, "shift-click up");
    // Moving down 10 rows is clamped to index 4, and the shift range c..e from the anchor replaces
    // the earlier a..c range.
    e.move(10, true);
    expectState(e, {"e", {"c", "d", "e"}, "c"}, "shift-move clamped");
    EXPECT_EQ(e.currentIndex(), 4);
    EXPECT_EQ(e.selectedRows(), Rows({"c", "d", "e"}));
    // The first argument picks the start rather than the end, and the second extends from the
    // anchor instead of resetting to one row.
    e.jumpToEnd(true, false);
    expectState(e, {"a", {"a"}, "a"}, "jump to start");
    e.jumpToEnd(false, true);
    expectState(e, {"e", {"a", "b", "c", "d", "e"}, "a"}, "shift-jump to end");
}

TEST(ListSelection, MoveWithoutAListedCurrentRowStartsAtTheTop)
{
    Selection s(Kind::highlight);
    s.setRows(abcde);
    // Selecting a row that is not listed leaves no current index, so the move counts from index 0
    // and 0 + 1 lands on b.
    s.select("x", false);
    EXPECT_EQ(s.currentIndex(), std::nullopt);
    s.move(1, false);
    expectState(s, {"b", {"b"}, "b"}, "an unlisted current row counts as the top");
}

TEST(ListSelection, InvertThenShiftClickWithoutAnAnchor)
{
    Selection s = listed(Kind::highlight, {"a", "b"});
    s.selectAll([](const QString &) { return true; });
    s.invert();
    // Inverting a full selection leaves no current row and no anchor; a later shift-click then
    // selects only the clicked row.
    expectState(s, {std::nullopt, {}, std::nullopt}, "inverted");
    s.click("b", true, false);
    expectState(s, {"b", {"b"}, std::nullopt}, "shift-click leaves the anchor unset");
}

TEST(ListSelection, CommandClickInAHighlightList)
{
    Selection s = listed(Kind::highlight, abcde);
    s.click("a", false, false);
    // Each command-click that adds a row makes it both the current row and the anchor.
    s.click("c", false, true);
    s.click("e", false, true);
    expectState(s, {"e", {"a", "c", "e"}, "e"}, "added");
    s.click("c", false, true);
    // Removing c at index 2 leaves a at 0 and e at 4, both two rows away, and the tie goes to a.
    expectState(s, {"a", {"a", "e"}, "a"}, "removed; the tie goes to the earlier row");
    s.click("a", false, true);
    expectState(s, {"e", {"e"}, "e"}, "nearest remaining row");
}

TEST(ListSelection, TicksList)
{
    Selection s = listed(Kind::ticks, {"a", "b", "c"});
    // In ticks kind the first row is focused but not ticked, and a plain click only moves the
    // focus and anchor.
    expectState(s, {"a", {}, "a"}, "focus ticks nothing");
    s.toggle("a");
    s.click("c", false, false);
    expectState(s, {"c", {"a"}, "c"}, "plain click moves the focus only");
    s.click("a", true, false);
    // Shift-click ticks the range from the anchor c to a and keeps the tick on a that was set
    // earlier.
    expectState(s, {"a", {"a", "b", "c"}, "c"}, "shift-click ticks the range");
    s.click("b", false, true);
    expectState(s, {"b", {"a", "c"}, "b"}, "command-click unticks");
    s.move(1, true);
    // Shift-move ticks b..c from the anchor b on top of the ticks already set, and plain moves
    // leave the ticks alone.
    expectState(s, {"c", {"a", "b", "c"}, "b"}, "shift-move adds to the ticks");
    s.move(-2, false);
    expectState(s, {"a", {"a", "b", "c"}, "a"}, "plain moves keep the ticks");
    s.click("zzz", false, true);
    expectState(s, {"a", {"a", "b", "c"}, "a"}, "unlisted rows are ignored");
}

TEST(ListSelection, TicksOfFilteredRowsStay)
{
    Selection s = listed(Kind::ticks, {"x", "y"});
    s.toggle("x");
    // Ticks on rows that are filtered out stay in selected() but are left out of selectedRows().
    s.setRows({"a", "b"});
    expectState(s, {"a", {"x"}, "a"}, "filtered out");
    EXPECT_TRUE(s.selectedRows().isEmpty());
    // Invert flips only the listed rows, keeps the hidden tick on x, and sets the anchor to the
    // current row.
    s.invert();
    EXPECT_EQ(s.selected(), Set({"a", "b", "x"}));
    EXPECT_EQ(s.anchor(), s.current());
    // In ticks kind selectAll only adds ticks, so a predicate that refuses every row removes
    // nothing.
    s.selectAll([](const QString &) { return false; });
    EXPECT_EQ(s.selected(), Set({"a", "b", "x"})) << "select-all keeps ticks";
    s.clear();
    expectState(s, {"a", {}, "a"}, "clear removes every tick");
    // An empty list clears the current row and the anchor, as well as the ticks.
    s.setRows({});
    expectState(s, {std::nullopt, {}, std::nullopt}, "empty list");
}

TEST(ListSelection, HighlightReconcilesWithANewList)
{
    Selection s = listed(Kind::highlight, {"a", "b", "c"});
    s.click("b", false, false);
    s.click("c", true, false);
    s.setRows({"a", "b"});
    // When the current row disappears the selection resets to the first row, so b is unselected
    // even though it is still listed.
    expectState(s, {"a", {"a"}, "a"}, "the current row is gone: b loses its highlight too");

    Selection t = listed(Kind::highlight, {"a", "b", "c"});
    t.selectAll([](const QString &row) { return row == QLatin1String("c"); });
    expectState(t, {"a", {"c"}, "a"}, "select-all with a predicate");
    t.setRows({"a", "b"});
    // When no selected row survives, the current row a becomes the selection.
    expectState(t, {"a", {"a"}, "a"}, "nothing left selected: the current row");

    Selection u = listed(Kind::highlight, abcde);
    u.click("b", false, false);
    u.click("d", true, false);
    u.setRows({"d", "c", "e"});
    // Surviving selected rows c and d stay selected in the new order, and the anchor b is kept
    // although it is no longer listed.
    expectState(u, {"d", {"c", "d"}, "b"}, "the anchor is not touched");
    u.setRows({});
    expectState(u, {std::nullopt, {}, std::nullopt}, "empty list");
}

TEST(ListSelection, SelectAllFocusesTheFirstRowWhenNoneIsCurrent)
{
    Selection s = listed(Kind::highlight, {"a", "b"});
    s.selectAll([](const QString &) { return true; });
    s.invert();
    ASSERT_EQ(s.current(), std::nullopt);
    s.selectAll([](const QString &) { return false; });
    // selectAll with no current row focuses the first row but leaves the anchor unset.
    expectState(s, {"a", {}, std::nullopt}, "a refusing predicate still focuses the first row");
}

TEST(ListSelection, ClearAndSelectIfListed)
{
    Selection s = listed(Kind::highlight, abcde);
    s.selectAll([](const QString &) { return true; });
    // Removing c leaves b and d both one row away; the tie goes to b, and clear then keeps only
    // that current row.
    s.click("c", false, true);
    s.clear();
    expectState(s, {"b", {"b"}, "b"}, "clear keeps the current row");
    const Selection before = s;
    // selectIfListed ignores a row that is not listed; for a listed row it gives the same state as
    // a plain click.
    s.selectIfListed("zzz");
    EXPECT_EQ(s, before);
    s.selectIfListed("d");
    expectState(s, {"d", {"d"}, "d"}, "listed");
}
