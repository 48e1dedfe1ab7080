/*
 * Tests AppDelegate, the main window it builds and SingleInstance. The fixture makes an apps
 * folder holding Mail and Notes and hands the delegate Services whose hooks note each start-up
 * step in steps, record browsed and opened addresses, and count how often the passkey allow list
 * asks for its key. The tests drive the delegate through its public entry points: finishLaunching,
 * launch arguments, session-bus edit notifications, openBrowseWindows and openedAgain. They check
 * the results through the model, the window's actions and screens, and the recorded lists. Live
 * tests load the real browse module and start the built bundle as a second process.
 */
#include "Tarvock/app/AppDelegate.h"
#include "Tarvock/app/SingleInstance.h"
#include "Tarvock/app/TarvockApp.h"
#include "Tarvock/windows/DraftForm.h"
#include "Tarvock/windows/GalleryScreen.h"
#include "Tarvock/windows/MainView.h"
#include "Tarvock/windows/SettingsRoot.h"
#include "Tarvock/windows/SettingsWindow.h"

#include "HarbrixUI/frame/AppContext.h"
#include "HarbrixUI/look/Appearance.h"
#include "HarbrixUI/motion/RollingNumber.h"
#include "Platform/DistributedNotification.h"
#include "SiteAppCore/making/Codesign.h"
#include "SiteAppCore/record/ShellConfig.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/windows/AppRow.h"
#include "Tarvock/windows/BrowseWindow.h"
#include "Tarvock/windows/ConfirmCard.h"
#include "Tarvock/windows/LibraryFoot.h"
#include "Tarvock/windows/LibraryView.h"
#include "Tarvock/windows/OpenBrowseWindow.h"
#include "Tarvock/windows/OptionsView.h"
#include "Tarvock/windows/WindowOptions.h"
#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/windows/SettingsSwitch.h"
#include "Tarvock/windows/DraftFoot.h"

#include "HarbrixUI/tests/RecordingCalls.h"
#include "Platform/tests/TestPrograms.h"
#include "AppTesting.h"
#include "MadeAppsFolder.h"
#include "QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QAction>
#include <QMenu>
#include <QMutex>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

using namespace Tarvock;
using namespace Tarvock::Testing;

namespace {

// A full app id for one of the fixture's apps, such as the stem "mail-a1b2c3" given to addApp.
QString id(const char *stem)
{
    return maker + QStringLiteral(".app.") + QLatin1String(stem);
}

class AppDelegateTest : public ::testing::Test
{
protected:
    // Two apps are always present, so the edit and library tests can refer to Mail and Notes by
    // id.
    AppDelegateTest()
    {
        place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"));
        place.addApp(apps, QStringLiteral("Notes"), QStringLiteral("notes-a1b2c3"));
    }

    // Services that note each step of start-up in `steps`.
    AppDelegate::Services recording()
    {
        // Services is filled hook by hook, and each hook appends its step name when the delegate
        // calls it.
        AppDelegate::Services services;
        services.startUpdates = [this] { steps.append(QStringLiteral("updates")); };
        services.syncAgentRegistration = [this] { steps.append(QStringLiteral("agent")); };
        services.makeModel = [this](QObject *parent) {
            steps.append(QStringLiteral("model"));
            SiteAppCore::AppBuilder builder = place.builder();
            builder.signer = std::make_shared<SiteAppCore::Codesign>();
            // The allow list's key hook counts every ask and returns a fixed 32-byte key, so the
            // passkey test can tell exactly when the keychain would have been asked.
            builder.passkeys = SiteAppCore::PasskeyAllowList(std::make_shared<SiteAppCore::DiskFiles>(false), allowList,
                                                             [this] {
                                                                 ++keyAsks;
                                                                 return std::optional(QByteArray(32, 'k'));
                                                             });
            HarbrixUI::MacCalls calls;
            calls.open = [this](const QUrl &url) {
                opened.append(url);
                return true;
            };
            return new TarvockModel(builder, apps, loopbackLookup(), calls, std::nullopt,
                                    place.defaults, parent);
        };
        // The gallery callback is kept rather than run, so a test decides when the filter checks
        // finish.
        services.startFilterChecks = [this](std::function<void()> onGallery) {
            steps.append(QStringLiteral("filters"));
            galleryAction = std::move(onGallery);
        };
        // A fixed gallery whose pack version is 8, which the launch test checks after the callback
        // runs.
        services.currentGallery = [] {
            return TarvockModel::Gallery{SiteAppCore::GalleryPack{1, 8, QStringLiteral("2026-02-02"), {}},
                                         QStringLiteral("/g")};
        };
        services.browse = [this](const QUrl &url) { browsed.append(url); };
        services.activate = [this] { steps.append(QStringLiteral("activate")); };
        services.calls.open = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        return services;
    }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    const QString allowList = place.support + u'/' + maker + QStringLiteral("/passkey-apps.json");
    // How often the models' passkey allow list asked the keychain for its key.
    std::atomic<int> keyAsks = 0;
    QStringList steps;
    QList<QUrl> browsed;
    QList<QUrl> opened;
    std::function<void()> galleryAction;
};

} // namespace

