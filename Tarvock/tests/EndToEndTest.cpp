// The whole application as a user meets it: the built executable under a
// virtual X server of the test's own, typed at from outside; and the same
// road through the real window classes in this process, down to the files
// on disk.
#include "Tarvock/app/AppDelegate.h"
#include "Tarvock/app/TarvockApp.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/AppRow.h"
#include "Tarvock/windows/ConfirmCard.h"
#include "Tarvock/windows/DraftFoot.h"
#include "Tarvock/windows/DraftForm.h"
#include "Tarvock/windows/GalleryCell.h"
#include "Tarvock/windows/GalleryGrid.h"
#include "Tarvock/windows/LibraryView.h"
#include "Tarvock/windows/MainView.h"
#include "Tarvock/windows/NameAndAddress.h"
#include "Tarvock/windows/OptionsView.h"
#include "Tarvock/windows/WindowOptions.h"

#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/TickBox.h"
#include "HarbrixUI/windows/SettingsSwitch.h"
#include "Platform/PropertyList.h"
#include "Platform/UserFolders.h"
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/making/Codesign.h"
#include "SiteAppCore/record/TarvockWords.h"

#include "HarbrixKit/tests/FreedMemory.h"
#include "FernSite.h"
#include "LoopbackServer.h"
#include "MadeAppsFolder.h"
#include "TestDesktop.h"
#include "WindowPictures.h"

#include <QAction>
#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>

#include <gtest/gtest.h>

using namespace Tarvock;
using namespace Tarvock::Testing;
using SiteAppCore::LoopbackServer;
using SiteAppCore::MadeApp;
namespace Words = SiteAppCore::TarvockWords;

namespace {

QAction *menuItem(AppRow *row, const QString &text)
{
    for (QAction *item : row->menu()->actions()) {
        if (item->text() == text)
            return item;
    }
    ADD_FAILURE() << "no menu item " << text.toStdString();
    return nullptr;
}

} // namespace

TEST(EndToEnd, TheApplicationUnderAnXServerMakesAnAppFromATypedAddress)
{
    TestDesktop::Options unmanaged;
    unmanaged.windowManager = false;
    TestDesktop desktop(unmanaged);
    SKIP_WHEN_MISSING(desktop.missing());
    FernSite site;
    ASSERT_TRUE(desktop.startApp());

    // The main window comes up under the product's name; with an empty
    // library the address field has the keyboard.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return desktop.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    QStringLiteral("^Tarvock$"), QStringLiteral("windowfocus"), QStringLiteral("--sync")});
        },
        60000));
    const QString address = site.server.url().toString();
    ASSERT_TRUE(desktop.type(address));
    ASSERT_TRUE(desktop.keys({QStringLiteral("Return")}));

    // The typed address reached the look-up: the site's page and its icon are fetched.
    EXPECT_TRUE(QTest::qWaitFor([&] { return site.asked("/") && site.asked("/icon-256.png"); }, 30000))
        << site.server.targets().join(' ').constData();

    // The new-app form has the keys in its Name field: a typed name replaces
    // the site's. Return there makes the app: a sealed bundle for the typed
    // address in the apps folder.
    ASSERT_TRUE(desktop.type(QStringLiteral("Tide")));
    ASSERT_TRUE(desktop.keys({QStringLiteral("Return")}));
    const QString folder = desktop.home(QStringLiteral("Applications/Tarvock"));
    QString bundle;
    const bool made = QTest::qWaitFor(
        [&] {
            const QStringList found = QDir(folder).entryList({QStringLiteral("*.app")}, QDir::Dirs);
            if (found.size() != 1)
                return false;
            bundle = folder + u'/' + found.first();
            return QFileInfo::exists(bundle + QStringLiteral("/Contents/_CodeSignature/CodeResources"));
        },
        60000);
    ASSERT_TRUE(made) << QDir(folder).entryList().join(u' ').toStdString();
    EXPECT_EQ(QFileInfo(bundle).fileName(), QStringLiteral("Tide.app"));
    EXPECT_TRUE(checksSeal(bundle));
    QFile seed(bundle + QStringLiteral("/Contents/Resources/seed.json"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(seed.readAll()).object().value(QStringLiteral("address")).toString(), address);
    EXPECT_TRUE(desktop.appRuns());
}

