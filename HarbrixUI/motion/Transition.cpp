/*
 * Moves one number toward a target on the frames of the MotionClock. animateTo either jumps or
 * subscribes to the clock and holds it. step interpolates with the Animation's progress until its
 * duration passes. stop disconnects and releases the clock.
 */
#include "HarbrixUI/motion/Transition.h"

#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/motion/MotionClock.h"

#include <QWidget>

namespace HarbrixUI {

// Parented to the owner, so it is deleted along with the widget it repaints.
Transition::Transition(QWidget *owner, double value)
    : QObject(owner)
    , m_owner(owner)
    , m_value(value)
    , m_from(value)
    , m_to(value)
{}

Transition::~Transition()
{
    // Releases any hold on the clock, so a deleted transition does not keep the clock running.
    stop();
}

void Transition::animateTo(double target, const std::optional<Animation> &animation, double delay)
{
    if (isRunning() && target == m_to)
        return;
    stop();
    m_to = target;
    if (!animation || !m_owner->isVisible() || isOffscreen(m_owner) || m_value == target) {
        setValue(target);
        emit finished();
        return;
    }
    m_from = m_value;
    m_animation = animation;
    m_delay = std::max(delay, 0.0);
    m_clock = &MotionClock::current();
    m_start = m_clock->now();
    m_frames = connect(m_clock, &MotionClock::frame, this, &Transition::step);
    m_clock->hold();
}

void Transition::step()
{
    // The clock counts in milliseconds. For example, 250 ms after the start with a 0.1 s delay
    // gives 0.15 s.
    const double seconds = (m_clock->now() - m_start) / 1000.0 - m_delay;
    if (seconds < m_animation->duration()) {
        setValue(m_from + (m_to - m_from) * m_animation->progress(seconds));
        return;
    }
    // Stops before the last value, so a listener that calls animateTo from finished() finds the
    // transition idle.
    stop();
    setValue(m_to);
    emit finished();
}

void Transition::stop()
{
    if (!m_clock)
        return;
    disconnect(m_frames);
    m_clock->release();
    m_clock.clear();
}

void Transition::setValue(double value)
{
    // Repaints and signals only on a real change.
    if (value == m_value)
        return;
    m_value = value;
    m_owner->update();
    emit valueChanged(value);
}

} // namespace HarbrixUI
