// Return on a focused button presses that button and no other; from any
// other control it goes on to the window's or the card's default.
#include "HarbrixUI/controls/DangerButton.h"
#include "HarbrixUI/controls/GlowSwitch.h"
#include "HarbrixUI/controls/KeyClaim.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/RowIconButton.h"
#include "HarbrixUI/controls/SymbolButton.h"
#include "HarbrixUI/controls/TickBox.h"
#include "HarbrixUI/flows/ConfirmCount.h"
#include "HarbrixUI/flows/ConfirmSheet.h"
#include "HarbrixUI/flows/CountedConfirm.h"
#include "HarbrixUI/flows/TextButton.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/NoticeCard.h"
#include "HarbrixUI/windows/SettingsSwitch.h"

#include "KitStage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace HarbrixUI;

namespace {

struct Focused
{
    const char *name;
    std::function<QWidget *()> make;
    // A button presses itself; any other control hands Return on.
    bool presses;
};

} // namespace

// The window's default (a claim of Return, as a screen's primary button
// has) runs only when the focused control has no action of its own for it.
TEST(ReturnKey, AFocusedButtonPressesItselfAndOtherControlsHandReturnOn)
{
    const Focused cases[] = {
        {"pill button", [] { return new PillButton(QStringLiteral("Cancel")); }, true},
        {"danger button", [] { return new DangerButton(QStringLiteral("Move to Trash")); }, true},
        {"row icon button", [] { return new RowIconButton(QStringLiteral("ellipsis"), QStringLiteral("More")); }, true},
        {"symbol button",
         [] {
             auto *button = new SymbolButton(QStringLiteral("xmark"), 13, Ink::secondary(), QStringLiteral("Clear"));
             button->setFocusPolicy(Qt::TabFocus);
             return button;
         },
         true},
        {"text button", [] { return new TextButton(QStringLiteral("Undo"), Font::body13()); }, true},
        {"tick box", [] { return new TickBox(false); }, false},
        {"glow switch", [] { return new GlowSwitch(QStringLiteral("Blocking")); }, false},
        {"settings switch", [] { return new SettingsSwitch(QStringLiteral("Open at login"), std::nullopt, false); }, false},
        {"one-line field", [] { return new QLineEdit; }, false},
    };
    for (const Focused &c : cases) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Return ? ", Return" : ", Enter"));
            KitStage stage(Appearance::light, {500, 200});
            auto *view = stage.place(new QWidget, QRect(0, 0, 500, 200));
            int defaults = 0;
            new KeyClaim(view, KeyClaim::Rank::window, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                         [&defaults] { ++defaults; });
            QWidget *control = c.make();
            control->setParent(view);
            control->setGeometry(20, 20, 200, 40);
            control->show();
            std::optional<QSignalSpy> clicks;
            if (auto *button = qobject_cast<QAbstractButton *>(control))
                clicks.emplace(button, &QAbstractButton::clicked);
            const auto clicked = [&clicks] { return clicks ? clicks->count() : 0; };
            stage.activate();
            control->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(control->hasFocus());

            QTest::keyClick(stage.root.windowHandle(), key);
            if (c.presses) {
                EXPECT_EQ(clicked(), 1) << "the focused button was not pressed";
                EXPECT_EQ(defaults, 0) << "the window's default was pressed too";
            } else {
                EXPECT_EQ(defaults, 1) << "Return did not go on to the window's default";
                EXPECT_EQ(clicked(), 0) << "Return acted on the control";
            }
        }
    }
}

namespace {

// A card whose default button has the keys when it shows, with the person's
// Tab moved to another of its buttons; what Return then pressed.
struct CardCase
{
    const char *name;
    // Shows the card over `view`; its buttons, the default first, and what
    // was pressed.
    std::function<std::pair<QList<QAbstractButton *>, std::function<QString()>>(QWidget *view)> show;
};

} // namespace

// A card's Return goes to its confirming button from wherever the focus is,
// unless the focus is on another of its buttons: that one is pressed.
TEST(ReturnKey, ACardsDefaultYieldsToItsFocusedButton)
{
    CountedConfirm::Pending pending;
    QString pressed;
    const CardCase cases[] = {
        {"a confirmation sheet",
         [&pending, &pressed](QWidget *view) {
             ConfirmCount *shows = confirmCount(view, &pending, true);
             CountedConfirm(2, QStringLiteral("Move 2 apps to the Trash?"), QStringLiteral("Their settings go with them."),
                            QStringLiteral("Move to Trash"), true, [&pressed] { pressed = QStringLiteral("Move to Trash"); })
                 .ask(pending);
             ConfirmSheet *sheet = shows->sheet();
             QObject::connect(sheet->cancelButton(), &QAbstractButton::clicked, [&pressed] {
                 pressed = QStringLiteral("Cancel");
             });
             return std::pair{QList<QAbstractButton *>{sheet->confirmButton(), sheet->cancelButton()},
                              std::function<QString()>([&pressed] { return pressed; })};
         }},
        {"a notice with Cancel and Open",
         [&pressed](QWidget *view) {
             QList<NoticeCard::Action> actions{
                 {QStringLiteral("Cancel"), false, [&pressed] { pressed = QStringLiteral("Cancel"); }},
                 {QStringLiteral("Open"), true, [&pressed] { pressed = QStringLiteral("Open"); }}};
             auto *card = new NoticeCard(NoticeOutcome::failed, std::nullopt, QStringLiteral("Couldn't open Mail"),
                                         std::nullopt, std::nullopt, std::nullopt, actions, 320, view);
             card->move(20, 100);
             card->show();
             const QList<QAbstractButton *> buttons = card->actionButtons();
             return std::pair{QList<QAbstractButton *>{buttons.at(1), buttons.at(0)},
                              std::function<QString()>([&pressed] { return pressed; })};
         }},
    };
    for (const CardCase &c : cases) {
        for (const bool moved : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (moved ? ", Tab to the other button" : ", as it opens"));
            pending.set(std::nullopt);
            pressed.clear();
            KitStage stage(Appearance::light, {600, 400});
            auto *view = stage.place(new QWidget, QRect(0, 0, 600, 400));
            stage.activate();
            const auto [buttons, what] = c.show(view);
            ASSERT_EQ(QApplication::focusWidget(), buttons.at(0)) << "the default button has the keys";
            if (moved)
                buttons.at(1)->setFocus(Qt::TabFocusReason);
            // Pressed, the card may go with its buttons.
            const QString expected = buttons.at(moved ? 1 : 0)->text();
            QTest::keyClick(stage.root.windowHandle(), Qt::Key_Return);
            EXPECT_EQ(what().toStdString(), expected.toStdString());
        }
    }
}
