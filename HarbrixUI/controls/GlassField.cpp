/*
 * Builds a text field from a frameless QLineEdit, laid out in a row after room for a painted
 * leading symbol and before a clear button that shows only while there is text. The widget paints
 * the frame and the symbol itself. An event filter on the editor reports focus changes, moves the
 * view back to the text's start when focus leaves for another control, claims Return when the
 * field keeps it, and opens the editor's edit menu from the keyboard. keyPressEvent then stops the
 * Return the editor passes up, and updateLook() refreshes the editor's palette.
 */
#include "HarbrixUI/controls/GlassField.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/MenuOpener.h"
#include "HarbrixUI/controls/SymbolButton.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/FieldRing.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/MenuPalette.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace HarbrixUI {

namespace {

// Keeps the size and weight of `font` and swaps only its family for the system's fixed-width one.
QFont monospaced(const QFont &font)
{
    QFont fixed = font;
    fixed.setFamilies({QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    return fixed;
}

bool isReturn(const QEvent *event)
{
    // Both the main Return key and the keypad's Enter count.
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

GlassField::GlassField(const QString &prompt, const QString &symbol, Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_prompt(prompt)
    , m_symbol(symbol)
    , m_kind(kind)
    , m_editor(new QLineEdit(this))
    , m_clear(new SymbolButton(QStringLiteral("xmark.circle.fill"), clearSide, Ink::tertiary(),
                               HarbrixKit::Copy::Shortcuts::clear(), this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_editor);

    m_editor->setFrame(false);
    m_editor->setPlaceholderText(prompt);
    m_editor->setAccessibleName(prompt);
    m_editor->setFont(kind == Kind::monospaced ? monospaced(Font::body13()) : Font::body13());
    m_editor->setTextMargins(0, 0, 0, 0);
    m_editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    if (kind == Kind::secure)
        m_editor->setEchoMode(QLineEdit::Password);
    m_editor->installEventFilter(this);
    FieldRing::follow(this, m_editor);
    MenuPalette::followMenusOf(m_editor);

    // The button starts hidden; only the textChanged handler shows it.
    m_clear->hide();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(padding), 0, int(padding), 0);
    row->setSpacing(int(spacing));
    // Layouts put no spacing beside a spacer, so it carries its own.
    if (!symbol.isEmpty())
        row->addSpacing(int(symbolSide + spacing));
    row->addWidget(m_editor, 1);
    row->addWidget(m_clear);

    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clear->setVisible(!text.isEmpty());
        emit textChanged(text);
    });
    connect(m_editor, &QLineEdit::returnPressed, this, &GlassField::submitted);
    // The clear button empties the editor, which runs the textChanged handler and so hides the
    // button again.
    connect(m_clear, &QAbstractButton::clicked, m_editor, &QLineEdit::clear);
    updateLook();
}

QString GlassField::text() const
{
    return m_editor->text();
}

void GlassField::setText(const QString &text)
{
    // Identical text returns early, so the cursor and selection are not disturbed.
    if (text == m_editor->text())
        return;
    // A wholly selected text stays so, so that typing still replaces it.
    const bool whole = m_editor->hasSelectedText() && m_editor->selectedText() == m_editor->text();
    m_editor->setText(text);
    // A field nobody types in shows where its text starts: the scheme of
    // an address, not its last characters.
    if (!m_editor->hasFocus())
        m_editor->home(false);
    else if (whole)
        m_editor->selectAll();
}

void GlassField::setLabel(const QString &label)
{
    // An empty label falls back to the prompt as the accessible name.
    m_editor->setAccessibleName(label.isEmpty() ? m_prompt : label);
}

void GlassField::setPrompt(const QString &prompt)
{
    // The name follows the prompt only while it still equals the old prompt; a name set by
    // setLabel() stays.
    if (m_editor->accessibleName() == m_prompt)
        m_editor->setAccessibleName(prompt);
    m_prompt = prompt;
    m_editor->setPlaceholderText(prompt);
}

bool GlassField::isFocused() const
{
    return m_editor->hasFocus();
}

QSize GlassField::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    // The field is at least 28 points high, whatever height the editor asks for.
    return {hint.width(), std::max(hint.height(), int(minimumHeight))};
}

QSize GlassField::minimumSizeHint() const
{
    const QSize hint = QWidget::minimumSizeHint();
    return {hint.width(), std::max(hint.height(), int(minimumHeight))};
}

void GlassField::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    FieldRing::paintFrame(painter, this, cornerRadius);
    if (!m_symbol.isEmpty()) {
        // The symbol is centred vertically at the left padding, in the space the layout reserved
        // for it.
        const QRectF box(padding, (height() - symbolSide) / 2, symbolSide, symbolSide);
        Symbol::paint(painter, m_symbol, box, Ink::tertiary().resolve(appearance));
    }
}

bool GlassField::event(QEvent *event)
{
    if (event->type() == QEvent::Polish || event->type() == Env::changeEvent())
        updateLook();
    return QWidget::event(event);
}

bool GlassField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor)
        return QWidget::eventFilter(watched, event);
    // Focus is reported in both directions before the focus-out handling, and the event still goes
    // on to the editor.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        emit focusChanged(event->type() == QEvent::FocusIn);
    if (event->type() == QEvent::FocusOut) {
        // Left for another control, the field shows its start again; left
        // for a menu or another window, the focus comes back to it as it was.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            m_editor->home(false);
    }
    // Applies only after setKeepsReturn(true); otherwise Return stays free for the window's
    // default button.
    if (event->type() == QEvent::ShortcutOverride && m_keepsReturn && isReturn(event)) {
        // Asked for, so that no key of the window takes it from the field.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        // The editor's own edit menu; from the menu key it starts on its
        // first item, as the kit's other menus do.
        const auto *asked = static_cast<QContextMenuEvent *>(event);
        // A mouse request for the menu falls through to the editor's own handling.
        if (asked->reason() == QContextMenuEvent::Keyboard) {
            QMenu *menu = m_editor->createStandardContextMenu();
            // Deleted once closed, since createStandardContextMenu hands the menu over to the
            // caller.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            MenuOpener::popUp(menu, asked->globalPos(), true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GlassField::keyPressEvent(QKeyEvent *event)
{
    // The editor hands Return on once it has emitted returnPressed.
    if (m_keepsReturn && isReturn(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void GlassField::updateLook()
{
    const Appearance appearance = appearanceOf(this);
    QPalette palette = m_editor->palette();
    // A transparent base and window let the painted frame show through the editor.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, Ink::primary().resolve(appearance));
    palette.setColor(QPalette::PlaceholderText, Ink::tertiary().resolve(appearance));
    m_editor->setPalette(palette);
}

} // namespace HarbrixUI
