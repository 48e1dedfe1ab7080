/*
 * Checks how a find field passes keys on and how it gets focus. Escape first clears the text and
 * then moves the focus to the field's list. Down goes to the list, or travels on when there is no
 * list. Control-F and a posted FindRequest focus the field, and `nothingMatches` builds an empty
 * state. FindStage places a list and a field bound to it on a fresh, activated KitStage, so each
 * test starts with a live window.
 */
#include "HarbrixUI/controls/FindField.h"

#include "HarbrixUI/controls/FindRequest.h"
#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/flows/DoneCard.h"
#include "HarbrixUI/windows/EmptyState.h"
#include "HarbrixUI/windows/NothingMatches.h"

#include "KitStage.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

struct FindStage
{
    // With `withList` false the field gets no list, though the list is still placed on the stage.
    explicit FindStage(bool withList = true)
        : list(stage.place(new QListWidget, QRect(10, 50, 200, 100)))
        , find(stage.place(new FindField(QStringLiteral("Search"), withList ? list : nullptr), QRect(10, 10, 200, 28)))
    {
        // The window has to be active before focus calls and key clicks act on its widgets.
        stage.activate();
    }

    QLineEdit *editor() const { return find->field()->editor(); }

    KitStage stage;
    QListWidget *list;
    FindField *find;
};

// Catches keys that travel on past the field.
struct KeySink : QObject
{
    // Sits on the stage's root and records each key press that reaches it. It returns false, so
    // the key still goes on to its usual handling.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent *>(event)->key());
        return false;
    }
    QList<int> keys;
};

// Typing "mail" and pressing Escape once empties the field but keeps the focus there. A second
// Escape on an empty field gives the focus to the list.
TEST(FindField, EscapeEmptiesTheFieldFirstAndThenLeavesItForTheList)
{
    FindStage s;
    s.find->focusField();
    QTest::keyClicks(s.editor(), QStringLiteral("mail"));
    QTest::keyClick(s.editor(), Qt::Key_Escape);
    EXPECT_EQ(s.find->text(), QString());
    EXPECT_TRUE(s.find->isFocused());
    QTest::keyClick(s.editor(), Qt::Key_Escape);
    EXPECT_FALSE(s.find->isFocused());
    EXPECT_TRUE(s.list->hasFocus());
}

TEST(FindField, DownMovesTheFocusToTheListOrTravelsOnWithoutOne)
{
    FindStage withList;
    withList.find->focusField();
    QTest::keyClick(withList.editor(), Qt::Key_Down);
    EXPECT_TRUE(withList.list->hasFocus());

    // With no list, Down leaves the focus in the field and travels on to the root, where the sink
    // records it.
    FindStage alone(false);
    KeySink sink;
    alone.stage.root.installEventFilter(&sink);
    alone.find->focusField();
    QTest::keyClick(alone.editor(), Qt::Key_Down);
    EXPECT_TRUE(alone.find->isFocused());
    EXPECT_TRUE(sink.keys.contains(Qt::Key_Down));
}

TEST(FindField, ControlFFocusesTheField)
{
    FindStage s;
    s.list->setFocus();
    QTest::keyClick(s.list, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(s.find->isFocused());
}

// A DoneCard placed beside the field has a Next action that counts its calls. While the field has
// the focus, both Escapes stay with the field and `nexts` stays 0. Only once the list has the
// focus does Escape run the card's action.
TEST(FindField, ItsEscapeGoesAheadOfADoneCardInTheWindow)
{
    FindStage s;
    int nexts = 0;
    s.stage.root.resize(700, 300);
    s.stage.place(new DoneCard(1, [](double value) { return QString::number(value); }, QStringLiteral("Done."), {},
                               std::nullopt, nullptr, {}, {QStringLiteral("Next"), [&nexts] { ++nexts; }}),
                  QRect(220, 0, 440, 300));
    s.find->focusField();
    QTest::keyClicks(s.editor(), QStringLiteral("mail"));
    QTest::keyClick(s.editor(), Qt::Key_Escape);
    EXPECT_EQ(s.find->text(), QString());
    QTest::keyClick(s.editor(), Qt::Key_Escape);
    EXPECT_TRUE(s.list->hasFocus());
    EXPECT_EQ(nexts, 0);
    // Out of the field, Escape is the card's.
    QTest::keyClick(s.list, Qt::Key_Escape);
    EXPECT_EQ(nexts, 1);
}

// Posting null or the first window's list leaves both windows' focus on their lists. Posting the
// second window's root moves only that window's focus, to its editor.
TEST(FindField, TheFindRequestReachesOnlyTheFieldOfItsWindow)
{
    FindStage first;
    FindStage second;
    first.list->setFocus();
    second.list->setFocus();
    FindRequest::post(nullptr);
    FindRequest::post(first.list);
    EXPECT_EQ(first.stage.root.focusWidget(), first.list);
    EXPECT_EQ(second.stage.root.focusWidget(), second.list);
    FindRequest::post(&second.stage.root);
    EXPECT_EQ(second.stage.root.focusWidget(), second.editor());
    EXPECT_EQ(first.stage.root.focusWidget(), first.list);
}

TEST(NothingMatches, OffersToClearTheSearch)
{
    int cleared = 0;
    // `unique_ptr` owns the state, which has no parent, so it is deleted when the test ends.
    std::unique_ptr<EmptyState> state(nothingMatches([&cleared] { ++cleared; }));
    EXPECT_EQ(state->titleText()->text(), QStringLiteral("Nothing matches"));
    EXPECT_EQ(state->lineText()->text(), QStringLiteral("Try fewer letters, or clear the search to see every row."));
    ASSERT_NE(state->button(), nullptr);
    EXPECT_EQ(state->button()->text(), QStringLiteral("Clear Search"));
    // The button's click calls the given callback exactly once.
    state->button()->click();
    EXPECT_EQ(cleared, 1);
}

} // namespace
