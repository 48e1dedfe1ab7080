#pragma once

#include "HarbrixKit/models/MotionSpec.h"
#include "HarbrixUI/motion/Animation.h"

#include <optional>

// Every animation of the kit comes from here: the thirteen presets, and the
// conversions of any timing or spring, with or without the reduced-motion
// substitute. No piece picks its own duration, curve or spring.
//
// The presets are built from the kit's MotionSpec values: press from tap,
// enter from emphasized, count from slow, focal from slower, crossfade from
// slowest, fill from gentle, pop from bouncy, settle from soft and collapse
// from firm; quick, standard, exit and snappy keep their names.
namespace HarbrixUI::Motion {

[[nodiscard]] const Animation &press();     // ease-out 0.12 s
[[nodiscard]] const Animation &quick();     // ease-out 0.18 s
[[nodiscard]] const Animation &standard();  // ease-in-out 0.28 s
[[nodiscard]] const Animation &enter();     // curve (0.16, 1) (0.3, 1), 0.32 s
[[nodiscard]] const Animation &exit();      // ease-in 0.2 s
[[nodiscard]] const Animation &count();     // ease-out 0.6 s
[[nodiscard]] const Animation &focal();     // ease-out 0.7 s
[[nodiscard]] const Animation &crossfade(); // ease-in-out 0.8 s
[[nodiscard]] const Animation &snappy();    // spring 0.35 / 0.8
[[nodiscard]] const Animation &fill();      // spring 0.7 / 0.8
[[nodiscard]] const Animation &pop();       // spring 0.3 / 0.72
[[nodiscard]] const Animation &settle();    // spring 0.42 / 0.78
[[nodiscard]] const Animation &collapse();  // spring 0.36 / 0.9

// Plain conversions, never reduced.
[[nodiscard]] Animation animation(const HarbrixKit::MotionSpec::Timing &timing);
[[nodiscard]] Animation animation(const HarbrixKit::MotionSpec::Spring &spring);

// With `reduce`, the reduced-motion substitute; empty means the change
// happens at once.
[[nodiscard]] std::optional<Animation> animation(const HarbrixKit::MotionSpec::Timing &timing, bool reduce);
[[nodiscard]] std::optional<Animation> animation(const HarbrixKit::MotionSpec::Spring &spring, bool reduce);

// The snappy, settle and collapse springs, or a 0.15 s ease-in-out under
// reduced motion; never empty.
[[nodiscard]] Animation snappy(bool reduce);
[[nodiscard]] Animation grow(bool reduce);
[[nodiscard]] Animation shrink(bool reduce);

// The fill spring, or nothing under reduced motion.
[[nodiscard]] std::optional<Animation> fill(bool reduce);

// The timing curve of a MotionSpec curve.
[[nodiscard]] TimingCurve timingFunction(const HarbrixKit::MotionSpec::Curve &curve);

} // namespace HarbrixUI::Motion
