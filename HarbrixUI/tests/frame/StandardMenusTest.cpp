/*
 * Tests the menu bar that StandardMenus::build makes: an app menu named after the application,
 * then Edit and Window, and Help only when a help action is given. The helpers find items by menu
 * index and exact title, so the tests depend on the order of the menus and on the exact text of
 * each item. The tests check each item's shortcut, which editing items are enabled for the focused
 * widget, that window commands and Find act on the window in front, the Alt letters markLetters
 * gives each menu, and how the bar draws and then hands the keys back. Most tests place the bar
 * and widgets on a KitStage and activate it before sending keys, because shortcuts and focus act
 * only in an active window.
 */
#include "HarbrixUI/frame/StandardMenus.h"

#include "HarbrixUI/controls/FindField.h"
#include "HarbrixUI/controls/FindRequest.h"
#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/look/FocusRing.h"

#include "KitStage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

// The menus' titles as shown, without their Alt letters' marks.
QStringList titles(const QMenuBar *bar)
{
    QStringList result;
    for (const QAction *action : bar->actions())
        result.append(QString(action->text()).remove(u'&'));
    return result;
}

// Returns the item whose text matches `title` exactly in the menu at index `menu`, or null when
// none matches; `menu` must be an index of the bar whose action carries a QMenu.
QAction *itemOf(const QMenuBar *bar, int menu, const QString &title)
{
    for (QAction *action : bar->actions().at(menu)->menu()->actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

TEST(StandardMenus, HelpComesOnlyWithAHelpAction)
{
    // An empty help function leaves Help out, so this bar has three menus and the helping one
    // below has four.
    std::unique_ptr<QMenuBar> plain(StandardMenus::build(QStringLiteral("Tarvock"), [] {}, {}));
    EXPECT_EQ(titles(plain.get()), (QStringList{QStringLiteral("Tarvock"), QStringLiteral("Edit"),
                                                QStringLiteral("Window")}));
    int helped = 0;
    std::unique_ptr<QMenuBar> helping(StandardMenus::build(QStringLiteral("Tarvock"), [] {}, [&helped] { ++helped; }));
    ASSERT_EQ(titles(helping.get()).size(), 4);
    EXPECT_EQ(titles(helping.get()).last(), QStringLiteral("Help"));
    // Help is the last menu, so its actions are read from the bar's last action.
    const QList<QAction *> help = helping->actions().last()->menu()->actions();
    ASSERT_EQ(help.size(), 1);
    // The Help item takes the application's name, as Quit does.
    EXPECT_EQ(help.first()->text(), QStringLiteral("Tarvock Help"));
    help.first()->trigger();
    EXPECT_EQ(helped, 1);
}

// One expected shortcut: the menu index as itemOf takes it, the item's exact UTF-8 title and its
// key sequence.
struct Equivalent
{
    int menu;
    const char *title;
    QKeySequence keys;
};

TEST(StandardMenus, ItemsCarryTheirKeyEquivalents)
{
    // A help function is passed so that the fourth menu exists for the last row of the table.
    std::unique_ptr<QMenuBar> bar(StandardMenus::build(QStringLiteral("Tarvock"), [] {}, [] {}));
    // Titles must match exactly, including the ellipsis character in "Settings…", which is why
    // each title goes through fromUtf8 below.
    const Equivalent table[] = {
        {0, "Settings…", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {0, "Quit Tarvock", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {1, "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {1, "Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {1, "Cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {1, "Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {1, "Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {1, "Select All", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {1, "Find", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {2, "Minimize", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {2, "Close", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {3, "Tarvock Help", QKeySequence(Qt::CTRL | Qt::Key_Question)},
    };
    for (const Equivalent &row : table) {
        const QAction *action = itemOf(bar.get(), row.menu, QString::fromUtf8(row.title));
        // ASSERT ends the test at the first missing item, before the next line would dereference
        // null.
        ASSERT_NE(action, nullptr) << row.title;
        EXPECT_EQ(action->shortcut(), row.keys) << row.title;
    }
}

TEST(StandardMenus, TheKeysReachTheSettingsAndTheEditingItemsReachTheFocus)
{
    KitStage stage;
    int settings = 0;
    // The bar is built onto the stage's root, and unlike the first two tests no unique_ptr holds
    // it here.
    QMenuBar *bar = StandardMenus::build(QStringLiteral("Tarvock"), [&settings] { ++settings; }, {}, &stage.root);
    bar->setGeometry(0, 0, 400, 24);
    bar->show();
    auto *editor = stage.place(new QLineEdit(QStringLiteral("hello")), QRect(10, 40, 200, 28));
    // The window has to be active and the editor focused before any key is sent, and deselect
    // makes sure any selection seen later comes from Select All.
    stage.activate();
    editor->setFocus();
    editor->deselect();
    // Ctrl+, is pressed in the editor rather than triggered on the item, so the shortcut must
    // reach the settings while a text field holds the focus.
    QTest::keyClick(editor, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(settings, 1);
    itemOf(bar, 1, QStringLiteral("Select All"))->trigger();
    EXPECT_EQ(editor->selectedText(), QStringLiteral("hello"));
    // Cut and then Undo both act on the same focused editor, so Undo brings back the whole text
    // that was cut.
    itemOf(bar, 1, QStringLiteral("Cut"))->trigger();
    EXPECT_EQ(editor->text(), QString());
    itemOf(bar, 1, QStringLiteral("Undo"))->trigger();
    EXPECT_EQ(editor->text(), QStringLiteral("hello"));
}

// Undo, Redo, Cut, Copy, Paste and Select All are enabled only while the
// focused widget can act on them, and follow it as its text, its selection,
// the clipboard and the focus itself change.
TEST(StandardMenus, TheEditingItemsAreEnabledOnlyWhenTheFocusCanAct)
{
    // The focus targets a case can move to: a plain field, a read-only field, a password field, an
    // empty field, a multi-line box and a button that edits nothing.
    struct Widgets
    {
        QLineEdit *field;
        QLineEdit *readOnly;
        QLineEdit *masked;
        QLineEdit *empty;
        QPlainTextEdit *box;
        QPushButton *button;
    };
    struct Case
    {
        const char *name;
        std::function<void(const Widgets &)> act; // with the focus in the field first
        // The titles expected to be on, in the order of `editing` below, because the check
        // compares ordered lists.
        QStringList enabled;
    };
    // Puts text on the clipboard so Paste has something to paste; the clipboard is cleared before
    // each case, so any case that does not call this expects Paste off.
    const auto paste = [] { QApplication::clipboard()->setText(QStringLiteral("pasted")); };
    const Case cases[] = {
        {"a field with text", [](const Widgets &) {}, {"Select All"}},
        {"typed into", [](const Widgets &w) { QTest::keyClicks(w.field, QStringLiteral("x")); },
         {"Undo", "Select All"}},
        {"typed into and undone",
         [](const Widgets &w) {
             QTest::keyClicks(w.field, QStringLiteral("x"));
             // Ctrl+Z in the field undoes the typed "x", which turns Redo on and Undo off.
             QTest::keyClick(w.field, Qt::Key_Z, Qt::ControlModifier);
         },
         {"Redo", "Select All"}},
        {"a selection", [](const Widgets &w) { w.field->selectAll(); }, {"Cut", "Copy", "Select All"}},
        {"text on the clipboard", [&](const Widgets &) { paste(); }, {"Paste", "Select All"}},
        {"an empty field",
         [&](const Widgets &w) {
             // With no text in the field, Select All stays off and Paste is the only item on.
             paste();
             w.empty->setFocus();
         },
         {"Paste"}},
        {"a read-only field with a selection",
         [&](const Widgets &w) {
             // A read-only field lets its selection be copied, but it offers neither Cut nor
             // Paste, even with text on the clipboard.
             paste();
             w.readOnly->setFocus();
             w.readOnly->selectAll();
         },
         {"Copy", "Select All"}},
        {"a masked field with a selection",
         [&](const Widgets &w) {
             // The password field's selection gives neither Cut nor Copy, yet the field still
             // takes Paste.
             paste();
             w.masked->setFocus();
             w.masked->selectAll();
         },
         {"Paste", "Select All"}},
        {"a text box typed into with a selection",
         [](const Widgets &w) {
             // The multi-line box shows the items following a widget other than QLineEdit; the
             // clipboard is empty in this case, so Paste stays off.
             w.box->setFocus();
             QTest::keyClicks(w.box, QStringLiteral("x"));
             w.box->selectAll();
         },
         {"Undo", "Cut", "Copy", "Select All"}},
        {"a button",
         [&](const Widgets &w) {
             // A focused button turns every editing item off, even with text on the clipboard.
             paste();
             w.button->setFocus();
         },
         {}},
    };
    // This order fixes the order of `enabled`, so each case's list must use the same order.
    const QStringList editing{QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("Cut"),
                              QStringLiteral("Copy"), QStringLiteral("Paste"), QStringLiteral("Select All")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first keeps one case's clipboard text from turning Paste on in the next case.
        QApplication::clipboard()->clear();
        // A fresh stage and bar for each case, so no undo history, selection or focus carries
        // over.
        KitStage stage(Appearance::light, {400, 280});
        QMenuBar *bar = StandardMenus::build(QStringLiteral("Tarvock"), [] {}, {}, &stage.root);
        bar->setGeometry(0, 0, 400, 24);
        bar->show();
        auto *masked = new QLineEdit(QStringLiteral("secret"));
        masked->setEchoMode(QLineEdit::Password);
        auto *readOnly = new QLineEdit(QStringLiteral("hello"));
        readOnly->setReadOnly(true);
        const Widgets widgets{stage.place(new QLineEdit(QStringLiteral("hello")), QRect(10, 30, 180, 28)),
                              stage.place(readOnly, QRect(10, 70, 180, 28)),
                              stage.place(masked, QRect(10, 110, 180, 28)),
                              stage.place(new QLineEdit, QRect(10, 150, 180, 28)),
                              stage.place(new QPlainTextEdit(QStringLiteral("hello")), QRect(200, 30, 180, 100)),
                              stage.place(new QPushButton(QStringLiteral("Sort")), QRect(200, 150, 100, 28))};
        stage.activate();
        // Every case starts with the focus in the plain field and nothing selected.
        widgets.field->setFocus();
        widgets.field->deselect();
        c.act(widgets);

        QStringList enabled;
        for (const QString &title : editing) {
            const QAction *action = itemOf(bar, 1, title);
            ASSERT_NE(action, nullptr) << title.toStdString();
            if (action->isEnabled())
                enabled.append(title);
        }
        EXPECT_EQ(enabled, c.enabled);
    }
    // Leaves the clipboard empty for the tests that run afterwards.
    QApplication::clipboard()->clear();
}

// The menu bar lives in one window, yet its window commands act on whichever
// window of the application is in front, as a desktop's menu bar does: a
// settings window closes with Ctrl+W and minimizes with Ctrl+M; Ctrl+,
// reaches the settings from there too.
TEST(StandardMenus, TheWindowCommandsReachEveryWindowOfTheApplication)
{
    KitStage main;
    int settings = 0;
    QMenuBar *bar = StandardMenus::build(QStringLiteral("Tarvock"), [&settings] { ++settings; }, {}, &main.root);
    bar->setGeometry(0, 0, 400, 24);
    bar->show();
    // A second top-level window with no menu bar of its own, which the bar's shortcuts must still
    // reach.
    QWidget other;
    other.resize(200, 100);
    // Shows `other`, raises it and waits until it is the active window, returning false if that
    // never happens, so the ASSERTs stop the test rather than send keys to the wrong window.
    const auto front = [&other] {
        other.show();
        other.activateWindow();
        return QTest::qWaitForWindowActive(&other);
    };

    ASSERT_TRUE(front());
    QTest::keyClick(&other, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(settings, 1);
    QTest::keyClick(&other, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(other.isMinimized());
    // The window is restored and brought to the front again, because a minimized window is not
    // active and Ctrl+W must reach it there.
    other.showNormal();
    ASSERT_TRUE(front());
    QTest::keyClick(&other, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(other.isVisible());
    EXPECT_TRUE(main.root.isVisible()) << "only the window in front closes";
}

TEST(StandardMenus, FindAsksTheActiveWindowsField)
{
    KitStage stage;
    QMenuBar *bar = StandardMenus::build(QStringLiteral("Tarvock"), [] {}, {}, &stage.root);
    auto *list = stage.place(new QLineEdit, QRect(10, 80, 200, 28));
    auto *find = stage.place(new FindField(QStringLiteral("Search"), list), QRect(10, 40, 200, 28));
    // Records each request on the shared FindRequest, so every trigger of Find can be counted and
    // its argument read.
    QSignalSpy requests(&FindRequest::shared(), &FindRequest::requested);
    // Even with no window activated yet, Find still sends a request.
    itemOf(bar, 1, QStringLiteral("Find"))->trigger();
    ASSERT_EQ(requests.size(), 1);
    stage.activate();
    list->setFocus();
    itemOf(bar, 1, QStringLiteral("Find"))->trigger();
    ASSERT_EQ(requests.size(), 2);
    // The second request's first argument is the active window's root, the window whose find field
    // takes the focus.
    EXPECT_EQ(requests.at(1).at(0).value<QWidget *>(), &stage.root);
    EXPECT_TRUE(find->isFocused());

    // Ctrl+F goes to the field whether or not the menu carries it too.
    list->setFocus();
    // Pressed twice in a row, and the field must still hold the focus afterwards.
    QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(find->isFocused());
}

TEST(StandardMenus, CommandsActOnTheActiveWindowOnly)
{
    int settings = 0;
    QObject owner;
    // commands gives the actions without any menu bar, made under `owner`, and reads no help
    // function.
    const QList<QAction *> commands = StandardMenus::commands(QStringLiteral("Tarvock"), [&settings] { ++settings; },
                                                              &owner);
    QStringList names;
    for (const QAction *action : commands)
        names.append(action->text());
    // The order is relied on below: index 0 is Settings… and index 3 is Close.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Settings…"), QStringLiteral("Quit Tarvock"), QStringLiteral("Find"),
                                  QStringLiteral("Close")}));
    commands.at(0)->trigger();
    EXPECT_EQ(settings, 1);
    {
        KitStage stage;
        stage.activate();
        // Close hides the stage's root because it is the active window, though no menu bar belongs
        // to it.
        commands.at(3)->trigger();
        EXPECT_FALSE(stage.root.isVisible());
    }
    // Hides whatever window is still active, so the next Close finds none.
    if (QWidget *active = QApplication::activeWindow())
        active->hide();
    commands.at(3)->trigger(); // nothing to close, nothing happens
}

struct Letters
{
    const char *name;                   // the application's name
    std::optional<QKeySequence> own;    // an Alt shortcut of the window's own
    const char *file;                   // a menu the application adds after the app menu, with its own mark
    QStringList marked;                 // the menus' titles as marked
};

// Runs once for each Letters row given to INSTANTIATE_TEST_SUITE_P below.
class MenuLetters : public ::testing::TestWithParam<Letters>
{
};

// Each menu gets an Alt letter of its own, the first letter of a word where
// it can, never one the window has a shortcut for; Alt and the letter,
// pressed in the window, open the menu, and the window's own Alt shortcut
// still reaches its action.
TEST_P(MenuLetters, EachMenuOpensWithALetterOfItsOwn)
{
    const Letters &letters = GetParam();
    KitStage stage({}, {400, 200});
    int ownPressed = 0;
    // The window's own shortcut is added to the root before the letters are marked; in the Web
    // Tools row this pushes Edit from E to d.
    if (letters.own) {
        auto *own = new QAction(&stage.root);
        own->setShortcut(*letters.own);
        QObject::connect(own, &QAction::triggered, [&ownPressed] { ++ownPressed; });
        stage.root.addAction(own);
    }
    // Built without a parent, then placed on the stage.
    QMenuBar *bar = StandardMenus::build(QString::fromUtf8(letters.name), [] {}, [] {});
    stage.place(bar, QRect(0, 0, 400, 30));
    if (letters.file) {
        auto *file = new QMenu(QString::fromUtf8(letters.file), bar);
        file->addAction(QStringLiteral("New"));
        // Inserted before the action at index 1, the Edit menu, so the added menu sits right after
        // the app menu.
        bar->insertMenu(bar->actions().value(1), file);
    }
    // Letters are marked only after every menu is in the bar, so the added menu's own mark is
    // there when the other menus choose theirs.
    StandardMenus::markLetters(bar);
    stage.activate();

    QStringList marked;
    for (const QAction *action : bar->actions())
        marked.append(action->text());
    EXPECT_EQ(marked, letters.marked);

    for (QAction *action : bar->actions()) {
        QMenu *menu = action->menu();
        // Reads the letter back from the title's '&' mark; an empty sequence means the menu got no
        // letter.
        const QKeySequence letter = QKeySequence::mnemonic(menu->title());
        ASSERT_FALSE(letter.isEmpty()) << menu->title().toStdString();
        // Alt and the letter go to the window rather than the bar, as a person would press them.
        QTest::keyClick(&stage.root, letter[0].key(), Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << menu->title().toStdString();
        // Closes the menu, clears the bar's active title, waits for the menu to go and activates
        // the window again, so each letter is tried from the same state.
        menu->close();
        bar->setActiveAction(nullptr);
        (void)QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000);
        stage.activate();
    }
    // Pressed after every menu letter, the window's own shortcut must fire exactly once, which
    // shows no menu took its letter.
    if (letters.own) {
        QTest::keyClick(&stage.root, (*letters.own)[0].key(), Qt::AltModifier);
        EXPECT_EQ(ownPressed, 1) << "the window's own Alt shortcut";
    }
}

// In the Fennic row, File keeps F and Edit takes E, so Fennic skips its F and its e and is marked
// on n.
INSTANTIATE_TEST_SUITE_P(
    StandardMenus, MenuLetters,
    ::testing::Values(
        Letters{"Tarvock", std::nullopt, nullptr,
                {QStringLiteral("&Tarvock"), QStringLiteral("&Edit"), QStringLiteral("&Window"), QStringLiteral("&Help")}},
        // The application's name takes the Edit menu's first letter.
        Letters{"Edith", std::nullopt, nullptr,
                {QStringLiteral("&Edith"), QStringLiteral("E&dit"), QStringLiteral("&Window"), QStringLiteral("&Help")}},
        // The window keeps Alt+E for itself; a word's first letter comes before the others.
        Letters{"Web Tools", QKeySequence(Qt::ALT | Qt::Key_E), nullptr,
                {QStringLiteral("&Web Tools"), QStringLiteral("E&dit"), QStringLiteral("W&indow"), QStringLiteral("&Help")}},
        // A menu the application adds keeps its own mark, and the others make way.
        Letters{"Tarvock", std::nullopt, "&File",
                {QStringLiteral("&Tarvock"), QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&Window"),
                 QStringLiteral("&Help")}},
        Letters{"Fennic", std::nullopt, "&File",
                {QStringLiteral("Fe&nnic"), QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&Window"),
                 QStringLiteral("&Help")}}),
    [](const ::testing::TestParamInfo<Letters> &info) { return "Case" + std::to_string(info.index); });

} // namespace

TEST(StandardMenus, DrawInTheAppearanceOfTheirWindow)
{
    // A menu bar of a dark window and its menus are dark, of a light one light.
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        // Each appearance gets its own stage, bar and grabs.
        KitStage stage(appearance, {400, 200});
        QMenuBar *bar = StandardMenus::build(QStringLiteral("Tarvock"), [] {}, [] {});
        stage.place(bar, QRect(0, 0, 400, 30));
        QMenu *edit = bar->actions().at(1)->menu();
        // adjustSize sizes the menu without showing it, so grab has pixels to sample.
        edit->adjustSize();
        const QImage menu = edit->grab().toImage();
        const QImage strip = bar->grab().toImage();
        // Samples a gray level 4 pixels in from the Edit menu's right edge and 5 pixels in from
        // the bar's right end, both at half height; under 100 counts as dark and over 160 as
        // light.
        const int panel = qGray(menu.pixel(menu.width() - 4, menu.height() / 2));
        const int empty = qGray(strip.pixel(strip.width() - 5, strip.height() / 2));
        if (appearance == Appearance::dark) {
            EXPECT_LT(panel, 100);
            EXPECT_LT(empty, 100);
        } else {
            EXPECT_GT(panel, 160);
            EXPECT_GT(empty, 160);
        }
    }
}

namespace {

// How many pixels of `area` two pictures differ in by more than a shade.
int changedIn(const QImage &a, const QImage &b, const QRect &area)
{
    int count = 0;
    // Bottom and right are inclusive, as they are in QRect, so a 10×10 area visits 100 pixels.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // The difference is the sum of the three channel gaps: (10,10,10) against (30,30,30)
            // gives 60 and counts, while against (20,20,20) it gives 30 and does not.
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 48)
                ++count;
        }
    }
    return count;
}

} // namespace

// Alt and a menu's letter, then Escape: the menu goes and the bar keeps the
// keys, its title lit so the person sees where they are; a second Escape
// gives the keys back to the control that had them, with its ring.
TEST(StandardMenus, EscapeFromAMenuLeavesItsTitleLitUntilTheKeysGoBack)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        KitStage stage(appearance, {400, 200});
        QMenuBar *bar = StandardMenus::build(QStringLiteral("Tarvock"), [] {}, [] {});
        stage.place(bar, QRect(0, 0, 400, 30));
        auto *button = new PillButton(QStringLiteral("Choose Folder"));
        stage.place(button, QRect(QPoint(24, 80), button->sizeHint()));
        stage.activate();
        // The button gets the focus as if by Tab, so it holds the keys as a keyboard user would
        // leave them.
        button->setFocus(Qt::TabFocusReason);
        const QRect title = bar->actionGeometry(bar->actions().first());
        // The bar as drawn before any key is pressed; both the lit and the unlit checks are
        // measured against it.
        const QImage idle = bar->grab().toImage();

        QMenu *app = bar->actions().first()->menu();
        // Alt+T opens the app menu, which the MenuLetters rows show marked as &Tarvock.
        QTest::keyClick(&stage.root, Qt::Key_T, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([app] { return app->isVisible(); }, 2000));
        QTest::keyClick(app, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([app] { return !app->isVisible(); }, 2000));
        ASSERT_EQ(QApplication::focusWidget(), bar) << "the bar let the keys go";
        // More than a third of the title's pixels must change, so a faint change does not pass as
        // lit; a 60×30 title needs more than 600.
        EXPECT_GT(changedIn(bar->grab().toImage(), idle, title), title.width() * title.height() / 3)
            << "the title the keys rest on is not lit";

        QTest::keyClick(bar, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), button);
        EXPECT_TRUE(FocusRing::shows(button)) << "the keys came back without the ring";
        // Not one pixel may differ once the keys have gone back, so the lit title must go
        // completely.
        EXPECT_EQ(changedIn(bar->grab().toImage(), idle, bar->rect()), 0);
    }
}