// Sizes in failure messages as a person reads them.
static void PrintTo(const QSize &size, std::ostream *out)
{
    *out << size.width() << " x " << size.height();
}

// Where a person clicks the tile in `column` of the gallery on a picture of
// the window: the grid's eight columns of 84 points span the window less its
// margins, and the first tall run of dark pixels down the column, left of
// the letter, is the tile's icon. A null point when there is none.
QPoint galleryTile(const QImage &window, int column)
{
    const int x = (window.width() - 8 * 84) / 2 + 42 + 84 * column;
    int run = 0;
    for (int y = 0; y < window.height(); ++y) {
        run = qGray(window.pixel(x - 12, y)) < 170 ? run + 1 : 0;
        if (run == 24)
            return {x, y - 4};
    }
    return {};
}

// The application as a person meets it on a fresh desktop, at a person's
// pace, each step's screen kept: the address typed as soon as the window
// shows, Make (the only step that may need the keyring), drafts from the
// gallery left with Cancel and Escape, the window manager's maximize, the
// settings window, and the app edited, renamed and moved to the Trash.
// Where a fault stops the road (a question that takes the typing, a crash),
// the test notes it and goes on as a person would, so one run shows them all.
TEST(EndToEnd, AsAPersonMeetsItOnAFreshDesktop)
{
    TestDesktop::Options fresh;
    fresh.sessionBus = true;
    TestDesktop desktop(fresh);
    SKIP_WHEN_MISSING(desktop.missing());
    const QString screens = TestDesktop::screensFolder(QStringLiteral("EndToEnd-screens"));
    QString main;
    const auto shot = [&](const QString &step, const QString &window = QStringLiteral("root")) {
        return desktop.shot(screens + u'/' + step + QStringLiteral(".png"), window);
    };
    // Waits for the main window to show a page other than `before`, lets it
    // settle and keeps its picture.
    const auto nextScreen = [&](const QImage &before, const QString &step) {
        (void)QTest::qWaitFor([&] { return !samePage(shot(step, main), before); }, 15000);
        TestDesktop::settle();
        return shot(step, main);
    };
    const QString folder = desktop.home(QStringLiteral("Applications/Tarvock"));
    const QString support = desktop.home(QStringLiteral(".local/share"));
    FernSite site;

    // Starts Tarvock and waits for its window, noting a keyring question
    // that comes before the window.
    bool askedFirst = false;
    const auto start = [&] {
        if (!desktop.startApp())
            return false;
        return QTest::qWaitFor(
            [&] {
                askedFirst = askedFirst || desktop.keyringAsks();
                main = desktop.window(QStringLiteral("^Tarvock$"));
                return !main.isEmpty();
            },
            60000);
    };
    // Whether Tarvock still runs after what was just done; when it ended, a
    // person starts it again and goes on.
    const auto survived = [&](const char *after) {
        const QProcess &process = desktop.app();
        if (process.state() == QProcess::Running)
            return true;
        ADD_FAILURE() << "Tarvock ended after " << after << ": "
                      << (process.exitStatus() == QProcess::CrashExit ? "crashed with signal " : "exit code ")
                      << process.exitCode();
        EXPECT_TRUE(start()) << "no window after starting it again";
        TestDesktop::settle();
        return false;
    };

    // The address is typed as soon as the window shows, a pause, Return.
    const bool shown = start();
    shot(QStringLiteral("01-first-window"));
    ASSERT_TRUE(shown) << "no window";
    EXPECT_FALSE(askedFirst) << "the keyring asked before the window showed";
    (void)QTest::qWaitFor([&] { return desktop.isActive(main); }, 10000);
    const QString address = site.server.url().toString();
    desktop.type(address);
    TestDesktop::settle();
    shot(QStringLiteral("02-typed"));
    // Nothing needs the keyring before Make. A question that comes anyway
    // takes the typing; a person answers it and types the address again.
    bool askedEarly = false;
    const auto askedBeforeMake = [&] {
        if (!desktop.keyringAsks())
            return false;
        askedEarly = true;
        shot(QStringLiteral("02-keyring-asked-before-make"));
        EXPECT_TRUE(desktop.answerKeyring(true));
        desktop.activate(main);
        return true;
    };
    if (askedBeforeMake()) {
        desktop.keys({QStringLiteral("ctrl+a")});
        desktop.type(address);
        TestDesktop::settle();
    }
    EXPECT_TRUE(site.asked("/")) << "the typing did not reach Tarvock: no look-ahead of the site during the pause";
    desktop.keys({QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.asked("/") && site.asked("/icon-256.png"); }, 30000))
        << "no look-up of the typed address";
    TestDesktop::settle();
    shot(QStringLiteral("03-new-app-form"));
    askedBeforeMake();
    EXPECT_FALSE(askedEarly) << "a keyring prompt opened before Make";

    // Return: the form opens with the keys in its Name field, and Return
    // there makes the app. A new app offers passkeys, so the keyring may
    // ask now, to make a keyring for the allow list's key; a person answers it.
    ASSERT_TRUE(desktop.keys({QStringLiteral("Return")}));
    int askedAtMake = 0;
    const auto answerAtMake = [&] {
        if (desktop.keyringAsks()) {
            shot(QStringLiteral("04-keyring-asked-at-make"));
            ++askedAtMake;
            EXPECT_TRUE(desktop.answerKeyring(false)) << "the keyring's question stayed";
        }
    };
    const QString made = folder + QStringLiteral("/Fernpedia.app");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            answerAtMake();
            return QFileInfo::exists(made + QStringLiteral("/Contents/_CodeSignature/CodeResources"));
        },
        60000))
        << "no sealed app named after the site; the folder holds: " << QDir(folder).entryList().join(u' ').toStdString();
    EXPECT_TRUE(checksSeal(made));
    const bool listed = QTest::qWaitFor(
        [&] {
            answerAtMake();
            return !passkeyRow(support, made).isEmpty() || desktop.keyringLostAnAnswer();
        },
        20000);
    if (desktop.keyringLostAnAnswer())
        GTEST_SKIP() << TestDesktop::lostAnswer;
    EXPECT_TRUE(listed) << "the new app is not in the passkey allow list";
    EXPECT_LE(askedAtMake, 1) << "the keyring asked again after its answer";
    TestDesktop::settle();
    const QImage library = shot(QStringLiteral("05-made"), main);
    QDirIterator options(support, {QStringLiteral("options.json")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(options.hasNext());
    QFile optionsFile(options.next());
    ASSERT_TRUE(optionsFile.open(QIODevice::ReadOnly));
    const QJsonObject settings = QJsonDocument::fromJson(optionsFile.readAll()).object();
    EXPECT_EQ(settings.value(QStringLiteral("name")).toString(), QStringLiteral("Fernpedia"));
    EXPECT_FALSE(settings.value(QStringLiteral("letterIcon")).toBool()) << "the site's picture, not a letter";

    // A draft from the gallery, left with Cancel: back on the gallery.
    desktop.activate(main);
    desktop.keys({QStringLiteral("ctrl+shift+n")});
    QImage gallery = nextScreen(library, QStringLiteral("06-gallery"));
    ASSERT_FALSE(samePage(gallery, library)) << "New from a Site did not change the screen";
    const QPoint tile = galleryTile(gallery, 2);
    ASSERT_FALSE(tile.isNull()) << "no tile in the gallery's third column";
    ASSERT_TRUE(desktop.click(main, tile));
    QImage draft = nextScreen(gallery, QStringLiteral("07-gallery-draft"));
    ASSERT_FALSE(samePage(draft, gallery)) << "the tile did not start a draft";
    // The form's Cancel sits left of its primary button, at the bottom right.
    ASSERT_TRUE(desktop.click(main, {draft.width() - 168, draft.height() - 38}));
    TestDesktop::settle();
    if (survived("a gallery draft was left with Cancel")) {
        ASSERT_TRUE(samePage(shot(QStringLiteral("08-cancelled"), main), gallery)) << "Cancel did not lead back to the gallery";
    } else {
        desktop.keys({QStringLiteral("ctrl+shift+n")});
        TestDesktop::settle();
    }

    // Another, by its name and Return, left with Escape: the gallery again,
    // still showing the typed name's match; Escape there leads to the library.
    desktop.type(QStringLiteral("slack"));
    TestDesktop::settle();
    const QImage slack = shot(QStringLiteral("09-gallery-slack"), main);
    desktop.keys({QStringLiteral("Return")});
    draft = nextScreen(slack, QStringLiteral("10-slack-draft"));
    ASSERT_FALSE(samePage(draft, slack)) << "Return on a site's name did not start its draft";
    desktop.keys({QStringLiteral("Escape")});
    TestDesktop::settle();
    if (survived("a gallery draft was left with Escape")) {
        ASSERT_TRUE(samePage(shot(QStringLiteral("11-escaped"), main), slack)) << "Escape did not lead back to the gallery";
        desktop.keys({QStringLiteral("Escape")});
        EXPECT_FALSE(samePage(nextScreen(slack, QStringLiteral("12-library-again")), slack)) << "Escape did not leave the gallery";
    }

    // The window keeps its size: maximized by the window manager from a
    // double click on its title bar (just above the window) or on request,
    // or asked for another size.
    const QSize size = desktop.size(main);
    ASSERT_TRUE(size.isValid());
    ASSERT_TRUE(desktop.doubleClickTitle(main));
    TestDesktop::settle();
    shot(QStringLiteral("13-title-bar-double-clicked"));
    EXPECT_EQ(desktop.size(main), size) << "the window grew when its title bar was double-clicked";
    if (desktop.size(main) != size)
        desktop.doubleClickTitle(main);
    desktop.askToMaximize(main);
    TestDesktop::settle();
    shot(QStringLiteral("14-maximize-asked"));
    EXPECT_EQ(desktop.size(main), size) << "the window grew when the window manager maximized it";
    desktop.askToMaximize(main, false);
    desktop.xdotool({QStringLiteral("windowsize"), main, QStringLiteral("900"), QStringLiteral("700")});
    TestDesktop::settle();
    shot(QStringLiteral("15-resize-asked"));
    EXPECT_EQ(desktop.size(main), size) << "the window grew when asked for 900 x 700";
    desktop.xdotool({QStringLiteral("windowsize"), main, QString::number(size.width()), QString::number(size.height())});
    TestDesktop::settle();
    ASSERT_EQ(desktop.size(main), size);

    // Settings: over the main window; each chip shows its own page, both ways.
    desktop.activate(main);
    desktop.keys({QStringLiteral("ctrl+comma")});
    QString settingsWindow = desktop.waitForWindow(QStringLiteral("^General$"), 10000);
    ASSERT_FALSE(settingsWindow.isEmpty());
    TestDesktop::settle();
    const QPoint mainCentre = desktop.geometry(main).center();
    const QPoint settingsCentre = desktop.geometry(settingsWindow).center();
    EXPECT_LE((settingsCentre - mainCentre).manhattanLength(), 48)
        << "the settings window opened centred at " << settingsCentre.x() << "," << settingsCentre.y()
        << ", not over the main window's centre at " << mainCentre.x() << "," << mainCentre.y();
    const QSize generalSize = desktop.size(settingsWindow);
    const QImage general = shot(QStringLiteral("16-settings-general"), settingsWindow);
    shot(QStringLiteral("16-settings-over-main"));
    const int middle = generalSize.width() / 2;
    ASSERT_TRUE(desktop.click(settingsWindow, {middle + 37, 31}));
    ASSERT_FALSE(desktop.waitForWindow(QStringLiteral("^About$"), 10000).isEmpty());
    TestDesktop::settle();
    const QSize aboutSize = desktop.size(settingsWindow);
    const QImage about = shot(QStringLiteral("17-settings-about"), settingsWindow);
    EXPECT_GT(aboutSize.height(), generalSize.height()) << "the window did not follow the page";
    EXPECT_FALSE(samePage(about, general));
    ASSERT_TRUE(desktop.click(settingsWindow, {middle - 32, 31}));
    ASSERT_FALSE(desktop.waitForWindow(QStringLiteral("^General$"), 10000).isEmpty());
    TestDesktop::settle();
    EXPECT_EQ(desktop.size(settingsWindow), generalSize);
    EXPECT_TRUE(samePage(shot(QStringLiteral("18-settings-general-again"), settingsWindow), general))
        << "General's page did not come back";

    // Ctrl+W closes it, and so does Escape when it is open again; where
    // either does not, the window manager's close does.
    const auto closesWith = [&](const QString &key) {
        desktop.activate(settingsWindow);
        desktop.keys({key});
        const auto closed = [&] { return desktop.window(QStringLiteral("^(General|About)$")).isEmpty(); };
        if (QTest::qWaitFor(closed, 5000))
            return true;
        desktop.keys({QStringLiteral("alt+F4")});
        EXPECT_TRUE(QTest::qWaitFor(closed, 10000));
        return false;
    };
    EXPECT_TRUE(closesWith(QStringLiteral("ctrl+w"))) << "Ctrl+W did not close the settings window";
    desktop.activate(main);
    desktop.keys({QStringLiteral("ctrl+comma")});
    settingsWindow = desktop.waitForWindow(QStringLiteral("^General$"), 10000);
    ASSERT_FALSE(settingsWindow.isEmpty());
    TestDesktop::settle();
    shot(QStringLiteral("19-settings-again"));
    EXPECT_TRUE(closesWith(QStringLiteral("Escape"))) << "Escape did not close the settings window";

    // Edit from the row's menu (its ellipsis at the row's right end), rename, Save.
    desktop.activate(main);
    const QPoint more{size.width() - 54, 150};
    ASSERT_TRUE(desktop.click(main, more));
    TestDesktop::settle();
    desktop.keys({QStringLiteral("Down"), QStringLiteral("Return")});
    TestDesktop::settle();
    shot(QStringLiteral("20-edit"));
    ASSERT_TRUE(desktop.click(main, {size.width() - 190, 134}));
    desktop.keys({QStringLiteral("ctrl+a")});
    desktop.type(QStringLiteral("Ferns at Work"));
    TestDesktop::settle();
    shot(QStringLiteral("21-renamed"));
    ASSERT_TRUE(desktop.click(main, {size.width() - 86, size.height() - 38}));
    const QString renamed = folder + QStringLiteral("/Ferns at Work.app");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(renamed) && !QFileInfo::exists(made); }, 60000))
        << QDir(folder).entryList().join(u' ').toStdString();
    EXPECT_TRUE(checksSeal(renamed));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !passkeyRow(support, renamed).isEmpty(); }, 10000))
        << "the renamed app lost its passkey row";
    TestDesktop::settle();
    shot(QStringLiteral("22-saved"));

    // Move to Trash from the row's menu, through the confirmation card in
    // the middle of the window.
    ASSERT_TRUE(desktop.click(main, more));
    TestDesktop::settle();
    desktop.keys({QStringLiteral("Up"), QStringLiteral("Return")});
    TestDesktop::settle();
    shot(QStringLiteral("23-trash-question"));
    ASSERT_TRUE(desktop.click(main, {size.width() / 2 + 114, size.height() / 2 + 62}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(renamed); }, 20000));
    EXPECT_TRUE(QFileInfo::exists(desktop.home(QStringLiteral(".local/share/Trash/files/Ferns at Work.app"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return passkeyRow(support, renamed).isEmpty(); }, 10000))
        << "the trashed app kept its passkey row";
    TestDesktop::settle();
    shot(QStringLiteral("24-trashed"));
    EXPECT_TRUE(survived("the app went to the Trash"));
    EXPECT_FALSE(desktop.keyringAsks()) << "the keyring asks again";
}

