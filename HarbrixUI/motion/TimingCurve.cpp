#include "HarbrixUI/motion/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace HarbrixUI {

namespace {

// One coordinate of the cubic through 0, a, b and 1 at parameter t.
double cubic(double a, double b, double t)
{
    const double u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}

double slope(double a, double b, double t)
{
    const double u = 1 - t;
    return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
}

} // namespace

double TimingCurve::valueAt(double time) const
{
    const double x = std::clamp(time, 0.0, 1.0);
    if (x == 0 || x == 1)
        return x;

    // Find the curve parameter whose x is `x`: Newton's method first, then
    // bisection where the slope is too flat to trust.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = cubic(m_x1, m_x2, t) - x;
        if (std::abs(error) < 1e-7)
            return cubic(m_y1, m_y2, t);
        const double d = slope(m_x1, m_x2, t);
        if (std::abs(d) < 1e-6)
            break;
        t = std::clamp(t - error / d, 0.0, 1.0);
    }
    double low = 0;
    double high = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        const double current = cubic(m_x1, m_x2, t);
        if (std::abs(current - x) < 1e-7)
            break;
        (current < x ? low : high) = t;
        t = (low + high) / 2;
    }
    return cubic(m_y1, m_y2, t);
}

} // namespace HarbrixUI
