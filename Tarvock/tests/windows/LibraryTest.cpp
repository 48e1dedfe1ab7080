/*
 * Checks the library screen: which body, prompt and buttons it picks, how its rows show state and
 * offer updates, what the row menu does by pointer and by keys, how Tab walks the rows, and how
 * confirmation cards ask and hand the focus back. Each test fills a made apps folder, builds a
 * TarvockModel over it and reloads, then shows a LibraryView or a whole MainView on that model.
 * The LibraryTest fixture swaps the platform calls for ones that record opened and revealed URLs,
 * so nothing is launched. LongLibraryTest adds 40 apps to exercise rows made only around the view
 * and handed on while scrolling.
 */
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/GlassScrollBar.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/controls/TickBox.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Appearance.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/motion/RollingNumber.h"
#include "HarbrixUI/motion/StateSymbol.h"
#include "HarbrixUI/tests/TestAnimationDriver.h"
#include "SiteAppCore/record/SiteAddress.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/AppIconView.h"
#include "Tarvock/windows/AppIcons.h"
#include "Tarvock/windows/AppList.h"
#include "Tarvock/windows/AppRow.h"
#include "Tarvock/windows/ConfirmCard.h"
#include "Tarvock/windows/FirstRunExample.h"
#include "Tarvock/windows/LibraryFoot.h"
#include "Tarvock/windows/LibraryView.h"
#include "Tarvock/windows/MainView.h"

#include "MadeAppsFolder.h"
#include "TabCycle.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGraphicsEffect>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tarvock;
using namespace Tarvock::Testing;
using SiteAppCore::GalleryPack;
using SiteAppCore::MadeApp;
namespace Words = SiteAppCore::TarvockWords;

namespace {

GalleryPack::Entry entry(const QString &id, qint64 version, bool show = true)
{
    GalleryPack::Entry e;
    e.id = id;
    e.v = version;
    e.name = id;
    e.group = QStringLiteral("mail");
    e.address = QStringLiteral("https://") + id + QStringLiteral(".example");
    e.line = id;
    e.show = show;
    return e;
}

// Wraps the entries in a pack for setGallery, with a pack version and folder path that are the
// same for every test.
TarvockModel::Gallery galleryOf(QList<GalleryPack::Entry> entries)
{
    GalleryPack pack;
    pack.version = 3;
    pack.entries = std::move(entries);
    return {pack, QStringLiteral("/nowhere")};
}

QAction *menuItem(AppRow *row, const QString &text)
{
    // Returns the first action whose text matches exactly, or null when none does.
    for (QAction *action : row->menu()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The library in a window of its own at the main window's content size,
// shown and active; whether it became active.
bool showActive(LibraryView &view)
{
    // Sized as the main window's content so rows lay out as in the application, and activated
    // because the focus checks through QApplication::focusWidget need an active window.
    view.resize(MainView::contentSize());
    view.show();
    view.activateWindow();
    return QTest::qWaitForWindowActive(&view);
}

// Tab from the row's Open onto its More, then `key`, typed into the window:
// the keyboard's way to open the row's menu.
void openMenuFromTheKeyboard(LibraryView &view, AppRow *row, Qt::Key key)
{
    // Its ASSERTs return from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop there.
    row->openButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), row->moreButton());
    QTest::keyClick(view.windowHandle(), key);
    ASSERT_TRUE(QTest::qWaitFor([row] { return row->menu()->isVisible(); }));
}

class LibraryTest : public ::testing::Test
{
protected:
    LibraryTest()
    {
        // Open and reveal are replaced by recorders that report success, so nothing launches and
        // tests compare opened and revealed with the bundle URLs they expect.
        calls.open = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        calls.reveal = [this](const QList<QUrl> &urls) {
            revealed.append(urls);
            return true;
        };
    }

    // An app whose spec started from gallery entry `starter` at version 1.
    void addStarter(const QString &name, const QString &id, const QString &starter, const QString &shell = shippedShell())
    {
        // The spec is written into the bundle's seed.json with starterVersion 1, so a gallery
        // entry for the same starter at version 2 is newer; the row state test relies on this.
        const QString bundle = place.addApp(apps, name, id, shell);
        SiteAppCore::AppSpec spec(id, name, QStringLiteral("https://") + id + QStringLiteral(".example/inbox"));
        spec.starter = starter;
        spec.starterVersion = 1;
        writeFile(bundle + QStringLiteral("/Contents/Resources/seed.json"), *spec.toJson());
    }

    std::unique_ptr<TarvockModel> makeModel()
    {
        // reload fills the model from the folder as it stands, so apps must be added before this
        // call or reloaded after it.
        auto made = std::make_unique<TarvockModel>(place.builder(), apps, loopbackLookup(), calls, std::nullopt, place.defaults);
        made->reload();
        return made;
    }

    AppRow *rowOf(LibraryView &view, const QString &name)
    {
        // Searches only the rows the view has made, so an app whose row is not made, as when it is
        // scrolled far away in the long library, gives null.
        for (AppRow *row : view.rows()) {
            if (row->app().spec.name == name)
                return row;
        }
        return nullptr;
    }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    HarbrixUI::MacCalls calls;
    QList<QUrl> opened;
    QList<QUrl> revealed;
};

} // namespace

