#include "Tarvock/windows/CodeField.h"

#include "HarbrixUI/controls/GlassScrollBar.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Appearance.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/MenuPalette.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace Tarvock {

using namespace HarbrixUI;

namespace {

constexpr qreal corner = 8;
constexpr int textInset = 11;
constexpr int verticalInset = 8;

QFont codeFont()
{
    QFont font = Font::system(12);
    font.setFamilies({QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

} // namespace

// The rounded box behind the editor, in the fill and border of the kit's
// fields. It draws the prompt itself, so the prompt is no element of its own
// for assistive technologies; the editor carries the title.
class CodeField::Box final : public QWidget
{
public:
    explicit Box(const QString &prompt)
        : m_prompt(prompt)
    {
    }

    bool showsPrompt = true;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Appearance appearance = appearanceOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        painter.fillPath(Shapes::rounded(frame, corner), Surface::control().resolve(appearance));
        Shapes::strokeRounded(painter, frame, corner, Surface::controlStroke().resolve(appearance), 1);
        if (!showsPrompt)
            return;
        const QFont font = codeFont();
        const QRectF line(textInset, verticalInset, width() - 2 * textInset, QFontMetricsF(font).height());
        painter.setFont(font);
        painter.setPen(Ink::tertiary().resolve(appearance));
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop,
                         QFontMetricsF(font).elidedText(m_prompt, Qt::ElideRight, line.width()));
    }

private:
    QString m_prompt;
};

CodeField::CodeField(const QString &title, const QString &prompt, QWidget *parent)
    : QWidget(parent)
    , m_box(new Box(prompt))
    , m_editor(new QPlainTextEdit(m_box))
{
    auto *heading = new TextBlock(title, Font::title13(), Ink::secondary());
    m_box->setFixedHeight(boxHeight);

    m_editor->setFrameShape(QFrame::NoFrame);
    // Its edit menu is made on its viewport.
    MenuPalette::followMenusOf(m_editor->viewport());
    GlassScrollBar::install(m_editor);
    m_editor->setFont(codeFont());
    m_editor->setTabChangesFocus(true);
    m_editor->setAccessibleName(title);
    m_editor->setAutoFillBackground(false);
    m_editor->viewport()->setAutoFillBackground(false);
    // Typed text starts where the prompt stands.
    m_editor->document()->setDocumentMargin(0);

    auto *inside = new QVBoxLayout(m_box);
    inside->setContentsMargins(textInset, verticalInset, textInset, verticalInset);
    inside->addWidget(m_editor);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Space::s));
    column->addWidget(heading);
    column->addWidget(m_box);

    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        const QString typed = m_editor->toPlainText();
        m_box->showsPrompt = typed.isEmpty();
        m_box->update();
        emit textEdited(typed);
    });
    updateLook();
}

QWidget *CodeField::box() const
{
    return m_box;
}

bool CodeField::showsPrompt() const
{
    return m_box->showsPrompt;
}

QString CodeField::text() const
{
    return m_editor->toPlainText();
}

void CodeField::setText(const QString &text)
{
    if (text == m_editor->toPlainText())
        return;
    const QSignalBlocker quiet(m_editor);
    m_editor->setPlainText(text);
    m_box->showsPrompt = text.isEmpty();
    m_box->update();
}

bool CodeField::event(QEvent *event)
{
    if (event->type() == QEvent::Polish || event->type() == Env::changeEvent())
        updateLook();
    return QWidget::event(event);
}

void CodeField::updateLook()
{
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, Ink::primary().resolve(appearanceOf(this)));
    m_editor->setPalette(palette);
}

} // namespace Tarvock
