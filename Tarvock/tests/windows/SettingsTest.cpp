/*
 * Tests the settings window and its root: the About text built from the block list version and the
 * gallery, the chosen tab kept in the context's defaults, the page and window height each chip
 * shows, the update controls driven by an Updater, and the card that moves the apps folder. The
 * fixture fakes the open panel: each request is appended to asks and answered with answer, which
 * starts empty and so stands for a cancel. Tests that click the About chip put "general" back with
 * a scope guard, so the next window opens on General. Each test makes its own SettingsRoot or
 * SettingsWindow over the fixture's model.
 */
#include "HarbrixKit/config/OwnerConfig.h"
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/frame/AboutSettingsTab.h"
#include "HarbrixUI/frame/AppContext.h"
#include "HarbrixUI/frame/DiagnosticsSheet.h"
#include "HarbrixUI/frame/GeneralSettingsTab.h"
#include "HarbrixUI/look/Appearance.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/tests/ShadowCuts.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/model/Updater.h"
#include "Tarvock/windows/AppsFolderCard.h"
#include "Tarvock/windows/ChooseFolder.h"
#include "Tarvock/windows/SettingsRoot.h"
#include "Tarvock/windows/SettingsWindow.h"

#include "MadeAppsFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tarvock;
using namespace Tarvock::Testing;
using HarbrixUI::SettingsTab;
namespace Words = SiteAppCore::TarvockWords;

namespace {

const QString appId = QStringLiteral("com.quelmerid.harbrix.tarvock");

// The tests only need a gallery to be present; its version and path are never read back.
TarvockModel::Gallery someGallery()
{
    SiteAppCore::GalleryPack pack;
    pack.version = 2;
    return {pack, QStringLiteral("/nowhere")};
}

// Counts update checks and always allows them.
class Controller : public UpdateController
{
public:
    bool canCheck() const override { return true; }
    void checkForUpdates() override { ++checks; }
    int checks = 0;
};

class SettingsTest : public ::testing::Test
{
protected:
    SettingsTest()
    {
        // answer is read at call time, so a test sets it before it clicks.
        calls.openPanel = [this](const HarbrixUI::OpenAsk &ask) {
            asks.append(ask);
            return answer;
        };
        // The model is made after calls is set because it takes them as an argument.
        model = std::make_unique<TarvockModel>(place.builder(), apps, loopbackLookup(), calls, std::nullopt,
                                               place.defaults);
    }

    HarbrixUI::AppContext context{appId, HarbrixKit::AccentPair::tarvock(), HarbrixKit::OwnerConfig(), {}, false};
    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    HarbrixUI::MacCalls calls;
    QList<HarbrixUI::OpenAsk> asks;
    QList<QUrl> answer;
    std::unique_ptr<TarvockModel> model;
    Updater idle{HarbrixKit::OwnerConfig(), [] { return nullptr; }};
};

} // namespace

TEST_F(SettingsTest, AboutLineFollowsBlockListAndGallery)
{
    // With no gallery and block list version 0, only the tagline shows. A gallery adds the
    // site-names notice, and version 7 adds a "Block list version 7" line between the two. Without
    // a gallery, that line alone follows the tagline.
    const QString tagline = Words::tagline();
    EXPECT_EQ(SettingsRoot::aboutText(*model, 0), tagline);
    model->setGallery(someGallery());
    EXPECT_EQ(SettingsRoot::aboutText(*model, 0), tagline + u'\n' + Words::siteNamesNotice());
    EXPECT_EQ(SettingsRoot::aboutText(*model, 7),
              tagline + QStringLiteral("\nBlock list version 7\n") + Words::siteNamesNotice());
    model->setGallery(std::nullopt);
    EXPECT_EQ(SettingsRoot::aboutText(*model, 7), tagline + QStringLiteral("\nBlock list version 7"));
}

TEST_F(SettingsTest, GalleryArrivingWhileOpenAddsTheNotice)
{
    // The About text is checked while the root is alive, to show the tab follows the model.
    SettingsRoot root(context, model.get(), &idle);
    HarbrixUI::setMacCalls(&root, calls);
    const auto shows = [&root] { return root.aboutTab()->shownTexts().join(u'\n'); };
    EXPECT_FALSE(shows().contains(Words::siteNamesNotice()));
    model->setGallery(someGallery());
    EXPECT_TRUE(shows().contains(Words::siteNamesNotice()));
    // The gallery rebuilds the About tab, but the count stays at 2, so the new tab replaces the
    // old one.
    EXPECT_EQ(root.pages()->count(), 2);
}

