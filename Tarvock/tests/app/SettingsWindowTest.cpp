// The settings window as a person meets it: opened from the menu's keys,
// closed with the Window menu's Ctrl+W or with Escape, its tab chips under
// mouse and keyboard, wholly on the screen wherever the main window stands,
// and, on a desktop with a window manager, opening over the main window.
#include "Tarvock/app/AppDelegate.h"
#include "Tarvock/app/TarvockApp.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/SettingsRoot.h"
#include "Tarvock/windows/SettingsWindow.h"

#include "HarbrixUI/controls/ChipPicker.h"

#include "AppTesting.h"
#include "MadeAppsFolder.h"
#include "TestDesktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>


using namespace Tarvock;
using namespace Tarvock::Testing;

namespace {

class SettingsWindowTest : public ::testing::Test
{
protected:
    SettingsWindowTest()
    {
        delegate = std::make_unique<AppDelegate>(QStringList{}, sealingServices(place, apps));
        window.reset(TarvockApp::makeMainWindow(*delegate));
        window->show();
        activate(window.get());
    }

    ~SettingsWindowTest() override
    {
        if (SettingsWindow *settings = delegate->settingsWindow())
            delete settings;
    }

    static void activate(QWidget *shown)
    {
        shown->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
    }

    // A key pressed in the active window, where its focus is.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }

    // Ctrl+, in the main window, as the menu shows it.
    QPointer<SettingsWindow> openSettings()
    {
        activate(window.get());
        press(Qt::Key_Comma, Qt::ControlModifier);
        QPointer<SettingsWindow> settings = delegate->settingsWindow();
        EXPECT_FALSE(settings.isNull()) << "Ctrl+, opened no settings";
        if (settings)
            activate(settings);
        return settings;
    }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<QMainWindow> window;
};

QImage pickerPicture(SettingsWindow *settings)
{
    QCoreApplication::processEvents();
    HarbrixUI::ChipPicker *picker = settings->root()->picker();
    const QRect around(picker->mapTo(settings, QPoint(-8, -8)), picker->size() + QSize(16, 16));
    return settings->grab(around).toImage();
}

} // namespace

TEST_F(SettingsWindowTest, TheWindowMenusCloseKeyAndEscapeCloseIt)
{
    for (const QKeyCombination key : {QKeyCombination(Qt::ControlModifier, Qt::Key_W), QKeyCombination(Qt::Key_Escape)}) {
        const std::string name = QKeySequence(key).toString().toStdString();
        QPointer<SettingsWindow> settings = openSettings();
        ASSERT_FALSE(settings.isNull());
        ASSERT_EQ(QApplication::activeWindow(), settings.data());
        press(key.key(), key.keyboardModifiers());
        EXPECT_TRUE(QTest::qWaitFor([&] { return settings.isNull() || !settings->isVisible(); }, 2000))
            << name << " left the settings open";
        EXPECT_TRUE(window->isVisible()) << name << " closed the main window";
    }

    // In the main window Ctrl+W still closes the main window.
    activate(window.get());
    press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SettingsWindowTest, OneChipLooksChosenAndTheRingIsTheKeyboards)
{
    QPointer<SettingsWindow> settings = openSettings();
    ASSERT_FALSE(settings.isNull());
    settings->root()->setTab(HarbrixUI::SettingsTab::general);
    HarbrixUI::ChipPicker *picker = settings->root()->picker();

    // A click on About: About is lit, and nothing marks General.
    QTest::mouseClick(picker->chip(1), Qt::LeftButton);
    EXPECT_EQ(settings->root()->tab(), HarbrixUI::SettingsTab::about);
    ASSERT_TRUE(QTest::qWaitFor([picker] { return !picker->isGliding(); }, 2000));
    const QImage clicked = pickerPicture(settings);
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    EXPECT_EQ(pickerPicture(settings), clicked) << "a ring stayed on a chip after the click";

    // Tab from there: a ring on a chip, and Space picks that chip.
    QTest::keyClick(settings, Qt::Key_Tab);
    ASSERT_TRUE(picker->chip(0)->hasFocus());
    EXPECT_NE(pickerPicture(settings), clicked) << "no ring for Tab";
    press(Qt::Key_Space);
    EXPECT_EQ(settings->root()->tab(), HarbrixUI::SettingsTab::general);

    // Tab to About, then a click on it: About is lit, and the ring is gone.
    press(Qt::Key_Tab);
    ASSERT_TRUE(picker->chip(1)->hasFocus());
    QTest::mouseClick(picker->chip(1), Qt::LeftButton);
    EXPECT_EQ(settings->root()->tab(), HarbrixUI::SettingsTab::about);
    ASSERT_TRUE(QTest::qWaitFor([picker] { return !picker->isGliding(); }, 2000));
    const QImage clickedAfterTab = pickerPicture(settings);
    QApplication::focusWidget()->clearFocus();
    EXPECT_EQ(pickerPicture(settings), clickedAfterTab) << "the keyboard's ring stayed after the click";
}

