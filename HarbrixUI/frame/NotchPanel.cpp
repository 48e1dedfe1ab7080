#include "HarbrixUI/frame/NotchPanel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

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
    if (event->type() != QEvent::MouseMove || !onMove || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget != this && !isAncestorOf(widget))
        return false;
    // A move that travels up from a child to its parents is heard once.
    const QPointF global = static_cast<QMouseEvent *>(event)->globalPosition();
    if (global == m_lastMove)
        return false;
    m_lastMove = global;
    onMove(mapFromGlobal(global));
    return false;
}

NotchPanel::NotchPanel(QWidget *content, int levelOffset, bool joinsAllSpaces)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
    , m_container(new NotchContainer(content))
    , m_level(mainMenuLevel + levelOffset)
    , m_joinsAllSpaces(joinsAllSpaces)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
}

} // namespace HarbrixUI
