// What the main window says when the desktop takes nothing that a person
// asked it to open or show.
#include "Tarvock/app/AppDelegate.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/AppRow.h"
#include "Tarvock/windows/DraftFoot.h"
#include "Tarvock/windows/DraftForm.h"
#include "Tarvock/windows/LibraryView.h"
#include "Tarvock/windows/MainView.h"

#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/tests/TestAnimationDriver.h"
#include "HarbrixUI/windows/NoticeCard.h"

#include "HarbrixUI/tests/RecordingCalls.h"
#include "MadeAppsFolder.h"
#include "app/AppTesting.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Tarvock;
using namespace Tarvock::Testing;
using HarbrixUI::NoticeCard;

namespace {

// The main window of an application whose desktop refuses every open and
// every reveal.
struct RefusingDesktop
{
    // Builds a library with one app, Mail, in the Apps folder, and a desktop that refuses both
    // opening and revealing. The delegate gets the recording calls, so each request lands in
    // `refusing` and can be counted.
    RefusingDesktop()
    {
        place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"));
        refusing.refuseOpen = true;
        refusing.refuseReveal = true;
        delegate = std::make_unique<AppDelegate>(QStringList(), servicesOver(place, apps, refusing.calls(), true));
        window = shownMainWindow(*delegate);
    }

    [[nodiscard]] MainView *main() const { return qobject_cast<MainView *>(window->centralWidget()); }
    [[nodiscard]] TarvockModel &model() const { return delegate->model(); }

    [[nodiscard]] AppRow *row() const
    {
        // Null when the current screen is not the library or the library has no rows, so callers
        // check it before using the first row.
        auto *library = qobject_cast<LibraryView *>(main()->currentScreen());
        return library && !library->rows().isEmpty() ? library->rows().first() : nullptr;
    }

    // A person's click on a button of the window.
    void click(QWidget *button) const
    {
        // Clicks at the button's centre in window coordinates through the window's handle, as a
        // person would. Whatever lies on top at that point takes the click, so a notice covering
        // the button would take it instead.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(window.get(), button->rect().center()));
    }

    // The notices the window shows now.
    [[nodiscard]] QList<NoticeCard *> notices() const
    {
        QList<NoticeCard *> shown;
        // Only visible cards count, so a card that exists but is hidden is not a shown notice.
        for (NoticeCard *card : window->findChildren<NoticeCard *>()) {
            if (card->isVisible())
                shown.append(card);
        }
        return shown;
    }

    [[nodiscard]] static QStringList textsOf(const NoticeCard *card)
    {
        QStringList texts;
        // Gathers every text block under the card, title and detail alike. The tests look for the
        // detail with `contains` and do not depend on order.
        for (const HarbrixUI::TextBlock *text : card->findChildren<HarbrixUI::TextBlock *>())
            texts.append(text->text());
        return texts;
    }

    MadeAppsFolder place;
    // Members are built in declaration order. `place` must exist before `apps` asks it for a path,
    // and `refusing` before the delegate takes its calls. They are destroyed in reverse, so the
    // window goes before the delegate it was shown from.
    QString apps = place.path(QStringLiteral("Apps"));
    RecordingCalls refusing;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<QMainWindow> window;
};

} // namespace

