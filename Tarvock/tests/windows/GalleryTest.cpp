/*
 * Drives the gallery screen and its grid of starter sites through a real, shown Qt window and
 * checks what the user sees and what the model records. Each test fills the TarvockModel with a
 * small made-up gallery using the helpers below, then opens a GalleryScreen through the fixture's
 * showScreen(). The test then types, clicks, sends events or calls grid methods, and checks the
 * grid's suggestions, cells and focus together with the model's hover, field, problem, draft and
 * screen. Most tests need the window to be active, because focus rings and keyboard routing depend
 * on it.
 */
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/KeyClaim.h"
#include "HarbrixUI/controls/MenuChip.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Accent.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/GalleryCell.h"
#include "Tarvock/windows/GalleryGrid.h"
#include "Tarvock/windows/GalleryLine.h"
#include "Tarvock/windows/GalleryScreen.h"
#include "Tarvock/windows/LibraryView.h"
#include "Tarvock/windows/MainView.h"

#include "MadeAppsFolder.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tarvock;
using namespace Tarvock::Testing;
using SiteAppCore::GalleryPack;
namespace Words = SiteAppCore::TarvockWords;

namespace {

GalleryPack::Entry site(const QString &id, const QString &group = QStringLiteral("mail"), bool show = true)
{
    GalleryPack::Entry e;
    e.id = id;
    e.v = 1;
    e.name = id.at(0).toUpper() + id.mid(1);
    e.group = group;
    e.address = QStringLiteral("https://www.") + id + QStringLiteral(".example/start");
    e.line = QStringLiteral("The ") + id + QStringLiteral(" site");
    e.show = show;
    return e;
}

// `count` sites named so that they sort in this order: site000, site001, ...
QList<GalleryPack::Entry> numbered(int count)
{
    QList<GalleryPack::Entry> entries;
    for (int i = 0; i < count; ++i)
        entries.append(site(QStringLiteral("site%1").arg(i, 3, 10, QLatin1Char('0'))));
    return entries;
}

// Wraps the entries in a version-1 pack, in the form that TarvockModel::setGallery takes.
TarvockModel::Gallery galleryOf(QList<GalleryPack::Entry> entries)
{
    GalleryPack pack;
    pack.version = 1;
    pack.entries = std::move(entries);
    return {pack, QStringLiteral("/nowhere")};
}

QStringList idsOf(const QList<GalleryPack::Entry> &entries)
{
    QStringList ids;
    for (const GalleryPack::Entry &entry : entries)
        ids.append(entry.id);
    return ids;
}

QStringList menuTexts(HarbrixUI::MenuChip *chip)
{
    // The menu is made with no parent, so the unique_ptr owns it and deletes it when the function
    // returns. Separators are recorded as "--" so that the expected lists can show where they
    // fall.
    std::unique_ptr<QMenu> menu(chip->makeMenu(nullptr));
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("--") : action->text());
    return texts;
}

// Declaration order matters here. The model's constructor reads from place, so place must be built
// first. The screen holds a pointer to the model, so the screen must be destroyed before the
// model, and members are destroyed in reverse order.
class GalleryTest : public ::testing::Test
{
protected:
    GalleryTest()
        : model(place.builder(), place.path(QStringLiteral("Apps")), loopbackLookup(), HarbrixUI::MacCalls{},
                std::nullopt, place.defaults)
    {
        // Loads the model's state from the apps folder before any test touches it.
        model.reload();
    }

    // The gallery screen in a shown, active window.
    GalleryScreen &showScreen()
    {
        // Assigning a new screen destroys any screen made earlier. This lets the looped tests
        // start each case with a fresh screen and fresh focus.
        screen = std::make_unique<GalleryScreen>(&model);
        HarbrixUI::setAccent(screen.get(), HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
        screen->resize(MainView::contentSize());
        screen->show();
        screen->activateWindow();
        // Focus and outline checks only hold in the active window, so every test waits here until
        // the window becomes active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return *screen;
    }

    MadeAppsFolder place;
    TarvockModel model;
    std::unique_ptr<GalleryScreen> screen;
};

} // namespace