TEST_F(AppDelegateTest, TheLaunchSequenceRunsInOrder)
{
    AppDelegate delegate({}, recording());
    EXPECT_EQ(delegate.context().bundleId(), maker);
    EXPECT_EQ(delegate.context().product().name, QStringLiteral("Tarvock"));
    // The model is made lazily, so the delegate starts without one.
    EXPECT_FALSE(delegate.hasModel()) << "made on first use";

    delegate.finishLaunching();
    // finishLaunching calls the hooks in exactly this order, and the model is made between agent
    // registration and the filter checks.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("updates"), QStringLiteral("agent"), QStringLiteral("model"),
                                  QStringLiteral("filters")}));
    // The gallery stays unset until the filter checks report back.
    EXPECT_FALSE(delegate.model().gallery().has_value());
    ASSERT_TRUE(galleryAction);
    galleryAction();
    ASSERT_TRUE(delegate.model().gallery().has_value());
    EXPECT_EQ(delegate.model().gallery()->pack.version, 8);
    // Repeated calls to model() return the same object instead of making a new one.
    EXPECT_EQ(&delegate.model(), &delegate.model());
}

// Notes on which thread each removal ran.
class ThreadNotingFiles : public SiteAppCore::DiskFiles
{
public:
    ThreadNotingFiles()
        : DiskFiles(false)
    {
    }

    void remove(const QString &path) override
    {
        // The lock guards the list because removals may run on threads other than the GUI thread,
        // as the staging test checks.
        const QMutexLocker lock(&m_mutex);
        m_removedOn.append(QThread::currentThread());
        DiskFiles::remove(path);
    }

    [[nodiscard]] QList<QThread *> removedOn() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_removedOn;
    }

private:
    // Mutable so that the const removedOn can take the lock.
    mutable QMutex m_mutex;
    QList<QThread *> m_removedOn;
};

