// Where the application moves the focus after a key, the control it lands on
// shows its ring, so a person working by keys keeps their place; after a
// click it shows none.
#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/tests/RecordingCalls.h"
#include "HarbrixUI/tests/TestAnimationDriver.h"
#include "HarbrixUI/windows/NoticeCard.h"
#include "Tarvock/app/AppDelegate.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/AppRow.h"
#include "Tarvock/windows/ConfirmCard.h"
#include "Tarvock/windows/DraftFoot.h"
#include "Tarvock/windows/DraftForm.h"
#include "Tarvock/windows/LibraryView.h"
#include "Tarvock/windows/MainView.h"
#include "Tarvock/windows/NameAndAddress.h"
#include "Tarvock/windows/OptionsView.h"

#include "MadeAppsFolder.h"
#include "app/AppTesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Tarvock;
using namespace Tarvock::Testing;

namespace {

// How many pixels two pictures of the same size differ in by more than a shade.
int apart(const QImage &a, const QImage &b)
{
    // The red, green and blue differences of each pixel are added, and the pixel counts when the
    // sum is over 48. For example, (100,100,100) against (120,120,120) sums to 60 and counts,
    // while a difference of 16 in each channel sums to exactly 48 and does not. Both pictures are
    // read over a's size, so b must be at least that large.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 48)
                ++count;
        }
    }
    return count;
}

// The main window with one app, Mail, on a desktop that opens nothing.
struct Window
{
    // Mail is the only app. With refuseOpen set, the recorded desktop calls turn an Open down, so
    // opening Mail raises a notice rather than launching anything. The delegate is then built over
    // that folder, and its window is shown at once.
    Window()
    {
        place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"));
        refusing.refuseOpen = true;
        delegate = std::make_unique<AppDelegate>(QStringList(), servicesOver(place, apps, refusing.calls(), false));
        window = shownMainWindow(*delegate);
    }

    [[nodiscard]] MainView *main() const { return qobject_cast<MainView *>(window->centralWidget()); }
    [[nodiscard]] AppRow *row() const
    {
        // Null while another screen is current or before the library has made its rows. The test
        // loop waits for this to be non-null before any way runs, and several ways wait on it
        // again to see the library come back.
        auto *library = qobject_cast<LibraryView *>(main()->currentScreen());
        return library && !library->rows().isEmpty() ? library->rows().first() : nullptr;
    }
    template<typename Screen>
    [[nodiscard]] Screen *screen() const
    {
        return qobject_cast<Screen *>(main()->currentScreen());
    }

    // Whether `done` comes true while time runs on.
    bool until(const std::function<bool()> &done)
    {
        // Each poll first moves the test animation clock by 40 ms, so animations finish in
        // simulated time while qWaitFor keeps events flowing. It gives up and returns false after
        // 5000 ms of real time.
        return QTest::qWaitFor([&] {
            clock.advance(40);
            return done();
        }, 5000);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // The key goes to the window handle, so it takes the application's own path through focus,
        // shortcuts and menus, as a typed key would.
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }

    void click(QWidget *button)
    {
        // The button's centre is mapped into window coordinates, so the press lands on whatever is
        // drawn there, as a real pointer's would.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(window.get(), button->rect().center()));
    }

    QImage picture(const QRect &area)
    {
        // A second of animation time and a pass of the event loop let a ring finish fading in or
        // out before the grab.
        clock.advance(1000);
        QCoreApplication::processEvents();
        return window->grab(area).toImage();
    }

    // Whether `control`, which has the focus, draws a ring: the window
    // around it changes when the focus leaves it.
    bool ringDrawn(QWidget *control)
    {
        // The control's rectangle is grown by 6 pixels on each side, so a ring drawn just outside
        // its bounds is caught. More than 40 changed pixels between the focused and unfocused
        // pictures counts as a ring.
        const QRect around = QRect(control->mapTo(window.get(), QPoint()), control->size()).adjusted(-6, -6, 6, 6);
        const QImage focused = picture(around);
        // Clearing the focus takes any ring away, so the second picture is the baseline. The
        // control is left unfocused afterwards, which is why this check runs last.
        control->clearFocus();
        return apart(focused, picture(around)) > 40;
    }

