#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace HarbrixUI {
class TextArea;
} // namespace HarbrixUI

namespace Tarvock {

// A titled box for a few lines of code in a fixed-width face, with a prompt
// while it is empty. Return starts a new line here.
class CodeField final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int boxHeight = 64;

    CodeField(const QString &title, const QString &prompt, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const;
    // Shows `text`; the editor keeps its place when the text is the same.
    void setText(const QString &text);

    [[nodiscard]] QPlainTextEdit *editor() const;
    [[nodiscard]] QWidget *box() const;
    // The prompt shows only while the text is empty.
    [[nodiscard]] bool showsPrompt() const;

signals:
    // Each change the user makes.
    void textEdited(const QString &text);

private:
    HarbrixUI::TextArea *m_box;
};

} // namespace Tarvock
