/*
 * Drives an undo line through the Stage fixture. Each test builds a widget on a KitStage, attaches
 * an undo line and a note slot to it, then sets notes and watches the card, the recorded
 * announcements and the undo count. Time moves only through TestAnimationDriver, so the note's
 * lifetime is checked in exact steps with no real waiting. After key presses, settle() drains
 * posted events and deferred deletes, so a card removed by an undo is really gone before the next
 * check.
 */
#include "HarbrixUI/controls/Announce.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/flows/UndoLine.h"
#include "HarbrixUI/flows/UndoLineView.h"
#include "HarbrixUI/frame/StandardMenus.h"
#include "HarbrixUI/look/Env.h"

#include "HeardMessages.h"
#include "KitStage.h"
#include "TestAnimationDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

// Holds everything one test needs. Members are built in declaration order, so the driver is
// created before the stage and line and destroyed after them.
struct Stage
{
    // commandZ decides whether Control-Z undoes while a note shows. reserves makes the view keep
    // UndoLine::reservedHeight as its bottom margin. offscreen puts the root off screen, where the
    // card appears without an announcement; the tests below check each of these.
    explicit Stage(bool commandZ = true, bool reserves = false, bool offscreen = false)
        : stage(Appearance::dark, {600, 300})
    {
        // Records every announcement in heard instead of passing it on. The destructor clears the
        // hook, so a later test never calls into a destroyed Stage.
        Announce::heard = [this](const QString &text) { heard.append(text); };
        setOffscreen(&stage.root, offscreen);
        view = stage.place(new QWidget, QRect(0, 0, 600, 300));
        // The note slot is the state the test and the line share: setting it shows a card, and the
        // line clears it again on expiry or undo.
        line = undoLine(view, &note, commandZ, reserves);
        stage.activate();
    }
    ~Stage() { Announce::heard = nullptr; }

    // The action only counts, so a test reads undone to learn whether Undo ran and how often.
    void offer(const QString &text = QStringLiteral("Moved 3 apps to the Trash"))
    {
        note.set(UndoNote(text, [this] { ++undone; }));
    }

    TestAnimationDriver driver;
    KitStage stage;
    QWidget *view;
    UndoNote::Slot note;
    UndoLine *line;
    QStringList heard;
    int undone = 0;
};

// A helper of the focused widget that answers the Edit menu's Undo, so the
// menu has something to undo.
class UndoAnswer final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

public slots:
    // The slot is empty; the test counts the menu action's triggered signal rather than calls
    // here.
    void undo() {}
};

// processEvents does not deliver DeferredDelete events, so they are sent explicitly; objects given
// to deleteLater are gone before the next check.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// After 5.9 s the note is still there; after 0.2 s more, 6.1 s in all, it is gone. That brackets a
// six-second lifetime, and expiry never runs the undo action.
TEST(UndoLine, ANoteLeftAloneGoesAfterSixSeconds)
{
    Stage stage;
    stage.offer();
    ASSERT_NE(stage.line->card(), nullptr);
    EXPECT_TRUE(stage.line->card()->isVisible());
    EXPECT_EQ(stage.heard, QStringList{QStringLiteral("Moved 3 apps to the Trash")});
    stage.driver.advanceSeconds(5.9);
    EXPECT_TRUE(stage.note.value());
    stage.driver.advanceSeconds(0.2);
    EXPECT_FALSE(stage.note.value());
    EXPECT_EQ(stage.line->card(), nullptr);
    EXPECT_EQ(stage.undone, 0);
}

// The second offer at 4 s restarts the clock. At 9.5 s the note is still the second one, which
// would have gone at 6 s if the first timer had kept running. It is gone by 10.1 s. The same text
// still makes a new note with its own id and a second announcement.
TEST(UndoLine, ANewerNoteStaysItsFullTime)
{
    Stage stage;
    stage.offer();
    stage.driver.advanceSeconds(4);
    stage.offer(QStringLiteral("Moved 3 apps to the Trash"));
    const QUuid second = stage.note.value()->id;
    stage.driver.advanceSeconds(5.5);
    ASSERT_TRUE(stage.note.value());
    EXPECT_EQ(stage.note.value()->id, second);
    EXPECT_EQ(stage.heard.size(), 2);
    stage.driver.advanceSeconds(0.6);
    EXPECT_FALSE(stage.note.value());
}

