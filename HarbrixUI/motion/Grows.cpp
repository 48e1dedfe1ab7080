/*
 * Makes a widget grow out of the frame another widget of the same id last left in a GrowSpace.
 * Source widgets record their window frame when shown, moved or resized. When a widget shows, it
 * looks for a different widget's recorded frame, restarts its progress at 0 and springs it to 1,
 * and each step writes a scale and an offset into its Modifiers.
 */
#include "HarbrixUI/motion/Grows.h"

#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QWidget>

namespace HarbrixUI {

namespace {

QRect frameInWindow(const QWidget *widget)
{
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

} // namespace

Grows::Grows(QWidget *widget, const QString &id, GrowSpace *space, bool isSource)
    : QObject(widget)
    , m_widget(widget)
    , m_id(id)
    , m_space(space)
    , m_isSource(isSource)
    , m_progress(new Transition(widget, 1))
{
    connect(m_progress, &Transition::valueChanged, this, &Grows::apply);
    widget->installEventFilter(this);
    if (widget->isVisible())
        record();
}

bool Grows::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::Show: appear(); break;
    case QEvent::Move:
    case QEvent::Resize: record(); break;
    default: break;
    }
    return false;
}

void Grows::appear()
{
    if (!m_space)
        return;
    const GrowSpace::Frame previous = m_space->m_frames.value(m_id);
    const bool still = ReduceMotion::of(m_widget).value() || isOffscreen(m_widget);
    // Only another widget's non-empty frame counts, so a widget shown again after hiding does not
    // grow out of itself.
    if (!still && previous.widget && previous.widget != m_widget && !previous.rect.isEmpty()
        && !m_widget->size().isEmpty()) {
        m_from = previous.rect;
        m_progress->animateTo(0, std::nullopt);
        m_progress->animateTo(1, Motion::snappy());
    }
    // The frame is recorded after the lookup, so the earlier widget's frame is read before this
    // widget replaces it.
    record();
}

void Grows::record()
{
    if (!m_space || !m_isSource || !m_widget->isVisible())
        return;
    m_space->m_frames.insert(m_id, {m_widget, frameInWindow(m_widget)});
}

void Grows::apply()
{
    const qreal progress = m_progress->value();
    const QRectF to = frameInWindow(m_widget);
    Modifiers::Part part;
    // The scale is 1 plus (from over to, minus 1) times the progress still remaining: growing from
    // 50 wide into 100, it is 0.5 at progress 0 and 1 at progress 1. At progress 1 the empty part
    // clears the transform.
    if (progress < 1 && !to.isEmpty()) {
        const qreal remaining = 1 - progress;
        part.scaleX = 1 + (m_from.width() / to.width() - 1) * remaining;
        part.scaleY = 1 + (m_from.height() / to.height() - 1) * remaining;
        part.offset = (m_from.center() - to.center()) * remaining;
    }
    Modifiers::of(m_widget)->set(this, part);
}

Grows *grows(QWidget *widget, const QString &id, GrowSpace *space, bool isSource)
{
    return new Grows(widget, id, space, isSource);
}

} // namespace HarbrixUI