TEST_F(GalleryTest, WithoutAGalleryOnlyAllSitesAndTheEmptyLine)
{
    GalleryScreen &shown = showScreen();
    GalleryGrid *grid = shown.grid();
    // With no gallery set, the group menu holds only the all-sites item and its separator, and no
    // grid of cells is shown.
    EXPECT_EQ(menuTexts(grid->groupMenu()), (QStringList{Words::allSites(), QStringLiteral("--")}));
    EXPECT_EQ(grid->groupMenu()->accessibleLabel(), Words::allSites());
    EXPECT_TRUE(grid->emptyText()->isVisible());
    EXPECT_EQ(grid->emptyText()->text(), QStringLiteral("No site here by that name. Paste its address to make it anyway."));
    EXPECT_FALSE(grid->scrollArea()->isVisible());
    // The search editor takes focus as soon as the screen shows, with no click needed.
    EXPECT_TRUE(shown.field()->editor()->hasFocus()) << "typing goes to the search at once";
    EXPECT_EQ(shown.field()->prompt(), Words::addressOrNamePrompt());
}

TEST_F(GalleryTest, TheGroupMenuListsTheGroupsAndChoosesOne)
{
    // The hidden entry's group "secret" must appear neither in the menu nor in the suggestions.
    // The other groups are listed by display name, not by their raw keys.
    model.setGallery(galleryOf({site(QStringLiteral("post"), QStringLiteral("mail")),
                                site(QStringLiteral("robot"), QStringLiteral("ai")),
                                site(QStringLiteral("hidden"), QStringLiteral("secret"), false),
                                site(QStringLiteral("yarn"), QStringLiteral("knitting circles"))}));
    GalleryGrid *grid = showScreen().grid();
    EXPECT_EQ(menuTexts(grid->groupMenu()), (QStringList{Words::allSites(), QStringLiteral("--"), QStringLiteral("Assistants"),
                                                         QStringLiteral("Mail and Calendar"), QStringLiteral("Knitting Circles")}));
    EXPECT_EQ(idsOf(grid->suggestions()), (QStringList{QStringLiteral("post"), QStringLiteral("robot"), QStringLiteral("yarn")}));

    // The chosen index skips the separator. Index 0 is all sites and index 1 is the first group in
    // the menu, which here is "ai". The model records the group key, not the display name.
    emit grid->groupMenu()->chosen(1);
    EXPECT_EQ(model.galleryGroup(), QStringLiteral("ai"));
    EXPECT_EQ(idsOf(grid->suggestions()), QStringList{QStringLiteral("robot")});
    ASSERT_EQ(grid->cells().size(), 1);
    EXPECT_EQ(grid->cells().first()->entry().id, QStringLiteral("robot"));

    // Clearing the group in the model must also move the menu back to index 0. This shows that the
    // grid follows changes that come from the model as well as those the user makes.
    model.setGalleryGroup(std::nullopt);
    EXPECT_EQ(grid->groupMenu()->selectedIndex(), 0);
    EXPECT_EQ(grid->suggestions().size(), 3);
}

TEST_F(GalleryTest, SearchAnswersAsTheUserTypes)
{
    model.setGallery(galleryOf({site(QStringLiteral("post")), site(QStringLiteral("poster")), site(QStringLiteral("chat"))}));
    GalleryScreen &shown = showScreen();
    GalleryGrid *grid = shown.grid();
    QTest::keyClicks(shown.field()->editor(), QStringLiteral("pos"));
    EXPECT_EQ(model.field(), QStringLiteral("pos"));
    EXPECT_EQ(idsOf(grid->suggestions()), (QStringList{QStringLiteral("post"), QStringLiteral("poster")}));
    EXPECT_EQ(grid->cells().size(), 2);

    // keyClicks adds to the existing text, so the field now holds "poszz", which matches no site.
    // That leaves the empty text showing in place of the scroll area.
    QTest::keyClicks(shown.field()->editor(), QStringLiteral("zz"));
    EXPECT_TRUE(grid->suggestions().isEmpty());
    EXPECT_TRUE(grid->emptyText()->isVisible());
    EXPECT_FALSE(grid->scrollArea()->isVisible());

    shown.field()->setText({});
    EXPECT_EQ(grid->suggestions().size(), 3);
    EXPECT_FALSE(grid->emptyText()->isVisible());
    EXPECT_TRUE(grid->scrollArea()->isVisible());
    EXPECT_EQ(grid->cells().size(), 3);
}