// A Make ended by a kill leaves its staging folder in the apps folder, here
// with a half-made bundle; the next start takes it away, from every apps
// folder, and leaves the staging of a Make that still runs.
TEST_F(AppDelegateTest, StagingLeftByAKilledMakeGoesAtStart)
{
    // Starts and reaps a short process so its id no longer names a live process; a staging folder
    // tagged with it counts as left by a killed Make.
    QProcess killed;
    killed.start(TestPrograms::find(QStringLiteral("true")));
    ASSERT_TRUE(killed.waitForStarted());
    const qint64 gone = killed.processId();
    killed.waitForFinished();
    // A long sleep keeps this process id alive for the whole test, standing in for a Make that
    // still runs.
    QProcess making;
    making.start(TestPrograms::find(QStringLiteral("sleep")), {QStringLiteral("60")});
    ASSERT_TRUE(making.waitForStarted());

    const QString earlier = place.path(QStringLiteral("Earlier"));
    // Staging folder names carry the process id of the Make that made them, and the leftovers sit
    // both in the apps folder and in an earlier apps folder.
    const QString stale = apps + QStringLiteral("/.tarvock-staging-%1-ABC").arg(gone);
    const QString staleEarlier = earlier + QStringLiteral("/.tarvock-staging-%1-DEF").arg(gone);
    const QString live = apps + QStringLiteral("/.tarvock-staging-%1-ABC").arg(making.processId());
    place.addApp(stale, QStringLiteral("Half"), QStringLiteral("half-a1b2c3"));
    QDir().mkpath(staleEarlier);
    QDir().mkpath(live);

    const auto files = std::make_shared<ThreadNotingFiles>();
    AppDelegate::Services services = recording();
    // A model that uses the thread-noting files and knows the earlier folder, so the cleanup must
    // reach that folder too.
    services.makeModel = [this, files, earlier](QObject *parent) {
        SiteAppCore::AppBuilder builder = place.builder();
        builder.files = files;
        auto *model = new TarvockModel(builder, apps, loopbackLookup(), HarbrixUI::MacCalls{}, std::nullopt,
                                       place.defaults, parent);
        model->setEarlierFolders({earlier});
        return model;
    };
    AppDelegate delegate({}, services);
    delegate.finishLaunching();

    // Cleanup runs in the background, so the test waits for both stale folders to go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(stale) && !QFileInfo::exists(staleEarlier); }, 10000));
    EXPECT_TRUE(QFileInfo::exists(live));
    const QList<QThread *> threads = files->removedOn();
    EXPECT_FALSE(threads.isEmpty());
    // At least one removal must have happened, and none on the GUI thread.
    EXPECT_FALSE(threads.contains(QThread::currentThread())) << "the GUI thread is left free";
    making.kill();
    making.waitForFinished();
}

TEST_F(AppDelegateTest, OnlyTheFirstEditArgumentCounts)
{
    const struct
    {
        const char *what;
        QStringList arguments;
        std::optional<QString> edited;
    } cases[] = {
        {"one", {QStringLiteral("--edit"), id("mail-a1b2c3")}, QStringLiteral("Mail")},
        {"two", {QStringLiteral("--edit"), id("notes-a1b2c3"), QStringLiteral("--edit"), id("mail-a1b2c3")},
         QStringLiteral("Notes")},
        {"last", {QStringLiteral("--state-dir"), QStringLiteral("--edit")}, std::nullopt},
        {"not ours", {QStringLiteral("--edit"), QStringLiteral("org.other.app")}, std::nullopt},
    };
    for (const auto &c : cases) {
        // steps is shared across cases, so it is cleared before each new delegate.
        steps.clear();
        AppDelegate delegate(c.arguments, recording());
        delegate.finishLaunching();
        const auto &editing = delegate.model().editing();
        EXPECT_EQ(editing ? std::optional(editing->spec.name) : std::nullopt, c.edited) << c.what;
        // Editing from launch arguments must not call the activate hook.
        EXPECT_FALSE(steps.contains(QStringLiteral("activate"))) << c.what << ": a launch request does not activate";
    }
}

TEST_F(AppDelegateTest, EditNotificationsFromTheSessionBus)
{
    AppDelegate delegate({}, recording());
    delegate.finishLaunching();
    steps.clear();
    const QString name = SiteAppCore::ShellConfig::editNotificationName();

    // Posting the edit notification with an app id opens that app's edit form and activates the
    // app once.
    ASSERT_TRUE(Platform::DistributedNotification::post(name, id("notes-a1b2c3")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.model().editing().has_value(); }, 5000));
    EXPECT_EQ(delegate.model().editing()->spec.name, QStringLiteral("Notes"));
    EXPECT_EQ(steps, QStringList{QStringLiteral("activate")});

    delegate.model().leaveDraft();
    // An object that names no known app still activates but opens no form.
    ASSERT_TRUE(Platform::DistributedNotification::post(name, QStringLiteral("../../etc")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.size() == 2; }, 5000)) << "an unknown app still activates";
    EXPECT_FALSE(delegate.model().editing().has_value());

    // A notification with no object does nothing; the test waits a short fixed time because the
    // absence of a step cannot be waited for.
    ASSERT_TRUE(Platform::DistributedNotification::post(name));
    QTest::qWait(200);
    EXPECT_EQ(steps.size(), 2) << "no object, no activation";
}

