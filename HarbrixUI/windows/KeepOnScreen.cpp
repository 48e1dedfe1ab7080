/*
 * Moves a window, frame included, back inside the available area of the screen under its centre.
 * The filter places it on every show, on each resize while it is visible, and once more on the
 * native window's first Expose after a show, when the frame margins are known. placed does the
 * arithmetic; place reads the frame and applies the result only if it differs.
 */
#include "HarbrixUI/windows/KeepOnScreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace HarbrixUI {

KeepOnScreen::KeepOnScreen(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
    watchHandle();
}

QRect KeepOnScreen::placed(const QRect &content, const QMargins &frame, const QRect &room)
{
    const QRect outer = content.marginsAdded(frame);
    // The upper bound is raised to room.left when the window is wider than the room, so the clamp
    // pins it there; e.g. room 0 to 1919, outer at 1800 and 300 wide: max(0, 1920 - 300) puts it
    // at 1620.
    const int left = std::clamp(outer.left(), room.left(), std::max(room.left(), room.right() + 1 - outer.width()));
    const int top = std::clamp(outer.top(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height()));
    return content.translated(left - outer.left(), top - outer.top());
}

bool KeepOnScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show) {
            m_framed = false;
            watchHandle();
            place();
        } else if (event->type() == QEvent::Resize && m_window->isVisible()) {
            place();
        }
    } else if (watched == m_handle && event->type() == QEvent::Expose && !m_framed && m_window->isVisible()) {
        // The desktop's frame is known once the window is on the screen; a
        // later exposure leaves where a person moved it alone.
        m_framed = true;
        place();
    }
    return QObject::eventFilter(watched, event);
}

void KeepOnScreen::watchHandle()
{
    // The native window, made when the window is first shown, tells when it
    // is on the screen.
    if (m_handle || !m_window->windowHandle())
        return;
    m_handle = m_window->windowHandle();
    m_handle->installEventFilter(this);
}

void KeepOnScreen::place()
{
    const QRect content = m_window->geometry();
    // Falls back to the window's own screen when its centre is off every screen.
    QScreen *screen = QGuiApplication::screenAt(content.center());
    if (!screen)
        screen = m_window->screen();
    if (!screen)
        return;
    const QRect outer = m_window->frameGeometry();
    const QMargins frame(content.left() - outer.left(), content.top() - outer.top(), outer.right() - content.right(),
                         outer.bottom() - content.bottom());
    const QRect next = placed(content, frame, screen->availableGeometry());
    if (next != content)
        m_window->setGeometry(next);
}

KeepOnScreen *keepOnScreen(QWidget *window)
{
    // One keeper per window: a second call returns the existing direct child.
    if (auto *existing = window->findChild<KeepOnScreen *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new KeepOnScreen(window);
}

} // namespace HarbrixUI
