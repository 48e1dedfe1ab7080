#include "HarbrixUI/look/FocusRing.h"

#include <QFocusEvent>
#include <QWidget>

namespace HarbrixUI {

void FocusRing::watch(QWidget *control)
{
    if (control->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    control->installEventFilter(new FocusRing(control));
}

bool FocusRing::shows(const QWidget *control)
{
    if (!control->hasFocus())
        return false;
    const auto *ring = control->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly);
    return !ring || ring->m_fromKeyboard;
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    // Seen before the control's own handler, which repaints for the focus.
    if (event->type() == QEvent::FocusIn) {
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            m_fromKeyboard = true;
            break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            break;
        default:
            m_fromKeyboard = false;
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace HarbrixUI
