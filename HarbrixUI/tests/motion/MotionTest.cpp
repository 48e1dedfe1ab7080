/*
 * Checks the Motion presets, the reduced-motion substitutes for the Kit's motion specs, and the
 * spring and curve maths inside Animation and TimingCurve. Each preset is compared with an
 * Animation built by hand. With reduce set, Motion::animation either swaps a spec for a short
 * ease-in-out or drops it to no animation at all. With reduce false it must equal the one-argument
 * overload, so the flag only ever changes the reduced case. The spring tests pin unit mass,
 * stiffness and damping, settling time, overshoot and retiming; the curve tests pin control
 * points, symmetry and clamping.
 */
#include "HarbrixUI/motion/Motion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace HarbrixUI;
namespace MS = HarbrixKit::MotionSpec;

namespace {

// The substitute that reduced motion is expected to give in most cases: a plain ease-in-out timing
// of the given length in seconds.
Animation easeInOut(double duration)
{
    return Animation::timing(duration, TimingCurve::easeInOut());
}

} // namespace

TEST(Motion, PresetsConvertTheKitValues)
{
    struct Case { const char *name; const Animation &preset; Animation expected; };
    // Timing presets use the named curves except enter, whose control points (0.16, 1) and (0.3,
    // 1) rise steeply. Spring presets are built from two numbers, the second being the damping
    // fraction that SpringConstantsForUnitMass reads back.
    const Case cases[] = {
        {"press", Motion::press(), Animation::timing(0.12, TimingCurve::easeOut())},
        {"quick", Motion::quick(), Animation::timing(0.18, TimingCurve::easeOut())},
        {"standard", Motion::standard(), Animation::timing(0.28, TimingCurve::easeInOut())},
        {"enter", Motion::enter(), Animation::timing(0.32, TimingCurve(0.16, 1, 0.3, 1))},
        {"exit", Motion::exit(), Animation::timing(0.2, TimingCurve::easeIn())},
        {"count", Motion::count(), Animation::timing(0.6, TimingCurve::easeOut())},
        {"focal", Motion::focal(), Animation::timing(0.7, TimingCurve::easeOut())},
        {"crossfade", Motion::crossfade(), Animation::timing(0.8, TimingCurve::easeInOut())},
        {"snappy", Motion::snappy(), Animation::spring(0.35, 0.8)},
        {"fill", Motion::fill(), Animation::spring(0.7, 0.8)},
        {"pop", Motion::pop(), Animation::spring(0.3, 0.72)},
        {"settle", Motion::settle(), Animation::spring(0.42, 0.78)},
        {"collapse", Motion::collapse(), Animation::spring(0.36, 0.9)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.preset, c.expected) << c.name;
}

TEST(Motion, ReducedMotionSubstitutesEveryPreset)
{
    // An empty reduced value means the spec gets no animation at all under reduced motion, not
    // merely a shorter one.
    struct TimingCase { const char *name; MS::Timing timing; std::optional<Animation> reduced; };
    // press at 0.12 s keeps its own length, while every longer timing becomes 0.15 s ease-in-out.
    // Only MS::slow, the count preset, drops to none. A hand-built 0.6 s timing still gets the
    // 0.15 s substitute, so a spec's length alone does not make it vanish.
    const TimingCase timings[] = {
        {"press keeps its length", MS::tap, easeInOut(0.12)},
        {"quick", MS::quick, easeInOut(0.15)},
        {"standard", MS::standard, easeInOut(0.15)},
        {"enter loses its curve", MS::emphasized, easeInOut(0.15)},
        {"exit", MS::exit, easeInOut(0.15)},
        {"count is none", MS::slow, std::nullopt},
        {"focal", MS::slower, easeInOut(0.15)},
        {"crossfade", MS::slowest, easeInOut(0.15)},
        {"0.6 s ease-in-out", {0.6, MS::Curve::easeInOut()}, easeInOut(0.15)},
    };
    for (const TimingCase &c : timings) {
        EXPECT_EQ(Motion::animation(c.timing, true), c.reduced) << c.name;
        // With reduce false the result must be exactly what the one-argument overload gives.
        EXPECT_EQ(Motion::animation(c.timing, false), Motion::animation(c.timing)) << c.name;
    }

    struct SpringCase { const char *name; MS::Spring spring; std::optional<Animation> reduced; };
    // Only MS::gentle, the fill spring, vanishes. A hand-built spring with fill's 0.7 but damping
    // 0.5 is still substituted.
    const SpringCase springs[] = {
        {"snappy", MS::snappy, easeInOut(0.15)},
        {"fill is none", MS::gentle, std::nullopt},
        {"pop", MS::bouncy, easeInOut(0.15)},
        {"settle", MS::soft, easeInOut(0.15)},
        {"collapse", MS::firm, easeInOut(0.15)},
        {"0.7 s with other damping", {0.7, 0.5}, easeInOut(0.15)},
    };
    for (const SpringCase &c : springs) {
        EXPECT_EQ(Motion::animation(c.spring, true), c.reduced) << c.name;
        EXPECT_EQ(Motion::animation(c.spring, false), Motion::animation(c.spring)) << c.name;
    }
}

TEST(Motion, NamedSpringsNeverVanish)
{
    // Under reduce, snappy, grow and shrink fall back to 0.15 s ease-in-out, while fill returns
    // nullopt. Without reduce, grow and shrink are the settle and collapse springs.
    EXPECT_EQ(Motion::snappy(true), easeInOut(0.15));
    EXPECT_EQ(Motion::grow(true), easeInOut(0.15));
    EXPECT_EQ(Motion::shrink(true), easeInOut(0.15));
    EXPECT_EQ(Motion::snappy(false), Motion::snappy());
    EXPECT_EQ(Motion::grow(false), Motion::settle());
    EXPECT_EQ(Motion::shrink(false), Motion::collapse());
    EXPECT_EQ(Motion::fill(true), std::nullopt);
    EXPECT_EQ(Motion::fill(false), Motion::fill());
}

TEST(Motion, SpringConstantsForUnitMass)
{
    struct Case { const char *name; const Animation &spring; double stiffness; double damping; };
    // The expected stiffness equals (2π/first spring argument)². For snappy, 2π/0.35 ≈ 17.952, and
    // its square is ≈ 322.27. Damping is that 17.952 times 2 times the 0.8 fraction, ≈ 28.72.
    const Case cases[] = {
        {"snappy", Motion::snappy(), 322.27, 28.72},
        {"fill", Motion::fill(), 80.57, 14.36},
        {"pop", Motion::pop(), 438.65, 30.16},
        {"settle", Motion::settle(), 223.80, 23.34},
        {"collapse", Motion::collapse(), 304.62, 31.42},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.spring.kind(), Animation::Kind::spring) << c.name;
        // Mass is fixed at 1, so stiffness and damping carry all of the spring's shape.
        EXPECT_DOUBLE_EQ(c.spring.mass(), 1) << c.name;
        EXPECT_NEAR(c.spring.stiffness(), c.stiffness, 0.01) << c.name;
        EXPECT_NEAR(c.spring.damping(), c.damping, 0.01) << c.name;
        // Critical damping times the damping fraction.
        EXPECT_NEAR(c.spring.damping(), 2 * std::sqrt(c.spring.stiffness()) * c.spring.dampingFraction(), 1e-9);
    }
}

