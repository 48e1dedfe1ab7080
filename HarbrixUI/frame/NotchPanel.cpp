/*
 * Provides a frameless, unfocusable tool window that holds content at the notch, and a container
 * that reports pointer hover and movement over it. The container filters the whole application's
 * events, so pointer moves over any of its descendants reach onMove in its own coordinates, while
 * enter and leave drive onHover. The panel's stacking hint comes from its level: at or above
 * floatingLevel it stays on top, below normalLevel it stays on the bottom. On X11, a panel that
 * joins all spaces sets its window's desktop property to every desktop each time it is shown.
 */
#include "HarbrixUI/frame/NotchPanel.h"

#include "HarbrixUI/look/ObjectKind.h"

#include <QApplication>
#include <QGuiApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace HarbrixUI {

NotchContainer::NotchContainer(QWidget *content, QWidget *parent)
    : QWidget(parent)
{
    // Qt drops pointer moves over widgets that do not track them, so the
    // container hears every move of its window at the application.
    setMouseTracking(true);
    qApp->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
}

void NotchContainer::enter()
{
    m_inside = true;
    if (onHover)
        onHover(true);
}

void NotchContainer::exit()
{
    m_inside = false;
    if (onHover)
        onHover(false);
}

void NotchContainer::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    enter();
}

void NotchContainer::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    exit();
}

bool NotchContainer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseMove || !onMove)
        return false;
    QWidget *widget = asWidget(watched);
    // Only moves over this container or its descendants count; moves in other windows pass through
    // untouched.
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    // A move that travels up from a child to its parents is heard once.
    const QPointF global = static_cast<QMouseEvent *>(event)->globalPosition();
    if (global == m_lastMove)
        return false;
    m_lastMove = global;
    // onMove gets the position in the container's coordinates, whichever child was under the
    // pointer.
    onMove(mapFromGlobal(global));
    return false;
}

namespace {

Qt::WindowFlags layerOf(int level)
{
    if (level >= NotchPanel::floatingLevel)
        return Qt::WindowStaysOnTopHint;
    if (level < NotchPanel::normalLevel)
        return Qt::WindowStaysOnBottomHint;
    // Levels from normalLevel up to just below floatingLevel get no stacking hint.
    return {};
}

} // namespace

NotchPanel::NotchPanel(QWidget *content, int levelOffset, bool joinsAllSpaces)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint
                           | layerOf(mainMenuLevel + levelOffset))
    , m_container(new NotchContainer(content))
    , m_level(mainMenuLevel + levelOffset)
    , m_joinsAllSpaces(joinsAllSpaces)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // With this attribute and no focus policy, showing the panel does not take focus from the
    // active window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
}

void NotchPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_joinsAllSpaces)
        return;
    // Only the xcb platform has the X11 desktop property; elsewhere joining all spaces is skipped.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection())
        showOnAllWorkspaces(x11->connection(), quint32(winId()));
}

void showOnAllWorkspaces(void *xcbConnection, quint32 window)
{
    auto *connection = static_cast<xcb_connection_t *>(xcbConnection);
    const char name[] = "_NET_WM_DESKTOP";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    if (!atom)
        return;
    const quint32 everyDesktop = 0xFFFFFFFF;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom->atom, XCB_ATOM_CARDINAL, 32, 1,
                        &everyDesktop);
    xcb_flush(connection);
    // xcb allocates the reply with malloc, so it is released with free once its atom has been
    // used.
    std::free(atom);
}

} // namespace HarbrixUI