TEST_F(AppDelegateTest, AddressesOpenBrowseWindowsByScheme)
{
    AppDelegate delegate({}, recording());
    // Only http and https addresses reach the browse hook, with the scheme matched regardless of
    // case; ftp, mailto, file and a bare word are dropped.
    delegate.openBrowseWindows({QUrl(QStringLiteral("http://a.example")), QUrl(QStringLiteral("ftp://b.example")),
                                QUrl(QStringLiteral("HTTPS://c.example")), QUrl(QStringLiteral("mailto:x@y.example")),
                                QUrl(QStringLiteral("file:///tmp/x")), QUrl(QStringLiteral("no-scheme"))});
    EXPECT_EQ(browsed, (QList<QUrl>{QUrl(QStringLiteral("http://a.example")), QUrl(QStringLiteral("HTTPS://c.example"))}));

    browsed.clear();
    // Arguments handed over by a later start can mix an address with --edit, and both take effect.
    delegate.openedAgain({QStringLiteral("https://d.example"), QStringLiteral("--edit"), id("mail-a1b2c3")});
    EXPECT_EQ(browsed, QList<QUrl>{QUrl(QStringLiteral("https://d.example"))});
    ASSERT_TRUE(delegate.model().editing().has_value());
    EXPECT_EQ(delegate.model().editing()->spec.name, QStringLiteral("Mail"));
}

TEST_F(AppDelegateTest, TheFirstStartsAddressesOpenAfterTheLaunchSequence)
{
    AppDelegate delegate({QStringLiteral("https://a.example"), QStringLiteral("--edit"), id("mail-a1b2c3"),
                          QStringLiteral("ftp://b.example"), QStringLiteral("HTTP://c.example")},
                         recording());
    // Addresses from the first start are kept until the launch sequence has run, and then only the
    // web ones open.
    EXPECT_TRUE(browsed.isEmpty()) << "nothing opens before the launch sequence";
    delegate.finishLaunching();
    EXPECT_EQ(browsed, (QList<QUrl>{QUrl(QStringLiteral("https://a.example")), QUrl(QStringLiteral("HTTP://c.example"))}));
    ASSERT_TRUE(delegate.model().editing().has_value());
    EXPECT_EQ(delegate.model().editing()->spec.name, QStringLiteral("Mail"));
    EXPECT_FALSE(steps.contains(QStringLiteral("activate"))) << "a launch request does not activate";
}

TEST_F(AppDelegateTest, MenuCommands)
{
    AppDelegate delegate({}, recording());
    std::unique_ptr<QMainWindow> window(TarvockApp::makeMainWindow(delegate));
    EXPECT_EQ(window->objectName(), QStringLiteral("main"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarvock"));

    auto *newFromSite = window->findChild<QAction *>(QStringLiteral("newFromSite"));
    ASSERT_NE(newFromSite, nullptr);
    EXPECT_EQ(newFromSite->text(), QStringLiteral("New from a Site"));
    EXPECT_EQ(newFromSite->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+N")));
    // A gallery has to be set before the command can show the gallery screen.
    delegate.model().setGallery(oneEntryGallery());
    newFromSite->trigger();
    EXPECT_EQ(delegate.model().screen(), TarvockModel::Screen::gallery);

    auto *acknowledgements = window->findChild<QAction *>(QStringLiteral("acknowledgements"));
    ASSERT_NE(acknowledgements, nullptr);
    acknowledgements->trigger();
    ASSERT_EQ(opened.size(), 1);
    // The acknowledgements open through calls.open as a local file inside the bundle's Resources
    // folder.
    EXPECT_TRUE(opened.first().toLocalFile().endsWith(QStringLiteral("/Contents/Resources/LICENSES.txt")));

    // The File menu, added to the standard ones, is as dark as a dark window.
    HarbrixUI::setAppearance(window.get(), HarbrixUI::Appearance::dark);
    // The first object associated with the action is taken as the File menu that holds it.
    QMenu *file = newFromSite->associatedObjects().isEmpty() ? nullptr
                                                             : qobject_cast<QMenu *>(newFromSite->associatedObjects().first());
    ASSERT_NE(file, nullptr);
    file->adjustSize();
    const QImage drawn = file->grab().toImage();
    // A pixel near the menu's right edge, halfway down, must be dark, showing the menu took the
    // window's dark appearance.
    EXPECT_LT(qGray(drawn.pixel(drawn.width() - 4, drawn.height() / 2)), 100);
}

TEST_F(AppDelegateTest, WhileTheQuestionIsUpKeysReachOnlyIt)
{
    AppDelegate delegate({}, recording());
    std::unique_ptr<QMainWindow> window(TarvockApp::makeMainWindow(delegate));
    TarvockModel &model = delegate.model();
    model.setGallery(oneEntryGallery());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // A trash question for the first app holds the window's keyboard while it is up.
    model.setAsking(TarvockModel::Ask{TarvockModel::Ask::Kind::trash, model.apps().at(0), 0});
    // Sends a key to whichever widget has focus, falling back to the window, much as a user's key
    // press would go.
    const auto press = [&window](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), key, modifiers);
    };

    // The menus' keys wait until the question is answered.
    press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model.screen(), TarvockModel::Screen::library);
    EXPECT_TRUE(model.asking().has_value());
    // Escape answers the question by dismissing it, after which the same shortcut works.
    press(Qt::Key_Escape, {});
    EXPECT_FALSE(model.asking().has_value());
    press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model.screen(), TarvockModel::Screen::gallery);
}