TEST(Motion, SpringsSettleWithinTheirDuration)
{
    // duration() is the spring's computed settling time, distinct from the first argument it was
    // built with.
    for (const Animation &spring : {Motion::snappy(), Motion::pop(), Motion::collapse(), Motion::fill()}) {
        const double duration = spring.duration();
        EXPECT_GT(duration, 0.2);
        EXPECT_LT(duration, 2.0);
        // Settled within a thousandth of the target by the end, and not
        // long before.
        EXPECT_NEAR(spring.progress(duration * 0.999), 1, 0.0011);
        // At 60% of the duration the spring is still more than a thousandth from rest, so duration
        // is not padded far past settling.
        EXPECT_GT(std::abs(spring.progress(duration * 0.6) - 1), 0.001);
        // At exactly the duration, progress snaps to exactly 1; at time zero it is exactly 0.
        EXPECT_EQ(spring.progress(duration), 1);
        EXPECT_EQ(spring.progress(0), 0);
    }
    // Under-damped springs pass their target; a critically damped one never does.
    double peak = 0;
    // Scans pop in 1 ms steps. Its 0.72 damping fraction must carry it more than 2% past the
    // target.
    for (double t = 0; t < Motion::pop().duration(); t += 0.001)
        peak = std::max(peak, Motion::pop().progress(t));
    EXPECT_GT(peak, 1.02);
    // A damping fraction of 1 is critical damping, so progress may approach 1 but must never
    // exceed it.
    const Animation critical = Animation::spring(0.4, 1);
    for (double t = 0; t < critical.duration(); t += 0.001)
        EXPECT_LE(critical.progress(t), 1.0);
}

