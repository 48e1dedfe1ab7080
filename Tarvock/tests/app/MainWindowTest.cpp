// The main window as a window: its size taken from the screen it shows, its
// menus' Alt letters and their colours; and, on a desktop with a window
// manager, that it cannot be maximized or dragged larger.
#include "Tarvock/app/AppDelegate.h"
#include "Tarvock/app/TarvockApp.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/AppRow.h"
#include "Tarvock/windows/GalleryGrid.h"
#include "Tarvock/windows/GalleryScreen.h"
#include "Tarvock/windows/LibraryView.h"
#include "Tarvock/windows/MainView.h"

#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/controls/MenuChip.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Appearance.h"

#include "AppTesting.h"
#include "LoopbackServer.h"
#include "MadeAppsFolder.h"
#include "TestDesktop.h"
#include "TestImages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tarvock;
using namespace Tarvock::Testing;

namespace {

// Fixture for the tests that build the main window in this process. Each test gets its own
// MadeAppsFolder holding one made app, and services whose codesign tool seals what the model
// makes.
class MainWindowTest : public ::testing::Test
{
protected:
    // The one app added here becomes the library's single row, which
    // MenusLightTheirItemsWithTheAccent asserts. TakesItsSize opens it for editing by maker plus
    // ".app." plus this id.
    MainWindowTest()
    {
        place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"));
    }

    // The model-making lambda holds `place` by reference, so the fixture must outlive any delegate
    // built from these services. The tests keep the delegate as a local in the test body, so this
    // holds.
    AppDelegate::Services services() const { return sealingServices(place, apps); }