// A desktop that has nothing to open things with: no launcher on the
// application's PATH, no file manager on its bus. Making an app, the row's
// Open and Show in Finder each leave a notice in the main window, which goes
// with a click on its OK.
TEST(EndToEnd, ADesktopWithoutALauncherGetsANoticeForEachOpening)
{
    TestDesktop::Options nothingToOpenWith;
    nothingToOpenWith.sessionBus = true;
    nothingToOpenWith.launcher = false;
    TestDesktop desktop(nothingToOpenWith);
    SKIP_WHEN_MISSING(desktop.missing());
    const QString screens = TestDesktop::screensFolder(QStringLiteral("EndToEnd-no-launcher"));
    FernSite site;

    ASSERT_TRUE(desktop.startApp());
    const QString main = desktop.waitForWindow(QStringLiteral("^Tarvock$"), 60000);
    ASSERT_FALSE(main.isEmpty());
    const auto shot = [&](const QString &step) {
        return desktop.shot(screens + u'/' + step + QStringLiteral(".png"), main);
    };
    (void)QTest::qWaitFor([&] { return desktop.isActive(main); }, 10000);

    // Make an app from a typed address, answering the keyring if Make asks
    // for it; the desktop does not open the new app.
    desktop.type(site.server.url().toString());
    TestDesktop::settle();
    desktop.keys({QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.asked("/icon-256.png"); }, 30000));
    TestDesktop::settle();
    // Return in the form's Name field, which has the keys, makes the app.
    ASSERT_TRUE(desktop.keys({QStringLiteral("Return")}));
    // Make is done once the new app has its passkey row.
    const QString made = desktop.home(QStringLiteral("Applications/Tarvock/Fernpedia.app"));
    const bool listed = QTest::qWaitFor(
        [&] {
            if (desktop.keyringAsks()) {
                EXPECT_TRUE(desktop.answerKeyring(false));
            }
            return !passkeyRow(desktop.home(QStringLiteral(".local/share")), made).isEmpty()
                || desktop.keyringLostAnAnswer();
        },
        60000);
    if (desktop.keyringLostAnAnswer())
        GTEST_SKIP() << TestDesktop::lostAnswer;
    ASSERT_TRUE(listed);
    TestDesktop::settle();
    desktop.activate(main);

    // The row's Open and its menu's ellipsis, at the row's right end.
    const QSize size = desktop.size(main);
    const QPoint open{size.width() - 114, 150};
    const QPoint more{size.width() - 54, 150};
    const struct
    {
        const char *step;
        std::function<void()> act;
    } steps[] = {
        {"made", [] {}},
        {"open", [&] { desktop.click(main, open); }},
        {"show-in-finder",
         [&] {
             desktop.click(main, more);
             TestDesktop::settle();
             desktop.keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")});
             desktop.keys({QStringLiteral("Return")});
         }},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        TestDesktop::settle();
        const QPoint ok = accentButton(shot(QString::fromLatin1(s.step)));
        if (ok.isNull()) {
            ADD_FAILURE() << "no notice";
            continue;
        }
        // A person reads it and clicks OK; the notice goes.
        ASSERT_TRUE(desktop.click(main, ok));
        TestDesktop::settle();
        EXPECT_TRUE(accentButton(shot(QString::fromLatin1(s.step) + QStringLiteral("-ok"))).isNull())
            << "the notice stayed";
    }
    EXPECT_TRUE(desktop.appRuns());
}