TEST_F(LibraryTest, ChoosesItsBodyPromptAndStartButton)
{
    struct Case
    {
        const char *name;
        bool withApp;
        std::optional<bool> galleryShown; // none: no gallery
        LibraryView::Body body;
        QString prompt;
        bool startButton;
    };
    // A gallery prompt needs shown entries, and a gallery whose only entry is hidden behaves like
    // no gallery. The Start button appears only when there are both apps and shown entries.
    const Case cases[] = {
        {"no apps, gallery with shown entries", false, true, LibraryView::Body::gallery, Words::addressOrNamePrompt(), false},
        {"no apps, no gallery", false, std::nullopt, LibraryView::Body::example, Words::pasteWebAddress(), false},
        {"no apps, gallery without shown entries", false, false, LibraryView::Body::example, Words::pasteWebAddress(), false},
        {"apps, no gallery", true, std::nullopt, LibraryView::Body::list, Words::pasteWebAddress(), false},
        {"apps, gallery with shown entries", true, true, LibraryView::Body::list, Words::addressOrNamePrompt(), true},
    };
    for (const Case &c : cases) {
        // A fresh folder and model each time, so the app added for one case is absent from the
        // next.
        MadeAppsFolder fresh;
        const QString folder = fresh.path(QStringLiteral("Apps"));
        if (c.withApp)
            fresh.addApp(folder, QStringLiteral("Mail"), QStringLiteral("mail"));
        TarvockModel model(fresh.builder(), folder, loopbackLookup(), calls, std::nullopt, fresh.defaults);
        model.reload();
        if (c.galleryShown)
            model.setGallery(galleryOf({entry(QStringLiteral("news"), 1, *c.galleryShown)}));
        LibraryView view(&model);
        view.resize(MainView::contentSize());
        view.show();
        EXPECT_EQ(view.body(), c.body) << c.name;
        EXPECT_EQ(view.field()->prompt(), c.prompt) << c.name;
        EXPECT_EQ(view.startButton()->isVisible(), c.startButton) << c.name;
        EXPECT_EQ(view.example()->isVisible(), c.body == LibraryView::Body::example) << c.name;
    }
}

TEST_F(LibraryTest, CountsItsApps)
{
    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail"));
    auto model = makeModel();
    LibraryView view(model.get());
    // The count line says "1 app" in the singular and, after a second app and a reload, "2 apps",
    // with no new view built.
    EXPECT_EQ(view.countLine()->text(), QStringLiteral("1 app"));
    place.addApp(apps, QStringLiteral("News"), QStringLiteral("news"));
    model->reload();
    EXPECT_EQ(view.countLine()->text(), QStringLiteral("2 apps"));
    ASSERT_EQ(view.rows().size(), 2);
    EXPECT_EQ(view.rows().at(0)->app().spec.name, QStringLiteral("Mail"));
}

TEST_F(LibraryTest, ACopiedBundleGetsARowOfItsOwn)
{
    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail"));
    // Both bundles carry the id "mail", yet each becomes an app of its own, matched to its row by
    // bundle and laid at a different height.
    place.addApp(apps, QStringLiteral("Mail copy"), QStringLiteral("mail"));
    auto model = makeModel();
    LibraryView view(model.get());
    view.resize(MainView::contentSize());
    view.show();
    ASSERT_EQ(model->apps().size(), 2);
    ASSERT_EQ(view.rows().size(), 2);
    EXPECT_EQ(view.rows().at(0)->app().spec.name, QStringLiteral("Mail"));
    EXPECT_EQ(view.rows().at(1)->app().bundle, model->apps().at(1).bundle);
    EXPECT_NE(view.rows().at(0)->geometry().top(), view.rows().at(1)->geometry().top());
}

TEST_F(LibraryTest, ARemovedAppLeavesNoRowBehindWhateverHasTheFocus)
{
    // The row holding the focus keeps its neighbours; an app gone from the
    // library is no neighbour, not even of the first row.
    const struct
    {
        const char *name;
        QString focused;
        QString removed;
    } cases[] = {
        {"focus on the first row, the second app goes", QStringLiteral("Alpha"), QStringLiteral("Beta")},
        {"focus on the first row, the last app goes", QStringLiteral("Alpha"), QStringLiteral("Gamma")},
        {"focus on the second row, the first app goes", QStringLiteral("Beta"), QStringLiteral("Alpha")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MadeAppsFolder fresh;
        const QString folder = fresh.path(QStringLiteral("Apps"));
        QHash<QString, QString> bundles;
        for (const QString &name : {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")})
            bundles.insert(name, fresh.addApp(folder, name, name.toLower()));
        TarvockModel model(fresh.builder(), folder, loopbackLookup(), calls, std::nullopt, fresh.defaults);
        model.reload();
        ASSERT_EQ(model.apps().size(), 3);
        LibraryView view(&model);
        ASSERT_TRUE(showActive(view));
        AppRow *focused = rowOf(view, c.focused);
        ASSERT_NE(focused, nullptr);
        // Open of the chosen row is focused with a Tab reason, as keys would do, before an app is
        // taken away.
        focused->openButton()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), focused->openButton());

        // Deleting the bundle on disk and reloading is how the app leaves the library.
        ASSERT_TRUE(QDir(bundles.value(c.removed)).removeRecursively());
        model.reload();
        ASSERT_EQ(model.apps().size(), 2);

        // Every row still shown stands for an app of the library, in its own place.
        for (AppRow *row : view.list()->viewport()->findChildren<AppRow *>()) {
            if (!row->isVisible())
                continue;
            // indexOf gives -1 for a row still standing for a removed app. A row at index i sits
            // at i times rowPitch less the scroll value; unscrolled, index 1 sits at y equal to
            // rowPitch.
            const qsizetype at = model.apps().indexOf(row->app());
            EXPECT_GE(at, 0) << row->app().spec.name.toStdString() << " still has a row";
            if (at >= 0) {
                EXPECT_EQ(row->y(), at * view.list()->rowPitch() - view.list()->verticalScrollBar()->value());
            }
        }
        // A click on the Open shown with the focused app opens that app.
        ASSERT_EQ(focused->app().spec.name, c.focused);
        // The click goes to the window at Open's centre, so it hits whichever row is drawn there
        // now. Opening any other bundle fails the comparison.
        const QPoint open = focused->openButton()->mapTo(&view, focused->openButton()->rect().center());
        opened.clear();
        QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, open);
        EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(bundles.value(c.focused))});
    }
}