TEST(OpeningNotice, EachOpeningTheDesktopRefusesLeavesItsNoticeUntilOK)
{
    // The Acknowledgements case expects the detail to name this folder inside the test bundle, not
    // the Apps folder.
    const QString resources = QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/Resources");
    // The detail says what would not go and where it is.
    const auto opensNot = [](const QString &folder) {
        return QStringLiteral("Nothing on this computer is set up to open it. It's in ") + folder + u'.';
    };
    const auto showsNot = [](const QString &folder) {
        return QStringLiteral("Nothing on this computer is set up to show it. It's in ") + folder + u'.';
    };
    // Each case names an action a person takes, the notice title it should bring, and the detail
    // line. The detail is computed from the fixture because the Apps path is known only once the
    // folder is made.
    const struct
    {
        const char *name;
        std::function<void(RefusingDesktop &)> act;
        QString title;
        std::function<QString(const RefusingDesktop &)> detail;
    } cases[] = {
        {"the row's Open",
         [](RefusingDesktop &t) { t.click(t.row()->openButton()); },
         QStringLiteral("Couldn't open Mail"),
         [&](const RefusingDesktop &t) { return opensNot(t.apps); }},
        {"Show in Finder from the row's menu",
         [](RefusingDesktop &t) {
             // The menu opens asynchronously, so the test waits until it is visible before sending
             // keys to its window.
             t.click(t.row()->moreButton());
             QMenu *menu = t.row()->menu();
             ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
             // Edit, Duplicate, then past the line Show in Finder.
             for (int down = 0; down < 3; ++down)
                 QTest::keyClick(menu->windowHandle(), Qt::Key_Down);
             // Return triggers the highlighted item, which is Show in Finder after three Down
             // presses.
             QTest::keyClick(menu->windowHandle(), Qt::Key_Return);
         },
         QStringLiteral("Couldn't show Mail in Finder"),
         [&](const RefusingDesktop &t) { return showsNot(t.apps); }},
        {"Acknowledgements from the application menu",
         [](RefusingDesktop &t) { t.window->findChild<QAction *>(QStringLiteral("acknowledgements"))->trigger(); },
         QStringLiteral("Couldn't open Acknowledgements"),
         [&](const RefusingDesktop &) { return opensNot(resources); }},
        {"the new app, opened once made",
         [](RefusingDesktop &t) {
             // Duplicating the first app puts the new-app form on screen. Clicking its primary
             // button makes the app, and the made app is then opened through the refusing desktop,
             // hence the title Mail 2.
             t.model().duplicate(t.model().apps().first());
             auto *form = qobject_cast<NewAppView *>(t.main()->currentScreen());
             ASSERT_NE(form, nullptr);
             ASSERT_TRUE(QTest::qWaitFor([form] { return form->foot()->primaryButton()->isEnabled(); }));
             t.click(form->foot()->primaryButton());
             // Making can be slow, so this wait allows up to 30000 ms. A failed ASSERT here
             // returns only from this lambda, and the loop's checks below still run.
             ASSERT_TRUE(QTest::qWaitFor(
                 [&t] { return !t.model().making() && t.model().screen() == TarvockModel::Screen::library; }, 30000));
             ASSERT_EQ(t.model().makeProblem(), std::nullopt);
         },
         QStringLiteral("Couldn't open Mail 2"),
         [&](const RefusingDesktop &t) { return opensNot(t.apps); }},
    };
    // A fresh fixture per case keeps recorded calls and notices from carrying over between cases.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RefusingDesktop t;
        ASSERT_NE(t.row(), nullptr);
        ASSERT_TRUE(t.notices().isEmpty());
        c.act(t);
        // Exactly one request, either an open or a reveal, reached the desktop.
        EXPECT_EQ(t.refusing.opened.size() + t.refusing.revealed.size(), 1) << "the desktop was asked once";
        // ADD_FAILURE with `continue` records the missing notice and goes on to the next case,
        // where an ASSERT would end the whole test.
        if (!QTest::qWaitFor([&t] { return !t.notices().isEmpty(); }, 5000)) {
            ADD_FAILURE() << "no notice";
            continue;
        }
        const QList<NoticeCard *> shown = t.notices();
        ASSERT_EQ(shown.size(), 1);
        NoticeCard *notice = shown.first();
        EXPECT_EQ(notice->outcome(), HarbrixUI::NoticeOutcome::failed);
        EXPECT_EQ(notice->title(), c.title);
        // On failure, prints every text on the card joined by `|`.
        EXPECT_TRUE(RefusingDesktop::textsOf(notice).contains(c.detail(t))) << RefusingDesktop::textsOf(notice).join(u'|').toStdString();
        EXPECT_TRUE(t.main()->currentScreen()->isEnabled()) << "the window goes on working under it";

        // The notice stays until the person's OK.
        QTest::qWait(300);
        // After 300 ms the notice is still the only one shown, so it did not time out on its own.
        ASSERT_EQ(t.notices().size(), 1);
        ASSERT_EQ(notice->actionButtons().size(), 1);
        QAbstractButton *ok = notice->actionButtons().first();
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        // The QPointer goes null only when the card is deleted, so the wait checks that the card
        // is removed, not just hidden.
        QPointer<NoticeCard> going = notice;
        t.click(ok);
        EXPECT_TRUE(QTest::qWaitFor([&going] { return going.isNull(); }, 5000));
        EXPECT_TRUE(t.notices().isEmpty());
    }
}

