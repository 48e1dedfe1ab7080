#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace HarbrixUI {

// When a control shows its focus ring: while it has the focus and that focus
// came from the keyboard (Tab, Backtab or a shortcut), or the program moved
// it while the person's last press was a key, as a card does when it goes.
// Focus from a click, or the first focus a window hands out when it opens,
// shows no ring, and a click on the control puts its ring away; a window
// that comes back to the front shows what it showed when it left.
class FocusRing final : public QObject
{
    Q_OBJECT

public:
    // Follows `control`'s focus from now on; call it once, when the control
    // is made, before it can take the focus. The control draws its ring
    // again on its own focus events; when a click puts the ring away,
    // `changed` runs, or the control is repainted when there is none.
    static void watch(QWidget *control, std::function<void()> changed = {});

    // Whether `control` draws its ring now. A control that is not watched
    // draws one whenever it has the focus.
    [[nodiscard]] static bool shows(const QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FocusRing(QWidget *control, std::function<void()> changed);

    std::function<void()> m_changed;
    bool m_fromKeyboard = false;
};

} // namespace HarbrixUI
