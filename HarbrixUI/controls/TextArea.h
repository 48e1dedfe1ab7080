#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace HarbrixUI {

// The kit's text area: a few lines of plain text in a rounded frame of the
// fill and border of the kit's fields, with a prompt while it is empty and
// the fields' accent ring whenever its editor has the focus. Return starts
// a new line; Tab leaves it, as it leaves a field.
class TextArea final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 8;
    static constexpr int horizontalInset = 11;
    static constexpr int verticalInset = 8;

    // `prompt` is drawn in the editor's font; it is no element of its own for
    // assistive technologies, so the owner names the editor.
    explicit TextArea(const QString &prompt, QWidget *parent = nullptr);

    [[nodiscard]] QPlainTextEdit *editor() const { return m_editor; }
    // The prompt shows only while the text is empty.
    [[nodiscard]] bool showsPrompt() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateLook();

    QString m_prompt;
    QPlainTextEdit *m_editor;
};

} // namespace HarbrixUI
