#pragma once

#include "HarbrixUI/motion/MotionClock.h"

#include <algorithm>

// Drives every movement of the kit by a clock that only moves when a test
// says so, stepping frames four milliseconds apart.
class TestAnimationDriver final : public HarbrixUI::MotionClock
{
public:
    TestAnimationDriver() { install(this); }
    ~TestAnimationDriver() override { install(nullptr); }

    qint64 now() const override { return m_now; }

    void advance(int milliseconds)
    {
        for (int step = 0; step < milliseconds; step += frameStep) {
            m_now += std::min(frameStep, milliseconds - step);
            emit frame();
        }
    }
    void advanceSeconds(double seconds) { advance(int(seconds * 1000 + 0.5)); }

protected:
    void startFrames() override {}
    void stopFrames() override {}

private:
    static constexpr int frameStep = 4;
    qint64 m_now = 0;
};
