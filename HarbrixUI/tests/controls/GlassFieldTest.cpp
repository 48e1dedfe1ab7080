/*
 * Checks GlassField's behaviour: its clear button, where Return goes, its accent ring while
 * focused, its accessible names, its secure and monospaced kinds, room for a symbol, the edit
 * menus, which part of a long text shows, and the selection across `setText`. KeyCap sizing and
 * Symbol glyphs are checked alongside. Most tests use the GlassFieldTest fixture, which builds
 * fields on one dark stage. The rest build their own stages for each case.
 */
#include "HarbrixUI/controls/GlassField.h"

#include "HarbrixUI/controls/GlassStepper.h"
#include "HarbrixUI/controls/KeyCap.h"
#include "HarbrixUI/controls/KeyClaim.h"
#include "HarbrixUI/controls/SymbolButton.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"

#include "KitStage.h"
#include "ShownFrom.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace HarbrixUI;

namespace {

// `make` places every field at the same rectangle (10, 10, 300, 28) and activates the stage again.
// A second field made in one test therefore lies over the first.
class GlassFieldTest : public testing::Test
{
protected:
    GlassField *make(GlassField::Kind kind = GlassField::Kind::plain, const QString &symbol = {})
    {
        auto *field = new GlassField(QStringLiteral("Web address"), symbol, kind);
        stage.place(field, QRect(10, 10, 300, 28));
        stage.activate();
        return field;
    }

    // Dark, so the menu tests can expect dark pixels in the edit menus.
    KitStage stage{Appearance::dark};
};

// A screen that presses its default button on the Return presses handed
// on to it.
class ReturnScreen final : public QWidget
{
public:
    using QWidget::QWidget;
    // Counts only the Return and Enter presses that reach the screen. Any other key takes
    // QWidget's default handling.
    int pressed = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            ++pressed;
        else
            QWidget::keyPressEvent(event);
    }
};

// The clear button stays hidden until there is text. Clicking it empties the field, hides the
// button again, keeps the focus and emits no `submitted`. Return after typing emits `submitted`
// once and leaves the text in place.
TEST_F(GlassFieldTest, ClearButtonShowsWithTextAndEmptiesItWithoutSubmittingOrMovingFocus)
{
    GlassField *field = make();
    QSignalSpy submitted(field, &GlassField::submitted);
    field->editor()->setFocus();
    EXPECT_TRUE(field->clearButton()->isHidden());
    QTest::keyClicks(field->editor(), QStringLiteral("a"));
    EXPECT_FALSE(field->clearButton()->isHidden());

    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_EQ(field->text(), QString());
    EXPECT_TRUE(field->clearButton()->isHidden());
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(submitted.size(), 0);

    QTest::keyClicks(field->editor(), QStringLiteral("example.com"));
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(submitted.size(), 1);
    EXPECT_EQ(field->text(), QStringLiteral("example.com"));
}

