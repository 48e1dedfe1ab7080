// The built application on a desktop of its own, driven by the keyboard
// alone, at a person's pace: no click anywhere on the road from a typed
// address to the Trash and the settings window.
#include "FernSite.h"
#include "MadeAppsFolder.h"
#include "TestDesktop.h"
#include "WindowPictures.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QTest>


#include <gtest/gtest.h>

using namespace Tarvock::Testing;

namespace {

// A walk over the main window's and the settings window's Tab stops. Each
// press is a step of its own, with its picture kept; the focus must show
// at every stop, so every Tab changes the window's picture.
class KeyboardRoad
{
public:
    explicit KeyboardRoad(TestDesktop &desktop)
        : desktop(desktop)
    {
    }

    // The window's picture, kept as the step's.
    QImage shot(const QString &step, const QString &window) const
    {
        return desktop.shot(screens + u'/' + step + QStringLiteral(".png"), window);
    }

    // Waits for the window to show something else than `before`, lets it
    // settle and keeps its picture.
    QImage next(const QString &window, const QImage &before, const QString &step) const
    {
        (void)QTest::qWaitFor([&] { return !samePage(shot(step, window), before); }, 15000);
        TestDesktop::settle();
        return shot(step, window);
    }

    // How much colour `area` of `picture` holds: the accent ring adds some
    // to the greys and whites around it.
    static qint64 colourIn(const QImage &picture, const QRect &area)
    {
        qint64 sum = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                sum += QColor(picture.pixel(x, y)).hsvSaturation();
        }
        return sum;
    }

    // Presses Tab until the ring shows around `target`, a point of the
    // window; how many presses that took (none when it showed there from the
    // start), or nothing when it never showed.
    std::optional<int> tabTo(const QString &window, QPoint target, const QString &step, int most = 12) const
    {
        const QRect around(target - QPoint(22, 22), QSize(44, 44));
        QImage before = shot(step + QStringLiteral("-tab-0"), window);
        const QImage plain = before;
        for (int press = 1; press <= most; ++press) {
            desktop.keys({QStringLiteral("Tab")});
            QTest::qWait(600);
            const QImage now = shot(step + QStringLiteral("-tab-%1").arg(press), window);
            EXPECT_GT(pixelsChanged(before, now, now.rect()), 0)
                << step.toStdString() << ": Tab " << press << " left the focus where it cannot be seen";
            if (pixelsChanged(plain, now, around) > 20) {
                // The first Tab took a ring away from the target: the focus
                // was back on it from the start, and Shift+Tab returns it.
                if (press == 1 && colourIn(plain, around) > colourIn(now, around)) {
                    desktop.keys({QStringLiteral("shift+Tab")});
                    QTest::qWait(600);
                    return 0;
                }
                return press;
            }
            before = now;
        }
        return std::nullopt;
    }

    TestDesktop &desktop;
    const QString screens = TestDesktop::screensFolder(QStringLiteral("KeyboardRoad-screens"));
};

// The made apps in the apps folder, by name.
QStringList madeApps(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.app")}, QDir::Dirs, QDir::Name);
}

} // namespace

