/*
 * Keeps a due time on the motion clock that is current at start. It checks that time on each clock
 * frame and on a single-shot timer set to the time left, then stops and emits timeout once the
 * clock reaches it.
 */
#include "HarbrixUI/motion/ClockTimer.h"

#include "HarbrixUI/motion/MotionClock.h"

#include <cmath>

namespace HarbrixUI {

ClockTimer::ClockTimer(QObject *parent)
    : QObject(parent)
{
    m_wake.setSingleShot(true);
    connect(&m_wake, &QTimer::timeout, this, &ClockTimer::check);
}

void ClockTimer::start(double seconds)
{
    stop();
    m_clock = &MotionClock::current();
    // Negative seconds count as 0, so start(-1) emits timeout at once from the check() call below.
    m_due = m_clock->now() + qint64(std::llround(std::max(seconds, 0.0) * 1000));
    // A clock moved by hand says so with a frame.
    m_frames = connect(m_clock, &MotionClock::frame, this, &ClockTimer::check);
    check();
}

void ClockTimer::stop()
{
    m_wake.stop();
    disconnect(m_frames);
    m_clock.clear();
}

void ClockTimer::check()
{
    if (!m_clock)
        return;
    const qint64 left = m_due - m_clock->now();
    if (left > 0) {
        if (!m_wake.isActive())
            m_wake.start(int(std::min<qint64>(left, 24 * 3600 * 1000)));
        return;
    }
    stop();
    emit timeout();
}

} // namespace HarbrixUI
