#include "HarbrixUI/windows/FocusInView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>

namespace HarbrixUI {

namespace {

// Keys that move the focus or go to the screen's buttons rather than act
// on the focused control.
bool passes(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return true;
    default:
        // Shortcuts are the window's.
        return key.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    }
}

} // namespace

FocusInView *FocusInView::keep(QScrollArea *area)
{
    return new FocusInView(area);
}

FocusInView::FocusInView(QScrollArea *area)
    : QObject(area)
    , m_area(area)
{
    area->setFocusPolicy(Qt::NoFocus);
    // The focus as it ends up: a change may be followed by another at once.
    connect(qApp, &QApplication::focusChanged, this, [this] { follow(QApplication::focusWidget()); });
    follow(QApplication::focusWidget());
}

void FocusInView::showFocus()
{
    QWidget *focused = QApplication::focusWidget();
    if (holds(focused))
        reveal(focused);
}

bool FocusInView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::KeyPress && !wholeInView(m_watched)) {
        reveal(m_watched);
        return !passes(*static_cast<QKeyEvent *>(event));
    }
    return QObject::eventFilter(watched, event);
}

void FocusInView::follow(QWidget *now)
{
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched.clear();
    if (!holds(now))
        return;
    // Tab pressed inside the area scrolls it, but only as far as a text
    // cursor; focus from anywhere else does not scroll it at all.
    reveal(now);
    now->installEventFilter(this);
    m_watched = now;
}

void FocusInView::reveal(const QWidget *control)
{
    const QRect shown(control->mapTo(m_area->widget(), QPoint(0, 0)), control->size());
    m_area->ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + ringRoom,
                          shown.height() / 2 + ringRoom);
}

bool FocusInView::holds(const QWidget *widget) const
{
    return widget && m_area->widget() && m_area->widget()->isAncestorOf(widget);
}

bool FocusInView::wholeInView(const QWidget *control) const
{
    const QWidget *viewport = m_area->viewport();
    return viewport->rect().contains(QRect(control->mapTo(viewport, QPoint(0, 0)), control->size()));
}

} // namespace HarbrixUI