// A notice over a form leaves the form's buttons to the person, and goes
// when the person goes on to another screen.
TEST(OpeningNotice, ANoticeLeavesTheFormsButtonsClearAndGoesWithItsScreen)
{
    RefusingDesktop t;
    t.model().duplicate(t.model().apps().first());
    auto *form = qobject_cast<NewAppView *>(t.main()->currentScreen());
    ASSERT_NE(form, nullptr);
    // The acknowledgements notice comes up while the form is on screen.
    t.window->findChild<QAction *>(QStringLiteral("acknowledgements"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&t] { return !t.notices().isEmpty(); }, 5000));
    NoticeCard *notice = t.notices().first();
    // The card's rectangle and each button's rectangle are mapped to window coordinates so they
    // can be compared.
    const QRect card(notice->mapTo(t.window.get(), QPoint()), notice->size());
    for (QAbstractButton *button : {form->foot()->moreOptionsButton(), form->foot()->cancelButton(),
                                    form->foot()->primaryButton()}) {
        const QRect place(button->mapTo(t.window.get(), QPoint()), button->size());
        EXPECT_FALSE(card.intersects(place)) << button->text().toStdString();
    }

    QPointer<NoticeCard> going = notice;
    // Because the card does not cover Cancel, the click at Cancel's centre reaches it.
    t.click(form->foot()->cancelButton());
    EXPECT_EQ(t.model().screen(), TarvockModel::Screen::library) << "Cancel took the click";
    EXPECT_TRUE(QTest::qWaitFor([&going] { return going.isNull(); }, 5000)) << "the notice stayed on the library";
    // Leaving the screen clears the model's notice as well as removing the card.
    EXPECT_EQ(t.model().notice(), std::nullopt);
}

// The notice comes and goes with the kit's quick timing, as the question's card does.
TEST(OpeningNotice, TheNoticeFadesInAndOutWithTheQuickTiming)
{
    // The test drives animation time by hand. After 90 the card is partly opaque, and after 190 in
    // all it is fully opaque, so the fade ends between those points.
    TestAnimationDriver clock;
    MadeAppsFolder place;
    // Uses a bare model and MainView, with no AppDelegate or QMainWindow, so only the view's own
    // animation is at work.
    TarvockModel model(place.builder(), place.path(QStringLiteral("Apps")), loopbackLookup(), HarbrixUI::MacCalls{},
                       std::nullopt, place.defaults);
    MainView main(&model, HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    model.setNotice(TarvockModel::couldntOpen(QStringLiteral("Mail"), QStringLiteral("/Apps/Mail.app")));
    QPointer<NoticeCard> notice = main.notice();
    ASSERT_NE(notice, nullptr);
    clock.advance(90);
    EXPECT_GT(HarbrixUI::Modifiers::of(notice)->opacity(), 0);
    EXPECT_LT(HarbrixUI::Modifiers::of(notice)->opacity(), 1);
    clock.advance(100);
    EXPECT_EQ(HarbrixUI::Modifiers::of(notice)->opacity(), 1);

    model.setNotice(std::nullopt);
    // The view lets go of the card at once, but the card object lives on while it fades out.
    EXPECT_EQ(main.notice(), nullptr);
    clock.advance(90);
    ASSERT_FALSE(notice.isNull()) << "it fades out first";
    EXPECT_LT(HarbrixUI::Modifiers::of(notice)->opacity(), 1);
    clock.advance(100);
    // Deletion may come after the fade ends rather than at that instant, so the test waits for the
    // pointer to clear.
    EXPECT_TRUE(QTest::qWaitFor([&notice] { return notice.isNull(); }));
}

// The notice takes the keys: its OK has the focus, Escape or Return takes
// it away, and the focus goes back to the button that opened the app.
TEST(OpeningNotice, EscapeOrReturnTakesTheNoticeAwayAndTheFocusGoesBack)
{
    // Escape, Return and the keypad's Enter must each dismiss the notice.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        RefusingDesktop t;
        ASSERT_NE(t.row(), nullptr);
        QAbstractButton *open = t.row()->openButton();
        // Tab focus reason makes the focus look like keyboard navigation, the state a person using
        // keys would be in.
        open->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(open->hasFocus());
        // Space presses the focused Open button, and the refusing desktop brings up the notice.
        QTest::keyClick(t.window->windowHandle(), Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&t] { return !t.notices().isEmpty(); }, 5000));
        QPointer<NoticeCard> notice = t.notices().first();
        EXPECT_EQ(QApplication::focusWidget(), notice->actionButtons().first()) << "its OK has the keys";

        QTest::keyClick(t.window->windowHandle(), key);
        // The key clears the model's notice right away, while removing the card may take longer.
        EXPECT_EQ(t.model().notice(), std::nullopt);
        EXPECT_TRUE(QTest::qWaitFor([&notice] { return notice.isNull(); }, 5000));
        // Focus returns to the Open button that started it, not to whatever the notice held.
        EXPECT_EQ(QApplication::focusWidget(), open) << "the focus did not come back";
    }
}