    // The main window, shown and active, as the application opens it.
    std::unique_ptr<QMainWindow> openWindow(AppDelegate &delegate)
    {
        // The caller owns the window. A failed wait for activation is recorded as a non-fatal
        // expectation, so the window is returned either way.
        std::unique_ptr<QMainWindow> window(TarvockApp::makeMainWindow(delegate));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    // Declared before `apps`, whose initializer calls place.path; members are initialised in
    // declaration order.
    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
};

// The window's menus, in the menu bar's order.
QList<QMenu *> menusOf(const QMainWindow &window)
{
    QList<QMenu *> menus;
    // Only menu-bar actions that carry a submenu are counted; plain actions in the bar are
    // skipped.
    for (QAction *action : window.menuBar()->actions()) {
        if (action->menu())
            menus.append(action->menu());
    }
    return menus;
}

// Lets posted layout requests run, as the event loop would before a paint.
void settleLayout()
{
    // A null receiver delivers pending layout requests for every object. The window then takes its
    // content's size before the checks read it, and processEvents handles the resizes that follow.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(MainWindowTest, TakesItsSizeFromTheScreenShownAndFollowsIt)
{
    AppDelegate delegate({}, services());
    std::unique_ptr<QMainWindow> window = openWindow(delegate);
    auto *main = qobject_cast<MainView *>(window->centralWidget());
    ASSERT_NE(main, nullptr);
    TarvockModel &model = delegate.model();
    // Checks that minimum, maximum and current size all equal the content plus the menu bar, which
    // fixes the window's size. For example, content W×H under a 24-pixel bar must give W×(H+24)
    // for all three.
    const auto fitsItsContent = [&](const char *screen) {
        settleLayout();
        const QSize content = main->size() + QSize(0, window->menuBar()->height());
        EXPECT_EQ(window->minimumSize(), content) << screen;
        EXPECT_EQ(window->maximumSize(), content) << screen << ": cannot be made larger";
        EXPECT_EQ(window->size(), content) << screen;
    };

    EXPECT_EQ(main->size(), MainView::contentSize());
    fitsItsContent("library");
    // A gallery with one entry gives the gallery screen a tile to lay out, so its size check is
    // not made on an empty screen.
    model.setGallery(oneEntryGallery());
    model.setScreen(TarvockModel::Screen::gallery);
    fitsItsContent("gallery");
    // The id joins the maker prefix, ".app." and the id the fixture gave the app. Editing it
    // switches the model to the edit screen, which the next line asserts.
    model.editApp(Testing::maker + QStringLiteral(".app.mail-a1b2c3"));
    ASSERT_EQ(model.screen(), TarvockModel::Screen::edit);
    fitsItsContent("edit");
    model.setScreen(TarvockModel::Screen::options);
    fitsItsContent("options");
    // Duplicating the app being edited moves the model to the new-app screen, the last screen
    // whose size is checked.
    model.duplicate(*model.editing());
    ASSERT_EQ(model.screen(), TarvockModel::Screen::newApp);
    fitsItsContent("new app");

    // Content of another size: the window follows, larger and smaller.
    main->setFixedSize(MainView::contentSize() + QSize(40, 60));
    fitsItsContent("larger content");
    // The height adds the menu bar to the 60 extra pixels of content. The window grows by exactly
    // the content's change plus the bar.
    EXPECT_EQ(window->size(), MainView::contentSize() + QSize(40, 60 + window->menuBar()->height()));
    main->setFixedSize(MainView::contentSize());
    fitsItsContent("content back");
}

TEST_F(MainWindowTest, EveryMenuOpensWithItsOwnAltLetter)
{
    AppDelegate delegate({}, services());
    std::unique_ptr<QMainWindow> window = openWindow(delegate);
    const QList<QMenu *> menus = menusOf(*window);
    // Fewer than four menus fails the test at once, since the loop below would otherwise check too
    // little.
    ASSERT_GE(menus.size(), 4) << "application, File, Edit and Window";

    // Gathers every key the window binds outside the menus, from plain actions and from QShortcut
    // objects. A menu's Alt letter must not collide with any of them.
    QList<QKeySequence> windowKeys;
    for (const QAction *action : window->findChildren<QAction *>()) {
        if (!action->menu())
            windowKeys += action->shortcuts();
    }
    for (const QShortcut *shortcut : window->findChildren<QShortcut *>())
        windowKeys += shortcut->keys();

    QList<QKeySequence> letters;
    for (QMenu *menu : menus) {
        // mnemonic gives Alt plus the letter marked with "&" in the title, and an empty sequence
        // when the title marks none.
        const QKeySequence letter = QKeySequence::mnemonic(menu->title());
        if (letter.isEmpty()) {
            ADD_FAILURE() << menu->title().toStdString() << " has no Alt letter";
            continue;
        }
        EXPECT_FALSE(letters.contains(letter)) << letter.toString().toStdString() << " twice";
        EXPECT_FALSE(windowKeys.contains(letter)) << letter.toString().toStdString() << " is the window's own";
        letters.append(letter);

        // Alt and the letter, pressed in the window, open that menu.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        // The key goes to the focused widget, so it travels the normal shortcut path rather than
        // reaching the menu bar directly.
        QTest::keyClick(focus, letter[0].key(), letter[0].keyboardModifiers());
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
            << letter.toString().toStdString() << " did not open " << menu->title().toStdString();
        // Closing the menu, clearing the bar's active action and reactivating the window resets
        // the keyboard state. Each letter is then tried from the same starting point.
        menu->close();
        window->menuBar()->setActiveAction(nullptr);
        ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
}

// Each menu the window shows lights the item under the pointer with the
// application's accent, in the light and the dark appearance.
TEST_F(MainWindowTest, MenusLightTheirItemsWithTheAccent)
{
    AppDelegate delegate({}, services());
    std::unique_ptr<QMainWindow> window = openWindow(delegate);
    TarvockModel &model = delegate.model();
    auto *main = qobject_cast<MainView *>(window->centralWidget());
    auto *library = qobject_cast<LibraryView *>(main->currentScreen());
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(library->rows().size(), 1);
    // The gallery screen is visited once so that its grid and group menu exist. The model then
    // returns to the library, the screen whose row menu is tested.
    model.setGallery(oneEntryGallery());
    model.setScreen(TarvockModel::Screen::gallery);
    auto *gallery = qobject_cast<GalleryScreen *>(main->currentScreen());
    ASSERT_NE(gallery, nullptr);
    ASSERT_NE(gallery->grid()->groupMenu(), nullptr);
    model.setScreen(TarvockModel::Screen::library);
    library = qobject_cast<LibraryView *>(main->currentScreen());
    ASSERT_NE(library, nullptr);

    // Pairs each menu with a name for failure messages. The group menu's title may not say which
    // menu it is, hence the names given below.
    struct Shown
    {
        QString name;
        QMenu *menu;
    };
    QList<Shown> shown;
    for (QMenu *menu : menusOf(*window))
        shown.append({menu->title(), menu});
    shown.append({QStringLiteral("More"), library->rows().first()->menu()});
    // A menu built from the gallery's group menu is owned by `picked`, so it is deleted when the
    // test ends.
    std::unique_ptr<QMenu> picked(gallery->grid()->groupMenu()->makeMenu(gallery->grid()->groupMenu()));
    shown.append({QStringLiteral("All Sites"), picked.get()});

    const HarbrixUI::Accent accent(HarbrixKit::AccentPair::tarvock());
    for (const HarbrixUI::Appearance appearance : {HarbrixUI::Appearance::light, HarbrixUI::Appearance::dark}) {
        HarbrixUI::setAppearance(window.get(), appearance);
        // The accent's top colour, resolved for this appearance, is what a lit item and the
        // palette's Highlight must show.
        const QColor lit = accent.top.resolve(appearance);
        for (const Shown &each : std::as_const(shown)) {
            QAction *item = nullptr;
            // Picks the first item a pointer could light: not a separator, enabled, and with text.
            for (QAction *action : each.menu->actions()) {
                if (!action->isSeparator() && action->isEnabled() && !action->text().isEmpty()) {
                    item = action;
                    break;
                }
            }
            ASSERT_NE(item, nullptr) << each.name.toStdString();
            // Polishing and sizing the menu first makes actionGeometry and grab match the laid-out
            // menu before the item is lit.
            each.menu->ensurePolished();
            each.menu->adjustSize();
            each.menu->setActiveAction(item);
            EXPECT_EQ(each.menu->palette().color(QPalette::Highlight), lit) << each.name.toStdString();
            const QImage drawn = each.menu->grab().toImage();
            const QRect place = each.menu->actionGeometry(item);
            // Samples six pixels in from the item's left edge, on its vertical centre, inside the
            // lit band but clear of any edge rounding.
            const QColor pixel = drawn.pixelColor(place.left() + 6, place.center().y());
            // The summed channel difference must stay under 24 to allow for blending. Differences
            // of 5, 6 and 7 total 18 and pass; 10, 10 and 10 total 30 and fail.
            EXPECT_LT(std::abs(pixel.red() - lit.red()) + std::abs(pixel.green() - lit.green())
                          + std::abs(pixel.blue() - lit.blue()),
                      24)
                << each.name.toStdString() << (appearance == HarbrixUI::Appearance::dark ? " dark: " : " light: ")
                << pixel.name().toStdString() << " for " << lit.name().toStdString();
            each.menu->setActiveAction(nullptr);
        }
        // The menu bar's palette is checked as well, since an open title in the bar lights with
        // the same Highlight colour.
        EXPECT_EQ(window->menuBar()->palette().color(QPalette::Highlight), lit) << "the menu bar's open title";
    }
}

// On a desktop with a window manager: the window offers no maximize, and
// neither the window manager's maximize nor a resize request changes it.
TEST(MainWindowOnADesktop, CannotBeMaximizedOrMadeLarger)
{
    TestDesktop desktop;
    // Skips the test when the desktop cannot run it.
    SKIP_WHEN_MISSING(desktop.missing());
    ASSERT_TRUE(desktop.startApp());
    // Waits up to a minute for a window titled exactly Tarvock; an empty id means none came.
    const QString main = desktop.waitForWindow(QStringLiteral("^Tarvock$"), 60000);
    ASSERT_FALSE(main.isEmpty()) << "no main window";
    QTest::qWait(1000);
    const QRect first = desktop.geometry(main);
    // The first geometry is the size every later attempt must leave unchanged; its width must
    // already be the content's width.
    ASSERT_EQ(first.width(), MainView::contentSize().width());

    // Each way is tried on the window as it first came; one that maximized
    // it is undone first.
    const auto restored = [&] {
        desktop.askToMaximize(main, false);
        return QTest::qWaitFor([&] { return desktop.geometry(main).size() == first.size(); }, 3000);
    };
    desktop.askToMaximize(main);
    QTest::qWait(1000);
    EXPECT_EQ(desktop.geometry(main).size(), first.size()) << "maximized by the window manager";
    ASSERT_TRUE(restored());

    desktop.activate(main);
    desktop.doubleClickTitle(main);
    QTest::qWait(1000);
    EXPECT_EQ(desktop.geometry(main).size(), first.size()) << "maximized by a double click on the title bar";
    ASSERT_TRUE(restored());

    // A direct resize request to 1000×700 through xdotool, which the window must refuse.
    desktop.xdotool({QStringLiteral("windowsize"), main, QStringLiteral("1000"), QStringLiteral("700")});
    QTest::qWait(1000);
    EXPECT_EQ(desktop.geometry(main).size(), first.size()) << "resized";
    EXPECT_TRUE(desktop.appRuns());
}

// Quitting from the keyboard ends the application cleanly: it says nothing
// on its way out.
TEST(MainWindowOnADesktop, QuitsWithoutAWord)
{
    TestDesktop::Options options;
    // Keeps the app's error output so appErrors can be read and compared.
    options.keepAppErrors = true;
    TestDesktop desktop(options);
    SKIP_WHEN_MISSING(desktop.missing());
    ASSERT_TRUE(desktop.startApp());
    const QString main = desktop.waitForWindow(QStringLiteral("^Tarvock$"), 60000);
    ASSERT_FALSE(main.isEmpty()) << "no main window";
    desktop.activate(main);
    // Output from start-up is set aside here. Only what the app writes after this point is checked
    // at the end.
    const QByteArray before = desktop.appErrors();
    desktop.shot(desktop.home(QStringLiteral("1-open.png")));

    desktop.keys({QStringLiteral("ctrl+q")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.appRuns(); }, 30000)) << "still running";
    desktop.shot(desktop.home(QStringLiteral("2-quit.png")));
    EXPECT_EQ(desktop.app().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(desktop.app().exitCode(), 0);
    EXPECT_EQ(desktop.appErrors().mid(before.size()), QByteArray());
}

// Quitting after a person made an app on a fresh desktop, answering the
// keyring's question on the way, is as quiet as quitting at once.
TEST(MainWindowOnADesktop, QuitsWithoutAWordAfterMakingAnApp)
{
    TestDesktop::Options options;
    // The session bus is enabled so the keyring can ask its question when the new app is made; the
    // launcher is turned off.
    options.sessionBus = true;
    options.launcher = false;
    options.keepAppErrors = true;
    TestDesktop desktop(options);
    SKIP_WHEN_MISSING(desktop.missing());
    SiteAppCore::LoopbackServer site;
    // A local site whose page names itself Fernpedia and points to a 256-pixel touch icon, which
    // the app fetches while looking the site up.
    site.page("/", "<!DOCTYPE html><html><head><title>Fernpedia</title>"
                   "<link rel=\"apple-touch-icon\" href=\"/icon-256.png\" sizes=\"256x256\"></head>"
                   "<body>Ferns</body></html>");
    site.file("/icon-256.png", SiteAppCore::TestImages::png(256), "image/png");
    const QString shots = desktop.home(QStringLiteral("shots/"));
    QDir().mkpath(shots);
    ASSERT_TRUE(desktop.startApp());
    const QString main = desktop.waitForWindow(QStringLiteral("^Tarvock$"), 60000);
    ASSERT_FALSE(main.isEmpty()) << "no main window";
    desktop.activate(main);
    desktop.type(site.url().toString());
    TestDesktop::settle();
    desktop.shot(shots + QStringLiteral("1-typed.png"));
    desktop.keys({QStringLiteral("Return")});
    // A request for the icon shows the look-up reached the site; the test fails after 30 seconds
    // without one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.targets().contains("/icon-256.png"); }, 30000)) << "no look-up";
    TestDesktop::settle();
    desktop.shot(shots + QStringLiteral("2-form.png"));
    desktop.keys({QStringLiteral("Return")});
    // This file exists only once the codesign tool has sealed the made app, so it marks the making
    // as finished.
    const QString made = desktop.home(QStringLiteral("Applications/Tarvock/Fernpedia.app/Contents/_CodeSignature/CodeResources"));
    // Making a keyring for the new app's passkeys asks, during or after
    // the making; a person answers.
    bool answered = false;
    // Polled until both hold: the app is made and the keyring's question is answered. A question
    // that comes during or after the making is answered whenever it shows.
    const auto madeAndAnswered = [&] {
        if (desktop.keyringAsks()) {
            desktop.shot(shots + QStringLiteral("3-keyring.png"));
            answered = desktop.answerKeyring(false);
            EXPECT_TRUE(answered);
        }
        return QFileInfo::exists(made) && answered;
    };
    (void)QTest::qWaitFor(madeAndAnswered, 60000);
    // The wait's own result is ignored; only the made app is required, so a keyring that never
    // asks does not by itself fail the test.
    ASSERT_TRUE(QFileInfo::exists(made)) << "no app made";
    TestDesktop::settle();
    desktop.activate(main);
    desktop.shot(shots + QStringLiteral("4-made.png"));
    // With nothing to open the made app with, a notice says so; the person
    // takes it away with Return, then quits.
    desktop.keys({QStringLiteral("Return")});
    TestDesktop::settle();
    desktop.shot(shots + QStringLiteral("5-notice-gone.png"));
    const QByteArray before = desktop.appErrors();

    desktop.keys({QStringLiteral("ctrl+q")});
    // The result is kept and asserted after the screenshot, so a screen is saved even when the app
    // is still running.
    const bool ended = QTest::qWaitFor([&] { return !desktop.appRuns(); }, 30000);
    desktop.shot(shots + QStringLiteral("6-quit.png"));
    ASSERT_TRUE(ended) << "still running";
    EXPECT_EQ(desktop.app().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(desktop.app().exitCode(), 0);
    // The earlier output is printed alongside, to show what the app said before the quit when the
    // check fails.
    EXPECT_EQ(desktop.appErrors().mid(before.size()), QByteArray()) << "before the quit: " << before.toStdString();
}