    // From Tab onto the row's Open, Tab onto More and Space, then Down
    // `downs` times and Return: a choice of the row's menu, by keys.
    void chooseFromTheMenu(int downs)
    {
        // Open takes the focus with a Tab reason, so the walk starts as if by keys. A failed
        // ASSERT here returns from this helper only; the caller then finds no card or form,
        // returns null, and the test loop rejects it.
        row()->openButton()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), row()->moreButton());
        press(Qt::Key_Space);
        ASSERT_TRUE(until([this] { return row()->menu()->isVisible(); }));
        for (int down = 0; down < downs; ++down)
            press(Qt::Key_Down);
        press(Qt::Key_Return);
    }

    // The notice of an Open the desktop refused, opened from the row's Open.
    QPointer<HarbrixUI::NoticeCard> openRefused(bool byKeys)
    {
        // Open is focused the same way for both kinds, so whether the ring should show afterwards
        // turns only on Space versus the click.
        QAbstractButton *open = row()->openButton();
        open->setFocus(Qt::TabFocusReason);
        if (byKeys)
            press(Qt::Key_Space);
        else
            click(open);
        // Returns a null pointer when no notice appears in time, and callers treat null as a
        // failed way.
        EXPECT_TRUE(until([this] { return main()->notice() && main()->notice()->isVisible(); }));
        return main()->notice();
    }

    // Declared first, so it is destroyed after the window and the delegate whose animations it
    // drives.
    TestAnimationDriver clock;
    MadeAppsFolder place;
    // Initialised from place, which is declared above it and so is built first.
    QString apps = place.path(QStringLiteral("Apps"));
    RecordingCalls refusing;
    std::unique_ptr<AppDelegate> delegate;
    // Declared after the delegate, so the window is destroyed before the delegate it was shown
    // from.
    std::unique_ptr<QMainWindow> window;
};

// One scenario for the test. It holds a name for SCOPED_TRACE, a function that drives a fresh
// window and returns the control that should end up focused, and whether the last step was a key,
// which decides whether the ring must show.
struct Way
{
    const char *name;
    std::function<QWidget *(Window &)> go; // the control that should end with the keys
    bool byKeys;
};

// The menu opens with its first item active, so five Downs move from Edit to the sixth item.
constexpr int downsToTrash = 5; // Edit, Duplicate, Show, Copy Address, Clear Data, Move to Trash

// By keys, the given key answers the notice; by pointer, the notice's first action button is
// clicked and the key is ignored. Either way, the focus is expected back on the row's Open that
// raised the notice.
QWidget *leaveTheNotice(Window &w, bool byKeys, Qt::Key key)
{
    QPointer<HarbrixUI::NoticeCard> notice = w.openRefused(byKeys);
    if (!notice)
        return nullptr;
    if (byKeys)
        w.press(key);
    else
        w.click(notice->actionButtons().first());
    // The QPointer turns null once the notice is deleted, which is how its leaving is seen.
    EXPECT_TRUE(w.until([&notice] { return notice.isNull(); }));
    return w.row()->openButton();
}

QWidget *trashCard(Window &w)
{
    w.chooseFromTheMenu(downsToTrash);
    EXPECT_TRUE(w.until([&w] { return w.main()->confirmCard() && w.main()->confirmCard()->isVisible(); }));
    return w.main()->confirmCard();
}

QWidget *editForm(Window &w)
{
    w.chooseFromTheMenu(0);
    EXPECT_TRUE(w.until([&w] { return w.screen<EditView>() != nullptr; }));
    return w.screen<EditView>();
}

QWidget *optionsScreen(Window &w, bool byKeys)
{
    // The edit form is always reached by keys through the row's menu; only the More Options step
    // differs between the two ways.
    auto *form = static_cast<DraftForm *>(editForm(w));
    if (!form)
        return nullptr;
    QAbstractButton *more = form->foot()->moreOptionsButton();
    if (byKeys) {
        more->setFocus(Qt::TabFocusReason);
        w.press(Qt::Key_Space);
    } else {
        w.click(more);
    }
    EXPECT_TRUE(w.until([&w] { return w.screen<OptionsView>() != nullptr; }));
    // The first tab chip, where Tab goes first.
    return w.screen<OptionsView>() ? w.screen<OptionsView>()->tabPicker()->chip(0) : nullptr;
}

