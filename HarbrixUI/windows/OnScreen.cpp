#include "HarbrixUI/windows/OnScreen.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace HarbrixUI {

OnScreen::OnScreen(QWidget *view, std::function<void(bool)> changed)
    : QObject(view)
    , m_view(view)
    , m_changed(std::move(changed))
{
    view->installEventFilter(this);
    watch();
}

bool OnScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::ParentChange) {
        watch();
    } else if (watched == m_window || watched == m_handle) {
        switch (event->type()) {
        case QEvent::Show:
            watchHandle();
            report();
            break;
        // A close reports through the hide that follows it: told at the close
        // itself, an exposure still on its way reported the window back.
        case QEvent::Close:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
        case QEvent::Expose:
            report();
            break;
        default:
            break;
        }
    }
    return false;
}

void OnScreen::watch()
{
    QWidget *window = m_view->window();
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_handle)
        m_handle->removeEventFilter(this);
    m_window = window;
    m_handle = nullptr;
    m_window->installEventFilter(this);
    watchHandle();
    report();
}

void OnScreen::watchHandle()
{
    // The native window, made when the window is first shown, tells when it
    // is exposed.
    if (m_handle || !m_window || !m_window->windowHandle())
        return;
    m_handle = m_window->windowHandle();
    m_handle->installEventFilter(this);
}

void OnScreen::report()
{
    const QWindow *handle = m_window ? m_window->windowHandle() : nullptr;
    const bool shown = m_window && m_window->isVisible() && !m_window->isMinimized() && handle && handle->isExposed();
    if (shown == m_last)
        return;
    m_last = shown;
    QTimer::singleShot(0, this, [this, shown] { m_changed(shown); });
}

OnScreen *onScreenChange(QWidget *view, std::function<void(bool)> changed)
{
    return new OnScreen(view, std::move(changed));
}

} // namespace HarbrixUI
