#pragma once

#include "HarbrixUI/motion/TimingCurve.h"

namespace HarbrixUI {

// How a value moves from where it is to where it goes: along a timing curve
// for a fixed duration, or as a damped spring of unit mass released at rest.
class Animation
{
public:
    enum class Kind { timing, spring };

    [[nodiscard]] static Animation timing(double duration, TimingCurve curve);
    // `response`: the period of the undamped spring in seconds;
    // `dampingFraction`: 1 is critically damped, less overshoots.
    [[nodiscard]] static Animation spring(double response, double dampingFraction);

    [[nodiscard]] Kind kind() const { return m_kind; }

    // Seconds until the value rests at its target: a timing's duration, a
    // spring's settling duration (or the length it was retimed to).
    [[nodiscard]] double duration() const { return m_duration; }

    // The timing curve; ease-in-out for springs.
    [[nodiscard]] TimingCurve curve() const { return m_curve; }

    [[nodiscard]] double response() const { return m_response; }
    [[nodiscard]] double dampingFraction() const { return m_dampingFraction; }
    [[nodiscard]] double mass() const { return 1; }
    [[nodiscard]] double stiffness() const;
    [[nodiscard]] double damping() const; // the damping coefficient

    // The same movement stretched or squeezed to take `duration` seconds.
    [[nodiscard]] Animation retimed(double duration) const;

    // Progress `seconds` after the start: 0 at the start, 1 from duration()
    // on; a spring passes beyond 1 on its way.
    [[nodiscard]] double progress(double seconds) const;

    bool operator==(const Animation &) const = default;

private:
    Animation() = default;

    [[nodiscard]] double springPosition(double seconds) const;
    [[nodiscard]] double settlingDuration() const;

    Kind m_kind = Kind::timing;
    double m_duration = 0;
    TimingCurve m_curve = TimingCurve::easeInOut();
    double m_response = 0;
    double m_dampingFraction = 0;
    double m_timeScale = 1; // the spring's own seconds per second shown
};

} // namespace HarbrixUI