TEST_F(AppDelegateTest, SettingsOpenInAWindowOfTheirOwn)
{
    AppDelegate delegate({}, recording());
    std::unique_ptr<QMainWindow> window(TarvockApp::makeMainWindow(delegate));
    auto *settings = window->findChild<QAction *>(QStringLiteral("settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->text(), QStringLiteral("Settings…"));
    EXPECT_EQ(settings->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));

    settings->trigger();
    // A QPointer, so the test can see when the window is deleted after it is closed.
    QPointer<SettingsWindow> opened = delegate.settingsWindow();
    ASSERT_FALSE(opened.isNull());
    EXPECT_TRUE(opened->isWindow());
    EXPECT_TRUE(opened->isVisible());
    EXPECT_NE(static_cast<QWidget *>(opened.data()), window.get());
    opened->root()->setTab(HarbrixUI::SettingsTab::general);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("General"));
    settings->trigger();
    // Triggering the action again brings back the same window instead of making a second one.
    EXPECT_EQ(delegate.settingsWindow(), opened.data()) << "one settings window";

    opened->root()->setTab(HarbrixUI::SettingsTab::about);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("About"));
    opened->close();
    // Closing deletes the window, so the next trigger must build a new one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.isNull(); }));
    settings->trigger();
    ASSERT_NE(delegate.settingsWindow(), nullptr);
    // The new window opens on the tab chosen last in the closed one, with a title to match.
    EXPECT_EQ(delegate.settingsWindow()->root()->tab(), HarbrixUI::SettingsTab::about) << "opens on the tab chosen last";
    EXPECT_EQ(delegate.settingsWindow()->windowTitle(), QStringLiteral("About"));
    // Leaves the remembered tab back on General.
    delegate.settingsWindow()->root()->setTab(HarbrixUI::SettingsTab::general);
}

