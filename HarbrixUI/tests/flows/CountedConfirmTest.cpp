/*
 * Tests CountedConfirm::ask, which runs the action at once for counts of one or less and otherwise
 * puts itself in a Pending, and confirmCount, which watches that Pending and shows a ConfirmSheet
 * either in place over a view or as a window-modal QDialog. Confirming clears the Pending before
 * the action runs; Cancel, Escape and rejecting the dialog clear it without running. Return
 * confirms only when the confirmation asks for it, and while the card is up keys reach only the
 * card.
 */
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/flows/ActionBar.h"
#include "HarbrixUI/flows/ConfirmCount.h"
#include "HarbrixUI/flows/ConfirmSheet.h"
#include "HarbrixUI/flows/CountedConfirm.h"
#include "HarbrixUI/look/Backdrop.h"

#include "HeardMessages.h"
#include "KitStage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

// The title carries the count, so 3 gives "Move 3 apps to the Trash?"; the action bumps *runs,
// then calls also if given, so also sees the state at the moment the action runs.
CountedConfirm confirmation(int count, int *runs, bool returnConfirms = false, std::function<void()> also = {})
{
    return CountedConfirm(count, QStringLiteral("Move %1 apps to the Trash?").arg(count),
                          QStringLiteral("Their settings go with them."), QStringLiteral("Move to Trash"),
                          returnConfirms, [runs, also] {
                              ++*runs;
                              if (also)
                                  also();
                          });
}

struct Stage
{
    explicit Stage(bool inPlace)
        : stage(Appearance::light, {600, 400})
    {
        view = stage.place(new QWidget, QRect(0, 0, 600, 400));
        // A button covering the whole view would count any click that gets past the dimmed area.
        underneath = new QPushButton(QStringLiteral("Underneath"), view);
        underneath->setGeometry(0, 0, 600, 400);
        underneath->show();
        // inPlace true shows the card over view; false gives the dialog form.
        shows = confirmCount(view, &pending, inPlace);
        stage.activate();
    }
    KitStage stage;
    QWidget *view;
    QPushButton *underneath;
    CountedConfirm::Pending pending;
    ConfirmCount *shows;
};

// Flushes deferred deletes after the pending events, so objects removed with deleteLater are gone
// before the checks.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(CountedConfirm, AsksOnlyAboveOneItem)
{
    // Counts of -1, 0 and 1 run straight away and leave nothing pending.
    for (const int count : {-1, 0, 1}) {
        int runs = 0;
        CountedConfirm::Pending pending;
        confirmation(count, &runs).ask(pending);
        EXPECT_EQ(runs, 1) << count;
        EXPECT_FALSE(pending.value()) << count;
    }
    int runs = 0;
    CountedConfirm::Pending pending;
    const CountedConfirm two = confirmation(2, &runs);
    two.ask(pending);
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(pending.value());
    EXPECT_EQ(pending.value()->id, two.id);
    // Each CountedConfirm gets its own id, even with an equal count.
    EXPECT_NE(confirmation(2, &runs).id, two.id);
}