TEST_F(SettingsTest, TheFolderCardCastsItsShadowWhole)
{
    HarbrixUI::Backdrop window;
    HarbrixUI::setAppearance(&window, HarbrixUI::Appearance::light);
    auto *root = new SettingsRoot(context, model.get(), &idle, &window);
    HarbrixUI::setMacCalls(root, calls);
    // The window gets the root's own width and height, so any cut shadow comes from the layout and
    // not from a window that is too small.
    window.resize(SettingsRoot::width, root->sizeHint().height());
    root->resize(window.size());
    window.show();
    QApplication::processEvents();
    // With no SettingsCard the shadow check below would pass on nothing, so at least one card is
    // required.
    ASSERT_FALSE(window.findChildren<HarbrixUI::SettingsCard *>().isEmpty());
    EXPECT_EQ(shadowCuts(&window).join(QStringLiteral("; ")).toStdString(), "");
}

TEST_F(SettingsTest, TabIsKeptAndAStrangeValueMeansGeneral)
{
    const QString key = QString::fromLatin1(HarbrixUI::SettingsTabs::storageKey);
    {
        SettingsRoot root(context, model.get(), &idle);
        EXPECT_EQ(root.tab(), SettingsTab::general);
        // The click stores the tab's name in the defaults at once.
        root.picker()->chip(1)->click();
        EXPECT_EQ(context.defaults().value(key).toString(), QStringLiteral("about"));
    }
    {
        // A second root reads the stored name and opens on About.
        SettingsRoot again(context, model.get(), &idle);
        EXPECT_EQ(again.tab(), SettingsTab::about);
        EXPECT_EQ(again.pages()->currentWidget(), again.aboutTab());
        // A new About tab for a new gallery stays the one shown.
        model->setGallery(someGallery());
        EXPECT_EQ(again.pages()->currentWidget(), again.aboutTab());
        EXPECT_EQ(again.tab(), SettingsTab::about);
    }
    // A value that names no tab makes the root open on General.
    context.defaults().setValue(key, QStringLiteral("privacy"));
    SettingsRoot strange(context, model.get(), &idle);
    EXPECT_EQ(strange.tab(), SettingsTab::general);
    EXPECT_EQ(strange.pages()->currentWidget(), strange.generalTab());
}

// The About tab says what Tarvock fetches, not the kit's line for apps that
// only look for updates: it looks up sites, shows pages, fetches its packs,
// and lists the other apps only where a list address is set.
TEST_F(SettingsTest, TheAboutTabSaysWhatTarvockFetches)
{
    const QString fetches = QStringLiteral(
        "Tarvock goes online only to look up the sites you type, for their names and icons, to show the pages you "
        "open in it, and to fetch its block lists and site gallery from Quelmerid once a day");
    // One case per owner configuration: without a list address, the sentence ends after the pack
    // fetches; with one, it also names the box from the configuration.
    const struct
    {
        const char *name;
        QVariantMap info;
        QString line;
    } cases[] = {
        {"no list of other apps", {}, fetches + QStringLiteral(". It doesn't look for updates.")},
        {"a list of other apps",
         {{QStringLiteral("HXBoxAppsURL"), QStringLiteral("https://127.0.0.1:1/apps.json")},
          {QStringLiteral("HXBoxName"), QStringLiteral("BrimCask")}},
         fetches + QStringLiteral(", and to list the other apps in BrimCask. It doesn't look for updates.")},
    };
    const QString key = QString::fromLatin1(HarbrixUI::SettingsTabs::storageKey);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HarbrixUI::AppContext own{appId, HarbrixKit::AccentPair::tarvock(), HarbrixKit::OwnerConfig(c.info), {}, false};
        // Clicking chip 1 stores About, so each case puts General back as it ends.
        const auto back = qScopeGuard([&own, &key] { own.defaults().setValue(key, QStringLiteral("general")); });
        SettingsWindow window(own, model.get(), &idle);
        HarbrixUI::setMacCalls(&window, calls);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A mouse click goes through real input, unlike click(), and the tab must be visible
        // before its texts are read.
        QTest::mouseClick(window.root()->picker()->chip(1), Qt::LeftButton);
        ASSERT_TRUE(window.root()->aboutTab()->isVisible());
        const QStringList texts = window.root()->aboutTab()->shownTexts();
        EXPECT_TRUE(texts.contains(c.line)) << texts.join(u'\n').toStdString();
        // Neither the kit's stock privacy line nor its claim that nothing leaves the Mac may show.
        EXPECT_FALSE(texts.contains(HarbrixKit::Copy::Settings::privacy(own.product())));
        EXPECT_FALSE(texts.join(u'\n').contains(QStringLiteral("Nothing leaves your Mac")));
    }
}

