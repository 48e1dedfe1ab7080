#pragma once

#include <QList>
#include <QString>

#include <optional>

// The kit's named movements as plain numbers: eight timings, five springs and
// what each becomes when the user asks the system to reduce motion.
namespace HarbrixKit::MotionSpec {

struct Curve
{
    enum class Kind { bezier, easeOut, easeIn, easeInOut };

    Kind kind = Kind::easeInOut;
    // Control points of a cubic timing curve from (0, 0) to (1, 1); bezier only.
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;

    [[nodiscard]] static constexpr Curve bezier(double x1, double y1, double x2, double y2)
    {
        return {Kind::bezier, x1, y1, x2, y2};
    }
    [[nodiscard]] static constexpr Curve easeOut() { return {Kind::easeOut}; }
    [[nodiscard]] static constexpr Curve easeIn() { return {Kind::easeIn}; }
    [[nodiscard]] static constexpr Curve easeInOut() { return {Kind::easeInOut}; }

    // The control points count only for bezier curves.
    constexpr bool operator==(const Curve &other) const
    {
        if (kind != other.kind)
            return false;
        return kind != Kind::bezier
            || (x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2);
    }
};

struct Timing
{
    double duration = 0; // seconds
    Curve curve;

    constexpr bool operator==(const Timing &) const = default;
};

struct Spring
{
    double response = 0; // seconds: the period of the undamped oscillation
    double damping = 0;  // damping fraction, 1 being critically damped

    // The spring's constants for a mass of 1.
    [[nodiscard]] double stiffness() const;
    [[nodiscard]] double dampingCoefficient() const;

    // "spring(0.35, 0.8)"
    [[nodiscard]] QString description() const;

    constexpr bool operator==(const Spring &) const = default;
};

inline constexpr Timing tap{0.12, Curve::easeOut()};
inline constexpr Timing quick{0.18, Curve::easeOut()};
inline constexpr Timing standard{0.28, Curve::easeInOut()};
inline constexpr Timing emphasized{0.32, Curve::bezier(0.16, 1, 0.3, 1)};
inline constexpr Timing exit{0.2, Curve::easeIn()};
inline constexpr Timing slow{0.6, Curve::easeOut()};
inline constexpr Timing slower{0.7, Curve::easeOut()};
inline constexpr Timing slowest{0.8, Curve::easeInOut()};

inline constexpr Spring snappy{0.35, 0.8};
inline constexpr Spring gentle{0.7, 0.8};
inline constexpr Spring bouncy{0.3, 0.72};
inline constexpr Spring soft{0.42, 0.78};
inline constexpr Spring firm{0.36, 0.9};

// The presets above in declaration order.
[[nodiscard]] const QList<Timing> &timings();
[[nodiscard]] const QList<Spring> &springs();

// What a timing or spring becomes under reduced motion; empty means no
// animation at all.
[[nodiscard]] std::optional<Timing> reducedTiming(const Timing &timing);
[[nodiscard]] std::optional<Timing> reducedSpring(const Spring &spring);

// Start delay in seconds of the item at `index` in a staggered entrance.
[[nodiscard]] double staggerDelay(int index);

} // namespace HarbrixKit::MotionSpec