TEST_F(AppDelegateTest, TheLibraryStartsTheModelsOperations)
{
    // Old is added with version "0", which makes it the one outdated app; it is given an icon file
    // to carry through the update.
    const QString old = place.addApp(apps, QStringLiteral("Old"), QStringLiteral("old-a1b2c3"), QStringLiteral("0"));
    writeFile(old + QStringLiteral("/Contents/Resources/AppIcon.icns"), "icon");
    // A cookie file for Mail, which the clear-website-data action must remove.
    const QString cookies = place.support + QStringLiteral("/Cookies/") + id("mail-a1b2c3") + QStringLiteral(".binarycookies");
    writeFile(cookies, "cookies");
    AppDelegate delegate({}, recording());
    std::unique_ptr<QMainWindow> window(TarvockApp::makeMainWindow(delegate));
    auto *view = qobject_cast<MainView *>(window->centralWidget());
    ASSERT_NE(view, nullptr);
    auto *library = qobject_cast<LibraryView *>(view->currentScreen());
    ASSERT_NE(library, nullptr);
    TarvockModel &model = delegate.model();
    // The library is read and checked for outdated apps as soon as the model is made.
    ASSERT_EQ(model.outdated(), QSet<QString>{id("old-a1b2c3")});

    // Update All starts a run whose progress the foot and Old's row show until it ends.
    library->foot()->updateAllButton()->click();
    // While the run goes the foot counts and the rows tell their state.
    ASSERT_TRUE(model.updating().has_value());
    EXPECT_TRUE(library->foot()->updateAllButton()->isHidden());
    EXPECT_FALSE(library->foot()->progress()->isHidden());
    EXPECT_EQ(library->foot()->progress()->text(), SiteAppCore::TarvockWords::progress(0, 1));
    // Row 2 holds Old, as checked by name after the run.
    EXPECT_EQ(library->rows().at(2)->state().text, SiteAppCore::TarvockWords::updating());
    EXPECT_FALSE(library->rows().at(2)->updateButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.updating() && model.outdated().isEmpty(); }, 30000));
    EXPECT_TRUE(library->foot()->progress()->isHidden());
    const QList<AppRow *> rows = library->rows();
    ASSERT_EQ(rows.size(), 3);
    AppRow *oldRow = rows.at(2);
    EXPECT_EQ(oldRow->app().spec.name, QStringLiteral("Old"));
    EXPECT_EQ(oldRow->state().text, SiteAppCore::TarvockWords::updated());
    // The updated bundle carries a code signature afterwards.
    EXPECT_TRUE(QFileInfo::exists(old + QStringLiteral("/Contents/_CodeSignature/CodeResources")));

    // Clearing the first app's website data through its menu and the card.
    const QList<QAction *> items = rows.at(0)->menu()->actions();
    // The clear action is found by its text, not its place in the menu.
    const auto clear = std::find_if(items.begin(), items.end(), [](QAction *item) {
        return item->text() == SiteAppCore::TarvockWords::clearWebsiteDataMenu();
    });
    ASSERT_NE(clear, items.end());
    (*clear)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->confirmCard() != nullptr; }, 10000));
    EXPECT_EQ(model.asking()->kind, TarvockModel::Ask::Kind::clear);
    // The card asks first, and only confirming it removes the cookie file and clears the question.
    view->confirmCard()->confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(cookies); }, 10000));
    EXPECT_EQ(model.asking(), std::nullopt);

    // A library made again after another screen is wired too.
    model.beginEditing(rows.at(0)->app());
    model.leaveDraft();
    library = qobject_cast<LibraryView *>(view->currentScreen());
    ASSERT_NE(library, nullptr);
    const QList<QAction *> again = library->rows().at(2)->menu()->actions();
    // The last action in Old's row menu asks to move the app to the trash.
    again.at(again.size() - 1)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.asking().has_value(); }, 10000));
    EXPECT_EQ(model.asking()->kind, TarvockModel::Ask::Kind::trash);
    EXPECT_EQ(model.asking()->app.spec.name, QStringLiteral("Old"));
}

// Browse windows come from a separately loaded module, so they are found among the top-level
// widgets by class name and not by type.
QList<QWidget *> browseWindows()
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("Tarvock::BrowseWindow"))
            windows.append(widget);
    }
    return windows;
}

// The live hook loads the bundle's browse module, whose windows are its own.
TEST(AppDelegateLive, HandedAddressesOpenInBrowseWindows)
{
    AppDelegate delegate({}, AppDelegate::Services::live());
    // The ftp address is dropped, so exactly one window opens.
    delegate.openBrowseWindows({QUrl(QStringLiteral("http://127.0.0.1:9/")), QUrl(QStringLiteral("ftp://b.example"))});
    ASSERT_EQ(browseWindows().size(), 1);
    QWidget *window = browseWindows().first();
    EXPECT_TRUE(window->isVisible());
    auto *address = window->findChild<QLineEdit *>();
    ASSERT_NE(address, nullptr);
    // The window's address field shows the handed address once loading starts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return address->text().contains(QStringLiteral("127.0.0.1:9")); }, 10000));
    window->close();
    // Closing the window deletes it and takes it off BrowseWindow's list of open windows.
    EXPECT_TRUE(QTest::qWaitFor([] { return browseWindows().isEmpty(); }, 10000));
    EXPECT_TRUE(BrowseWindow::openWindows().isEmpty());
}

