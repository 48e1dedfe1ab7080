// The kit's cards take the keys while they are up and give them back.
#include "HarbrixUI/controls/KeyClaim.h"
#include "HarbrixUI/flows/ConfirmCount.h"
#include "HarbrixUI/flows/ConfirmSheet.h"
#include "HarbrixUI/flows/CountedConfirm.h"
#include "HarbrixUI/windows/NoticeCard.h"

#include "KitStage.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace HarbrixUI;

namespace {

// A card up over a view: the button that should have the keys, and the
// button a key pressed.
struct Up
{
    // A QPointer, so the test sees null once the card has been deleted.
    QPointer<QWidget> card;
    // The button that should have the focus while the card is up.
    QAbstractButton *keys = nullptr;
    // Reports which button acted, or an empty string if none has yet.
    std::function<QString()> pressed;
};

// A card shown by `show` over `view`, which takes it away when a button of
// it is pressed.
struct Case
{
    const char *name;
    // Builds and shows the card over the given view.
    std::function<Up(QWidget *view)> show;
    Qt::Key key;
    // The title expected from pressed() after the key is clicked.
    QString pressed;
};

// A notice whose buttons take it away, as its owner does; its prominent
// button has the keys.
Up notice(QWidget *view, const QList<std::pair<QString, bool>> &buttons)
{
    // Shared, so the action callbacks stored in the card can write the pressed title and reach the
    // card after this function returns.
    auto pressed = std::make_shared<QString>();
    // The callbacks need the card pointer, but the card needs the actions first, so the pointer is
    // filled in after construction and read only when a button is pressed.
    auto shown = std::make_shared<QPointer<NoticeCard>>();
    QList<NoticeCard::Action> actions;
    for (const auto &[title, prominent] : buttons) {
        // Each action records its title, hides the card and schedules its deletion.
        actions.append({title, prominent, [pressed, shown, title] {
                            *pressed = title;
                            (*shown)->hide();
                            (*shown)->deleteLater();
                        }});
    }
    *shown = new NoticeCard(NoticeOutcome::failed, std::nullopt, QStringLiteral("Couldn't open Mail"), std::nullopt,
                            std::nullopt, std::nullopt, actions, 320, view);
    (*shown)->move(20, 100);
    (*shown)->show();
    // The keys button is the one in actionButtons() at the index of the last prominent entry; with
    // no prominent entry it stays null.
    QAbstractButton *keys = nullptr;
    for (qsizetype at = 0; at < buttons.size(); ++at) {
        if (buttons.at(at).second)
            keys = (*shown)->actionButtons().at(at);
    }
    return {shown->data(), keys, [pressed] { return *pressed; }};
}

} // namespace