TEST_F(LibraryTest, RowsShowStatesAndOfferTheRightUpdate)
{
    place.addApp(apps, QStringLiteral("Plain"), QStringLiteral("plain"));
    // Apps given shell "0" instead of shippedShell() are the ones whose rows offer the app update.
    // The two starters get gallery entries at version 2 against their version 1.
    place.addApp(apps, QStringLiteral("Old"), QStringLiteral("old"), QStringLiteral("0"));
    place.addApp(apps, QStringLiteral("Old Running"), QStringLiteral("oldrun"), QStringLiteral("0"));
    addStarter(QStringLiteral("Fixable"), QStringLiteral("fixable"), QStringLiteral("fixable"));
    addStarter(QStringLiteral("Old Fixable"), QStringLiteral("oldfix"), QStringLiteral("oldfix"), QStringLiteral("0"));
    auto model = makeModel();
    model->setGallery(galleryOf({entry(QStringLiteral("fixable"), 2), entry(QStringLiteral("oldfix"), 2)}));
    // Marks Old Running as running through its bundle id, formed from maker and the app id.
    model->runningChanged(maker + QStringLiteral(".app.oldrun"), std::nullopt, true);
    LibraryView view(model.get());
    view.resize(MainView::contentSize());
    view.show();

    struct Case
    {
        QString name;
        QString text;
        AppRow::Update update;
    };
    // Old Running still offers the app update while showing its running line. Old Fixable reads
    // fixReady but is offered the app update, not the gallery fix.
    const Case cases[] = {
        {QStringLiteral("Plain"), QString(), AppRow::Update::none},
        {QStringLiteral("Old"), QString(), AppRow::Update::app},
        {QStringLiteral("Old Running"), Words::running(), AppRow::Update::app},
        {QStringLiteral("Fixable"), Words::fixReady(), AppRow::Update::galleryFix},
        {QStringLiteral("Old Fixable"), Words::fixReady(), AppRow::Update::app},
    };
    for (const Case &c : cases) {
        AppRow *row = rowOf(view, c.name);
        ASSERT_NE(row, nullptr) << c.name.toStdString();
        EXPECT_EQ(row->state().text, c.text) << c.name.toStdString();
        EXPECT_EQ(row->stateLine()->isVisible(), !c.text.isEmpty()) << c.name.toStdString();
        EXPECT_EQ(row->state().update, c.update) << c.name.toStdString();
        EXPECT_EQ(row->updateButton()->isVisible(), c.update != AppRow::Update::none) << c.name.toStdString();
        EXPECT_TRUE(row->glyph() == nullptr || !row->glyph()->isVisible()) << c.name.toStdString();
        // The row's accessible value is its state text, which is empty when no state shows.
        EXPECT_EQ(row->accessibleValue(), c.text);
    }

    // The running app is left out of the update-all count.
    EXPECT_EQ(LibraryFoot::updatableCount(*model), 3);
    // Old, Fixable and Old Fixable make 3. Old Running is left out while it runs, and the count
    // becomes 4 once it quits.
    EXPECT_EQ(view.foot()->updateAllButton()->text(), QStringLiteral("Update 3 Apps"));

    // The plain update and the gallery-fix update go out on separate signals, each once, carrying
    // the app of the row that was clicked.
    QSignalSpy plain(&view, &LibraryView::updateApp);
    QSignalSpy fix(&view, &LibraryView::updateWithGalleryFix);
    rowOf(view, QStringLiteral("Old Fixable"))->updateButton()->click();
    rowOf(view, QStringLiteral("Fixable"))->updateButton()->click();
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain.at(0).at(0).value<MadeApp>().spec.name, QStringLiteral("Old Fixable"));
    ASSERT_EQ(fix.size(), 1);
    EXPECT_EQ(fix.at(0).at(0).value<MadeApp>().spec.name, QStringLiteral("Fixable"));

    // Once it quits, the outdated app counts again.
    model->runningChanged(maker + QStringLiteral(".app.oldrun"), std::nullopt, false);
    EXPECT_EQ(rowOf(view, QStringLiteral("Old Running"))->state().text, QString());
    EXPECT_EQ(view.foot()->updateAllButton()->text(), QStringLiteral("Update 4 Apps"));
}

TEST_F(LibraryTest, OnlyARunningOutdatedAppLeavesTheFootIdle)
{
    place.addApp(apps, QStringLiteral("Old Running"), QStringLiteral("oldrun"), QStringLiteral("0"));
    auto model = makeModel();
    model->runningChanged(maker + QStringLiteral(".app.oldrun"), std::nullopt, true);
    LibraryView view(model.get());
    view.resize(MainView::contentSize());
    view.show();
    // With only a running outdated app, the row still offers its update while the foot and its
    // update-all button stay hidden.
    EXPECT_TRUE(view.rows().at(0)->updateButton()->isVisible());
    EXPECT_FALSE(view.foot()->isVisible());
    EXPECT_FALSE(view.foot()->updateAllButton()->isVisible());
}

