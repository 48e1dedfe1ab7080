/*
 * Checks Transition, which moves a value toward a target along an Animation on the driver's clock
 * and emits valueChanged and finished. The value is compared with Animation::progress at set
 * times, and finished is counted once per completed move. The tests cover delays, retargeting from
 * the current value and spring overshoot. A missing animation, an off-screen owner or a hidden
 * owner makes the end value show at once.
 */
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/Transition.h"

#include "TestAnimationDriver.h"

#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

struct Shown
{
    // The owner is shown because a hidden owner makes the transition jump straight to its end.
    Shown() { widget.show(); }
    QWidget widget;
};

} // namespace

TEST(Transition, FollowsItsAnimationOnTheDriversClock)
{
    TestAnimationDriver driver;
    Shown owner;
    Transition transition(&owner.widget);
    QSignalSpy finished(&transition, &Transition::finished);
    const Animation animation = Animation::timing(0.2, TimingCurve::easeInOut());

    transition.animateTo(10, animation);
    EXPECT_TRUE(transition.isRunning());
    EXPECT_EQ(transition.value(), 0);
    driver.advance(50);
    // Starting from 0, the value is the target times the animation's progress at the elapsed time.
    EXPECT_NEAR(transition.value(), 10 * animation.progress(0.05), 0.01);
    driver.advance(50);
    // At 100 ms, half of 0.2 s, the symmetric ease-in-out sits exactly at its midpoint: 10 × 0.5 =
    // 5.
    EXPECT_NEAR(transition.value(), 5, 0.01);
    EXPECT_EQ(finished.count(), 0);
    // Advancing past the end leaves exactly the target, and finished has fired exactly once.
    driver.advance(120);
    EXPECT_EQ(transition.value(), 10);
    EXPECT_FALSE(transition.isRunning());
    EXPECT_EQ(finished.count(), 1);
}

TEST(Transition, WithoutAnimationTheEndShowsAtOnceAndFinishedStillComes)
{
    struct Case { const char *name; bool shown; bool offscreen; std::optional<Animation> animation; };
    const Case cases[] = {
        {"no animation", true, false, std::nullopt},
        {"off screen", true, true, Motion::snappy()},
        {"hidden owner", false, false, Motion::snappy()},
    };
    for (const Case &c : cases) {
        QWidget owner;
        if (c.shown)
            owner.show();
        setOffscreen(&owner, c.offscreen);
        Transition transition(&owner);
        QSignalSpy finished(&transition, &Transition::finished);
        QSignalSpy changed(&transition, &Transition::valueChanged);
        // Each case gets a single valueChanged straight to 1 and a single finished, with nothing
        // left running.
        transition.animateTo(1, c.animation);
        EXPECT_EQ(transition.value(), 1) << c.name;
        EXPECT_FALSE(transition.isRunning()) << c.name;
        EXPECT_EQ(finished.count(), 1) << c.name;
        EXPECT_EQ(changed.count(), 1) << c.name;
    }
}

TEST(Transition, WaitsOutItsDelay)
{
    TestAnimationDriver driver;
    Shown owner;
    Transition transition(&owner.widget);
    // The third argument is a 0.18 s delay before a linear 0.1 s run. At 170 ms the value has not
    // moved. At 230 ms it is 50 ms into the run, so 0.5, and by 290 ms it is done.
    transition.animateTo(1, Animation::timing(0.1, TimingCurve(0, 0, 1, 1)), 0.18);
    driver.advance(170);
    EXPECT_EQ(transition.value(), 0);
    driver.advance(60);
    EXPECT_NEAR(transition.value(), 0.5, 0.01);
    driver.advance(60);
    EXPECT_EQ(transition.value(), 1);
}

TEST(Transition, ANewTargetStartsFromWhereTheValueIs)
{
    TestAnimationDriver driver;
    Shown owner;
    Transition transition(&owner.widget);
    QSignalSpy finished(&transition, &Transition::finished);
    const Animation linear = Animation::timing(0.1, TimingCurve(0, 0, 1, 1));
    transition.animateTo(1, linear);
    driver.advance(50);
    const double midway = transition.value();
    EXPECT_NEAR(midway, 0.5, 0.01);

    // The same target again lets the movement go on.
    transition.animateTo(1, linear);
    // The repeated target did not restart the run: 70 ms into the original 0.1 s gives 0.7.
    driver.advance(20);
    EXPECT_NEAR(transition.value(), 0.7, 0.01);

    // A new target starts from the current 0.7 rather than jumping. 50 ms of the linear 0.1 s run
    // halves the distance to 0, giving 0.35.
    transition.animateTo(0, linear);
    EXPECT_NEAR(transition.value(), 0.7, 0.01);
    driver.advance(50);
    EXPECT_NEAR(transition.value(), 0.35, 0.01);
    driver.advance(60);
    EXPECT_EQ(transition.value(), 0);
    // Only the last run finished; the interrupted runs emitted no finished.
    EXPECT_EQ(finished.count(), 1);
}

TEST(Transition, SpringsOvershootAndComeToRest)
{
    TestAnimationDriver driver;
    Shown owner;
    Transition transition(&owner.widget);
    transition.animateTo(1, Motion::pop());
    double peak = 0;
    // 100 steps of 10 ms make 1 s, which is long enough for pop to overshoot and come to rest
    // exactly on 1.
    for (int i = 0; i < 100; ++i) {
        driver.advance(10);
        peak = std::max(peak, transition.value());
    }
    EXPECT_GT(peak, 1.02);
    EXPECT_EQ(transition.value(), 1);
}