// The road of one app through the real windows: typed address, the
// look-up's name and icon in the form, More Options, Make, the library row,
// edit and save under a new name, clearing its website data and moving it
// to the Trash with its logins.
TEST(EndToEnd, OneAppFromTypedAddressToTheTrash)
{
    FernSite site;
    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    const QString support = place.path(QStringLiteral("support"));
    QList<QUrl> opened;

    AppDelegate::Services services;
    services.makeModel = [&](QObject *parent) {
        SiteAppCore::AppBuilder builder = place.builder();
        builder.files = std::make_shared<SiteAppCore::DiskFiles>(true);
        builder.signer = std::make_shared<SiteAppCore::Codesign>();
        builder.caches = place.path(QStringLiteral("caches"));
        builder.preferences = place.path(QStringLiteral("preferences"));
        HarbrixUI::MacCalls calls;
        calls.open = [&opened](const QUrl &url) {
            opened.append(url);
            return true;
        };
        return new TarvockModel(builder, apps, loopbackLookup(), calls, std::nullopt, place.defaults, parent);
    };
    AppDelegate delegate({}, services);
    std::unique_ptr<QMainWindow> window(TarvockApp::makeMainWindow(delegate));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto *view = qobject_cast<MainView *>(window->centralWidget());
    ASSERT_NE(view, nullptr);
    TarvockModel &model = delegate.model();
    const auto library = [view] { return qobject_cast<LibraryView *>(view->currentScreen()); };
    ASSERT_NE(library(), nullptr);

    // Typing the address and Return: the new-app form, whose name and icon the site fills in.
    QLineEdit *field = library()->field()->editor();
    QTest::keyClicks(field, site.server.url().toString());
    QTest::keyClick(field, Qt::Key_Return);
    auto *form = qobject_cast<NewAppView *>(view->currentScreen());
    ASSERT_NE(form, nullptr);
    QLineEdit *name = form->nameAndAddress()->nameField()->editor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->text() == QStringLiteral("Fernpedia"); }, 30000)) << name->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.draft() && !model.draft()->looking; }, 30000));
    EXPECT_NE(model.draft()->icon.picture(), nullptr) << "the site's own icon";
    EXPECT_TRUE(form->foot()->primaryButton()->isEnabled());

    // More Options: the window without its title bar; then Make from there.
    form->foot()->moreOptionsButton()->click();
    auto *options = qobject_cast<OptionsView *>(view->currentScreen());
    ASSERT_NE(options, nullptr);
    auto *windowTab = qobject_cast<WindowOptions *>(options->tabContent());
    ASSERT_NE(windowTab, nullptr);
    HarbrixUI::SettingsSwitch *titleBar = windowTab->switchFor(&SiteAppCore::AppSpec::hideTitleBar);
    ASSERT_NE(titleBar, nullptr);
    ASSERT_FALSE(titleBar->isChecked());
    titleBar->click();
    EXPECT_TRUE(model.draft()->spec.hideTitleBar);
    options->primaryButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.making() && model.screen() == TarvockModel::Screen::library; },
                                30000));
    ASSERT_EQ(model.makeProblem(), std::nullopt);
    ASSERT_NE(library(), nullptr);
    ASSERT_EQ(library()->rows().size(), 1);
    AppRow *row = library()->rows().first();
    EXPECT_EQ(row->app().spec.name, QStringLiteral("Fernpedia"));
    EXPECT_EQ(row->state().text, Words::made());
    const MadeApp made = row->app();
    EXPECT_EQ(made.bundle, apps + QStringLiteral("/Fernpedia.app"));
    EXPECT_TRUE(checksSeal(made.bundle));
    const QJsonObject settings =
        QJsonDocument::fromJson(SiteAppCore::DiskFiles(false).read(place.builder().optionsURL(made.bundleId)).value_or(""))
            .object();
    EXPECT_EQ(settings.value(QStringLiteral("name")).toString(), QStringLiteral("Fernpedia"));
    EXPECT_TRUE(settings.value(QStringLiteral("hideTitleBar")).toBool());
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(made.bundle)}) << "the new app opens";

    // Edit from the row's menu, save under a new name.
    menuItem(row, Words::edit())->trigger();
    auto *edit = qobject_cast<EditView *>(view->currentScreen());
    ASSERT_NE(edit, nullptr);
    name = edit->nameAndAddress()->nameField()->editor();
    EXPECT_EQ(name->text(), QStringLiteral("Fernpedia"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Ferns at Work"));
    ASSERT_TRUE(model.saveRebuilds());
    ASSERT_TRUE(edit->foot()->primaryButton()->isEnabled());
    edit->foot()->primaryButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.making() && model.screen() == TarvockModel::Screen::library; },
                                30000));
    ASSERT_EQ(model.makeProblem(), std::nullopt);
    const QString renamed = apps + QStringLiteral("/Ferns at Work.app");
    EXPECT_TRUE(checksSeal(renamed));
    EXPECT_FALSE(QFileInfo::exists(made.bundle));
    ASSERT_EQ(library()->rows().size(), 1);
    row = library()->rows().first();
    EXPECT_EQ(row->app().spec.name, QStringLiteral("Ferns at Work"));
    EXPECT_TRUE(row->app().spec.hideTitleBar) << "the option stays";

    // Clear its website data through the menu and the card.
    const QString cookies = support + QStringLiteral("/Cookies/") + made.bundleId + QStringLiteral(".binarycookies");
    const QString storage = support + QStringLiteral("/WebKit/") + made.bundleId + QStringLiteral("/LocalStorage/a.db");
    writeFile(cookies, QByteArray(4096, 'c'));
    writeFile(storage, QByteArray(4096, 's'));
    menuItem(row, Words::clearWebsiteDataMenu())->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->confirmCard() != nullptr; }, 10000));
    EXPECT_GE(model.asking()->size, 8192);
    EXPECT_FALSE(view->currentScreen()->isEnabled()) << "the card covers the library";
    view->confirmCard()->confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(cookies); }, 10000));
    EXPECT_FALSE(QFileInfo::exists(storage));
    EXPECT_TRUE(QFileInfo::exists(renamed)) << "the app stays, signed out";
    EXPECT_EQ(model.makeProblem(), std::nullopt);

    // Move it to the Trash with its logins.
    writeFile(cookies, "logged in");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.asking() && view->currentScreen()->isEnabled(); }, 10000));
    row = library()->rows().first();
    menuItem(row, Words::moveToTrashMenu())->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->confirmCard() && view->confirmCard()->loginsBox(); }, 10000));
    ConfirmCard *card = view->confirmCard();
    EXPECT_FALSE(card->loginsBox()->isChecked());
    card->loginsBox()->click();
    EXPECT_TRUE(model.trashLogins());
    card->confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(renamed); }, 10000));
    EXPECT_FALSE(QFileInfo::exists(cookies)) << "its logins went too";
    EXPECT_FALSE(QFileInfo::exists(place.builder().optionsURL(made.bundleId)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return library()->rows().isEmpty(); }, 10000));
    bool inTrash = false;
    for (QDirIterator it(Platform::UserFolders::trash() + QStringLiteral("/files")); it.hasNext();) {
        if (QFileInfo(it.next()).fileName().startsWith(QStringLiteral("Ferns at Work")))
            inTrash = true;
    }
    EXPECT_TRUE(inTrash);
    EXPECT_EQ(opened.size(), 1) << "a trashed app is never opened again";
}

