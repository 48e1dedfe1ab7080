/*
 * Wraps a frameless QPlainTextEdit in a widget that paints the field frame behind it and, while
 * the document is empty, a prompt on its first line. The editor and its viewport are transparent,
 * so this widget's painting shows through them. The editor sits at the same insets as the prompt
 * and has no document margin, so prompt and typed text start at the same point.
 */
#include "HarbrixUI/controls/TextArea.h"

#include "HarbrixUI/controls/GlassScrollBar.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/FieldRing.h"
#include "HarbrixUI/look/MenuPalette.h"
#include "HarbrixUI/look/Tokens.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace HarbrixUI {

TextArea::TextArea(const QString &prompt, QWidget *parent)
    : QWidget(parent)
    , m_prompt(prompt)
    , m_editor(new QPlainTextEdit(this))
{
    // Focus given to the area goes on to the editor.
    setFocusProxy(m_editor);
    m_editor->setFrameShape(QFrame::NoFrame);
    // Its edit menu is made on its viewport.
    MenuPalette::followMenusOf(m_editor->viewport());
    GlassScrollBar::install(m_editor);
    // Tab moves the focus on instead of typing a tab character.
    m_editor->setTabChangesFocus(true);
    m_editor->setAutoFillBackground(false);
    m_editor->viewport()->setAutoFillBackground(false);
    // Typed text starts where the prompt stands.
    m_editor->document()->setDocumentMargin(0);
    FieldRing::follow(this, m_editor);

    auto *inside = new QVBoxLayout(this);
    inside->setContentsMargins(horizontalInset, verticalInset, horizontalInset, verticalInset);
    inside->addWidget(m_editor);

    // Also for text its owner sets with the editor's signals blocked.
    connect(m_editor->document(), &QTextDocument::contentsChanged, this, qOverload<>(&QWidget::update));
    updateLook();
}

bool TextArea::showsPrompt() const
{
    // Any character, even a single line break, hides the prompt.
    return m_editor->document()->isEmpty();
}

void TextArea::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    FieldRing::paintFrame(painter, this, cornerRadius);
    // The frame is always drawn; the prompt only on an empty document.
    if (!showsPrompt())
        return;
    const QFont font = m_editor->font();
    const QFontMetricsF metrics(font);
    // One line high at the insets, so a long prompt is elided to a single line instead of
    // wrapping.
    const QRectF line(horizontalInset, verticalInset, width() - 2 * horizontalInset, metrics.height());
    painter.setFont(font);
    painter.setPen(Ink::tertiary().resolve(appearance));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, metrics.elidedText(m_prompt, Qt::ElideRight, line.width()));
}

bool TextArea::event(QEvent *event)
{
    // Polish sets the text colour once the widget is styled; Env's change event sets it again
    // whenever the environment changes.
    if (event->type() == QEvent::Polish || event->type() == Env::changeEvent())
        updateLook();
    return QWidget::event(event);
}

void TextArea::updateLook()
{
    QPalette palette = m_editor->palette();
    // Transparent so the frame painted by this widget shows behind the text.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, Ink::primary().resolve(appearanceOf(this)));
    m_editor->setPalette(palette);
}

} // namespace HarbrixUI