TEST(AppDelegateLive, AMissingOrBrokenBrowseModuleIsReportedNotRun)
{
    QTemporaryDir dir;
    // A file with the module's name but no valid module inside.
    const QString broken = dir.filePath(QStringLiteral("TarvockBrowse.so"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a module");
    file.close();
    // A path to no file and a file that is not a module both give a problem that names the module
    // path, and no window opens.
    for (const QString &module : {dir.filePath(QStringLiteral("Missing.so")), broken}) {
        const std::optional<QString> problem =
            openBrowseWindow(module, QUrl(QStringLiteral("http://127.0.0.1:9/")), RecordingCalls().calls());
        ASSERT_TRUE(problem.has_value()) << module.toStdString();
        EXPECT_TRUE(problem->contains(module)) << problem->toStdString();
    }
    EXPECT_TRUE(browseWindows().isEmpty());

    // The problem text is shown in a visible message box named browseProblem, with the text as its
    // informative text.
    tellBrowseProblem(QStringLiteral("The browse window could not be loaded: gone."));
    QMessageBox *box = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"browseProblem" && widget->isVisible())
            box = qobject_cast<QMessageBox *>(widget);
    }
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("loaded: gone.")));
    box->close();
}

namespace {

// Sees the main window's first paint before what the paint sets off runs.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    // Returns false so every event still reaches the window; painted latches once any paint is
    // seen.
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// The keychain may first ask the user to make or unlock a keyring, and
// whatever they type then goes to its question. Starting, the library, the
// gallery and the forms ask for the allow list's key nowhere; making an app
// with passkeys does, once, and an app without them has no row.
TEST_F(AppDelegateTest, OnlyAnAppWithPasskeysAsksForTheAllowListsKey)
{
    AppDelegate delegate({}, recording());
    std::unique_ptr<QMainWindow> window(TarvockApp::makeMainWindow(delegate));
    PaintWatch watch;
    TarvockApp::showMainWindow(delegate, *window);
    window->installEventFilter(&watch);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Waits until the window has painted and the filter checks have started, the point by which
    // start-up work is set off.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.painted && steps.contains(QStringLiteral("filters")); }, 10000));
    // What the first paint set off has run, here and on the thread pool.
    QCoreApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone(30000);
    EXPECT_EQ(keyAsks, 0) << "starting";

    TarvockModel &model = delegate.model();
    auto *main = qobject_cast<MainView *>(window->centralWidget());
    ASSERT_NE(main, nullptr);
    const auto press = [&window](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), key, modifiers);
    };
    model.setGallery(oneEntryGallery());
    press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_NE(qobject_cast<GalleryScreen *>(main->currentScreen()), nullptr);
    press(Qt::Key_Escape);

    // A new app from a typed address, its options, and the edit form of a made app.
    const auto startApp = [&](const QString &address) -> OptionsView * {
        auto *library = qobject_cast<LibraryView *>(main->currentScreen());
        EXPECT_NE(library, nullptr);
        if (!library)
            return nullptr;
        QLineEdit *field = library->field()->editor();
        field->setFocus();
        QTest::keyClicks(field, address);
        QTest::keyClick(field, Qt::Key_Return);
        auto *form = qobject_cast<NewAppView *>(main->currentScreen());
        EXPECT_NE(form, nullptr) << address.toStdString();
        if (!form)
            return nullptr;
        form->foot()->moreOptionsButton()->click();
        return qobject_cast<OptionsView *>(main->currentScreen());
    };
    // Makes the app from the options and waits for the making to end; an empty id means nothing
    // was made.
    const auto makeFrom = [&](OptionsView *options) -> QString {
        options->primaryButton()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model.making() && model.justMade(); }, 30000));
        return model.justMade().value_or(QString());
    };
    // Opening and leaving a made app's edit form is part of what must not ask for the key.
    model.editApp(id("mail-a1b2c3"));
    ASSERT_NE(qobject_cast<EditView *>(main->currentScreen()), nullptr);
    press(Qt::Key_Escape);

    OptionsView *options = startApp(QStringLiteral("127.0.0.1:9"));
    ASSERT_NE(options, nullptr);
    auto *windowTab = qobject_cast<WindowOptions *>(options->tabContent());
    ASSERT_NE(windowTab, nullptr);
    QThreadPool::globalInstance()->waitForDone(30000);
    EXPECT_EQ(keyAsks, 0) << "browsing the gallery and the forms";

    // A private app offers no passkeys.
    windowTab->switchFor(&SiteAppCore::AppSpec::privateMode)->click();
    ASSERT_TRUE(model.draft()->spec.privateMode);
    const QString privateApp = makeFrom(options);
    ASSERT_FALSE(privateApp.isEmpty()) << model.makeProblem().value_or(QString()).toStdString();
    EXPECT_EQ(keyAsks, 0) << "making an app without passkeys";
    // No key ask and no allow-list row for an app made in private mode.
    EXPECT_EQ(passkeyRowIds(allowList), QStringList());

    // A second, different address, so this makes a separate app with the default options.
    options = startApp(QStringLiteral("127.0.0.2:9"));
    ASSERT_NE(options, nullptr);
    const QString withPasskeys = makeFrom(options);
    ASSERT_FALSE(withPasskeys.isEmpty()) << model.makeProblem().value_or(QString()).toStdString();
    // Making an app with passkeys asks for the key once and adds exactly that app's id to the
    // allow list.
    EXPECT_EQ(keyAsks, 1);
    EXPECT_EQ(passkeyRowIds(allowList), QStringList{withPasskeys});
}

