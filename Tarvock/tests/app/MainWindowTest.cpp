// The main window as a window: its size taken from the screen it shows;
// and, on a desktop with a window manager, that it cannot be maximized or
// dragged larger.
#include "Tarvock/app/AppDelegate.h"
#include "Tarvock/app/TarvockApp.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/MainView.h"

#include "SiteAppCore/making/Codesign.h"

#include "MadeAppsFolder.h"
#include "ManagedDesktop.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tarvock;
using namespace Tarvock::Testing;

namespace {

// A gallery of one starter site, so that the gallery screen has something to show.
TarvockModel::Gallery oneEntryGallery()
{
    using Entry = SiteAppCore::GalleryPack::Entry;
    const Entry post{QStringLiteral("p"), 1, QStringLiteral("Post"), QStringLiteral("mail"),
                     QStringLiteral("https://p.example"), {}, {}, {}, true, {}};
    return TarvockModel::Gallery{SiteAppCore::GalleryPack{1, 1, {}, {post}}, QStringLiteral("/g")};
}

class MainWindowTest : public ::testing::Test
{
protected:
    MainWindowTest()
    {
        place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"));
    }

    AppDelegate::Services services()
    {
        AppDelegate::Services services;
        services.makeModel = [this](QObject *parent) {
            SiteAppCore::AppBuilder builder = place.builder();
            builder.signer = std::make_shared<SiteAppCore::Codesign>();
            return new TarvockModel(builder, apps, loopbackLookup(), HarbrixUI::MacCalls{}, std::nullopt,
                                    place.defaults, parent);
        };
        return services;
    }

    // The main window, shown and active, as the application opens it.
    std::unique_ptr<QMainWindow> openWindow(AppDelegate &delegate)
    {
        std::unique_ptr<QMainWindow> window(TarvockApp::makeMainWindow(delegate));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
};

// Lets posted layout requests run, as the event loop would before a paint.
void settleLayout()
{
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
    const auto fitsItsContent = [&](const char *screen) {
        settleLayout();
        const QSize content = main->size() + QSize(0, window->menuBar()->height());
        EXPECT_EQ(window->minimumSize(), content) << screen;
        EXPECT_EQ(window->maximumSize(), content) << screen << ": cannot be made larger";
        EXPECT_EQ(window->size(), content) << screen;
    };

    EXPECT_EQ(main->size(), MainView::contentSize());
    fitsItsContent("library");
    model.setGallery(oneEntryGallery());
    model.setScreen(TarvockModel::Screen::gallery);
    fitsItsContent("gallery");
    model.editApp(Testing::maker + QStringLiteral(".app.mail-a1b2c3"));
    ASSERT_EQ(model.screen(), TarvockModel::Screen::edit);
    fitsItsContent("edit");
    model.setScreen(TarvockModel::Screen::options);
    fitsItsContent("options");
    model.duplicate(*model.editing());
    ASSERT_EQ(model.screen(), TarvockModel::Screen::newApp);
    fitsItsContent("new app");

    // Content of another size: the window follows, larger and smaller.
    main->setFixedSize(MainView::contentSize() + QSize(40, 60));
    fitsItsContent("larger content");
    EXPECT_EQ(window->size(), MainView::contentSize() + QSize(40, 60 + window->menuBar()->height()));
    main->setFixedSize(MainView::contentSize());
    fitsItsContent("content back");
}

// On a desktop with a window manager: the window offers no maximize, and
// neither the window manager's maximize nor a resize request changes it.
TEST(MainWindowOnADesktop, CannotBeMaximizedOrMadeLarger)
{
    ManagedDesktop desktop;
    if (!desktop.ready())
        GTEST_SKIP() << "Xvfb, openbox or the X tools are not installed";
    const QString main = desktop.waitForWindow(QStringLiteral("^Tarvock$"), 60000);
    ASSERT_FALSE(main.isEmpty()) << "no main window";
    QTest::qWait(1000);
    const QRect first = desktop.geometry(main);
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

    desktop.xdotool({QStringLiteral("windowsize"), main, QStringLiteral("1000"), QStringLiteral("700")});
    QTest::qWait(1000);
    EXPECT_EQ(desktop.geometry(main).size(), first.size()) << "resized";
    EXPECT_TRUE(desktop.appRuns());
}
