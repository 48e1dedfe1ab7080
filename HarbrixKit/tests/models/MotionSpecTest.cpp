/*
 * Pins the animation presets: eight timings and five springs in a fixed order, equality of curves,
 * the reduced-motion substitutes for timings and springs, the stagger delay, the spring constants
 * and the text form of a spring.
 */
#include "HarbrixKit/models/MotionSpec.h"

#include <gtest/gtest.h>

using namespace HarbrixKit;
using MotionSpec::Curve;
using MotionSpec::Spring;
using MotionSpec::Timing;

TEST(MotionSpec, PresetsKeepTheirOrderAndValues)
{
    const QList<Timing> timings{
        {0.12, Curve::easeOut()}, {0.18, Curve::easeOut()}, {0.28, Curve::easeInOut()},
        {0.32, Curve::bezier(0.16, 1, 0.3, 1)}, {0.2, Curve::easeIn()}, {0.6, Curve::easeOut()},
        {0.7, Curve::easeOut()}, {0.8, Curve::easeInOut()},
    };
    // The lists are compared in order, so adding, removing or reordering a preset fails here.
    EXPECT_EQ(MotionSpec::timings(), timings);
    const QList<Spring> springs{{0.35, 0.8}, {0.7, 0.8}, {0.3, 0.72}, {0.42, 0.78}, {0.36, 0.9}};
    EXPECT_EQ(MotionSpec::springs(), springs);
}

TEST(MotionSpec, CurvesCompareControlPointsOnlyForBezier)
{
    EXPECT_EQ(MotionSpec::emphasized, (Timing{0.32, Curve::bezier(0.16, 1, 0.3, 1)}));
    EXPECT_NE(MotionSpec::emphasized, (Timing{0.32, Curve::easeInOut()}));
    EXPECT_NE(Curve::bezier(0.16, 1, 0.3, 1), Curve::bezier(0.16, 1, 0.3, 0.9));
    EXPECT_NE(Curve::easeIn(), Curve::easeOut());
    // Curves other than Bezier compare by kind only, so a changed x1 on easeOut still compares
    // equal.
    Curve stray = Curve::easeOut();
    stray.x1 = 0.5;
    EXPECT_EQ(stray, Curve::easeOut());
}

TEST(MotionSpec, ReducedTimingSubstitutes)
{
    struct Case { const char *name; Timing timing; std::optional<Timing> reduced; };
    const Timing easeInOut15{0.15, Curve::easeInOut()};
    // The cases show the rule: each timing becomes easeInOut at its own length capped to 0.15 s,
    // so 0.12 and 0 keep their lengths; only a 0.6 s easeOut, the slow preset or a caller's copy
    // of it, has no substitute.
    const Case cases[] = {
        {"tap keeps its length", MotionSpec::tap, Timing{0.12, Curve::easeInOut()}},
        {"quick", MotionSpec::quick, easeInOut15},
        {"standard", MotionSpec::standard, easeInOut15},
        {"emphasized loses its curve", MotionSpec::emphasized, easeInOut15},
        {"exit", MotionSpec::exit, easeInOut15},
        {"slow is none", MotionSpec::slow, std::nullopt},
        {"slower", MotionSpec::slower, easeInOut15},
        {"slowest", MotionSpec::slowest, easeInOut15},
        {"0.6 s ease-in is not slow", {0.6, Curve::easeIn()}, easeInOut15},
        {"0.6 s ease-in-out is not slow", {0.6, Curve::easeInOut()}, easeInOut15},
        {"a caller's 0.6 s ease-out is slow", {0.6, Curve::easeOut()}, std::nullopt},
        {"zero length", {0, Curve::easeIn()}, Timing{0, Curve::easeInOut()}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MotionSpec::reducedTiming(c.timing), c.reduced) << c.name;
}

TEST(MotionSpec, ReducedSpringSubstitutes)
{
    const Timing easeInOut15{0.15, Curve::easeInOut()};
    // Only gentle (0.7, 0.8) has no substitute; changing either number, as in (0.7, 0.9) or (0.71,
    // 0.8), gives the 0.15 s easeInOut.
    EXPECT_EQ(MotionSpec::reducedSpring(MotionSpec::gentle), std::nullopt);
    for (const Spring &spring : {MotionSpec::snappy, MotionSpec::bouncy, MotionSpec::soft, MotionSpec::firm})
        EXPECT_EQ(MotionSpec::reducedSpring(spring), easeInOut15) << spring.description().toStdString();
    EXPECT_EQ(MotionSpec::reducedSpring({0.7, 0.9}), easeInOut15);
    EXPECT_EQ(MotionSpec::reducedSpring({0.71, 0.8}), easeInOut15);
}

TEST(MotionSpec, StaggerDelayIsClampedToSixSteps)
{
    // Each step adds 0.03 s and the step count is clamped to 0..6: 2 gives 0.06, while 40 is
    // clamped to 6 and gives 0.18.
    EXPECT_DOUBLE_EQ(MotionSpec::staggerDelay(-3), 0);
    EXPECT_DOUBLE_EQ(MotionSpec::staggerDelay(0), 0);
    EXPECT_DOUBLE_EQ(MotionSpec::staggerDelay(2), 0.06);
    EXPECT_DOUBLE_EQ(MotionSpec::staggerDelay(6), 0.18);
    EXPECT_DOUBLE_EQ(MotionSpec::staggerDelay(40), 0.18);
}

TEST(MotionSpec, SpringConstantsForUnitMass)
{
    // The values fit unit mass with stiffness (2π/0.35)² ≈ 322.27 and damping 4π·0.8/0.35 ≈ 28.72;
    // for gentle, (2π/0.7)² ≈ 80.57.
    EXPECT_NEAR(MotionSpec::snappy.stiffness(), 322.27, 0.01);
    EXPECT_NEAR(MotionSpec::snappy.dampingCoefficient(), 28.72, 0.01);
    EXPECT_NEAR(MotionSpec::bouncy.stiffness(), 438.65, 0.01);
    EXPECT_NEAR(MotionSpec::bouncy.dampingCoefficient(), 30.16, 0.01);
    EXPECT_NEAR(MotionSpec::gentle.stiffness(), 80.57, 0.01);
}

TEST(MotionSpec, SpringDescriptionUsesTheShortestNumbers)
{
    EXPECT_EQ(MotionSpec::firm.description(), QStringLiteral("spring(0.36, 0.9)"));
    EXPECT_EQ(MotionSpec::snappy.description(), QStringLiteral("spring(0.35, 0.8)"));
    // Numbers print in the shortest form that reads back the same, so 1 prints with no decimals
    // and 0.1 + 0.2 prints all its digits.
    EXPECT_EQ((Spring{0.1 + 0.2, 1}).description(), QStringLiteral("spring(0.30000000000000004, 1)"));
}