TEST_F(LibraryTest, TheMenuOpensRevealsCopiesAndAsks)
{
    const QString bundle = place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail"), shippedShell(),
                                        QStringLiteral("https://www.mail.example/inbox/"));
    auto model = makeModel();
    LibraryView view(model.get());
    AppRow *row = view.rows().at(0);
    // The menu's items in order, with separators skipped; the key tests count their Downs against
    // this order.
    const QStringList items{Words::edit(), Words::duplicate(), Words::showInFinder(), Words::copyAddress(),
                            Words::clearWebsiteDataMenu(), Words::moveToTrashMenu()};
    QStringList shown;
    for (QAction *action : row->menu()->actions()) {
        if (!action->isSeparator())
            shown.append(action->text());
    }
    EXPECT_EQ(shown, items);
    EXPECT_TRUE(Words::moveToTrashMenu().endsWith(QChar(0x2026)));

    row->openButton()->click();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(bundle)});
    // trigger() runs an item without showing the menu.
    menuItem(row, Words::showInFinder())->trigger();
    EXPECT_EQ(revealed, QList<QUrl>{QUrl::fromLocalFile(bundle)});
    menuItem(row, Words::copyAddress())->trigger();
    // The copied address is the spec's address exactly as given, trailing slash and www included.
    EXPECT_EQ(model->calls().board().text(), QStringLiteral("https://www.mail.example/inbox/"));

    QSignalSpy trash(&view, &LibraryView::trashAsked);
    QSignalSpy clear(&view, &LibraryView::clearAsked);
    // trashLogins is set first to show that asking to trash clears it, so each trash question
    // starts with the tick box off.
    model->setTrashLogins(true);
    menuItem(row, Words::moveToTrashMenu())->trigger();
    EXPECT_FALSE(model->trashLogins());
    EXPECT_EQ(trash.size(), 1);
    menuItem(row, Words::clearWebsiteDataMenu())->trigger();
    EXPECT_EQ(clear.size(), 1);

    menuItem(row, Words::edit())->trigger();
    // Edit switches the model's screen directly.
    EXPECT_EQ(model->screen(), TarvockModel::Screen::edit);
}

TEST_F(LibraryTest, TheMenuDrawsInTheAppearanceOfItsWindow)
{
    // The app's menu of a dark window is dark, of a light one light.
    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail"), shippedShell());
    auto model = makeModel();
    for (const HarbrixUI::Appearance appearance : {HarbrixUI::Appearance::light, HarbrixUI::Appearance::dark}) {
        LibraryView view(model.get());
        HarbrixUI::setAppearance(&view, appearance);
        view.resize(MainView::contentSize());
        view.show();
        QMenu *menu = view.rows().at(0)->menu();
        // adjustSize gives the never-shown menu its size so it can be grabbed. The grey of the
        // pixel 4 in from the right edge at half height must be below 100 for dark or above 160
        // for light.
        menu->adjustSize();
        const QImage drawn = menu->grab().toImage();
        const int panel = qGray(drawn.pixel(drawn.width() - 4, drawn.height() / 2));
        if (appearance == HarbrixUI::Appearance::dark)
            EXPECT_LT(panel, 100);
        else
            EXPECT_GT(panel, 160);
    }
}

TEST_F(LibraryTest, TheMoreMenuOpensAndActsFromTheKeyboard)
{
    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail"));
    place.addApp(apps, QStringLiteral("News"), QStringLiteral("news"));
    auto model = makeModel();
    LibraryView view(model.get());
    ASSERT_TRUE(showActive(view));
    AppRow *mail = rowOf(view, QStringLiteral("Mail"));
    ASSERT_NE(mail, nullptr);

    // Tab goes from Open to More, Space opens the menu on its first item,
    // the arrows and Return choose in it; all as typed into the window.
    ASSERT_NO_FATAL_FAILURE(openMenuFromTheKeyboard(view, mail, Qt::Key_Space));
    // One Down from Edit reaches Duplicate, the second item.
    QTest::keyClick(view.windowHandle(), Qt::Key_Down);
    QTest::keyClick(view.windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(mail->menu()->isVisible());
    EXPECT_EQ(model->screen(), TarvockModel::Screen::newApp) << "the second item duplicates the app";
    ASSERT_TRUE(model->draft().has_value());
    EXPECT_EQ(model->draft()->spec.address, mail->app().spec.address);

    // The next Tab leaves the row for the next one.
    model->leaveDraft();
    // leaveDraft ends the draft that the duplicate started; then More of Mail is focused again to
    // check where the next Tab goes.
    mail->moreButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), rowOf(view, QStringLiteral("News"))->openButton());
}

TEST_F(LibraryTest, EveryStopOfTheTabCycleShowsItHasTheFocus)
{
    struct Case
    {
        const char *name;
        QStringList apps; // "Old" is outdated
        bool gallery;
    };
    const Case cases[] = {
        {"a list of apps", {QStringLiteral("Mail"), QStringLiteral("News")}, true},
        {"an outdated app and the foot's button", {QStringLiteral("Old")}, false},
        {"an empty library with the gallery", {}, true},
        {"an empty library", {}, false},
    };
    // One clock serves all cases; 2000 ms lets the screen's entrance animations finish before the
    // plain picture is taken.
    TestAnimationDriver clock;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MadeAppsFolder fresh;
        const QString folder = fresh.path(QStringLiteral("Apps"));
        for (const QString &name : c.apps)
            fresh.addApp(folder, name, name.toLower(), name == QStringLiteral("Old") ? QStringLiteral("0") : shippedShell());
        TarvockModel model(fresh.builder(), folder, loopbackLookup(), calls, std::nullopt, fresh.defaults);
        model.reload();
        if (c.gallery)
            model.setGallery(galleryOf({entry(QStringLiteral("notes"), 1), entry(QStringLiteral("talk"), 1)}));
        MainView main(&model, HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        clock.advance(2000);
        auto *view = qobject_cast<LibraryView *>(main.currentScreen());
        ASSERT_NE(view, nullptr);
        // Waits until every row shows its icon, so later pictures differ from the plain one only
        // where the focus is drawn.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return std::ranges::all_of(view->rows(), [](AppRow *row) { return !row->icon()->shown().isNull(); });
        }));
        // The screen as it looks with nothing in it focused.
        view->setFocus();
        // The view itself has just taken the focus, so none of the stops is focused in this
        // picture.
        const QImage plain = main.grab().toImage();

        // Round the cycle with Tab, from the field back to it.
        QWidget *field = view->field()->editor();
        // The walk goes round with Tab from the field; closed means it came back to the field.
        const TabCycle cycle = TabCycle::walk(&main, field);
        ASSERT_TRUE(cycle.closed);
        EXPECT_EQ(cycle.unseen(plain), "") << "these stops look the same with the focus";
        EXPECT_EQ(cycle.hidden(), "") << "these stops were not wholly in view";
        const QList<QWidget *> &stops = cycle.stops;
        // The order of stops is pinned only for the two-app and outdated-app cases. With two apps
        // it is field, Start, then each row's Open and More. With Old, the update button comes
        // before Open and the foot's update-all comes last. The empty cases check only closure,
        // visibility and the focus look.
        if (c.apps.size() == 2) {
            const AppRow *mail = rowOf(*view, QStringLiteral("Mail"));
            const AppRow *news = rowOf(*view, QStringLiteral("News"));
            EXPECT_EQ(stops, (QList<QWidget *>{field, view->startButton(), mail->openButton(), mail->moreButton(),
                                               news->openButton(), news->moreButton()}));
        }
        if (c.apps == QStringList{QStringLiteral("Old")}) {
            const AppRow *old = view->rows().at(0);
            EXPECT_EQ(stops, (QList<QWidget *>{field, old->updateButton(), old->openButton(), old->moreButton(),
                                               view->foot()->updateAllButton()}));
        }
    }
}