TEST_F(AppDelegateTest, TheMainWindowShowsTheForms)
{
    AppDelegate delegate({}, recording());
    std::unique_ptr<QMainWindow> window(TarvockApp::makeMainWindow(delegate));
    auto *main = qobject_cast<MainView *>(window->centralWidget());
    ASSERT_NE(main, nullptr);
    delegate.model().editApp(id("mail-a1b2c3"));
    ASSERT_TRUE(delegate.model().editing().has_value());
    EXPECT_NE(qobject_cast<EditView *>(main->currentScreen()), nullptr);
    // Duplicating the app being edited moves the window from the edit form to the new-app form.
    delegate.model().duplicate(*delegate.model().editing());
    EXPECT_NE(qobject_cast<NewAppView *>(main->currentScreen()), nullptr);
}

TEST_F(AppDelegateTest, TheMainWindowShowsTheGalleryScreen)
{
    AppDelegate delegate({}, recording());
    std::unique_ptr<QMainWindow> window(TarvockApp::makeMainWindow(delegate));
    auto *main = qobject_cast<MainView *>(window->centralWidget());
    ASSERT_NE(main, nullptr);
    delegate.model().setGallery(oneEntryGallery());
    // The gallery screen shows once a gallery is set and the model switches to it.
    delegate.model().setScreen(TarvockModel::Screen::gallery);
    EXPECT_NE(qobject_cast<GalleryScreen *>(main->currentScreen()), nullptr);
}

TEST(SingleInstance, ALaterStartHandsItsArgumentsToTheRunningCopy)
{
    SingleInstance first(maker);
    // The first copy claims the name; the second, with the same name, cannot.
    ASSERT_TRUE(first.claim()) << "the test's session bus holds no other copy";
    SingleInstance second(maker);
    EXPECT_FALSE(second.claim());

    QSignalSpy opened(&first, &SingleInstance::opened);
    QProcess later;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The later copy runs with the offscreen platform, so it needs no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    later.setProcessEnvironment(environment);
    later.start(QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/MacOS/Tarvock"),
                {QStringLiteral("--edit"), id("mail-a1b2c3"), QStringLiteral("https://a.example")});
    // The call arrives while the other process waits for its answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 1; }, 10000)) << later.readAllStandardError().constData();
    ASSERT_TRUE(later.waitForFinished(10000));
    EXPECT_EQ(later.exitCode(), 0);
    // The arguments arrive unchanged and in their order as the one argument of the opened signal.
    EXPECT_EQ(opened.first().first().toStringList(),
              (QStringList{QStringLiteral("--edit"), id("mail-a1b2c3"), QStringLiteral("https://a.example")}));
}
