// The built application on a desktop of its own whose keyring is locked: a
// person who made an app at a first start logs out and in again, makes a
// second app with passkeys on and declines the keyring's question.
#include "FernSite.h"
#include "MadeAppsFolder.h"
#include "TestDesktop.h"
#include "WindowPictures.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <cstdlib>

#include <gtest/gtest.h>

using namespace Tarvock::Testing;

namespace {

// The notice's OK: an accent-filled button in the middle of the window's
// lowest third (a form's primary button stands further right, its chips
// higher); a null point where there is none.
QPoint noticeButton(const QImage &window)
{
    return accentButton(window, QRect(window.width() / 5, window.height() * 2 / 3, window.width() * 3 / 5,
                                      window.height() - window.height() * 2 / 3));
}

} // namespace

// One Make asks a locked keyring once; Cancel is the person's answer: the
// app is made all the same, without its passkey row, and the window says so.
TEST(LockedKeyring, OneMakeAsksOnceAndADeclineIsTold)
{
    TestDesktop::Options withKeyring;
    withKeyring.sessionBus = true;
    TestDesktop desktop(withKeyring);
    SKIP_WHEN_MISSING(desktop.missing());
    const QString screens = TestDesktop::screensFolder(QStringLiteral("LockedKeyring-screens"));
    QString main;
    const auto shot = [&](const QString &step, const QString &window = QStringLiteral("root")) {
        return desktop.shot(screens + u'/' + step + QStringLiteral(".png"), window);
    };
    const QString folder = desktop.home(QStringLiteral("Applications/Tarvock"));
    const QString support = desktop.home(QStringLiteral(".local/share"));

    // Starts Tarvock, types the site's address at a person's pace, Return,
    // and once the form shows, clicks Make App at its bottom right.
    const auto makeFrom = [&](const FernSite &site, const QString &step) {
        if (!desktop.startApp()) {
            ADD_FAILURE() << "Tarvock did not start";
            return false;
        }
        main = desktop.waitForWindow(QStringLiteral("^Tarvock$"), 60000);
        shot(step + QStringLiteral("-start"));
        if (main.isEmpty()) {
            ADD_FAILURE() << "no window";
            return false;
        }
        (void)QTest::qWaitFor([&] { return desktop.isActive(main); }, 10000);
        // With an app in the library the field does not have the keys: a
        // person clicks into it, at the top of the window.
        desktop.click(main, {200, 88});
        TestDesktop::settle();
        desktop.type(site.server.url().toString());
        TestDesktop::settle();
        shot(step + QStringLiteral("-typed"));
        desktop.keys({QStringLiteral("Return")});
        if (!QTest::qWaitFor([&] { return site.asked("/icon-256.png"); }, 30000)) {
            ADD_FAILURE() << "no look-up of the typed address";
            return false;
        }
        TestDesktop::settle();
        shot(step + QStringLiteral("-form"), main);
        return desktop.click(main, {desktop.size(main).width() - 72, desktop.size(main).height() - 38});
    };

    // A first start: Make asks to make a keyring, and the person answers.
    FernSite fern;
    ASSERT_TRUE(makeFrom(fern, QStringLiteral("01-first")));
    int madeKeyring = 0;
    const bool listed = QTest::qWaitFor(
        [&] {
            if (desktop.keyringAsks()) {
                shot(QStringLiteral("02-new-keyring-asked"));
                ++madeKeyring;
                EXPECT_TRUE(desktop.answerKeyring(false));
            }
            return passkeyRowIds(allowListIn(support)).size() == 1 || desktop.keyringLostAnAnswer();
        },
        60000);
    if (desktop.keyringLostAnAnswer())
        GTEST_SKIP() << TestDesktop::lostAnswer;
    ASSERT_TRUE(listed) << "the first app has no passkey row";
    EXPECT_EQ(madeKeyring, 1);
    TestDesktop::settle();
    desktop.activate(main);
    shot(QStringLiteral("03-first-made"), main);

    // Quit, log out and in: the keyring is locked now.
    desktop.keys({QStringLiteral("ctrl+q")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop.appRuns(); }, 10000)) << "Ctrl+Q did not quit";
    ASSERT_TRUE(desktop.newSession());

    // A second site, made with passkeys on, the form's default. Each
    // question to unlock the keyring is declined with Cancel (Escape).
    FernSite moss("Mossbank");
    ASSERT_TRUE(makeFrom(moss, QStringLiteral("04-second")));
    int unlockAsked = 0;
    const auto declineQuestions = [&] {
        if (!desktop.keyringAsks())
            return;
        ++unlockAsked;
        shot(QStringLiteral("05-unlock-asked-%1").arg(unlockAsked));
        EXPECT_TRUE(desktop.declineKeyring()) << "Escape left the question up";
    };
    const QString made = folder + QStringLiteral("/Mossbank.app");
    QPoint ok;
    const bool told = QTest::qWaitFor(
        [&] {
            declineQuestions();
            if (!hasSeal(made))
                return false;
            desktop.activate(main);
            ok = noticeButton(shot(QStringLiteral("06-made"), main));
            return !ok.isNull();
        },
        60000);
    EXPECT_TRUE(hasSeal(made)) << "no app made after the refusal";
    EXPECT_EQ(unlockAsked, 1) << "one Make asks the keyring once";
    EXPECT_EQ(passkeyRowIds(allowListIn(support)).size(), 1) << "a passkey row without the keyring's key";
    ASSERT_TRUE(told) << "no notice that the app's passkeys are off";

    // A person reads the notice and clicks OK; no question follows.
    TestDesktop::settle();
    shot(QStringLiteral("07-told"), main);
    ASSERT_TRUE(desktop.click(main, ok));
    TestDesktop::settle();
    EXPECT_TRUE(noticeButton(shot(QStringLiteral("08-ok"), main)).isNull()) << "the notice stayed";
    declineQuestions();
    EXPECT_EQ(unlockAsked, 1) << "the keyring asked again after the refusal";
    EXPECT_TRUE(desktop.appRuns());
}