TEST_F(LibraryTest, TheMoreMenuOpenedFromTheKeyboardStartsOnItsFirstItem)
{
    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail"));
    auto model = makeModel();
    LibraryView view(model.get());
    ASSERT_TRUE(showActive(view));
    AppRow *mail = view.rows().at(0);

    // Each key opens the menu on its first item, and Return takes it at once.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        // Space, Return and Enter each open the menu on Edit. Return then takes Edit, and
        // leaveDraft brings the model back for the next key.
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        ASSERT_NO_FATAL_FAILURE(openMenuFromTheKeyboard(view, mail, key));
        EXPECT_EQ(mail->menu()->activeAction(), menuItem(mail, Words::edit()));
        QTest::keyClick(view.windowHandle(), Qt::Key_Return);
        EXPECT_FALSE(mail->menu()->isVisible());
        EXPECT_EQ(model->screen(), TarvockModel::Screen::edit);
        model->leaveDraft();
    }

    // A click leaves the choice to the pointer.
    QTest::mouseClick(mail->moreButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mail->menu()->isVisible(); }));
    EXPECT_EQ(mail->menu()->activeAction(), nullptr);
    mail->menu()->close();
}

TEST_F(LibraryTest, ADuplicateLeavesTheShortcutAndTheLinkClaimToTheOriginal)
{
    // Two apps cannot hold one system-wide key or claim the same links: the
    // copy for another account starts without them and keeps all else.
    SiteAppCore::AppSpec mailSpec(QStringLiteral("mail"), QStringLiteral("Mail"), QStringLiteral("https://mail.example/inbox"));
    // The shortcut, link claim, hidden title bar and custom CSS are all set, so the copy can be
    // checked for what it drops and what it keeps.
    mailSpec.shortcut = SiteAppCore::AppSpec::GlobalKey{46, 0x0900};
    mailSpec.claimLinks = true;
    mailSpec.hideTitleBar = true;
    mailSpec.css = QStringLiteral("body { margin: 0 }");
    place.addSpec(apps, mailSpec);
    auto model = makeModel();
    LibraryView view(model.get());
    ASSERT_TRUE(showActive(view));
    AppRow *mail = view.rows().at(0);
    ASSERT_EQ(mail->app().spec.shortcut, mailSpec.shortcut);

    // Tab to More, open it, Down to "Duplicate for Another Account", Return.
    ASSERT_NO_FATAL_FAILURE(openMenuFromTheKeyboard(view, mail, Qt::Key_Space));
    QTest::keyClick(view.windowHandle(), Qt::Key_Down);
    ASSERT_EQ(mail->menu()->activeAction(), menuItem(mail, Words::duplicate()));
    QTest::keyClick(view.windowHandle(), Qt::Key_Return);

    ASSERT_EQ(model->screen(), TarvockModel::Screen::newApp);
    ASSERT_TRUE(model->draft().has_value());
    const SiteAppCore::AppSpec &copy = model->draft()->spec;
    EXPECT_EQ(copy.shortcut, std::nullopt);
    EXPECT_FALSE(copy.claimLinks);
    // The expected copy is the original with four changes: a new id, the name with " 2" added
    // ("Mail" becomes "Mail 2"), and no shortcut or link claim.
    SiteAppCore::AppSpec expected = mailSpec;
    expected.id = copy.id;
    expected.name = QStringLiteral("Mail 2");
    expected.shortcut = std::nullopt;
    expected.claimLinks = false;
    EXPECT_EQ(copy, expected);
    EXPECT_NE(copy.id, mailSpec.id);
}

TEST_F(LibraryTest, ARowCutsALongAddressInTheMiddle)
{
    // Sixty letters between host and path make the address too long for one row line.
    const QString address = QStringLiteral("https://www.mail.example/") + QString(60, u'a') + QStringLiteral("/inbox-end");
    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail"), shippedShell(), address);
    auto model = makeModel();
    LibraryView view(model.get());
    view.resize(MainView::contentSize());
    view.show();
    HarbrixUI::TextBlock *line = view.rows().at(0)->addressLine();
    ASSERT_GT(line->width(), 0);
    const QStringList shown = line->lines(line->width());
    ASSERT_EQ(shown.size(), 1);
    const QString full = SiteAppCore::displayAddress(address);
    EXPECT_NE(shown.first(), full) << "the address is too long for the row";
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("mail.example/"))) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("/inbox-end"))) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QChar(0x2026)));
    EXPECT_LE(QFontMetricsF(HarbrixUI::Font::body13()).horizontalAdvance(shown.first()), line->width());
}

