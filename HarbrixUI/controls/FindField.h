#pragma once

#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace HarbrixUI {

class GlassField;

// The search field above a list: a glass field with a magnifying glass. It
// takes the focus on Ctrl+F and on the Find command given for its window;
// Escape first empties it and then leaves it; Down hands the focus to the
// list below, when there is one.
class FindField final : public QWidget
{
    Q_OBJECT

public:
    // `list` is the widget that takes the focus when the field is left; none
    // leaves the focus to nobody.
    explicit FindField(const QString &prompt, QWidget *list = nullptr, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const;
    void setText(const QString &text);
    [[nodiscard]] GlassField *field() const { return m_field; }
    [[nodiscard]] bool isFocused() const;

    void focusField();
    // Drops the field's focus and gives it to the list, when there is one.
    void leave();

signals:
    void textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Escape, and Down when there is a list.
    [[nodiscard]] bool ownKey(const QKeyEvent &key) const;

    GlassField *m_field;
    QPointer<QWidget> m_list;
};

} // namespace HarbrixUI
