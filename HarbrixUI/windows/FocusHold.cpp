/*
 * Parks the focus on the screen when a disabled control inside it has just lost the focus, while
 * the screen itself is enabled and visible, and gives it back once that control is enabled again.
 * Qt's focusChanged signal feeds follow, which remembers the control and filters its events.
 * eventFilter waits for the control's EnabledChange and returns the focus only if the screen still
 * holds it.
 */
#include "HarbrixUI/windows/FocusHold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace HarbrixUI {

FocusHold *FocusHold::keep(QWidget *screen)
{
    // The screen is the Qt parent, so the hold is deleted with it and the caller need not keep the
    // pointer.
    return new FocusHold(screen);
}

FocusHold::FocusHold(QWidget *screen)
    : QObject(screen)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *) { follow(old); });
}

QWidget *FocusHold::screen() const
{
    return static_cast<QWidget *>(parent());
}

void FocusHold::follow(QWidget *old)
{
    // Only a control being disabled loses the focus while disabled.
    if (!old || old == screen() || old->isEnabled() || !screen()->isAncestorOf(old) || !screen()->isEnabled()
        || !screen()->isVisible())
        return;
    if (m_held)
        m_held->removeEventFilter(this);
    m_held = old;
    m_held->installEventFilter(this);
    screen()->setFocus(Qt::OtherFocusReason);
}

bool FocusHold::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_held && event->type() == QEvent::EnabledChange && m_held->isEnabled()) {
        QWidget *held = m_held;
        held->removeEventFilter(this);
        m_held.clear();
        if (screen()->hasFocus() && held->isVisible())
            held->setFocus(Qt::OtherFocusReason);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace HarbrixUI
