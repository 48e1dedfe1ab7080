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

#include "HarbrixUI/tests/XServer.h"
#include "LoopbackServer.h"
#include "MadeAppsFolder.h"

#include <QAction>
#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tarvock;
using namespace Tarvock::Testing;
using SiteAppCore::LoopbackServer;
using SiteAppCore::MadeApp;
namespace Words = SiteAppCore::TarvockWords;

namespace {

const QString contents = QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents");

QByteArray pngIcon(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(30, 120, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A site with a name and icons, on this machine.
struct Site
{
    Site()
    {
        server.page("/", "<!DOCTYPE html><html><head><title>Fernpedia</title>"
                         "<link rel=\"icon\" href=\"/icon-32.png\" sizes=\"32x32\">"
                         "<link rel=\"apple-touch-icon\" href=\"/icon-256.png\" sizes=\"256x256\">"
                         "</head><body>Ferns</body></html>");
        server.file("/icon-32.png", pngIcon(32), "image/png");
        server.file("/icon-256.png", pngIcon(256), "image/png");
    }

    [[nodiscard]] bool asked(const QByteArray &target) const { return server.targets().contains(target); }

    LoopbackServer server;
};

bool checksSeal(const QString &bundle)
{
    QProcess check;
    check.start(contents + QStringLiteral("/Helpers/codesign"), {QStringLiteral("-v"), QStringLiteral("--strict"), bundle});
    return check.waitForFinished(20000) && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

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
    XServer x;
    if (x.display().isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    Site site;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.display()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A bus of nobody's: this copy owns no name another test could hold.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    environment.remove(QStringLiteral("http_proxy"));
    environment.remove(QStringLiteral("HTTP_PROXY"));

    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(contents + QStringLiteral("/MacOS/Tarvock"), {});
    ASSERT_TRUE(app.waitForStarted(10000));
    const auto stop = qScopeGuard([&app] {
        app.kill();
        app.waitForFinished(5000);
    });

    // The main window comes up under the product's name; with an empty
    // library the address field has the keyboard.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return x.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                              QStringLiteral("^Tarvock$"), QStringLiteral("windowfocus"), QStringLiteral("--sync")});
        },
        60000));
    const QString address = site.server.url().toString();
    ASSERT_TRUE(x.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), address}));
    ASSERT_TRUE(x.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));

    // The typed address reached the look-up: the site's page and its icon are fetched.
    EXPECT_TRUE(QTest::qWaitFor([&] { return site.asked("/") && site.asked("/icon-256.png"); }, 30000))
        << site.server.targets().join(' ').constData();

    // Return on the new-app form makes the app: a sealed bundle for the typed
    // address in the apps folder.
    ASSERT_TRUE(x.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    const QString folder = home.filePath(QStringLiteral("Applications/Tarvock"));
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
    EXPECT_TRUE(checksSeal(bundle));
    QFile seed(bundle + QStringLiteral("/Contents/Resources/seed.json"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(seed.readAll()).object().value(QStringLiteral("address")).toString(), address);
    EXPECT_EQ(app.state(), QProcess::Running);
}

// The road of one app through the real windows: typed address, the
// look-up's name and icon in the form, More Options, Make, the library row,
// edit and save under a new name, clearing its website data and moving it
// to the Trash with its logins.
TEST(EndToEnd, OneAppFromTypedAddressToTheTrash)
{
    Site site;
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
        calls.open = [&opened](const QUrl &url) { opened.append(url); };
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