TEST(KeyFocus, WhereverTheApplicationMovesTheFocusAfterAKeyItsRingShows)
{
    // Each way runs in a Window of its own, so neither focus nor screen state carries over from
    // one way to the next.
    const Way ways[] = {
        {"Escape on the notice", [](Window &w) { return leaveTheNotice(w, true, Qt::Key_Escape); }, true},
        {"Return on the notice", [](Window &w) { return leaveTheNotice(w, true, Qt::Key_Return); }, true},
        {"a click on the notice's OK", [](Window &w) { return leaveTheNotice(w, false, Qt::Key_unknown); }, false},
        {"the Trash card, opened from the row's menu",
         [](Window &w) -> QWidget * {
             auto *card = static_cast<ConfirmCard *>(trashCard(w));
             return card ? card->confirmButton() : nullptr;
         },
         true},
        {"Escape from the Trash card",
         [](Window &w) -> QWidget * {
             auto *card = static_cast<ConfirmCard *>(trashCard(w));
             if (!card)
                 return nullptr;
             w.press(Qt::Key_Escape);
             EXPECT_TRUE(w.until([&w] { return !w.main()->confirmCard(); }));
             return w.row()->moreButton();
         },
         true},
        {"Cancel clicked on the Trash card",
         [](Window &w) -> QWidget * {
             auto *card = static_cast<ConfirmCard *>(trashCard(w));
             if (!card)
                 return nullptr;
             w.click(card->cancelButton());
             EXPECT_TRUE(w.until([&w] { return !w.main()->confirmCard(); }));
             return w.row()->moreButton();
         },
         false},
        {"Escape from the edit form",
         [](Window &w) -> QWidget * {
             if (!editForm(w))
                 return nullptr;
             w.press(Qt::Key_Escape);
             EXPECT_TRUE(w.until([&w] { return w.row() && w.row()->isVisible(); }));
             return w.row()->moreButton();
         },
         true},
        {"Cancel clicked on the edit form opened from the row's menu by keys",
         [](Window &w) -> QWidget * {
             auto *form = static_cast<DraftForm *>(editForm(w));
             if (!form)
                 return nullptr;
             w.click(form->foot()->cancelButton());
             EXPECT_TRUE(w.until([&w] { return w.row() && w.row()->isVisible(); }));
             return w.row()->moreButton();
         },
         false},
        {"Duplicate",
         [](Window &w) -> QWidget * {
             w.chooseFromTheMenu(1);
             EXPECT_TRUE(w.until([&w] { return w.screen<NewAppView>() != nullptr; }));
             auto *form = w.screen<NewAppView>();
             return form ? form->nameAndAddress()->nameField()->editor() : nullptr;
         },
         true},
        {"the options screen, opened by keys", [](Window &w) { return optionsScreen(w, true); }, true},
        {"the options screen, opened by a click", [](Window &w) { return optionsScreen(w, false); }, false},
        {"Escape from the options screen",
         [](Window &w) -> QWidget * {
             if (!optionsScreen(w, true))
                 return nullptr;
             w.press(Qt::Key_Escape);
             EXPECT_TRUE(w.until([&w] { return w.screen<EditView>() != nullptr; }));
             auto *form = w.screen<EditView>();
             return form ? form->nameAndAddress()->nameField()->editor() : nullptr;
         },
         true},
        {"Alt+T and Escape twice",
         [](Window &w) -> QWidget * {
             QAbstractButton *open = w.row()->openButton();
             open->setFocus(Qt::TabFocusReason);
             QMenuBar *bar = w.window->menuBar();
             // The first menu bar title is grabbed while idle, so after Alt+T and one Escape it
             // can be compared for the lit look that the keys leave on it.
             const QRect title = bar->actionGeometry(bar->actions().first());
             const QImage idle = bar->grab(title).toImage();
             QMenu *app = bar->actions().first()->menu();
             w.press(Qt::Key_T, Qt::AltModifier);
             EXPECT_TRUE(w.until([app] { return app->isVisible(); }));
             w.press(Qt::Key_Escape);
             EXPECT_TRUE(w.until([app] { return !app->isVisible(); }));
             // More than a third of the title's pixels must change; a 60 by 20 title, for example,
             // needs over 400.
             EXPECT_GT(apart(bar->grab(title).toImage(), idle), title.width() * title.height() / 3)
                 << "the title the keys rest on is not lit";
             // The second Escape leaves the menu bar, and the focus should fall back to Open,
             // where it was before Alt+T.
             w.press(Qt::Key_Escape);
             return open;
         },
         true},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        Window w;
        ASSERT_TRUE(w.until([&w] { return w.row() != nullptr; }));
        QWidget *expected = way.go(w);
        // A null control means the way's own steps failed, so the ASSERT stops the whole test
        // here.
        ASSERT_NE(expected, nullptr);
        QWidget *focus = QApplication::focusWidget();
        // A wrong focus is reported and the way is skipped, since the ring checks would then be
        // about another control.
        if (focus != expected) {
            ADD_FAILURE() << "the focus is on a " << (focus ? focus->metaObject()->className() : "nothing");
            continue;
        }
        // Both the ring's own flag and the drawn pixels are checked, so a ring that is flagged but
        // not painted, or painted without the flag, fails either way.
        EXPECT_EQ(HarbrixUI::FocusRing::shows(focus), way.byKeys);
        EXPECT_EQ(w.ringDrawn(focus), way.byKeys);
    }
}

} // namespace