TEST(CardFocus, ACardTakesTheKeysWhenShownLeavesByThemAndGivesThemBack)
{
    // Shared by every sheet case and cleared at the start of each case.
    CountedConfirm::Pending pending;
    QString confirmed;
    // sheet(returnConfirms) yields a show function whose Return behaviour, and so whose expected
    // keys button, follows the flag.
    const auto sheet = [&pending, &confirmed](bool returnConfirms) {
        return [&pending, &confirmed, returnConfirms](QWidget *view) {
            ConfirmCount *shows = confirmCount(view, &pending, true);
            // Asking sets pending, and the ConfirmCount made for the view then offers the sheet.
            // The callback records a confirmation.
            CountedConfirm(2, QStringLiteral("Move 2 apps to the Trash?"), QStringLiteral("Their settings go with them."),
                           QStringLiteral("Move to Trash"), returnConfirms,
                           [&confirmed] { confirmed = QStringLiteral("Move to Trash"); })
                .ask(pending);
            ConfirmSheet *card = shows->sheet();
            // When Return confirms, the confirm button should have the keys; otherwise the cancel
            // button should.
            return Up{card, returnConfirms ? card->confirmButton() : card->cancelButton(),
                      [&pending, &confirmed] {
                          // A pending value still present means the question is unanswered. Once
                          // it is answered without a confirmation, the answer counts as Cancel.
                          if (pending.value())
                              return QString();
                          return confirmed.isEmpty() ? QStringLiteral("Cancel") : confirmed;
                      }};
        };
    };
    // Escape on a lone OK notice presses OK. Beside Cancel, Escape presses Cancel, while Enter and
    // Return press the prominent button. On a sheet, Escape always cancels.
    const Case cases[] = {
        {"a notice's one OK, by Escape", [](QWidget *view) { return notice(view, {{QStringLiteral("OK"), true}}); },
         Qt::Key_Escape, QStringLiteral("OK")},
        {"a notice's one OK, by Return", [](QWidget *view) { return notice(view, {{QStringLiteral("OK"), true}}); },
         Qt::Key_Return, QStringLiteral("OK")},
        {"a notice's Cancel and Open, by Escape",
         [](QWidget *view) { return notice(view, {{QStringLiteral("Cancel"), false}, {QStringLiteral("Open"), true}}); },
         Qt::Key_Escape, QStringLiteral("Cancel")},
        {"a notice's Cancel and Open, by Enter",
         [](QWidget *view) { return notice(view, {{QStringLiteral("Cancel"), false}, {QStringLiteral("Open"), true}}); },
         Qt::Key_Enter, QStringLiteral("Open")},
        {"a notice's Open and Later, by Return",
         [](QWidget *view) { return notice(view, {{QStringLiteral("Open"), true}, {QStringLiteral("Later"), false}}); },
         Qt::Key_Return, QStringLiteral("Open")},
        {"a confirmation Return confirms, by Return", sheet(true), Qt::Key_Return, QStringLiteral("Move to Trash")},
        {"a confirmation Return confirms, by Escape", sheet(true), Qt::Key_Escape, QStringLiteral("Cancel")},
        {"a confirmation Return does not confirm, by Escape", sheet(false), Qt::Key_Escape, QStringLiteral("Cancel")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pending.set(std::nullopt);
        confirmed.clear();
        KitStage stage(Appearance::light, {600, 400});
        auto *view = stage.place(new QWidget, QRect(0, 0, 600, 400));
        auto *field = new QLineEdit(view);
        field->setGeometry(20, 20, 200, 24);
        field->show();
        // The field holds the focus before the card appears, so the test can check that the focus
        // comes back to it.
        stage.activate();
        field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(field->hasFocus());

        const Up up = c.show(view);
        ASSERT_NE(up.card, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), up.keys) << "its default button has the keys";
        // Clicked on the window handle, so the key takes the window's normal delivery path.
        QTest::keyClick(stage.root.windowHandle(), c.key);
        EXPECT_EQ(up.pressed(), c.pressed);
        // Deletion is deferred, so the test waits until the card is gone or hidden.
        EXPECT_TRUE(QTest::qWaitFor([&up] { return !up.card || !up.card->isVisible(); })) << "the card stayed";
        EXPECT_EQ(QApplication::focusWidget(), field) << "the focus went elsewhere";
    }
}

// A notice is no question: while its button has the keys, the window's menu
// shortcuts and key claims go on working, and only its own keys are its.
TEST(CardFocus, ANoticeWithTheKeysLeavesTheWindowsOtherKeysWorking)
{
    KitStage stage(Appearance::light, {600, 400});
    auto *view = stage.place(new QWidget, QRect(0, 0, 600, 400));
    int quits = 0;
    int news = 0;
    int escapes = 0;
    // The window owns a Ctrl+Q action and, through the view, window-rank key claims for
    // Ctrl+Shift+N and Escape.
    auto *quit = new QAction(QStringLiteral("Quit"), &stage.root);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QObject::connect(quit, &QAction::triggered, [&quits] { ++quits; });
    stage.root.addAction(quit);
    new KeyClaim(view, KeyClaim::Rank::window, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)}, [&news] { ++news; });
    new KeyClaim(view, KeyClaim::Rank::window, {QKeySequence(Qt::Key_Escape)}, [&escapes] { ++escapes; });
    stage.activate();

    const Up up = notice(view, {{QStringLiteral("OK"), true}});
    ASSERT_EQ(QApplication::focusWidget(), up.keys);
    // Both shortcuts must still reach the window while the notice's button has the focus, and the
    // notice stays up.
    QTest::keyClick(stage.root.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(stage.root.windowHandle(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(quits, 1) << "the menu's shortcut did not reach the window";
    EXPECT_EQ(news, 1) << "the window's key claim did not act";
    ASSERT_NE(up.card, nullptr);
    EXPECT_TRUE(up.card->isVisible());

    // Escape belongs to the notice: it presses OK and the window's Escape claim never fires.
    QTest::keyClick(stage.root.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(up.pressed(), QStringLiteral("OK"));
    EXPECT_EQ(escapes, 0) << "the notice's own Escape went to the window";
}