// On a fresh desktop with nothing to open made apps with: the address typed
// as soon as the window shows, Return; Tab to the form's Cancel, Return, and
// nothing is made; the address again, Return; Return in the form's Name
// field makes the app, and Escape takes away the notice that it couldn't be
// opened; Tab to the row's More menu, Edit, a new name, Return; Duplicate
// from the menu, Return; Move to Trash from the menu, Tab to the card's
// Cancel, Return, and the app stays; the menu again, Move to Trash confirmed
// with Return; Ctrl+comma, the settings' chips by Tab and Return, Escape.
TEST(ByKeyboardAlone, FromATypedAddressToTheTrashAndTheSettings)
{
    TestDesktop::Options fresh;
    fresh.sessionBus = true;
    fresh.launcher = false;
    TestDesktop desktop(fresh);
    SKIP_WHEN_MISSING(desktop.missing());
    KeyboardRoad road(desktop);
    const QString folder = desktop.home(QStringLiteral("Applications/Tarvock"));
    const QString support = desktop.home(QStringLiteral(".local/share"));
    FernSite site;

    ASSERT_TRUE(desktop.startApp());
    const QString main = desktop.waitForWindow(QStringLiteral("^Tarvock$"), 60000);
    road.shot(QStringLiteral("01-window"), QStringLiteral("root"));
    ASSERT_FALSE(main.isEmpty()) << "no window";
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.isActive(main); }, 10000)) << "the window did not take the keys";
    const QSize size = desktop.size(main);
    // The first row's More button, at the row's right end.
    const QPoint more{size.width() - 54, 150};
    // The forms' Cancel, left of the primary button in their foot, and the
    // Trash card's, left of its confirming button.
    const QPoint formCancel{size.width() - 168, size.height() - 38};
    const QPoint cardCancel{size.width() / 2 + 8, size.height() / 2 + 52};

    // The keyring may ask when an app is made or renamed, for the passkey
    // allow list's key; a person answers it once, and the keys come back
    // to the main window.
    int keyringAsked = 0;
    const auto answerKeyring = [&](const QString &step) {
        if (!desktop.keyringAsks())
            return;
        road.shot(step + QStringLiteral("-keyring"), QStringLiteral("root"));
        ++keyringAsked;
        EXPECT_TRUE(desktop.answerKeyring(false)) << "the keyring's question stayed";
        EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.isActive(main); }, 5000))
            << step.toStdString() << ": the keys did not come back to the main window after the keyring's question";
    };
    // Waits for a sealed app of that name, answering the keyring meanwhile.
    const auto madeAs = [&](const QString &name, const QString &step) {
        const QString bundle = folder + u'/' + name + QStringLiteral(".app");
        const auto done = [&] { return hasSeal(bundle) && !passkeyRow(support, bundle).isEmpty(); };
        (void)QTest::qWaitFor(
            [&] {
                answerKeyring(step);
                return done() || desktop.keyringLostAnAnswer();
            },
            60000);
        if (desktop.keyringLostAnAnswer())
            return false;
        const bool made = done();
        EXPECT_TRUE(made) << step.toStdString() << ": no " << name.toStdString() << ".app; the apps folder holds "
                          << madeApps(folder).join(u' ').toStdString();
        return made;
    };
    // Escape takes away the notice that the new app couldn't be opened.
    const auto noticeGoesWithEscape = [&](const QString &step) {
        QImage notice;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                answerKeyring(step);
                return !accentButton(notice = road.shot(step + QStringLiteral("-notice"), main)).isNull();
            },
            15000))
            << step.toStdString() << ": no notice that the app couldn't be opened";
        TestDesktop::settle();
        desktop.keys({QStringLiteral("Escape")});
        const bool gone = QTest::qWaitFor(
            [&] { return accentButton(road.shot(step + QStringLiteral("-notice-escaped"), main)).isNull(); }, 5000);
        ASSERT_TRUE(gone) << step.toStdString() << ": Escape did not take the notice away";
        TestDesktop::settle();
    };
    // Tab to the first row's More button and open its menu with Return; the
    // menu starts on its first item.
    const auto openMore = [&](const QString &step) {
        const std::optional<int> presses = road.tabTo(main, more, step);
        ASSERT_TRUE(presses.has_value()) << step.toStdString() << ": Tab never reached the row's More button";
        const QImage before = road.shot(step + QStringLiteral("-more-focused"), QStringLiteral("root"));
        desktop.keys({QStringLiteral("Return")});
        const QImage menu = road.next(QStringLiteral("root"), before, step + QStringLiteral("-menu"));
        ASSERT_FALSE(samePage(menu, before)) << step.toStdString() << ": Return on More did not open its menu";
    };

    // The address, typed as soon as the window shows; a pause; Return: the form.
    desktop.type(site.server.url().toString());
    TestDesktop::settle();
    const QImage typed = road.shot(QStringLiteral("02-typed"), main);
    desktop.keys({QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.asked("/icon-256.png"); }, 30000)) << "no look-up of the typed address";
    const QImage firstForm = road.next(main, typed, QStringLiteral("03-form"));
    ASSERT_FALSE(samePage(firstForm, typed)) << "Return did not open the new-app form";
    answerKeyring(QStringLiteral("03-form"));

    // Tab to Cancel, its ring shows; Return on it makes nothing and the form goes.
    ASSERT_TRUE(road.tabTo(main, formCancel, QStringLiteral("03a-form-cancel"), 20).has_value())
        << "Tab never reached the form's Cancel";
    const QImage onCancel = road.shot(QStringLiteral("03b-cancel-focused"), main);
    desktop.keys({QStringLiteral("Return")});
    const QImage cancelled = road.next(main, onCancel, QStringLiteral("03c-cancelled"));
    answerKeyring(QStringLiteral("03c-cancelled"));
    EXPECT_FALSE(samePage(cancelled, firstForm)) << "Return on Cancel left the form up";
    TestDesktop::settle();
    EXPECT_EQ(madeApps(folder), QStringList()) << "Return on Cancel made the app";

    // The address again, over what the field holds; Return: the form again.
    desktop.keys({QStringLiteral("ctrl+a")});
    desktop.type(site.server.url().toString());
    TestDesktop::settle();
    const QImage retyped = road.shot(QStringLiteral("03d-typed-again"), main);
    desktop.keys({QStringLiteral("Return")});
    const QImage form = road.next(main, retyped, QStringLiteral("03e-form-again"));
    ASSERT_FALSE(samePage(form, retyped)) << "Return did not open the new-app form again";
    answerKeyring(QStringLiteral("03e-form-again"));

    // Return in the Name field makes the app under the site's name.
    desktop.keys({QStringLiteral("Return")});
    const bool made = madeAs(QStringLiteral("Fernpedia"), QStringLiteral("04-made"));
    if (desktop.keyringLostAnAnswer())
        GTEST_SKIP() << TestDesktop::lostAnswer;
    ASSERT_TRUE(made) << "Return in the Name field did not make the app";
    EXPECT_TRUE(checksSeal(folder + QStringLiteral("/Fernpedia.app")));
    noticeGoesWithEscape(QStringLiteral("05-made"));
    const QImage library = road.shot(QStringLiteral("06-library"), main);

    // Edit from the row's menu: the form has the name selected; a new name
    // and Return save the app under it, and the row follows.
    openMore(QStringLiteral("07-edit"));
    desktop.keys({QStringLiteral("Return")});
    const QImage edit = road.next(main, library, QStringLiteral("08-edit-form"));
    ASSERT_FALSE(samePage(edit, library)) << "Edit did not open the app's form";
    desktop.type(QStringLiteral("Ferns at Work"));
    TestDesktop::settle();
    road.shot(QStringLiteral("09-renamed"), main);
    desktop.keys({QStringLiteral("Return")});
    ASSERT_TRUE(madeAs(QStringLiteral("Ferns at Work"), QStringLiteral("10-saved")))
        << "Return in the Name field did not save the app";
    EXPECT_EQ(madeApps(folder), QStringList{QStringLiteral("Ferns at Work.app")}) << "the old name stayed";
    const QImage saved = road.next(main, edit, QStringLiteral("10-saved"));
    EXPECT_FALSE(samePage(saved, edit)) << "the form stayed after Save Changes";
    EXPECT_GT(pixelsChanged(library, saved, QRect(0, 120, size.width() - 160, 60)), 0)
        << "the row still shows the old name";

    // Duplicate from the row's menu (its second item): a new-app form under
    // a numbered name, made with Return.
    openMore(QStringLiteral("11-duplicate"));
    desktop.keys({QStringLiteral("Down"), QStringLiteral("Return")});
    const QImage copy = road.next(main, saved, QStringLiteral("12-duplicate-form"));
    ASSERT_FALSE(samePage(copy, saved)) << "Duplicate did not open a form";
    desktop.keys({QStringLiteral("Return")});
    ASSERT_TRUE(madeAs(QStringLiteral("Ferns at Work 2"), QStringLiteral("13-duplicated")))
        << "Return in the Name field did not make the copy";
    noticeGoesWithEscape(QStringLiteral("14-duplicated"));
    const QImage two = road.shot(QStringLiteral("15-two-apps"), main);

    // Move to Trash, the menu's sixth and last item, reached with Down;
    // the question is confirmed with Return.
    openMore(QStringLiteral("16-trash"));
    desktop.keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                  QStringLiteral("Down"), QStringLiteral("Return")});
    const QImage firstQuestion = road.next(main, two, QStringLiteral("17-trash-question"));
    ASSERT_FALSE(samePage(firstQuestion, two)) << "Move to Trash asked nothing";

    // Tab to the card's Cancel, its ring shows; Return on it keeps the app.
    ASSERT_TRUE(road.tabTo(main, cardCancel, QStringLiteral("17a-trash-cancel")).has_value())
        << "Tab never reached the card's Cancel";
    const QImage onCardCancel = road.shot(QStringLiteral("17b-cancel-focused"), main);
    desktop.keys({QStringLiteral("Return")});
    const QImage stayed = road.next(main, onCardCancel, QStringLiteral("17c-trash-cancelled"));
    EXPECT_FALSE(samePage(stayed, firstQuestion)) << "Return on Cancel left the question up";
    TestDesktop::settle();
    EXPECT_EQ(madeApps(folder).size(), 2) << "Return on Cancel moved an app; the apps folder holds "
                                          << madeApps(folder).join(u' ').toStdString();
    EXPECT_TRUE(QDir(desktop.home(QStringLiteral(".local/share/Trash/files"))).isEmpty()) << "something is in the Trash";

    // The keys are back on the row's More: Return opens its menu again, and
    // Move to Trash asks again.
    const QImage moreAgain = road.shot(QStringLiteral("17d-more-again"), QStringLiteral("root"));
    desktop.keys({QStringLiteral("Return")});
    const QImage menuAgain = road.next(QStringLiteral("root"), moreAgain, QStringLiteral("17e-menu-again"));
    ASSERT_FALSE(samePage(menuAgain, moreAgain)) << "Return on More did not open its menu again";
    desktop.keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                  QStringLiteral("Down"), QStringLiteral("Return")});
    const QImage question = road.next(main, stayed, QStringLiteral("17f-trash-question-again"));
    ASSERT_FALSE(samePage(question, stayed)) << "Move to Trash asked nothing the second time";
    desktop.keys({QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeApps(folder).size() == 1; }, 20000))
        << "Return did not confirm Move to Trash; the apps folder holds " << madeApps(folder).join(u' ').toStdString();
    const QString kept = madeApps(folder).value(0);
    const QString gone = kept == QStringLiteral("Ferns at Work.app") ? QStringLiteral("Ferns at Work 2.app")
                                                                     : QStringLiteral("Ferns at Work.app");
    EXPECT_TRUE(QFileInfo::exists(desktop.home(QStringLiteral(".local/share/Trash/files/") + gone)))
        << gone.toStdString() << " is not in the Trash";
    road.next(main, question, QStringLiteral("18-trashed"));

    // Settings: Ctrl+comma opens them on the screen; Tab reaches the About
    // chip, Return chooses it; Escape closes the window.
    desktop.keys({QStringLiteral("ctrl+comma")});
    const QString settings = desktop.waitForWindow(QStringLiteral("^General$"), 10000);
    ASSERT_FALSE(settings.isEmpty()) << "Ctrl+comma did not open the settings";
    TestDesktop::settle();
    road.shot(QStringLiteral("19-settings"), QStringLiteral("root"));
    const QRect screen(0, 0, 1024, 768);
    EXPECT_TRUE(screen.contains(desktop.geometry(settings))) << "the settings window is partly off the screen";
    EXPECT_TRUE(desktop.isActive(settings)) << "the settings window did not take the keys";
    const QPoint about{desktop.size(settings).width() / 2 + 37, 31};
    ASSERT_TRUE(road.tabTo(settings, about, QStringLiteral("20-settings")).has_value())
        << "Tab never reached the About chip";
    desktop.keys({QStringLiteral("Return")});
    EXPECT_FALSE(desktop.waitForWindow(QStringLiteral("^About$"), 5000).isEmpty()) << "Return did not choose the About chip";
    TestDesktop::settle();
    road.shot(QStringLiteral("21-settings-about"), QStringLiteral("root"));
    EXPECT_TRUE(screen.contains(desktop.geometry(settings))) << "the settings window grew off the screen";
    desktop.keys({QStringLiteral("Escape")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.window(QStringLiteral("^(General|About)$")).isEmpty(); }, 5000))
        << "Escape did not close the settings";
    TestDesktop::settle();
    road.shot(QStringLiteral("22-settings-closed"), QStringLiteral("root"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.isActive(main); }, 5000)) << "the keys did not come back to the main window";
    EXPECT_LE(keyringAsked, 1) << "the keyring asked again after its answer";
    EXPECT_TRUE(desktop.appRuns());
}
