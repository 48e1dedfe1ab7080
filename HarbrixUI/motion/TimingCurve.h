#pragma once

#include <QPointF>

namespace HarbrixUI {

// A cubic timing curve from (0, 0) to (1, 1) through two control points: time
// in, progress out.
class TimingCurve
{
public:
    constexpr TimingCurve(double x1, double y1, double x2, double y2)
        : m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2)
    {}

    // The platform's named curves.
    [[nodiscard]] static constexpr TimingCurve easeOut() { return {0, 0, 0.58, 1}; }
    [[nodiscard]] static constexpr TimingCurve easeIn() { return {0.42, 0, 1, 1}; }
    [[nodiscard]] static constexpr TimingCurve easeInOut() { return {0.42, 0, 0.58, 1}; }

    [[nodiscard]] QPointF firstControlPoint() const { return {m_x1, m_y1}; }
    [[nodiscard]] QPointF secondControlPoint() const { return {m_x2, m_y2}; }

    // Progress at `time` (both from 0 to 1; time is clamped).
    [[nodiscard]] double valueAt(double time) const;

    constexpr bool operator==(const TimingCurve &) const = default;

private:
    double m_x1;
    double m_y1;
    double m_x2;
    double m_y2;
};

} // namespace HarbrixUI