// Wherever the main window stands, the settings open wholly on the screen's
// free area and stay there as a tab of another height is chosen, also when
// they open on the tallest tab.
TEST_F(SettingsWindowTest, StayOnTheScreenWhenOpenedLowAndAsTheirTabsChange)
{
    const QRect room = window->screen()->availableGeometry();
    const auto onScreen = [&room](const QWidget *settings, const char *when) {
        // The window's layout gives it its tab's size on the next turn of the loop.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(room.contains(settings->frameGeometry()))
            << when << ": " << settings->frameGeometry().top() << " to " << settings->frameGeometry().bottom()
            << " on a screen from " << room.top() << " to " << room.bottom();
    };
    struct Place
    {
        const char *name;
        QPoint mainWindowAt;
    };
    const QSize mainSize = window->frameGeometry().size();
    const Place places[] = {
        {"low", {room.left() + 40, room.bottom() + 1 - mainSize.height()}},
        {"centred", room.center() - QPoint(mainSize.width() / 2, mainSize.height() / 2)},
        {"low and right", room.bottomRight() + QPoint(1, 1) - QPoint(mainSize.width(), mainSize.height())},
    };
    for (const Place &place : places) {
        SCOPED_TRACE(place.name);
        window->move(place.mainWindowAt);
        for (const HarbrixUI::SettingsTab first : {HarbrixUI::SettingsTab::general, HarbrixUI::SettingsTab::about}) {
            QPointer<SettingsWindow> settings = openSettings();
            ASSERT_FALSE(settings.isNull());
            if (settings->root()->tab() != first) {
                // Chosen, then opened again: the settings open on the tab chosen last.
                QTest::mouseClick(settings->root()->picker()->chip(first == HarbrixUI::SettingsTab::about ? 1 : 0),
                                  Qt::LeftButton);
                settings->close();
                ASSERT_TRUE(QTest::qWaitFor([&] { return settings.isNull(); }, 2000));
                settings = openSettings();
                ASSERT_FALSE(settings.isNull());
                ASSERT_EQ(settings->root()->tab(), first);
            }
            onScreen(settings, "opened");
            HarbrixUI::ChipPicker *picker = settings->root()->picker();
            for (const int chip : {1, 0, 1}) {
                QTest::mouseClick(picker->chip(chip), Qt::LeftButton);
                onScreen(settings, chip == 1 ? "About chosen" : "General chosen");
            }
            settings->close();
            ASSERT_TRUE(QTest::qWaitFor([&] { return settings.isNull(); }, 2000));
        }
    }
}

// Return on a focused tab chip chooses that tab, as Space does.
TEST_F(SettingsWindowTest, ReturnOnAFocusedChipChoosesItsTab)
{
    QPointer<SettingsWindow> settings = openSettings();
    ASSERT_FALSE(settings.isNull());
    settings->root()->setTab(HarbrixUI::SettingsTab::general);
    HarbrixUI::ChipPicker *picker = settings->root()->picker();
    for (const int chip : {1, 0}) {
        for (int tab = 0; tab < 20 && QApplication::focusWidget() != picker->chip(chip); ++tab)
            press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), picker->chip(chip)) << "Tab never reached chip " << chip;
        press(Qt::Key_Return);
        EXPECT_EQ(settings->root()->tab(), chip == 1 ? HarbrixUI::SettingsTab::about : HarbrixUI::SettingsTab::general);
        EXPECT_TRUE(settings->isVisible());
    }
}