TEST_F(LibraryTest, ReturnInTheFieldSubmitsIt)
{
    auto model = makeModel();
    LibraryView view(model.get());
    view.resize(MainView::contentSize());
    view.show();
    // Each typed key reaches the model's field. Return then checks the field, and the problem line
    // shows the model's problem text word for word.
    QTest::keyClicks(view.field()->editor(), QStringLiteral("not an address"));
    EXPECT_EQ(model->field(), QStringLiteral("not an address"));
    QTest::keyClick(view.field()->editor(), Qt::Key_Return);
    ASSERT_TRUE(model->fieldProblem().has_value());
    EXPECT_TRUE(view.problemLine()->isVisible());
    EXPECT_EQ(view.problemLine()->text(), *model->fieldProblem());
}

TEST_F(LibraryTest, ScreensCrossFadeWithTheQuickTiming)
{
    TestAnimationDriver clock;
    auto model = makeModel();
    MainView main(model.get(), HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
    // The gallery screen is replaced by a bare named widget, so the fade can be watched without
    // building the real one.
    main.setScreenMaker(TarvockModel::Screen::gallery, [](TarvockModel *) {
        auto *screen = new QWidget;
        screen->setObjectName(QStringLiteral("gallery"));
        return screen;
    });
    main.show();
    EXPECT_EQ(main.size(), QSize(720, 560 - MainView::titleBarHeight()));
    QPointer<QWidget> library = main.currentScreen();
    ASSERT_NE(qobject_cast<LibraryView *>(library.data()), nullptr);

    model->setScreen(TarvockModel::Screen::gallery);
    EXPECT_EQ(main.currentScreen()->objectName(), QStringLiteral("gallery"));
    EXPECT_EQ(main.leavingScreen(), library.data());
    // At 90 ms the fade is under way, and at 190 ms it is complete, so the quick timing lies
    // between those.
    clock.advance(90);
    EXPECT_GT(main.screenFade(), 0);
    EXPECT_LT(main.screenFade(), 1);
    // The old screen is still there to fade out while the loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Pending deferred deletes were just delivered, so the old screen surviving shows it is not
    // scheduled for deletion while it still fades.
    EXPECT_FALSE(library.isNull());
    clock.advance(100);
    EXPECT_EQ(main.screenFade(), 1);
    // Once the fade ends, the old screen is deleted while the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return library.isNull(); }));
}

TEST_F(LibraryTest, TheCardAsksAboutClearingData)
{
    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail"));
    auto model = makeModel();
    MainView main(model.get(), HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
    main.show();
    const MadeApp app = model->apps().at(0);
    // A clear question for Mail with a data size of 0. The text uses sizeText(0), which starts
    // with 0, and a clear question has no logins tick box.
    model->setAsking(TarvockModel::Ask{TarvockModel::Ask::Kind::clear, app, 0});
    ConfirmCard *card = main.confirmCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->title()->text(), QStringLiteral("Clear Mail's website data?"));
    EXPECT_EQ(card->detail()->text(), Words::clearDataNote(QStringLiteral("Mail"), ConfirmCard::sizeText(0)));
    EXPECT_TRUE(ConfirmCard::sizeText(0).startsWith(QLatin1Char('0')));
    EXPECT_TRUE(card->detail()->text().endsWith(QStringLiteral("Mail stays, signed out.")));
    EXPECT_EQ(card->loginsBox(), nullptr);
    EXPECT_EQ(card->confirmButton()->text(), Words::clearData());
    EXPECT_FALSE(card->quitsLine()->isVisible());
    EXPECT_EQ(card->card()->width(), ConfirmCard::cardWidth);

    // The screen below does not react; the card covers the window.
    EXPECT_FALSE(main.currentScreen()->isEnabled());
    EXPECT_EQ(card->geometry(), main.rect());

    // A running app must quit first, and the line goes when it quits.
    model->runningChanged(app.bundleId, std::nullopt, true);
    EXPECT_TRUE(card->quitsLine()->isVisible());
    EXPECT_EQ(card->quitsLine()->text(), QStringLiteral("Mail quits first."));
    model->runningChanged(app.bundleId, std::nullopt, false);
    EXPECT_FALSE(card->quitsLine()->isVisible());

    // A click beside the card changes nothing; Return confirms, Escape cancels.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(model->asking().has_value());
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QSignalSpy confirmed(&main, &MainView::confirmed);
    // Return emits confirmed once with the question's app. Escape then leaves no question and no
    // card, and the screen below is enabled again.
    QTest::keyClick(&main, Qt::Key_Return);
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed.at(0).at(0).value<TarvockModel::Ask>().app, app);
    QTest::keyClick(&main, Qt::Key_Escape);
    EXPECT_FALSE(model->asking().has_value());
    EXPECT_EQ(main.confirmCard(), nullptr);
    EXPECT_TRUE(main.currentScreen()->isEnabled());
}

