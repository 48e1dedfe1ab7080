/*
 * A titled, fixed-height text area in a monospaced font for editing code. Every change in the
 * editor is emitted as textEdited with the full text. setText writes with signals blocked, so text
 * set from outside is not reported as an edit.
 */
#include "Tarvock/windows/CodeField.h"

#include "HarbrixUI/controls/TextArea.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace Tarvock {

using namespace HarbrixUI;

namespace {

// Starts from the 12-point system font and swaps in the platform's fixed-width family; the style
// hint and fixed pitch steer any fallback to a monospaced face.
QFont codeFont()
{
    QFont font = Font::system(12);
    font.setFamilies({QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

} // namespace

CodeField::CodeField(const QString &title, const QString &prompt, QWidget *parent)
    : QWidget(parent)
    , m_box(new TextArea(prompt))
{
    auto *heading = new TextBlock(title, Font::title13(), Ink::secondary());
    m_box->setFixedHeight(boxHeight);
    editor()->setFont(codeFont());
    // The box's prompt is drawn, so the editor carries the title.
    editor()->setAccessibleName(title);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Space::s));
    column->addWidget(heading);
    column->addWidget(m_box);

    connect(editor(), &QPlainTextEdit::textChanged, this, [this] { emit textEdited(text()); });
}

QPlainTextEdit *CodeField::editor() const
{
    return m_box->editor();
}

QWidget *CodeField::box() const
{
    return m_box;
}

bool CodeField::showsPrompt() const
{
    return m_box->showsPrompt();
}

QString CodeField::text() const
{
    return editor()->toPlainText();
}

void CodeField::setText(const QString &text)
{
    // Equal text is skipped so the cursor and undo history stay put; otherwise the blocker keeps
    // the replacement from emitting textEdited.
    if (text == this->text())
        return;
    const QSignalBlocker quiet(editor());
    editor()->setPlainText(text);
}

} // namespace Tarvock
