#pragma once

#include <QObject>
#include <QPointer>

class QScrollArea;
class QWidget;

namespace HarbrixUI {

// Keeps the keyboard's focus in view in a scroll area. The area itself is
// no Tab stop, having nothing to show for the focus. A control in it that
// takes the focus scrolls into view whole, with room for its ring, however
// it was reached. A key pressed on a focused control that has been
// scrolled out of view brings it back and does nothing more, so no key
// changes a control a person cannot see; Tab, Escape and Return, which
// move the focus or answer the screen, go on as ever.
class FocusInView final : public QObject
{
    Q_OBJECT

public:
    // Room around a focused control for its ring.
    static constexpr int ringRoom = 4;

    // Lives as long as `area`.
    static FocusInView *keep(QScrollArea *area);

    // Brings the focused control back into view, if it is in the area: for
    // after the area was scrolled to show something else.
    void showFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusInView(QScrollArea *area);

    void follow(QWidget *now);
    void reveal(const QWidget *control);
    [[nodiscard]] bool holds(const QWidget *widget) const;
    [[nodiscard]] bool wholeInView(const QWidget *control) const;

    QScrollArea *m_area;
    QPointer<QWidget> m_watched;
};

} // namespace HarbrixUI
