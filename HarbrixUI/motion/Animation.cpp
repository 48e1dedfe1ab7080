/*
 * Computes animation progress in one of two ways. A timing animation reads a curve over a fixed
 * duration. A spring uses the closed-form step response of a damped spring of unit mass, whose
 * natural angular frequency is 2π / response. A spring's duration is its settling time, worked out
 * once when it is made. retimed() changes that duration and scales the spring's own clock to
 * match, so progress() still reaches 1 at the new length.
 */
#include "HarbrixUI/motion/Animation.h"

#include <cmath>
#include <numbers>

namespace HarbrixUI {

namespace {

// A spring counts as settled once it stays within this fraction of the
// distance from its target.
constexpr double settledWithin = 0.001;

} // namespace

Animation Animation::timing(double duration, TimingCurve curve)
{
    Animation animation;
    animation.m_kind = Kind::timing;
    animation.m_duration = duration;
    animation.m_curve = curve;
    return animation;
}

Animation Animation::spring(double response, double dampingFraction)
{
    Animation animation;
    animation.m_kind = Kind::spring;
    animation.m_response = response;
    animation.m_dampingFraction = dampingFraction;
    animation.m_duration = animation.settlingDuration();
    return animation;
}

double Animation::stiffness() const
{
    // Stiffness is ω² because the mass is 1: a response of 0.5 s gives ω = 4π ≈ 12.57 and a
    // stiffness of about 158.
    const double omega = 2 * std::numbers::pi / m_response;
    return omega * omega;
}

double Animation::damping() const
{
    // Critical damping, 2 * sqrt(stiffness), times the damping fraction.
    return 4 * std::numbers::pi * m_dampingFraction / m_response;
}

Animation Animation::retimed(double duration) const
{
    Animation animation = *this;
    // A non-positive target, or a zero duration, returns an unchanged copy and avoids a division
    // by zero.
    if (duration > 0 && m_duration > 0) {
        // A spring that settles in 1.2 s, retimed to 0.6 s, gets a time scale of 2 and runs its
        // own clock twice as fast. A timing animation already divides by the new duration, so its
        // scale goes unread.
        animation.m_timeScale = m_timeScale * m_duration / duration;
        animation.m_duration = duration;
    }
    return animation;
}

double Animation::progress(double seconds) const
{
    if (seconds <= 0)
        return 0;
    // Exactly 1 from the duration on, so a spring ends at its target although its formula only
    // comes within 0.001 of it.
    if (seconds >= m_duration)
        return 1;
    if (m_kind == Kind::timing)
        return m_curve.valueAt(seconds / m_duration);
    return springPosition(seconds * m_timeScale);
}

double Animation::springPosition(double t) const
{
    const double omega = 2 * std::numbers::pi / m_response;
    const double zeta = m_dampingFraction;
    // Underdamped, critically damped and overdamped springs each have their own closed form; ζ = 0
    // gives an undamped cosine.
    if (zeta < 1) {
        const double decay = zeta * omega;
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        return 1 - std::exp(-decay * t) * (std::cos(omegaD * t) + decay / omegaD * std::sin(omegaD * t));
    }
    if (zeta == 1)
        return 1 - std::exp(-omega * t) * (1 + omega * t);
    const double root = std::sqrt(zeta * zeta - 1);
    const double r1 = -omega * (zeta - root);
    const double r2 = -omega * (zeta + root);
    return 1 - (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r2 - r1);
}

double Animation::settlingDuration() const
{
    const double omega = 2 * std::numbers::pi / m_response;
    const double zeta = m_dampingFraction;
    if (zeta > 0 && zeta < 1) {
        // The oscillation stays inside its decaying envelope.
        return std::log(1 / (settledWithin * std::sqrt(1 - zeta * zeta))) / (zeta * omega);
    }
    // Without overshoot the spring only approaches its target: step along.
    constexpr double step = 0.001;
    constexpr double longest = 10;
    double t = 0;
    // Steps of 1 ms, stopping at 10 s at most. ζ = 0 never settles, so it stops there.
    while (t < longest && std::abs(1 - springPosition(t)) > settledWithin)
        t += step;
    return t;
}

} // namespace HarbrixUI
