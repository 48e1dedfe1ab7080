/*
 * Builds the kit's Animations from MotionSpec timings and springs. Each preset is created once, on
 * first call, and returned by reference. With reduce set, the reduced overloads ask MotionSpec for
 * a substitute timing, so a spring may become a timing, or the result may be empty when the change
 * should happen at once. The snappy, grow and shrink helpers put a fixed 0.15 s ease-in-out in
 * place of an empty result. timingFunction maps a MotionSpec curve onto a TimingCurve.
 */
#include "HarbrixUI/motion/Motion.h"

namespace HarbrixUI::Motion {

namespace MS = HarbrixKit::MotionSpec;

namespace {

// Used where a caller needs some animation even when reduced motion leaves none.
Animation always(const std::optional<Animation> &animation)
{
    return animation.value_or(Motion::animation(MS::Timing{0.15, MS::Curve::easeInOut()}));
}

} // namespace

const Animation &press()
{
    // A function-local static: built once on the first call and shared by every caller.
    static const Animation animation = Motion::animation(MS::tap);
    return animation;
}

const Animation &quick()
{
    static const Animation animation = Motion::animation(MS::quick);
    return animation;
}

const Animation &standard()
{
    static const Animation animation = Motion::animation(MS::standard);
    return animation;
}

const Animation &enter()
{
    static const Animation animation = Motion::animation(MS::emphasized);
    return animation;
}

const Animation &exit()
{
    static const Animation animation = Motion::animation(MS::exit);
    return animation;
}

const Animation &count()
{
    static const Animation animation = Motion::animation(MS::slow);
    return animation;
}

const Animation &focal()
{
    static const Animation animation = Motion::animation(MS::slower);
    return animation;
}

const Animation &crossfade()
{
    static const Animation animation = Motion::animation(MS::slowest);
    return animation;
}

const Animation &snappy()
{
    static const Animation animation = Motion::animation(MS::snappy);
    return animation;
}

const Animation &fill()
{
    static const Animation animation = Motion::animation(MS::gentle);
    return animation;
}

const Animation &pop()
{
    static const Animation animation = Motion::animation(MS::bouncy);
    return animation;
}

const Animation &settle()
{
    static const Animation animation = Motion::animation(MS::soft);
    return animation;
}

const Animation &collapse()
{
    static const Animation animation = Motion::animation(MS::firm);
    return animation;
}

Animation animation(const MS::Timing &timing)
{
    // The curve goes through timingFunction, so named curves use the kit's own TimingCurves.
    return Animation::timing(timing.duration, timingFunction(timing.curve));
}

Animation animation(const MS::Spring &spring)
{
    return Animation::spring(spring.response, spring.damping);
}

// These two overloads are where every piece of the kit takes the
// reduced-motion substitute.
std::optional<Animation> animation(const MS::Timing &timing, bool reduce)
{
    if (!reduce)
        return animation(timing);
    const std::optional<MS::Timing> substitute = MS::reducedTiming(timing);
    // No substitute means the change happens at once, so the result is empty.
    if (!substitute)
        return std::nullopt;
    return animation(*substitute);
}

std::optional<Animation> animation(const MS::Spring &spring, bool reduce)
{
    if (!reduce)
        return animation(spring);
    // Under reduced motion a spring is replaced by a timing, never by a gentler spring.
    const std::optional<MS::Timing> substitute = MS::reducedSpring(spring);
    if (!substitute)
        return std::nullopt;
    return animation(*substitute);
}

Animation snappy(bool reduce)
{
    // When MotionSpec gives snappy no reduced substitute, this falls back to 0.15 s ease-in-out.
    return always(animation(MS::snappy, reduce));
}

Animation grow(bool reduce)
{
    return always(animation(MS::soft, reduce));
}

Animation shrink(bool reduce)
{
    return always(animation(MS::firm, reduce));
}

std::optional<Animation> fill(bool reduce)
{
    // Unlike grow and shrink, this may be empty; callers must then apply the change at once.
    return animation(MS::gentle, reduce);
}

TimingCurve timingFunction(const MS::Curve &curve)
{
    switch (curve.kind) {
    case MS::Curve::Kind::easeOut: return TimingCurve::easeOut();
    case MS::Curve::Kind::easeIn: return TimingCurve::easeIn();
    case MS::Curve::Kind::easeInOut: return TimingCurve::easeInOut();
    // A bezier curve falls through to its own control points.
    case MS::Curve::Kind::bezier: break;
    }
    // The control points are read only for bezier curves; named kinds ignore them.
    return {curve.x1, curve.y1, curve.x2, curve.y2};
}

} // namespace HarbrixUI::Motion
