/*
 * Supplies the clock that every movement reads and the frame signal it redraws on. current()
 * returns an installed clock if there is one, and otherwise a live one built on first use. Frames
 * run only while holds are outstanding: the first hold starts them and the last release stops
 * them.
 */
#include "HarbrixUI/motion/MotionClock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace HarbrixUI {

namespace {

class LiveClock final : public MotionClock
{
public:
    LiveClock()
    {
        m_elapsed.start();
        m_frames.setTimerType(Qt::PreciseTimer);
        // A precise 16 ms timer gives about sixty frames a second.
        m_frames.setInterval(16);
        connect(&m_frames, &QTimer::timeout, this, &MotionClock::frame);
    }

    qint64 now() const override { return m_elapsed.elapsed(); }

protected:
    void startFrames() override { m_frames.start(); }
    void stopFrames() override { m_frames.stop(); }

private:
    QElapsedTimer m_elapsed;
    QTimer m_frames;
};

MotionClock *installed = nullptr;

} // namespace

MotionClock &MotionClock::current()
{
    if (installed)
        return *installed;
    // Built on first use and kept for the rest of the program.
    static LiveClock *live = new LiveClock;
    return *live;
}

void MotionClock::install(MotionClock *clock)
{
    installed = clock;
}

void MotionClock::hold()
{
    // With holds at 0, this hold starts frames; later holds only count.
    if (m_holds++ == 0)
        startFrames();
}

void MotionClock::release()
{
    // A release with no holds is ignored; from 2 holds, two releases bring 0, and only the second
    // stops frames.
    if (m_holds > 0 && --m_holds == 0)
        stopFrames();
}

} // namespace HarbrixUI