TEST_F(GalleryTest, AProblemFromTheFieldShowsUnderItUntilCleared)
{
    model.setGallery(galleryOf({site(QStringLiteral("post"))}));
    GalleryScreen &shown = showScreen();
    EXPECT_FALSE(shown.problemLine()->isVisible());
    // The text is neither a site name nor an address. Pressing Return therefore records a problem
    // in the model instead of starting a draft.
    QTest::keyClicks(shown.field()->editor(), QStringLiteral("no such thing"));
    QTest::keyClick(shown.field()->editor(), Qt::Key_Return);
    ASSERT_TRUE(model.fieldProblem().has_value());
    EXPECT_TRUE(shown.problemLine()->isVisible());
    EXPECT_EQ(shown.problemLine()->text(), *model.fieldProblem());

    // Return with an empty field clears the problem, and the line under the field hides again.
    shown.field()->setText({});
    QTest::keyClick(shown.field()->editor(), Qt::Key_Return);
    EXPECT_FALSE(model.fieldProblem().has_value());
    EXPECT_FALSE(shown.problemLine()->isVisible());
}

TEST_F(GalleryTest, ArrowKeysMoveTheFocusWithinTheSuggestions)
{
    model.setGallery(galleryOf(numbered(20)));
    GalleryGrid *grid = showScreen().grid();
    const QStringList ids = idsOf(grid->suggestions());
    ASSERT_EQ(ids.size(), 20);
    // Each case names a starting suggestion, a key and the index expected afterwards. The row
    // cases assume eight cells to a row at this window size. For example, Down from index 2 lands
    // on 10. Down from 15 would reach 23, which is past the end, so it clamps to 19. Up from 3
    // would reach -5, so it clamps to 0.
    const struct
    {
        const char *what;
        std::optional<QString> from;
        Qt::Key key;
        int to;
    } cases[] = {
        {"right", ids.at(4), Qt::Key_Right, 5},
        {"left", ids.at(4), Qt::Key_Left, 3},
        {"down one row", ids.at(2), Qt::Key_Down, 10},
        {"up one row", ids.at(10), Qt::Key_Up, 2},
        {"right on the last stays", ids.at(19), Qt::Key_Right, 19},
        {"left on the first stays", ids.at(0), Qt::Key_Left, 0},
        {"down past the end goes to the last", ids.at(15), Qt::Key_Down, 19},
        {"up from the first row goes to the first", ids.at(3), Qt::Key_Up, 0},
        {"no suggestion focused goes to the first", QStringLiteral("gone"), Qt::Key_Down, 0},
    };
    for (const auto &c : cases) {
        // The starting id "gone" matches no suggestion, so the grid starts with nothing focused.
        // The key must then pick the first cell.
        grid->setFocused(c.from);
        ASSERT_TRUE(grid->sheet()->hasFocus()) << c.what;
        QTest::keyClick(grid->sheet(), c.key);
        EXPECT_EQ(grid->focused(), ids.at(c.to)) << c.what;
        // Moving with the keyboard also sets the model's hover, so the info line shows the focused
        // site.
        EXPECT_EQ(model.galleryHover(), ids.at(c.to)) << c.what << ": the line follows the keyboard";
        GalleryCell *cell = grid->cellFor(ids.at(c.to));
        ASSERT_NE(cell, nullptr) << c.what;
        EXPECT_TRUE(cell->showsOutline()) << c.what;
    }
}