TEST_F(LibraryTest, TheTrashCardFollowsItsTickBox)
{
    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail"));
    auto model = makeModel();
    MainView main(model.get(), HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
    main.show();
    // A trash question with a data size of 2'500'000, whose size text appears in the tick box's
    // label; the box starts clear.
    model->setAsking(TarvockModel::Ask{TarvockModel::Ask::Kind::trash, model->apps().at(0), 2'500'000});
    ConfirmCard *card = main.confirmCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->title()->text(), QStringLiteral("Move Mail to the Trash?"));
    EXPECT_EQ(card->confirmButton()->text(), Words::moveToTrash());
    ASSERT_NE(card->loginsBox(), nullptr);
    EXPECT_EQ(card->loginsBox()->text(), Words::trashAlsoLogins(ConfirmCard::sizeText(2'500'000)));
    EXPECT_FALSE(card->loginsBox()->isChecked());
    EXPECT_EQ(card->detail()->text(), Words::trashLoginsNote(false));

    // Each click of the box flips the model's trashLogins and swaps the detail note to match, and
    // the second click flips both back.
    card->loginsBox()->click();
    EXPECT_TRUE(model->trashLogins());
    EXPECT_EQ(card->detail()->text(), Words::trashLoginsNote(true));
    card->loginsBox()->click();
    EXPECT_FALSE(model->trashLogins());
    EXPECT_EQ(card->detail()->text(), Words::trashLoginsNote(false));

    // A long name wraps inside the card's fixed width.
    model->setAsking(std::nullopt);
    // The question was cleared just before, so the long-named question is set anew.
    MadeApp longName = model->apps().at(0);
    longName.spec.name = QStringLiteral("A very long app name that surely does not fit on one line of the card");
    model->setAsking(TarvockModel::Ask{TarvockModel::Ask::Kind::trash, longName, 0});
    ASSERT_NE(main.confirmCard(), nullptr);
    EXPECT_EQ(main.confirmCard()->card()->width(), ConfirmCard::cardWidth);
    // The card keeps its fixed width, and the title wraps onto more than one line instead.
    EXPECT_GT(main.confirmCard()->title()->lines(main.confirmCard()->title()->width()).size(), 1);
}

namespace {

// The apps whose rows lie wholly inside the list's visible area.
QStringList wholeInView(LibraryView &view)
{
    QStringList names;
    // contains() wants the row's whole geometry inside the viewport's rect, so a row cut off at
    // either edge is left out.
    const QRect visible = view.list()->viewport()->rect();
    for (AppRow *row : view.rows()) {
        if (visible.contains(row->geometry()))
            names.append(row->app().spec.name);
    }
    return names;
}

AppRow *rowHolding(const QWidget *widget)
{
    // Walks up the parents from the widget, so a row's Open or More leads to its row; returns null
    // when the widget lies in no row.
    for (; widget; widget = widget->parentWidget()) {
        if (auto *row = qobject_cast<const AppRow *>(widget))
            return const_cast<AppRow *>(row);
    }
    return nullptr;
}

} // namespace

class LongLibraryTest : public LibraryTest
{
protected:
    static constexpr int count = 40;

    LongLibraryTest()
    {
        for (int index = 0; index < count; ++index) {
            // Two-digit numbers, App 00 to App 39, keep text order the same as number order, so
            // App 10 sorts after App 09.
            const QString number = QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
            place.addApp(apps, QStringLiteral("App ") + number, QStringLiteral("app") + number);
        }
        // The model is built after all 40 apps exist, so its first reload sees them all.
        model = makeModel();
    }

    std::unique_ptr<TarvockModel> model;
};

TEST_F(LongLibraryTest, MakesRowsOnlyAroundWhatIsInViewAndHandsThemOn)
{
    // App 01, the second app, is running, so its row's state must follow it as rows are handed on.
    const QString running = model->apps().at(1).bundleId;
    model->runningChanged(running, std::nullopt, true);
    LibraryView view(model.get());
    view.resize(MainView::contentSize());
    view.show();
    ASSERT_EQ(model->apps().size(), count);
    const int made = int(view.list()->viewport()->findChildren<AppRow *>().size());
    // Fewer than 20 rows are made for 40 apps, as only rows around the visible area exist.
    EXPECT_LT(made, count / 2);
    EXPECT_FALSE(wholeInView(view).isEmpty());
    EXPECT_EQ(rowOf(view, QStringLiteral("App 01"))->state().text, Words::running());
    for (AppRow *row : view.rows())
        EXPECT_TRUE(QTest::qWaitFor([row] { return !row->icon()->shown().isNull(); }));

    QMenu *menu = view.rows().at(0)->menu();
    // A menu of the first row is popped up so its closing can be checked when that row is handed
    // on.
    menu->popup(QPoint());

    EXPECT_NE(qobject_cast<HarbrixUI::GlassScrollBar *>(view.list()->verticalScrollBar()), nullptr);

    // Step through to the end: rows are handed on (one more is kept above
    // the view once it scrolled), each row shows its own app's state, and the
    // count follows the last row.
    QScrollBar *bar = view.list()->verticalScrollBar();
    // Steps by singleStep until the maximum, as scrolling would, so each step can hand rows on.
    while (bar->value() < bar->maximum())
        bar->setValue(bar->value() + bar->singleStep());
    // At the end there is at most one more row than at first, App 39 is fully in view, and App 01
    // has no row.
    EXPECT_LE(view.list()->viewport()->findChildren<AppRow *>().size(), made + 1);
    EXPECT_TRUE(wholeInView(view).contains(QStringLiteral("App 39")));
    EXPECT_EQ(rowOf(view, QStringLiteral("App 01")), nullptr);
    // A row handed on closes the menu of its app before and never shows
    // that app's icon.
    EXPECT_FALSE(menu->isVisible());
    for (AppRow *row : view.rows()) {
        const QImage icon = row->icon()->shown();
        // A reused row either has no icon yet or has the cache's image for its own key. It shows
        // no state, since only App 01 runs, and it is a list item named for its app to
        // accessibility.
        EXPECT_TRUE(icon.isNull() || icon == AppIcons::cache().value(row->icon()->key()));
        EXPECT_EQ(row->state().text, QString()) << row->app().spec.name.toStdString();
        QAccessibleInterface *item = QAccessible::queryAccessibleInterface(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), row->app().spec.name);
    }
    const QRect countLine = view.countLine()->geometry();
    // The count line lies inside the viewport and reads the full 40.
    EXPECT_TRUE(view.list()->viewport()->rect().contains(countLine));
    EXPECT_EQ(view.countLine()->text(), QStringLiteral("40 apps"));

    // Back at the top the running app's row reads "Running" again.
    bar->setValue(0);
    // Scrolled back, App 01's row reads running again, and its icon is bound to App 01's bundle.
    EXPECT_EQ(rowOf(view, QStringLiteral("App 01"))->state().text, Words::running());
    EXPECT_EQ(rowOf(view, QStringLiteral("App 01"))->icon()->bundle(), model->apps().at(1).bundle);
}

