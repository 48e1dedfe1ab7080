/*
 * Checks DoneCard: the freed amount rolls up to its formatted text unless motion is reduced, the
 * skipped header and copy use the full skipped total when one is given, the way-back row keeps its
 * size but is hidden from accessibility without a put-back action, and Return and Escape both run
 * the next action without taking Ctrl+Return from an ActionBar.
 */
#include "HarbrixUI/flows/ActionBar.h"
#include "HarbrixUI/flows/DoneCard.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/RollingNumber.h"
#include "HarbrixUI/windows/SectionLabel.h"

#include "HeardMessages.h"
#include "KitStage.h"
#include "TestAnimationDriver.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

// Builds a card for an amount of 12 formatted as "12 MB"; an empty putBack withholds the way back,
// and nexts, when given, counts runs of the "Done" action.
DoneCard *doneCard(const QList<DoneCard::Skipped> &skipped, const std::optional<DoneCard::SkippedAll> &all,
                   std::function<void()> putBack, int *nexts = nullptr)
{
    return new DoneCard(
        12, [](double value) { return QString::number(value, 'f', 0) + QStringLiteral(" MB"); },
        QStringLiteral("Freed on your disk."), skipped, all, QGuiApplication::clipboard(), std::move(putBack),
        {QStringLiteral("Done"), [nexts] {
             if (nexts)
                 ++*nexts;
         }});
}

const QList<DoneCard::Skipped> three{{QStringLiteral("a.txt"), QStringLiteral("in use")},
                                     {QStringLiteral("b.txt"), QStringLiteral("locked")},
                                     {QStringLiteral("c.txt"), QStringLiteral("gone")}};

} // namespace

TEST(DoneCard, CountsUpOverTheCountTimingOrShowsTheResultAtOnce)
{
    for (const bool reduce : {false, true}) {
        TestAnimationDriver driver;
        KitStage stage(Appearance::light, {500, 500});
        reduceMotion(&stage.root, reduce);
        DoneCard *card = stage.place(doneCard({}, std::nullopt, {}), QRect(0, 0, 440, 400));
        // The text is final from the start; only roll moves, from 0 to 1 by 0.61 s, or it starts
        // at 1 under reduced motion.
        EXPECT_EQ(card->number()->text(), QStringLiteral("12 MB"));
        EXPECT_EQ(card->number()->roll(), reduce ? 1 : 0) << reduce;
        driver.advanceSeconds(0.61);
        EXPECT_EQ(card->number()->roll(), 1);
    }
}

TEST(DoneCard, ListsSomeSkippedItemsButCountsAndCopiesThemAll)
{
    KitStage stage(Appearance::light, {500, 600});
    DoneCard *card = stage.place(doneCard(three, DoneCard::SkippedAll{250, [] { return QStringLiteral("all 250"); }},
                                          {}),
                                 QRect(0, 0, 440, 560));
    ASSERT_NE(card->skippedHeader(), nullptr);
    // The header counts the 250 in SkippedAll rather than the three listed, and the copy takes
    // SkippedAll's text.
    EXPECT_EQ(card->skippedHeader()->text(), QStringLiteral("Skipped: 250"));
    // The clipboard is primed first so that a copy that did nothing would fail.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::mouseClick(card->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("all 250"));
}

TEST(DoneCard, CopiesEachSkippedItemOnALineOfItsOwn)
{
    DoneCard *card = doneCard(three.mid(0, 2), std::nullopt, {});
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    card->copySkipped();
    // Without SkippedAll each listed item is copied as "name: reason", joined by newlines with
    // none at the end.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a.txt: in use\nb.txt: locked"));
    EXPECT_EQ(card->skippedHeader()->text(), QStringLiteral("Skipped: 2"));
    delete card;

    DoneCard *none = doneCard({}, DoneCard::SkippedAll{250, [] { return QString(); }}, {});
    // A SkippedAll with no listed items still gives no header.
    EXPECT_EQ(none->skippedHeader(), nullptr);
    delete none;
}

TEST(DoneCard, WithoutAWayBackTheRowKeepsItsRoomButShowsAndSaysNothing)
{
    KitStage stage(Appearance::light, {500, 500});
    DoneCard *offered = stage.place(doneCard({}, std::nullopt, [] {}), QRect(0, 0, 440, 400));
    DoneCard *withheld = stage.place(doneCard({}, std::nullopt, {}), QRect(0, 0, 440, 400));
    // Both cards ask for the same height, so the layout does not shift when the way back is
    // withheld.
    EXPECT_EQ(offered->sizeHint().height(), withheld->sizeHint().height());
    EXPECT_EQ(withheld->wayBack()->height(), offered->wayBack()->height());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(withheld->wayBack())->state().invisible);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(offered->wayBack())->state().invisible);
}

TEST(DoneCard, ReturnAndEscapeBothLeadOn)
{
    int nexts = 0;
    KitStage stage(Appearance::dark, {500, 500});
    DoneCard *card = stage.place(doneCard({}, std::nullopt, {}, &nexts), QRect(0, 0, 440, 400));
    stage.activate();
    QTest::keyClick(card, Qt::Key_Return);
    QTest::keyClick(card, Qt::Key_Escape);
    EXPECT_EQ(nexts, 2);
}

TEST(DoneCard, ItsKeysWinOverAnActionBarInTheSameWindow)
{
    HeardMessages heard;
    int nexts = 0;
    int barRuns = 0;
    KitStage stage(Appearance::dark, {500, 600});
    stage.place(new ActionBar(QStringLiteral("3 apps"), QStringLiteral("Move"), true, true, std::nullopt,
                              std::nullopt, [&barRuns] { ++barRuns; }),
                QRect(0, 500, 500, 100));
    DoneCard *card = stage.place(doneCard({}, std::nullopt, {}, &nexts), QRect(0, 0, 440, 400));
    stage.activate();
    card->setFocus();
    // Return goes to the focused card and not to the bar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(barRuns, 0);
    // Only the bar takes Ctrl+Return.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(barRuns, 1);
    // No "Ambiguous" message means the card's keys and the bar's shortcuts never overlap.
    EXPECT_FALSE(heard.contains(QStringLiteral("Ambiguous")));
}