// Each chip shows its own page, both ways, with the title and the window's
// height of that page.
TEST_F(SettingsTest, EachChipShowsItsOwnPage)
{
    // The clicks store About, so General is put back when the test ends.
    const auto back = qScopeGuard([this] {
        context.defaults().setValue(QString::fromLatin1(HarbrixUI::SettingsTabs::storageKey), QStringLiteral("general"));
    });
    SettingsWindow window(context, model.get(), &idle);
    HarbrixUI::setMacCalls(&window, calls);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    SettingsRoot *root = window.root();
    ASSERT_EQ(root->tab(), SettingsTab::general);
    // The height on General is the one the window must come back to.
    const int generalHeight = window.height();

    const struct
    {
        int chip;
        SettingsTab tab;
        QString title;
    } clicks[] = {
        {1, SettingsTab::about, QStringLiteral("About")},
        {0, SettingsTab::general, QStringLiteral("General")},
        {1, SettingsTab::about, QStringLiteral("About")},
    };
    for (const auto &click : clicks) {
        QTest::mouseClick(root->picker()->chip(click.chip), Qt::LeftButton);
        QWidget *page = click.tab == SettingsTab::about ? static_cast<QWidget *>(root->aboutTab()) : root->generalTab();
        EXPECT_EQ(root->tab(), click.tab) << click.title.toStdString();
        EXPECT_EQ(root->pages()->currentWidget(), page) << click.title.toStdString();
        EXPECT_TRUE(page->isVisible()) << click.title.toStdString();
        EXPECT_EQ(window.windowTitle(), click.title);
        // The window is as tall as the page on show needs, once its layout settles.
        const auto settled = [page] {
            // A page with height-for-width is measured at its current width; other pages by their
            // size hint.
            return page->height() == (page->hasHeightForWidth() ? page->heightForWidth(page->width()) : page->sizeHint().height());
        };
        // The layout settles after the click, so the test waits up to 5 seconds rather than
        // checking at once.
        ASSERT_TRUE(QTest::qWaitFor(settled, 5000)) << click.title.toStdString();
        // Going back to General must give the first height exactly, and About must give a
        // different one.
        if (click.tab == SettingsTab::general)
            EXPECT_EQ(window.height(), generalHeight) << "the height follows the page";
        else
            EXPECT_NE(window.height(), generalHeight) << "the height follows the page";
    }
}

// The application's own configuration names the box its other apps are in.
TEST_F(SettingsTest, TheOtherAppsAreInANamedBox)
{
    // The application's own configuration supplies the box name, unlike the empty configurations
    // elsewhere.
    HarbrixUI::AppContext own{appId, HarbrixKit::AccentPair::tarvock(), HarbrixKit::OwnerConfig::main(), {}, false};
    const QString key = QString::fromLatin1(HarbrixUI::SettingsTabs::storageKey);
    // About is stored first, so the root opens on it and loads the other apps.
    own.defaults().setValue(key, QStringLiteral("about"));
    const auto back = qScopeGuard([&own, &key] { own.defaults().setValue(key, QStringLiteral("general")); });
    SettingsRoot root(own, model.get(), &idle);
    HarbrixUI::setMacCalls(&root, calls);
    QSignalSpy loaded(root.aboutTab(), &HarbrixUI::AboutSettingsTab::otherAppsLoaded);
    root.show();
    // The signal may already have fired before the wait starts, so its count is checked first.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));
    const QString texts = root.aboutTab()->shownTexts().join(u'\n');
    EXPECT_TRUE(texts.contains(QStringLiteral("Other apps in "))) << texts.toStdString();
    // A "?" right after the words would mean no box name was shown.
    EXPECT_FALSE(texts.contains(QStringLiteral("Other apps in ?"))) << texts.toStdString();
}