// On a desktop with a window manager, the settings open over the middle of
// the main window wherever it stands, and close with Escape and Ctrl+W.
TEST(SettingsWindowOnADesktop, OpensOverTheMainWindowAndClosesWithItsKeys)
{
    TestDesktop desktop;
    SKIP_WHEN_MISSING(desktop.missing());
    ASSERT_TRUE(desktop.startApp());
    const QString main = desktop.waitForWindow(QStringLiteral("^Tarvock$"), 60000);
    ASSERT_FALSE(main.isEmpty()) << "no main window";
    QTest::qWait(1000);
    desktop.xdotool({QStringLiteral("windowmove"), main, QStringLiteral("40"), QStringLiteral("60")});
    QTest::qWait(800);
    const QRect mainPlace = desktop.geometry(main);
    ASSERT_LT(mainPlace.left(), 100) << "the main window did not move";

    for (const QString &close : {QStringLiteral("Escape"), QStringLiteral("ctrl+w")}) {
        desktop.activate(main);
        desktop.keys({QStringLiteral("ctrl+comma")});
        const QString settings = desktop.waitForWindow(QStringLiteral("^(General|About)$"), 10000);
        ASSERT_FALSE(settings.isEmpty()) << "Ctrl+, opened no settings";
        QTest::qWait(800);
        const QRect settingsPlace = desktop.geometry(settings);
        const QPoint apart = settingsPlace.center() - mainPlace.center();
        EXPECT_LE(std::abs(apart.x()), 4) << "opened at x " << settingsPlace.x() << ", main window at "
                                           << mainPlace.x() << ", width " << mainPlace.width();
        EXPECT_LE(std::abs(apart.y()), 4) << "opened at y " << settingsPlace.y() << ", main window at "
                                           << mainPlace.y() << ", height " << mainPlace.height();

        desktop.activate(settings);
        desktop.keys({close});
        EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.window(QStringLiteral("^(General|About)$")).isEmpty(); }, 5000))
            << close.toStdString() << " left the settings open";
        EXPECT_FALSE(desktop.window(QStringLiteral("^Tarvock$")).isEmpty());
    }
    EXPECT_TRUE(desktop.appRuns());
}

// On a desktop with a window manager, the main window moved low on the
// screen: the settings open wholly on the screen, frame and all, and stay
// there when About, a taller tab, is chosen with the keys. Each step's screen
// is kept.
TEST(SettingsWindowOnADesktop, StayWhollyOnTheScreenWhenOpenedLowAndAboutIsChosen)
{
    TestDesktop desktop;
    SKIP_WHEN_MISSING(desktop.missing());
    const QString screens = TestDesktop::screensFolder(QStringLiteral("SettingsOnScreen-screens"));
    const auto shot = [&](const QString &step) { desktop.shot(screens + u'/' + step + QStringLiteral(".png")); };
    const QRect screen(QPoint(0, 0), desktop.screen());
    ASSERT_FALSE(screen.isEmpty());
    const auto outer = [&desktop](const QString &window) {
        return desktop.geometry(window).marginsAdded(desktop.frame(window).value_or(QMargins()));
    };

    ASSERT_TRUE(desktop.startApp());
    const QString main = desktop.waitForWindow(QStringLiteral("^Tarvock$"), 60000);
    ASSERT_FALSE(main.isEmpty()) << "no main window";
    QTest::qWait(1000);
    // The main window's foot a little above the screen's.
    const QRect mainFrame = outer(main);
    const int low = screen.bottom() - 8 - mainFrame.height() + (desktop.geometry(main).top() - mainFrame.top());
    desktop.xdotool({QStringLiteral("windowmove"), main, QStringLiteral("200"), QString::number(low)});
    QTest::qWait(800);
    shot(QStringLiteral("01-main-window-low"));
    ASSERT_GT(outer(main).bottom(), screen.bottom() - 40) << "the main window did not move low";

    desktop.activate(main);
    desktop.keys({QStringLiteral("ctrl+comma")});
    const QString settings = desktop.waitForWindow(QStringLiteral("^General$"), 10000);
    ASSERT_FALSE(settings.isEmpty()) << "Ctrl+, opened no settings on General";
    QTest::qWait(800);
    shot(QStringLiteral("02-settings-opened"));
    EXPECT_TRUE(screen.contains(outer(settings)))
        << "opened from " << outer(settings).top() << " to " << outer(settings).bottom() << " on a screen "
        << screen.height() << " high";

    // Tab from General to About, a pause, Return.
    desktop.activate(settings);
    desktop.keys({QStringLiteral("Tab")});
    QTest::qWait(500);
    desktop.keys({QStringLiteral("Return")});
    const QString about = desktop.waitForWindow(QStringLiteral("^About$"), 5000);
    ASSERT_FALSE(about.isEmpty()) << "Tab and Return did not choose About";
    QTest::qWait(800);
    shot(QStringLiteral("03-about-chosen"));
    EXPECT_TRUE(screen.contains(outer(about)))
        << "About spans " << outer(about).top() << " to " << outer(about).bottom() << " on a screen "
        << screen.height() << " high";
    EXPECT_TRUE(desktop.appRuns());
}
