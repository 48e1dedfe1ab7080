#pragma once

#include "HarbrixUI/motion/TimingCurve.h"

#include <QList>

namespace HarbrixUI {

// One repeating movement of a looping view's drawing: each track moves one
// property of the drawing from `from` to `to` in `duration` seconds, then
// starts over, or first comes back when it autoreverses.
struct Loop
{
    enum class Property {
        opacity,      // rests at 1
        rotation,     // clockwise radians about the centre; rests at 0
        scale,        // about the centre; rests at 1
        translationY, // points upwards; rests at 0
        dashPhase,    // points along the stroke; rests at 0
    };

    struct Track
    {
        Property property;
        double from;
        double to;

        bool operator==(const Track &) const = default;
    };

    QList<Track> tracks;
    double duration = 1;
    bool autoreverses = false;
    TimingCurve curve = linear();
    // The most frames a second the drawing is redrawn while it loops.
    int framesPerSecond = 30;

    [[nodiscard]] static constexpr TimingCurve linear() { return {0, 0, 1, 1}; }
    [[nodiscard]] static double rest(Property property);

    // The value of `property` `seconds` after the loop was attached; its rest
    // value when no track moves it.
    [[nodiscard]] double value(Property property, double seconds) const;

    bool operator==(const Loop &) const = default;
};

} // namespace HarbrixUI