TEST_F(LongLibraryTest, OnlyTheFirstRowsShownArrive)
{
    TestAnimationDriver clock;
    LibraryView view(model.get());
    view.resize(MainView::contentSize());
    view.show();
    AppRow *first = view.rows().at(0);
    // The first rows shown come in with an enabled effect; after a second of animation, every row
    // has the effect off or gone.
    ASSERT_NE(first->graphicsEffect(), nullptr);
    EXPECT_TRUE(first->graphicsEffect()->isEnabled());
    clock.advance(1000);
    // In place, the rows paint without an effect.
    for (AppRow *row : view.rows())
        EXPECT_TRUE(!row->graphicsEffect() || !row->graphicsEffect()->isEnabled()) << row->app().spec.name.toStdString();

    // Rows scrolled into view were there all along.
    QScrollBar *bar = view.list()->verticalScrollBar();
    // Jumping to the end shows rows that were never part of the entrance, so none of them has an
    // effect running.
    bar->setValue(bar->maximum());
    for (AppRow *row : view.rows())
        EXPECT_TRUE(!row->graphicsEffect() || !row->graphicsEffect()->isEnabled()) << row->app().spec.name.toStdString();

    // An app added later comes in with the entrance.
    place.addApp(apps, QStringLiteral("App 99"), QStringLiteral("app99"));
    // An app added by reload gets the entrance effect on its new row.
    model->reload();
    AppRow *added = rowOf(view, QStringLiteral("App 99"));
    ASSERT_NE(added, nullptr);
    ASSERT_NE(added->graphicsEffect(), nullptr);
    EXPECT_TRUE(added->graphicsEffect()->isEnabled());
}

TEST_F(LongLibraryTest, TabWalksTheRowsInOrderAndBringsThemIntoView)
{
    LibraryView view(model.get());
    ASSERT_TRUE(showActive(view));
    // Starts on the first row's Open. Each step Tabs to that row's More, then to the next row's
    // Open, which must be scrolled wholly into view. After 11 steps the focus sits on the Open of
    // the row at index 11.
    view.rows().at(0)->openButton()->setFocus(Qt::TabFocusReason);
    int reached = 0;
    // Each row's Open and More, one row after another.
    for (int step = 1; step < 12; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        AppRow *before = rowHolding(QApplication::focusWidget());
        ASSERT_NE(before, nullptr) << step;
        EXPECT_EQ(QApplication::focusWidget(), before->moreButton()) << step;
        EXPECT_EQ(model->apps().indexOf(before->app()), step - 1) << step;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        AppRow *row = rowHolding(QApplication::focusWidget());
        ASSERT_NE(row, nullptr) << step;
        reached = int(model->apps().indexOf(row->app()));
        EXPECT_EQ(reached, step) << step;
        EXPECT_TRUE(wholeInView(view).contains(row->app().spec.name)) << step;
    }
    // Reaching the row at index 11 needed scrolling, so the scroll value is above 0.
    EXPECT_GT(view.list()->verticalScrollBar()->value(), 0);

    // Back again with Shift-Tab, to a row scrolled out of view meanwhile.
    view.list()->verticalScrollBar()->setValue(0);
    // Scrolling back to the top left the focused row out of view. Shift-Tab must go to the More of
    // the row at index 10 and scroll it in again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    AppRow *row = rowHolding(QApplication::focusWidget());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(model->apps().indexOf(row->app()), reached - 1);
    EXPECT_EQ(QApplication::focusWidget(), row->moreButton());
    EXPECT_TRUE(wholeInView(view).contains(row->app().spec.name));
}

// The question's card takes the keys: its confirming button has the focus
// while it asks, and answered by Escape or Return, it gives the focus back
// to the row that asked.
TEST_F(LibraryTest, TheCardTakesTheKeysAndGivesThemBack)
{
    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail"));
    // Each key gets a fresh model and main window, so the first answer does not shape the second.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Return");
        auto model = makeModel();
        MainView main(model.get(), HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        auto *library = qobject_cast<LibraryView *>(main.currentScreen());
        ASSERT_NE(library, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf(*library, QStringLiteral("Mail")) != nullptr; }));
        QAbstractButton *more = rowOf(*library, QStringLiteral("Mail"))->moreButton();
        // More is focused with a Tab reason before the question, so there is a place for the focus
        // to return to.
        more->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(more->hasFocus());

        model->setAsking(TarvockModel::Ask{TarvockModel::Ask::Kind::clear, model->apps().at(0), 0});
        ASSERT_NE(main.confirmCard(), nullptr);
        // Setting the question moves the focus onto the card's confirm button.
        EXPECT_EQ(QApplication::focusWidget(), main.confirmCard()->confirmButton());
        QSignalSpy confirmed(&main, &MainView::confirmed);
        QTest::keyClick(main.windowHandle(), key);
        // Escape emits no confirmed signal, and Return emits one.
        EXPECT_EQ(confirmed.size(), key == Qt::Key_Return ? 1 : 0);
        // Confirmed, the application acts and the question goes.
        if (key == Qt::Key_Return)
            model->setAsking(std::nullopt);
        EXPECT_EQ(model->asking(), std::nullopt);
        EXPECT_EQ(QApplication::focusWidget(), more) << "the focus did not come back";
    }
}
