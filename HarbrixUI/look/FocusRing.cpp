#include "HarbrixUI/look/FocusRing.h"

#include <QFocusEvent>
#include <QWidget>

namespace HarbrixUI {

FocusRing::FocusRing(QWidget *control, std::function<void()> changed)
    : QObject(control)
    , m_changed(changed ? std::move(changed) : [control] { control->update(); })
{
    control->installEventFilter(this);
}

void FocusRing::watch(QWidget *control, std::function<void()> changed)
{
    if (!control->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly))
        new FocusRing(control, std::move(changed));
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
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && m_fromKeyboard) {
        m_fromKeyboard = false;
        m_changed();
    }
    if (type == QEvent::FocusIn) {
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