TEST_F(GalleryTest, TabEntersTheGridStepsThroughItAndLeaves)
{
    model.setGallery(galleryOf(numbered(3)));
    GalleryScreen &shown = showScreen();
    GalleryGrid *grid = shown.grid();
    const QStringList ids = idsOf(grid->suggestions());
    // The expected tab order is search field, then group menu, then the grid's sheet. Entering the
    // sheet focuses its first cell.
    QTest::keyClick(shown.field()->editor(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid->groupMenu());
    QTest::keyClick(grid->groupMenu(), Qt::Key_Tab);
    ASSERT_TRUE(grid->sheet()->hasFocus());
    EXPECT_EQ(grid->focused(), ids.at(0));
    QTest::keyClick(grid->sheet(), Qt::Key_Tab);
    EXPECT_EQ(grid->focused(), ids.at(1));
    QTest::keyClick(grid->sheet(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid->focused(), ids.at(0));
    grid->setFocused(ids.at(2));
    QTest::keyClick(grid->sheet(), Qt::Key_Tab);
    // Tab on the last cell hands focus on to the back button. It also clears the grid's focused id
    // and the model's hover.
    EXPECT_EQ(QApplication::focusWidget(), shown.backButton()) << "Tab on the last cell leaves the grid";
    EXPECT_FALSE(grid->focused().has_value());
    EXPECT_FALSE(model.galleryHover().has_value()) << "the line it lit goes with the focus";
}

TEST_F(GalleryTest, ReturnSpaceAndClicksStartFromTheEntry)
{
    // Each case is a different way of activating a cell, and each must open a new-app draft for
    // that cell's entry.
    const struct
    {
        const char *what;
        std::function<void(GalleryGrid *, const QString &id)> press;
    } cases[] = {
        {"return", [](GalleryGrid *grid, const QString &id) {
             grid->setFocused(id);
             QTest::keyClick(grid->sheet(), Qt::Key_Return);
         }},
        {"space", [](GalleryGrid *grid, const QString &id) {
             grid->setFocused(id);
             QTest::keyClick(grid->sheet(), Qt::Key_Space);
         }},
        {"click", [](GalleryGrid *grid, const QString &id) { QTest::mouseClick(grid->cellFor(id), Qt::LeftButton); }},
        {"accessibility", [](GalleryGrid *grid, const QString &id) {
             QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(grid->cellFor(id));
             // Uses the cell's accessible press action, the way assistive tools would, and does
             // not go through its mouse or key handling.
             cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
         }},
    };
    model.setGallery(galleryOf({site(QStringLiteral("post")), site(QStringLiteral("robot"))}));
    for (const auto &c : cases) {
        // Each case ends on the new-app screen with a draft open. The draft is dropped and the
        // screen reset here, so the next case starts from the gallery again.
        model.leaveDraft();
        model.setScreen(TarvockModel::Screen::gallery);
        GalleryGrid *grid = showScreen().grid();
        c.press(grid, QStringLiteral("robot"));
        EXPECT_EQ(model.screen(), TarvockModel::Screen::newApp) << c.what;
        ASSERT_TRUE(model.draft().has_value()) << c.what;
        EXPECT_EQ(model.draft()->spec.name, QStringLiteral("Robot")) << c.what;
        EXPECT_TRUE(model.draft()->fromGallery) << c.what;
    }
}

// The focused cell keeps Return and Enter from the window's own use of
// them, as a focused button keeps them from a screen's default button.
TEST_F(GalleryTest, TheFocusedCellKeepsReturnFromTheWindow)
{
    model.setGallery(galleryOf({site(QStringLiteral("post")), site(QStringLiteral("robot"))}));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        model.leaveDraft();
        model.setScreen(TarvockModel::Screen::gallery);
        GalleryScreen &shown = showScreen();
        int byDefault = 0;
        // Stands in for a window-wide Return/Enter action, such as a default button. If the
        // focused cell lets the key through, the counter goes up.
        new HarbrixUI::KeyClaim(&shown, HarbrixUI::KeyClaim::Rank::window,
                                {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, [&byDefault] { ++byDefault; });
        shown.grid()->groupMenu()->setFocus(Qt::TabFocusReason);
        // Keys are sent to the window handle, not straight to a widget, so they pass through the
        // window's normal routing. That routing is where the claim would compete with the cell.
        QTest::keyClick(shown.windowHandle(), Qt::Key_Tab);
        ASSERT_TRUE(shown.grid()->sheet()->hasFocus());
        // Key_Enter comes from the numeric keypad, so it carries the keypad modifier as it would
        // from real hardware.
        QTest::keyClick(shown.windowHandle(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(byDefault, 0);
        EXPECT_EQ(model.screen(), TarvockModel::Screen::newApp);
        ASSERT_TRUE(model.draft().has_value());
        // Tab from the group menu focused the first cell, so the draft is for "Post".
        EXPECT_EQ(model.draft()->spec.name, QStringLiteral("Post"));
    }
}

TEST_F(GalleryTest, ThePointerLightsTheCellItIsOver)
{
    model.setGallery(galleryOf({site(QStringLiteral("post")), site(QStringLiteral("robot"))}));
    GalleryGrid *grid = showScreen().grid();
    GalleryCell *a = grid->cellFor(QStringLiteral("post"));
    GalleryCell *b = grid->cellFor(QStringLiteral("robot"));
    const QPointF inside(10, 10);
    // The local, scene and global positions are all the same point inside the cell. The tests only
    // need the event to arrive; where it lands does not matter.
    QEnterEvent enterA(inside, inside, inside);
    QEnterEvent enterB(inside, inside, inside);
    QEvent leave(QEvent::Leave);

    QCoreApplication::sendEvent(a, &enterA);
    EXPECT_TRUE(a->isLit());
    EXPECT_EQ(grid->line()->entry()->id, QStringLiteral("post"));
    QCoreApplication::sendEvent(b, &enterB);
    // The leave for A arrives after B has already been entered, as can happen with real pointer
    // events. Hover must stay on B and must not be cleared.
    QCoreApplication::sendEvent(a, &leave);
    EXPECT_EQ(model.galleryHover(), QStringLiteral("robot")) << "a late leave of A keeps B lit";
    EXPECT_TRUE(b->isLit());
    EXPECT_FALSE(a->isLit());
    EXPECT_EQ(grid->line()->texts(), (QStringList{QStringLiteral("Robot"), QStringLiteral("robot.example/start"),
                                                  QStringLiteral("The robot site")}));
    QCoreApplication::sendEvent(b, &leave);
    EXPECT_FALSE(model.galleryHover().has_value());
    EXPECT_FALSE(grid->line()->entry().has_value());
    EXPECT_TRUE(grid->line()->texts().isEmpty());
    // With nothing hovered, the info line keeps its height, so the layout does not jump.
    EXPECT_GT(grid->line()->height(), 0) << "the blank line keeps its height";
}

TEST_F(GalleryTest, AnInactiveWindowShowsNoRingAndLightsNothing)
{
    model.setGallery(galleryOf({site(QStringLiteral("post")), site(QStringLiteral("robot"))}));
    GalleryScreen &shown = showScreen();
    GalleryGrid *grid = shown.grid();
    // Activating another window makes the gallery window inactive before the cell is focused.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    grid->setFocused(QStringLiteral("robot"));
    GalleryCell *cell = grid->cellFor(QStringLiteral("robot"));
    // The cell knows it has focus, but while the window is inactive it draws no outline and sets
    // no hover.
    EXPECT_TRUE(cell->isFocusShown());
    EXPECT_FALSE(cell->showsOutline());
    EXPECT_FALSE(model.galleryHover().has_value());

    shown.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
    EXPECT_EQ(grid->focused(), QStringLiteral("robot"));
    // Once the window is active again, the same cell is still focused and its outline shows.
    EXPECT_TRUE(cell->showsOutline()) << "the ring comes back with the key window";
}

TEST_F(GalleryTest, CellsNameTheSiteInTwoLinesAtMost)
{
    GalleryPack::Entry longName = site(QStringLiteral("long"));
    longName.name = QStringLiteral("A Very Long Name For A Starter Site That Goes On And On");
    model.setGallery(galleryOf({longName, site(QStringLiteral("post"))}));
    GalleryGrid *grid = showScreen().grid();
    GalleryCell *cut = grid->cellFor(QStringLiteral("long"));
    GalleryCell *shortOne = grid->cellFor(QStringLiteral("post"));
    ASSERT_EQ(cut->nameLinesShown().size(), 2);
    // The long name is cut to two shown lines, and the last line ends with the mark checked here.
    EXPECT_TRUE(cut->nameLinesShown().last().endsWith(QChar(0x2026)));
    EXPECT_EQ(shortOne->nameLinesShown(), QStringList{QStringLiteral("Post")});
    // Cells have a fixed height that fits two name lines, so cells in one row stay the same size
    // and line up.
    EXPECT_EQ(cut->height(), shortOne->height()) << "a one-line name still takes two lines";
    EXPECT_EQ(cut->y(), shortOne->y());

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(shortOne);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    // The accessible name joins the display name and the short address. The site's line becomes
    // the description.
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Post, post.example/start"));
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("The post site"));
}

TEST_F(GalleryTest, OnlyTheRowsInViewHaveCells)
{
    // 500 entries are far more than fit on screen. The grid must make cells only for the rows near
    // the visible part, so fewer than 80 cells exist at first.
    model.setGallery(galleryOf(numbered(500)));
    GalleryGrid *grid = showScreen().grid();
    const QStringList ids = idsOf(grid->suggestions());
    ASSERT_EQ(ids.size(), 500);
    const qsizetype made = grid->cells().size();
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 80);
    EXPECT_EQ(grid->cellFor(ids.last()), nullptr);

    // Focusing the last one scrolls it into view and makes its cell.
    grid->setFocused(ids.last());
    GalleryCell *last = grid->cellFor(ids.last());
    ASSERT_NE(last, nullptr);
    const QRect inView = grid->scrollArea()->viewport()->rect();
    // Maps the cell's top-left corner into viewport coordinates to check that the whole cell lies
    // inside the visible area.
    const QRect shownAt(last->mapTo(grid->scrollArea()->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(inView.contains(shownAt)) << "scrolled by the least that shows it";
    // The last entry is in the last row, so scrolling just far enough to show it puts the scroll
    // bar at its maximum.
    EXPECT_EQ(grid->scrollArea()->verticalScrollBar()->value(), grid->scrollArea()->verticalScrollBar()->maximum());
    // After scrolling, the cell count may grow by at most one row. The first entry's cell must
    // also be gone, which shows that rows scrolled out of view lose their cells.
    EXPECT_LE(grid->cells().size(), made + GalleryGrid::columns);
    EXPECT_EQ(grid->cellFor(ids.first()), nullptr);
}

TEST_F(GalleryTest, EscapeAndBackReturnToTheLibrary)
{
    model.setGallery(galleryOf({site(QStringLiteral("post"))}));
    // Runs the same check twice, once with Escape in the search field and once with a click on the
    // back button.
    for (const bool escape : {true, false}) {
        model.setScreen(TarvockModel::Screen::gallery);
        GalleryScreen &shown = showScreen();
        if (escape)
            QTest::keyClick(shown.field()->editor(), Qt::Key_Escape);
        else
            QTest::mouseClick(shown.backButton(), Qt::LeftButton);
        EXPECT_EQ(model.screen(), TarvockModel::Screen::library) << (escape ? "escape" : "back");
    }
}

TEST_F(GalleryTest, TheEmptyLibraryShowsTheGridUnderItsField)
{
    model.setGallery(galleryOf({site(QStringLiteral("post")), site(QStringLiteral("robot"))}));
    // The apps folder is empty, so the library view shows the gallery grid in its body. Its own
    // field filters that grid the same way the gallery screen's field does.
    LibraryView library(&model);
    library.resize(MainView::contentSize());
    library.show();
    ASSERT_EQ(library.body(), LibraryView::Body::gallery);
    ASSERT_NE(library.galleryGrid(), nullptr);
    EXPECT_TRUE(library.galleryGrid()->isVisible());
    EXPECT_EQ(library.galleryGrid()->cells().size(), 2);
    QTest::keyClicks(library.field()->editor(), QStringLiteral("rob"));
    EXPECT_EQ(idsOf(library.galleryGrid()->suggestions()), QStringList{QStringLiteral("robot")});
}
