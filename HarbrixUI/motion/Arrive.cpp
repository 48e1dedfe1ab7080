/*
 * Drives a widget's entrance through a Transition running from 0 to 1. Each change hands an
 * opacity and a downward offset to the widget's Modifiers. The widget's own events are watched:
 * the first show that is on screen starts the animation, while reparenting and environment changes
 * only reapply the current state.
 */
#include "HarbrixUI/motion/Arrive.h"

#include "HarbrixKit/models/MotionSpec.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QWidget>

namespace HarbrixUI {

namespace {

constexpr qreal rise = 8;

} // namespace

Arrive::Arrive(QWidget *widget, int index)
    : QObject(widget)
    , m_widget(widget)
    , m_index(index)
    , m_progress(new Transition(widget))
{
    // Connected before the first apply(), so every animation step reaches the widget.
    connect(m_progress, &Transition::valueChanged, this, &Arrive::apply);
    widget->installEventFilter(this);
    // Applies the current progress at once, so the widget is drawn with it before it enters.
    apply();
    if (widget->isVisible())
        enter();
}

bool Arrive::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget) {
        if (event->type() == QEvent::Show)
            enter();
        else if (event->type() == QEvent::ParentChange || event->type() == Env::changeEvent())
            apply();
    }
    // Returns false so the widget still receives every event.
    return false;
}

void Arrive::enter()
{
    // Already entered, or drawn off screen: only refresh the part, so the entrance runs at most
    // once.
    if (m_shown || isOffscreen(m_widget)) {
        apply();
        return;
    }
    m_shown = true;
    const bool reduce = ReduceMotion::of(m_widget).value();
    const double delay = reduce ? 0 : HarbrixKit::MotionSpec::staggerDelay(m_index);
    m_progress->animateTo(1, Motion::animation(HarbrixKit::MotionSpec::emphasized, reduce), delay);
}

void Arrive::apply()
{
    // Off screen the widget is drawn fully in place, whatever the animation has reached.
    const qreal progress = isOffscreen(m_widget) ? 1 : m_progress->value();
    const bool reduce = ReduceMotion::of(m_widget).value();
    Modifiers::Part part;
    part.opacity = progress;
    // Progress 0.5 gives opacity 0.5 and an offset 4 points down; reduced motion keeps the offset
    // at 0.
    part.offset = QPointF(0, reduce ? 0 : (1 - progress) * rise);
    Modifiers::of(m_widget)->set(this, part);
}

Arrive *arrive(QWidget *widget, int index)
{
    return new Arrive(widget, index);
}

} // namespace HarbrixUI