TEST_F(SettingsTest, UpdatesStateComesFromTheDriver)
{
    // An Updater whose factory gives null is not configured. Its check does nothing, and the check
    // button is disabled.
    SettingsRoot unset(context, model.get(), &idle);
    EXPECT_FALSE(unset.updates().configured);
    EXPECT_FALSE(unset.updates().canCheck);
    unset.updates().check(); // does nothing without a framework
    EXPECT_FALSE(unset.generalTab()->checkButton()->isEnabled());

    Controller *controller = nullptr;
    // A feed address and a key make the Updater call the factory, which keeps the controller it
    // makes.
    HarbrixKit::OwnerConfig config(QVariantMap{{QStringLiteral("SUFeedURL"), QStringLiteral("https://u.example/f.xml")},
                                               {QStringLiteral("SUPublicEDKey"), QStringLiteral("a2V5")}});
    Updater started(config, [&controller] {
        auto made = std::make_unique<Controller>();
        controller = made.get();
        return made;
    });
    // The short wait lets the Updater make its controller before the root reads its state.
    QTest::qWait(10);
    SettingsRoot root(context, model.get(), &started);
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(root.updates().configured);
    EXPECT_TRUE(root.updates().canCheck);
    // The button calls the controller's check exactly once.
    root.generalTab()->checkButton()->click();
    EXPECT_EQ(controller->checks, 1);
}

TEST_F(SettingsTest, ChoosingAFolderMovesTheAppsFolder)
{
    const QString other = place.path(QStringLiteral("Elsewhere"));
    // The folder must exist before it is chosen.
    QDir().mkpath(other);
    SettingsRoot root(context, model.get(), &idle);
    HarbrixUI::setMacCalls(&root, calls);
    AppsFolderCard *card = root.foldersCard();
    EXPECT_EQ(card->nameText()->text(), QStringLiteral("Apps"));

    // answer is still empty, so this click is a cancel: one ask, for folders, able to make new
    // ones, starting at the current folder, and the folder stays.
    card->chooseButton()->click(); // cancelled
    ASSERT_EQ(asks.size(), 1);
    EXPECT_TRUE(asks[0].folders);
    EXPECT_TRUE(asks[0].canCreateFolders);
    EXPECT_EQ(asks[0].start, QUrl::fromLocalFile(apps));
    EXPECT_EQ(model->folder(), apps);

    // With a folder in the answer, the model moves to it, keeps the old one in earlierFolders, and
    // the card shows the new name.
    answer = {QUrl::fromLocalFile(other)};
    card->chooseButton()->click();
    EXPECT_EQ(model->folder(), other);
    EXPECT_EQ(model->earlierFolders(), QStringList{apps});
    EXPECT_EQ(card->nameText()->text(), QStringLiteral("Elsewhere"));
}

TEST_F(SettingsTest, FolderChooserAnswersWithTheFirstChoiceOrNothing)
{
    QWidget from;
    HarbrixUI::setMacCalls(&from, calls);
    // No start is passed on as no start, and an empty answer gives no folder.
    EXPECT_EQ(chooseFolder(&from, std::nullopt), std::nullopt);
    EXPECT_EQ(asks.at(0).start, std::nullopt);
    // With two URLs chosen, only the first is used.
    answer = {QUrl::fromLocalFile(QStringLiteral("/tmp/a")), QUrl::fromLocalFile(QStringLiteral("/tmp/b"))};
    EXPECT_EQ(chooseFolder(&from, std::nullopt), QUrl::fromLocalFile(QStringLiteral("/tmp/a")));
}

TEST(AppsFolderName, IsTheFolderNameTheFileManagerShows)
{
    // The last path part is the name, a trailing slash is ignored, and the root path stays "/".
    EXPECT_EQ(AppsFolderCard::folderName(QStringLiteral("/home/kim/Applications/Tarvock")), QStringLiteral("Tarvock"));
    EXPECT_EQ(AppsFolderCard::folderName(QStringLiteral("/home/kim/Apps/")), QStringLiteral("Apps"));
    EXPECT_EQ(AppsFolderCard::folderName(QStringLiteral("/")), QStringLiteral("/"));
}
