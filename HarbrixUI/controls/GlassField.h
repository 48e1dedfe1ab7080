#pragma once

#include <QWidget>

class QLineEdit;

namespace HarbrixUI {

class SymbolButton;

// The kit's single-line text field: a rounded glass frame around the
// platform's own line editor, with an optional leading symbol, a clear
// button while there is text, and a ring in the accent while it has focus.
// Return submits; unless the field keeps it, Return then goes on to the
// window, whose default button it presses. A secure field masks its text and
// never hands it to anything but its owner.
class GlassField final : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { plain, secure, monospaced };

    static constexpr qreal minimumHeight = 28;
    static constexpr qreal cornerRadius = 8;
    static constexpr qreal padding = 10;
    static constexpr qreal spacing = 8;
    static constexpr qreal symbolSide = 13;
    static constexpr qreal clearSide = 12;

    // `prompt` shows while the text is empty and names the field for
    // assistive technologies until setLabel() names it otherwise.
    explicit GlassField(const QString &prompt, const QString &symbol = {}, Kind kind = Kind::plain,
                        QWidget *parent = nullptr);

    [[nodiscard]] QString prompt() const { return m_prompt; }
    [[nodiscard]] QString symbol() const { return m_symbol; }
    [[nodiscard]] Kind kind() const { return m_kind; }

    [[nodiscard]] QString text() const;
    void setText(const QString &text);
    void setLabel(const QString &label);
    // A new prompt; it names the field too unless a label does.
    void setPrompt(const QString &prompt);

    // The editor underneath, for focus and for the platform's editing.
    [[nodiscard]] QLineEdit *editor() const { return m_editor; }
    [[nodiscard]] SymbolButton *clearButton() const { return m_clear; }
    [[nodiscard]] bool isFocused() const;

    // For a field whose Return does something of its own (a look-up): the
    // key then stops at the field, ahead of the window's default button.
    void setKeepsReturn(bool keeps) { m_keepsReturn = keeps; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void textChanged(const QString &text);
    // Return was pressed in the field.
    void submitted();
    void focusChanged(bool focused);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateLook();

    QString m_prompt;
    QString m_symbol;
    Kind m_kind;
    QLineEdit *m_editor;
    SymbolButton *m_clear;
    bool m_keepsReturn = false;
};

} // namespace HarbrixUI