// The action checks the slot while it runs, then offers a follow-up. The slot must be empty at
// that moment and the follow-up must survive, so the line clears the note before it calls the
// action.
TEST(UndoLine, UndoClearsTheNoteBeforeItsActionRuns)
{
    Stage stage;
    bool emptyWhenRun = false;
    stage.note.set(UndoNote(QStringLiteral("Renamed 2 files"), [&] {
        emptyWhenRun = !stage.note.value();
        stage.offer(QStringLiteral("Put 2 names back"));
    }));
    QTest::mouseClick(stage.line->card()->undoButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(emptyWhenRun);
    ASSERT_TRUE(stage.note.value());
    EXPECT_EQ(stage.note.value()->text, QStringLiteral("Put 2 names back"));
    ASSERT_NE(stage.line->card(), nullptr);
    EXPECT_EQ(stage.line->card()->text()->text(), QStringLiteral("Put 2 names back"));
}

TEST(UndoLine, TheUndoKeysUndoOnlyWhileTheLineShowsAndOnlyWhenAsked)
{
    // With commandZ on, the press undoes once and clears the note; with it off, the note stays.
    // Once the note is cleared, a second press changes nothing in either case.
    for (const bool commandZ : {true, false}) {
        Stage stage(commandZ);
        stage.offer();
        QTest::keyClick(stage.view, Qt::Key_Z, Qt::ControlModifier);
        settle();
        EXPECT_EQ(stage.undone, commandZ ? 1 : 0) << commandZ;
        EXPECT_EQ(bool(stage.note.value()), !commandZ) << commandZ;
        stage.note.set(std::nullopt);
        settle();
        QTest::keyClick(stage.view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(stage.undone, commandZ ? 1 : 0) << commandZ;
    }
}

TEST(UndoLine, CtrlZGoesToTheLineAheadOfTheMenusAndToTheMenusOtherwise)
{
    for (const bool commandZ : {true, false}) {
        HeardMessages heard;
        Stage stage(commandZ);
        QMenuBar *bar = StandardMenus::build(QStringLiteral("Tarvock"), [] {}, {}, &stage.stage.root);
        bar->setGeometry(0, 0, 600, 24);
        bar->show();
        QAction *menuUndo = nullptr;
        // Searches the bar's second top-level menu (index 1) for the item titled Undo.
        for (QAction *item : bar->actions().at(1)->menu()->actions()) {
            if (item->text() == QStringLiteral("Undo"))
                menuUndo = item;
        }
        ASSERT_NE(menuUndo, nullptr);
        QSignalSpy menuUndone(menuUndo, &QAction::triggered);
        auto *button = new QPushButton(QStringLiteral("Sort"), stage.view);
        new UndoAnswer(button);
        button->setGeometry(10, 40, 100, 28);
        button->show();
        button->setFocus();

        stage.offer();
        // Sent to whatever holds focus, here the button, so the key takes the normal shortcut path
        // instead of going straight to the view.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        settle();
        EXPECT_EQ(stage.undone, commandZ ? 1 : 0) << commandZ;
        EXPECT_EQ(menuUndone.size(), commandZ ? 0 : 1) << commandZ;

        stage.note.set(std::nullopt);
        settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(stage.undone, commandZ ? 1 : 0) << commandZ;
        // The counts add up across both presses: the menu's Undo fires 0 then 1 times with
        // commandZ on, and 1 then 2 times with it off.
        EXPECT_EQ(menuUndone.size(), commandZ ? 1 : 2) << commandZ;
        EXPECT_FALSE(heard.contains(QStringLiteral("Ambiguous"))) << commandZ;
    }
}

TEST(UndoLine, OffScreenTheCardShowsUnannounced)
{
    // The third argument puts the root off screen; the card is still created, but heard stays
    // empty.
    Stage stage(true, false, true);
    stage.offer();
    ASSERT_NE(stage.line->card(), nullptr);
    EXPECT_TRUE(stage.heard.isEmpty());
}

TEST(UndoLine, CutsItsTextToTwoLinesAndKeepsWithinItsWidth)
{
    // The view is widened to 900, but the card stops at maximumWidth. Its long text is cut to two
    // lines, and the card sits inside the reserved strip at the bottom of the 300-pixel view.
    Stage stage(true, true);
    EXPECT_EQ(stage.view->contentsMargins().bottom(), UndoLine::reservedHeight);
    stage.view->resize(900, 300);
    stage.offer(QStringLiteral("Moved the first app to the Trash, then the second one, then a third and a fourth, "
                               "and after those every other app that was ticked in the list above"));
    UndoLineView *card = stage.line->card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->width(), UndoLineView::maximumWidth);
    EXPECT_EQ(card->text()->lines(card->text()->width()).size(), 2);
    EXPECT_GE(card->geometry().top(), 300 - UndoLine::reservedHeight);
    // The card is exposed to accessibility as a grouping.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(card)->role(), QAccessible::Grouping);
}

#include "UndoLineTest.moc"