// A person starts from a tile of the gallery and leaves the form by Escape
// or Cancel, before or after the site answered; the application lives on.
// Run in a copy of the program that crashes on any write to freed memory.
TEST(EndToEnd, LeavingAStartersFormBeforeOrAfterItsSiteAnswered)
{
    const struct
    {
        const char *name;
        bool escape;
        bool answered;
    } cases[] = {
        {"Escape after the site answered", true, true},
        {"Cancel after the site answered", false, true},
        {"Escape while the site is looked up", true, false},
        {"Cancel while the site is looked up", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectNoUseOfFreedMemory([&c] {
            FernSite site;
            LoopbackServer::Reply slow;
            slow.body = "<!DOCTYPE html><html><head><title>Slow Ferns</title></head></html>";
            slow.headers = {{"Content-Type", "text/html"}};
            slow.delay = std::chrono::milliseconds(700);
            site.server.serve("/slow", slow);
            MadeAppsFolder place;
            AppDelegate::Services services;
            services.makeModel = [&place](QObject *parent) {
                return new TarvockModel(place.builder(), place.path(QStringLiteral("Apps")), loopbackLookup(),
                                        HarbrixUI::MacCalls{}, std::nullopt, place.defaults, parent);
            };
            AppDelegate delegate({}, services);
            std::unique_ptr<QMainWindow> window(TarvockApp::makeMainWindow(delegate));
            window->show();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            auto *view = qobject_cast<MainView *>(window->centralWidget());
            ASSERT_NE(view, nullptr);
            TarvockModel &model = delegate.model();

            SiteAppCore::GalleryPack::Entry fern;
            fern.id = QStringLiteral("fern");
            fern.v = 1;
            fern.name = QStringLiteral("Fern");
            fern.group = QStringLiteral("work");
            fern.address = site.server.url(c.answered ? QStringLiteral("/") : QStringLiteral("/slow")).toString();
            SiteAppCore::GalleryPack pack;
            pack.version = 1;
            pack.entries = {fern};
            model.setGallery(TarvockModel::Gallery{pack, place.path(QStringLiteral("gallery"))});
            auto *library = qobject_cast<LibraryView *>(view->currentScreen());
            ASSERT_TRUE(library && library->galleryGrid());
            ASSERT_TRUE(QTest::qWaitFor([&] { return library->galleryGrid()->cellFor(fern.id) != nullptr; }, 5000));
            QTest::mouseClick(library->galleryGrid()->cellFor(fern.id), Qt::LeftButton);
            auto *form = qobject_cast<NewAppView *>(view->currentScreen());
            ASSERT_NE(form, nullptr);
            if (c.answered)
                ASSERT_TRUE(QTest::qWaitFor([&] { return model.draft() && !model.draft()->looking; }, 30000));
            else
                ASSERT_TRUE(QTest::qWaitFor([&] { return site.asked("/slow"); }, 10000));

            if (c.escape)
                QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
            else
                QTest::mouseClick(form->foot()->cancelButton(), Qt::LeftButton);
            EXPECT_FALSE(model.draft().has_value());
            EXPECT_EQ(model.screen(), TarvockModel::Screen::library);
            // The late answer and whatever follows it.
            QTest::qWait(1200);
            EXPECT_NE(qobject_cast<LibraryView *>(view->currentScreen()), nullptr);
        });
    }
}