// Return submits in every field; only a field that keeps it stops it there,
// whether the window's Return is a key claim or the screen's own handling.
TEST(GlassFieldReturn, GoesOnToTheWindowUnlessTheFieldKeepsIt)
{
    // `claimed` picks which of two handlers owns the window's Return: a window-rank KeyClaim on
    // the screen for both Return and Enter, or ReturnScreen's own `keyPressEvent`. `keeps` is
    // passed to `setKeepsReturn`.
    struct Case
    {
        const char *name;
        bool claimed; // by a Return claim of the window, or else by the screen
        bool keeps;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Every combination of claim or screen, plain or keeping field, and Return or keypad Enter.
    const Case cases[] = {
        {"claim, plain field, Return", true, false, Qt::Key_Return, {}},
        {"claim, plain field, Enter", true, false, Qt::Key_Enter, Qt::KeypadModifier},
        {"claim, keeping field, Return", true, true, Qt::Key_Return, {}},
        {"claim, keeping field, Enter", true, true, Qt::Key_Enter, Qt::KeypadModifier},
        {"screen, plain field, Return", false, false, Qt::Key_Return, {}},
        {"screen, plain field, Enter", false, false, Qt::Key_Enter, Qt::KeypadModifier},
        {"screen, keeping field, Return", false, true, Qt::Key_Return, {}},
        {"screen, keeping field, Enter", false, true, Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh stage for each case, so no claim, focus or press count carries over to the next
        // case.
        KitStage stage;
        auto *screen = stage.place(new ReturnScreen, QRect(0, 0, 400, 200));
        int claimed = 0;
        // The claim is parented to the screen, so it goes away with that case's stage.
        if (c.claimed)
            new KeyClaim(screen, KeyClaim::Rank::window, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                         [&claimed] { ++claimed; });
        auto *field = new GlassField(QStringLiteral("Name"), {}, GlassField::Kind::plain, screen);
        field->setGeometry(10, 10, 300, 28);
        field->show();
        field->setKeepsReturn(c.keeps);
        QSignalSpy submitted(field, &GlassField::submitted);
        stage.activate();
        field->editor()->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field->editor());

        QTest::keyClick(field->editor(), c.key, c.modifiers);
        // A Return the field does not keep reaches exactly one handler. For example, claim with a
        // plain field and Return gives `claimed` 1 and `pressed` 0, a sum of 1. A kept Return
        // reaches neither handler.
        EXPECT_EQ(claimed + screen->pressed, c.keeps ? 0 : 1);
        EXPECT_EQ(claimed, c.claimed && !c.keeps ? 1 : 0);
        // Only a keeping field is checked for `submitted`. The test checks nothing about it for
        // plain fields.
        if (c.keeps) {
            EXPECT_EQ(submitted.size(), 1);
        }
    }
}

TEST_F(GlassFieldTest, RingTakesTheAccentWhileFocused)
{
    GlassField *field = make();
    field->editor()->clearFocus();
    QSignalSpy focus(field, &GlassField::focusChanged);
    // The middle of the field's top edge: x 160 is 10 + 300 / 2 and y 10 is the field's top.
    const QPoint rim(10 + 150, 10);
    const QRgb unfocused = stage.render().pixel(rim);
    field->editor()->setFocus();
    EXPECT_TRUE(field->isFocused());
    ASSERT_EQ(focus.size(), 1);
    EXPECT_TRUE(focus.at(0).at(0).toBool());
    const QRgb focused = stage.render().pixel(rim);
    const QColor accent = accentOf(field).top.resolve(field);
    // The distance is the sum of the channel differences from the accent's top colour. The rim
    // must come nearer the accent once the field is focused.
    const auto distance = [&](QRgb pixel) {
        return std::abs(qRed(pixel) - accent.red()) + std::abs(qGreen(pixel) - accent.green())
            + std::abs(qBlue(pixel) - accent.blue());
    };
    EXPECT_LT(distance(focused), distance(unfocused));
}

TEST_F(GlassFieldTest, NamedByItsPromptUnlessGivenALabel)
{
    GlassField *field = make();
    EXPECT_EQ(accessibleOf(field->editor())->text(QAccessible::Name), QStringLiteral("Web address"));
    EXPECT_EQ(field->editor()->placeholderText(), QStringLiteral("Web address"));
    // After `setLabel` the label, not the prompt, names the editor.
    field->setLabel(QStringLiteral("Address of the site"));
    EXPECT_EQ(accessibleOf(field->editor())->text(QAccessible::Name), QStringLiteral("Address of the site"));
    EXPECT_EQ(accessibleOf(field->clearButton())->text(QAccessible::Name), QStringLiteral("Clear shortcut"));
}

TEST_F(GlassFieldTest, SecureFieldMasksItsTextInTheBodyFont)
{
    // After `setText`, the secure kind shows its clear button and keeps the text out of both the
    // displayed text and the accessible value.
    GlassField *secure = make(GlassField::Kind::secure);
    secure->setText(QStringLiteral("hunter2"));
    EXPECT_EQ(secure->editor()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(secure->editor()->displayText().contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(accessibleOf(secure->editor())->text(QAccessible::Value).contains(QStringLiteral("hunter2")));
    EXPECT_EQ(secure->editor()->font(), Font::body13());
    EXPECT_FALSE(secure->clearButton()->isHidden());

    GlassField *code = make(GlassField::Kind::monospaced);
    // Every character as wide as any other: what the eye needs, whatever the font says of itself.
    const QFontMetricsF metrics(code->editor()->font());
    // Equal advances for four narrow and four wide letters show that every character has the same
    // width.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("MMMM")));
    EXPECT_EQ(code->editor()->font().pointSizeF(), Font::body13().pointSizeF());
    EXPECT_EQ(code->editor()->echoMode(), QLineEdit::Normal);
}

TEST_F(GlassFieldTest, SymbolLeavesRoomBeforeTheText)
{
    GlassField *plain = make();
    GlassField *globe = make(GlassField::Kind::plain, QStringLiteral("globe"));
    // The editor's x is relative to the field. A plain field insets it by 10, and the globe symbol
    // moves it 21 further (13 + 8).
    EXPECT_EQ(plain->editor()->x(), 10);
    EXPECT_EQ(globe->editor()->x(), 10 + 13 + 8);
    EXPECT_GE(globe->height(), 28);
    // The symbol does not change the 28-pixel height hint.
    EXPECT_EQ(globe->sizeHint().height(), 28);
}

} // namespace


namespace {

TEST(KeyCap, OneCharacterIsASquareAndLongerNamesWiden)
{
    // A one-character cap is a 20 by 20 square.
    EXPECT_EQ(KeyCap(QStringLiteral("K")).sizeHint(), QSize(20, 20));
    const QString name = QStringLiteral("Delete");
    const qreal text = QFontMetricsF(KeyCap::font()).horizontalAdvance(name);
    // Longer names get the text's advance plus 10, rounded up. For example, an advance of 40.3
    // gives a width of 51.
    EXPECT_EQ(KeyCap(name).sizeHint().width(), int(std::ceil(text + 10)));
    KeyCap cap(name);
    EXPECT_EQ(accessibleOf(&cap)->text(QAccessible::Name), name);
}

} // namespace


namespace {

// Each of these glyph names must exist and must give a non-empty path inside a 10 by 10 rectangle.
TEST(Symbol, EveryGlyphTheControlsDrawExists)
{
    const QStringList names{QStringLiteral("minus"), QStringLiteral("plus"), QStringLiteral("checkmark"),
                            QStringLiteral("xmark.circle.fill"), QStringLiteral("chevron.up.chevron.down"),
                            QStringLiteral("lock.fill"), QStringLiteral("folder"), QStringLiteral("globe"),
                            QStringLiteral("exclamationmark.triangle.fill")};
    for (const QString &name : names) {
        EXPECT_TRUE(Symbol::exists(name)) << name.toStdString();
        EXPECT_FALSE(Symbol::path(name, QRectF(0, 0, 10, 10)).isEmpty()) << name.toStdString();
    }
}

} // namespace

TEST_F(GlassFieldTest, TheEditMenusOfFieldsTakeTheWindowsAppearance)
{
    // The menu a right click opens on a field of a dark window is dark too,
    // on a text field and on a stepper's typed number alike.
    GlassField *field = make();
    auto *stepper = stage.place(new GlassStepper(QStringLiteral("Width"), 800, 400, 2000, 10, true),
                                QRect(10, 60, 120, 28));
    // A stepper built with its last argument true has a QLineEdit child that takes the typed
    // number.
    auto *typed = stepper->findChild<QLineEdit *>();
    ASSERT_NE(typed, nullptr);
    for (QWidget *editor : {static_cast<QWidget *>(field->editor()), static_cast<QWidget *>(typed)}) {
        // A mouse-reason context menu event at (5, 5) stands in for a right click. The popup it
        // opens must be a QMenu.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), editor->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(editor, &click);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        const QImage drawn = menu->grab().toImage();
        // A pixel 4 in from the right edge, halfway down, must have a gray level under 100, so the
        // menu is drawn dark like the window.
        EXPECT_LT(qGray(drawn.pixel(drawn.width() - 4, drawn.height() / 2)), 100) << editor->metaObject()->className();
        menu->close();
    }
}

TEST_F(GlassFieldTest, TheEditMenuOpenedFromTheKeyboardStartsOnItsFirstItem)
{
    GlassField *field = make();
    field->editor()->setFocus(Qt::TabFocusReason);
    // The keys go through the window handle, so they follow the focus into the editor as a
    // person's typing would.
    for (const QChar typed : QStringLiteral("example.com"))
        QTest::keyClick(stage.root.windowHandle(), typed.toLatin1());
    // What the window system sends for the menu key: a context menu at the text cursor.
    const QPoint at = field->editor()->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent key(QContextMenuEvent::Keyboard, at, field->editor()->mapToGlobal(at));
    QApplication::sendEvent(field->editor(), &key);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction *first = nullptr;
    // The first enabled item that is not a separator is the one the menu must start on.
    for (QAction *action : menu->actions()) {
        if (!first && !action->isSeparator() && action->isEnabled())
            first = action;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(menu->activeAction(), first);
    // It is the field's own edit menu, in the window's appearance.
    const QImage drawn = menu->grab().toImage();
    EXPECT_LT(qGray(drawn.pixel(drawn.width() - 4, drawn.height() / 2)), 100);
    // Closing the menu with Escape changes neither the text nor the field's focus.
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_EQ(field->text(), QStringLiteral("example.com"));
    EXPECT_TRUE(field->isFocused());

    // A right click leaves the choice to the pointer.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), field->editor()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field->editor(), &click);
    menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // A mouse-opened menu starts with no active item.
    EXPECT_EQ(menu->activeAction(), nullptr);
    menu->close();
}

TEST_F(GlassFieldTest, ALongTextShowsItsStartWhileTheFieldHasNoFocus)
{
    // Long enough to overflow a 200-pixel field, so that `shownFrom` can differ from 0.
    const QString address = QStringLiteral("http://127.0.0.1:8781/nothing-here/and-a-long-way-further/to-the-end");
    struct Case
    {
        const char *name;
        bool typed;        // typed into the window, else set
        bool focusedAfter; // the field keeps the focus
        bool start;        // its start shows
    };
    // A field without focus, whether it was typed into and left with Tab or set while another
    // field had the focus, shows its start. A focused field shows its end, where the cursor is.
    const Case cases[] = {
        {"typed, then Tab to the next field", true, false, true},
        {"set while another field has the focus", false, false, true},
        {"typed, and still focused", true, true, false},
        {"set while it has the focus", false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh light stage holds two fields, so Tab has a next field to move the focus to.
        KitStage fresh(Appearance::light, {400, 100});
        auto *field = fresh.place(new GlassField(QStringLiteral("Address")), QRect(10, 10, 200, 28));
        auto *next = fresh.place(new GlassField(QStringLiteral("Name")), QRect(10, 50, 200, 28));
        fresh.activate();
        if (c.typed) {
            field->editor()->setFocus(Qt::TabFocusReason);
            for (const QChar typed : address)
                QTest::keyClick(fresh.root.windowHandle(), typed.toLatin1());
            ASSERT_EQ(field->text(), address);
            if (!c.focusedAfter)
                QTest::keyClick(fresh.root.windowHandle(), Qt::Key_Tab);
        } else {
            (c.focusedAfter ? field : next)->editor()->setFocus(Qt::TabFocusReason);
            field->setText(address);
        }
        ASSERT_EQ(field->isFocused(), c.focusedAfter);
        if (c.start)
            EXPECT_EQ(shownFrom(field), 0);
        else
            EXPECT_GT(shownFrom(field), 0) << "the end shows, where the cursor is";
    }
}

TEST_F(GlassFieldTest, AFieldLeftForAMenuOrAnotherWindowKeepsItsPlace)
{
    // The focus comes back to where it was: nothing moves meanwhile.
    const QString address = QStringLiteral("http://127.0.0.1:8781/nothing-here/and-a-long-way-further/to-the-end");
    GlassField *field = make();
    // Narrowed to 200 so that the typed address overflows and `shownFrom` is above 0.
    field->resize(200, 28);
    field->editor()->setFocus(Qt::TabFocusReason);
    for (const QChar typed : address)
        QTest::keyClick(stage.root.windowHandle(), typed.toLatin1());
    const int shown = shownFrom(field);
    ASSERT_GT(shown, 0);

    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), field->editor()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field->editor(), &click);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(shownFrom(field), shown);
    menu->close();

    // A second window takes the activation. Waiting until it is active makes sure the stage has
    // really lost the focus before the checks.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(shownFrom(field), shown);
    // The cursor is still at the end of the address after both the menu and the other window.
    EXPECT_EQ(field->editor()->cursorPosition(), address.size());
}

TEST_F(GlassFieldTest, AWhollySelectedTextIsStillWhollySelectedWhenItIsReplaced)
{
    // The owner may change the text before the person starts typing: the
    // typing still replaces all of it, while a cursor placed by the person
    // selects nothing.
    GlassField *field = make();
    field->setText(QStringLiteral("post.example"));
    field->editor()->setFocus(Qt::TabFocusReason);
    field->editor()->selectAll();
    // Replacing a wholly selected text keeps it wholly selected, so the typed Z replaces all of
    // "Post".
    field->setText(QStringLiteral("Post"));
    EXPECT_EQ(field->editor()->selectedText(), QStringLiteral("Post"));
    QTest::keyClick(stage.root.windowHandle(), 'Z');
    EXPECT_EQ(field->text(), QStringLiteral("Z"));

    // `home(false)` moves the cursor to the start without selecting. A later `setText` then leaves
    // nothing selected.
    field->editor()->home(false);
    field->setText(QStringLiteral("Post Office"));
    EXPECT_FALSE(field->editor()->hasSelectedText());
}