TEST(ConfirmCount, ConfirmingClearsThePendingValueBeforeTheActionRuns)
{
    Stage stage(true);
    int runs = 0;
    bool emptyWhenRun = false;
    CountedConfirm second = confirmation(3, &runs);
    // The first action records whether Pending was already empty, then asks the second; if Pending
    // were cleared after the action, the second request would be wiped.
    const CountedConfirm first = confirmation(2, &runs, false, [&] {
        emptyWhenRun = !stage.pending.value();
        second.ask(stage.pending);
    });
    first.ask(stage.pending);
    ASSERT_NE(stage.shows->sheet(), nullptr);
    EXPECT_TRUE(stage.shows->surface()->isVisible());

    QTest::mouseClick(stage.shows->sheet()->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(emptyWhenRun);
    ASSERT_TRUE(stage.pending.value());
    // The second confirmation replaces the first on a visible sheet.
    EXPECT_EQ(stage.pending.value()->id, second.id);
    ASSERT_NE(stage.shows->sheet(), nullptr);
    EXPECT_TRUE(stage.shows->sheet()->isVisible());
}

TEST(ConfirmCount, ReturnConfirmsOnlyWhenAskedAndEscapeAlwaysCancels)
{
    struct Case { bool returnConfirms; Qt::Key key; int runs; bool pending; };
    // Return with returnConfirms false keeps the card pending; Escape cancels in both modes.
    const Case cases[] = {{false, Qt::Key_Return, 0, true},
                          {true, Qt::Key_Return, 1, false},
                          {false, Qt::Key_Escape, 0, false},
                          {true, Qt::Key_Escape, 0, false}};
    for (const Case &c : cases) {
        Stage stage(true);
        int runs = 0;
        confirmation(2, &runs, c.returnConfirms).ask(stage.pending);
        QTest::keyClick(stage.shows->sheet(), c.key);
        settle();
        EXPECT_EQ(runs, c.runs) << c.returnConfirms << c.key;
        EXPECT_EQ(bool(stage.pending.value()), c.pending) << c.returnConfirms << c.key;
    }
}

TEST(ConfirmCount, TheDimmedAreaSwallowsClicksAndKeepsTheCard)
{
    Stage stage(true);
    int runs = 0;
    int beneath = 0;
    QObject::connect(stage.underneath, &QPushButton::clicked, [&] { ++beneath; });
    confirmation(2, &runs).ask(stage.pending);
    QWidget *scrim = stage.shows->surface();
    // The scrim covers the view's whole rect and is the topmost child at (5, 5), so the click
    // lands on it and the card stays.
    EXPECT_EQ(scrim->geometry(), stage.view->rect());
    EXPECT_EQ(stage.view->childAt(5, 5), scrim);
    QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(beneath, 0);
    EXPECT_TRUE(stage.pending.value());
    // Accessibility sees the scrim as a dialog.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(scrim)->role(), QAccessible::Dialog);

    QTest::mouseClick(stage.shows->sheet()->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(stage.pending.value());
    // Cancel clears Pending and removes the surface once deferred deletes run.
    EXPECT_EQ(stage.shows->surface(), nullptr);
    EXPECT_EQ(runs, 0);
}

TEST(ConfirmCount, ALongLineWrapsAndGrowsTheCard)
{
    int runs = 0;
    ConfirmSheet shortSheet(confirmation(2, &runs), [] {});
    CountedConfirm wordy = confirmation(2, &runs);
    wordy.line = QStringLiteral("Each app goes to the Trash with its settings, its logins and its website data, "
                                "and none of them can be opened again until you put them back.");
    ConfirmSheet longSheet(wordy, [] {});
    // The width stays fixed at sheetWidth, so a long line wraps to at least 3 lines and the card
    // grows more than 20 taller.
    EXPECT_EQ(longSheet.width(), ConfirmSheet::sheetWidth);
    EXPECT_GT(longSheet.heightForWidth(ConfirmSheet::sheetWidth), shortSheet.heightForWidth(ConfirmSheet::sheetWidth) + 20);
    EXPECT_GE(longSheet.lineText()->lines(ConfirmSheet::sheetWidth - 48).size(), 3);
}

TEST(ConfirmCount, ClosingTheSheetLeavesNothingPending)
{
    Stage stage(false);
    int runs = 0;
    confirmation(4, &runs).ask(stage.pending);
    auto *dialog = qobject_cast<QDialog *>(stage.shows->surface());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // Without inPlace the surface is a QDialog that is window modal.
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    dialog->reject();
    settle();
    EXPECT_FALSE(stage.pending.value());
    EXPECT_EQ(runs, 0);
}

TEST(ConfirmCount, WhileTheCardIsUpKeysReachOnlyTheCard)
{
    // The card sits over a view with a focused text field, in a window whose
    // action bar takes Return and Ctrl+Return too. A card that Return does not
    // confirm opens on Cancel, and Return presses that.
    struct Case { bool returnConfirms; Qt::Key key; Qt::KeyboardModifiers modifiers; int runs; bool pending; };
    const Case cases[] = {{true, Qt::Key_Return, {}, 1, false},
                          {true, Qt::Key_Enter, Qt::KeypadModifier, 1, false},
                          {false, Qt::Key_Return, {}, 0, false},
                          {true, Qt::Key_Return, Qt::ControlModifier, 0, true},
                          {true, Qt::Key_Escape, {}, 0, false}};
    for (const Case &c : cases) {
        HeardMessages heard;
        KitStage stage(Appearance::light, {600, 500});
        int barRuns = 0;
        stage.place(new ActionBar(QStringLiteral("3 apps"), QStringLiteral("Move"), true, true, std::nullopt,
                                  std::nullopt, [&barRuns] { ++barRuns; }),
                    QRect(0, 400, 600, 100));
        QWidget *view = stage.place(new QWidget, QRect(0, 0, 600, 400));
        auto *field = new QLineEdit(view);
        field->setGeometry(10, 10, 200, 28);
        field->show();
        CountedConfirm::Pending pending;
        confirmCount(view, &pending, true);
        stage.activate();
        field->setFocus();
        int runs = 0;
        confirmation(2, &runs, c.returnConfirms).ask(pending);

        // Keys go to whatever holds focus after ask; the field must stay empty, so focus has left
        // it for the card.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        settle();
        // Ctrl+Return neither confirms nor reaches the bar while the card is up, and no
        // "Ambiguous" message may be heard.
        EXPECT_EQ(runs, c.runs) << c.returnConfirms << c.key;
        EXPECT_EQ(bool(pending.value()), c.pending) << c.returnConfirms << c.key;
        EXPECT_EQ(barRuns, 0) << c.returnConfirms << c.key;
        EXPECT_EQ(field->text(), QString()) << c.returnConfirms << c.key;
        EXPECT_FALSE(heard.contains(QStringLiteral("Ambiguous"))) << c.returnConfirms << c.key;

        // Once the card is gone the window's keys are the bar's again.
        pending.set(std::nullopt);
        settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(barRuns, 1) << c.returnConfirms << c.key;
    }
}

TEST(ConfirmCount, TheCardInPlaceHasSmoothCorners)
{
    Stage stage(true);
    int runs = 0;
    confirmation(2, &runs).ask(stage.pending);
    auto *face = stage.shows->sheet()->findChild<Backdrop *>();
    ASSERT_NE(face, nullptr);
    QImage image(face->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    face->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The backdrop is rendered alone into a transparent image: its corner pixel is clear, (20, 20)
    // is opaque, and more than 8 partly covered pixels in the 18 by 18 corner show the curve is
    // smoothed.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 255);
    // Along the rounded corner the edge pixels are partly covered.
    int partial = 0;
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 18; ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            partial += alpha > 0 && alpha < 255;
        }
    }
    EXPECT_GT(partial, 8);
}
