/*
 * Checks BulkBar in its two forms. The tick form is built from a ticked count, a total, an
 * optional size, an untick scope and two callbacks; its line reads "N of M ticked" and its buttons
 * name their scope. The selection form is built from a count and a list of actions; it has no tick
 * buttons and at most three action buttons. The last test places bars on a KitStage to measure the
 * gap before the line.
 */
#include "HarbrixUI/controls/BulkBar.h"

#include "HarbrixUI/controls/TextBlock.h"

#include "KitStage.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

TEST(BulkBar, TheUntickButtonWorksOnlyWithSomethingTicked)
{
    // With none ticked the untick button is there but disabled; one tick enables it.
    BulkBar none(0, 12, std::nullopt, BulkBar::Untick::all, [] {}, [] {});
    ASSERT_NE(none.untickButton(), nullptr);
    EXPECT_FALSE(none.untickButton()->isEnabled());
    EXPECT_EQ(none.untickButton()->text(), QStringLiteral("Untick All"));
    BulkBar some(1, 12, std::nullopt, BulkBar::Untick::shown, [] {}, [] {});
    EXPECT_TRUE(some.untickButton()->isEnabled());
    EXPECT_EQ(some.untickButton()->text(), QStringLiteral("Untick All Shown"));
    EXPECT_EQ(some.tickAllButton()->text(), QStringLiteral("Tick All Shown"));
}

TEST(BulkBar, TheLineCountsAndAddsTheSize)
{
    EXPECT_EQ(BulkBar(3, 12, std::nullopt, BulkBar::Untick::all, {}, {}).line(), QStringLiteral("3 of 12 ticked"));
    EXPECT_EQ(BulkBar(3, 12, QStringLiteral("4.2 MB"), BulkBar::Untick::all, {}, {}).line(),
              QStringLiteral("3 of 12 ticked, 4.2 MB"));
    EXPECT_EQ(BulkBar(2, {}).line(), QStringLiteral("2 selected"));
}

TEST(BulkBar, ASelectionShowsAtMostThreeActions)
{
    QList<BulkBar::Action> actions;
    QStringList ran;
    // Five actions go in; only the first three, in order, become buttons, so the last one reads
    // Move and the second one runs Copy.
    for (const QString &title : {QStringLiteral("Open"), QStringLiteral("Copy"), QStringLiteral("Move"),
                                 QStringLiteral("Share"), QStringLiteral("Trash")})
        actions.append({title, [&ran, title] { ran.append(title); }});
    BulkBar bar(5, actions);
    ASSERT_EQ(bar.actionButtons().size(), 3);
    EXPECT_EQ(bar.actionButtons().last()->text(), QStringLiteral("Move"));
    EXPECT_EQ(bar.tickAllButton(), nullptr);
    EXPECT_EQ(bar.untickButton(), nullptr);
    bar.actionButtons().at(1)->click();
    EXPECT_EQ(ran, QStringList{QStringLiteral("Copy")});
}

TEST(BulkBar, TheLineStandsOffOnlyFromTheTickAllButton)
{
    KitStage stage(Appearance::light, {600, 60});
    // The two bars differ only in the first callback, which is empty in the second one. Measured
    // from the untick button's right edge, the gap to the line is spacing plus linePadding with
    // that callback and spacing alone without it.
    auto *with = stage.place(new BulkBar(1, 5, std::nullopt, BulkBar::Untick::all, [] {}, [] {}),
                             QRect(0, 0, 600, 28));
    auto *without = stage.place(new BulkBar(1, 5, std::nullopt, BulkBar::Untick::all, {}, [] {}),
                                QRect(0, 30, 600, 28));
    // right() is inclusive, so subtracting one more gives the count of clear points between the
    // button and the line.
    const int afterTickAll = with->lineText()->x() - with->untickButton()->geometry().right() - 1;
    const int afterUntick = without->lineText()->x() - without->untickButton()->geometry().right() - 1;
    EXPECT_EQ(afterTickAll, int(BulkBar::spacing + BulkBar::linePadding));
    EXPECT_EQ(afterUntick, int(BulkBar::spacing));
    auto *trailing = new QLabel(QStringLiteral("Sort"));
    auto *bar = stage.place(new BulkBar(0, 5, std::nullopt, BulkBar::Untick::all, {}, {}, trailing),
                            QRect(0, 0, 600, 28));
    EXPECT_EQ(trailing->parentWidget(), bar);
    EXPECT_GT(trailing->x(), bar->lineText()->geometry().right());
}

} // namespace