TEST(Motion, RetimedAnimationsKeepTheirShape)
{
    const Animation spring = Motion::pop();
    // retimed(0.1) stretches the same curve onto 0.1 s. Time 0.05 there matches half of the
    // spring's own settling duration.
    const Animation quick = spring.retimed(0.1);
    EXPECT_DOUBLE_EQ(quick.duration(), 0.1);
    EXPECT_NEAR(quick.progress(0.05), spring.progress(spring.duration() / 2), 1e-9);
    EXPECT_EQ(quick.progress(0.1), 1);
}

TEST(TimingCurve, NamedCurvesUseThePlatformsControlPoints)
{
    // These are the standard cubic Bézier control points for ease-out, ease-in and ease-in-out.
    EXPECT_EQ(TimingCurve::easeOut(), TimingCurve(0, 0, 0.58, 1));
    EXPECT_EQ(TimingCurve::easeIn(), TimingCurve(0.42, 0, 1, 1));
    EXPECT_EQ(TimingCurve::easeInOut(), TimingCurve(0.42, 0, 0.58, 1));
    // timingFunction turns a Kit curve into a TimingCurve with the same control points.
    const TimingCurve enter = Motion::timingFunction(MS::emphasized.curve);
    EXPECT_EQ(enter.firstControlPoint(), QPointF(0.16, 1.0));
    EXPECT_EQ(enter.secondControlPoint(), QPointF(0.3, 1.0));
    EXPECT_EQ(Motion::timingFunction(MS::Curve::easeIn()), TimingCurve::easeIn());
}

TEST(TimingCurve, ValuesAlongTheCurve)
{
    const TimingCurve linear(0, 0, 1, 1);
    const TimingCurve easeInOut = TimingCurve::easeInOut();
    const TimingCurve easeOut = TimingCurve::easeOut();
    const TimingCurve enter(0.16, 1, 0.3, 1);
    // Stepping t by 0.05 accumulates floating error, which the tolerances of 1e-6 and 1e-9 absorb.
    for (double t = 0; t <= 1.0; t += 0.05) {
        EXPECT_NEAR(linear.valueAt(t), t, 1e-6);
        // Ease-in-out is point-symmetric about (0.5, 0.5), so the values at t and 1 − t sum to 1.
        EXPECT_NEAR(easeInOut.valueAt(t) + easeInOut.valueAt(1 - t), 1, 1e-6) << t;
        // Ease-out never falls below the linear diagonal.
        EXPECT_GE(easeOut.valueAt(t), t - 1e-9);
    }
    EXPECT_NEAR(easeInOut.valueAt(0.5), 0.5, 1e-6);
    // A steep start: most of the way is done early.
    EXPECT_GT(enter.valueAt(0.2), 0.75);
    // Inputs outside 0..1 clamp to the ends: −1 gives 0 and 2 gives 1.
    EXPECT_EQ(easeOut.valueAt(-1), 0);
    EXPECT_EQ(easeOut.valueAt(2), 1);
}
