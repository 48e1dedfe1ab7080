/*
 * Drives StateSymbol through its faces on a KitStage, with a TestAnimationDriver standing in for
 * the animation clock. A face given at construction is shown still. A change of face may add or
 * drop the looping TurningRing, draw a CheckDraw once, or cross-fade a new count. Being off
 * screen, reduced motion and the ring's own time limit each stop the ring from turning.
 */
#include "HarbrixUI/motion/CheckDraw.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/StateSymbol.h"
#include "HarbrixUI/motion/TurningRing.h"

#include "KitStage.h"
#include "TestAnimationDriver.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

struct Stage
{
    // The result of the exposure wait is not checked, so a stage that is never exposed still runs
    // its test.
    explicit Stage(bool offscreen = false)
    {
        setOffscreen(&stage.root, offscreen);
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&stage.root);
    }
    StateSymbol *add(StateFace face)
    {
        auto *symbol = new StateSymbol(face, 18, 20);
        // Every symbol is built with the same sizes and placed in an 18×18 rect at (10, 10).
        return stage.place(symbol, QRect(10, 10, 18, 18));
    }
    KitStage stage;
};

// Two rounds, so events posted while the first round runs are handled by the second.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

TEST(StateFace, CountsMatterOnlyForFound)
{
    EXPECT_EQ(StateFace::found(3), StateFace::found(3));
    EXPECT_NE(StateFace::found(3), StateFace::found(4));
    // A done face built with a count of 1 equals done(), so the count plays no part outside found.
    EXPECT_EQ((StateFace{StateFace::Kind::done, 1}), StateFace::done());
    EXPECT_NE(StateFace::waiting(), StateFace::off());
}

TEST(StateSymbol, RingWidthAndCountSizeFollowTheGlyphSize)
{
    // The width is the glyph size over 12, never below 1.5: 12 gives 1.5 and 36 gives 3. A
    // one-digit count gets half the glyph size, 7 at 18 giving 9, and −4 at 20 gets the same 10.
    // The two-digit 12 at 20 drops to 8.
    EXPECT_EQ(StateSymbol::lineWidth(18), 1.5);
    EXPECT_EQ(StateSymbol::lineWidth(12), 1.5);
    EXPECT_EQ(StateSymbol::lineWidth(36), 3);
    EXPECT_EQ(StateSymbol::countPoints(7, 18), 9);
    EXPECT_EQ(StateSymbol::countPoints(-4, 20), 10);
    EXPECT_EQ(StateSymbol::countPoints(12, 20), 8);
}

TEST(StateSymbol, ShownDoneShowsTheStillDiscAndTurningDoneDrawsTheCheckOnce)
{
    TestAnimationDriver driver;
    Stage stage;
    StateSymbol *symbol = stage.add(StateFace::done());
    // Done given at construction shows the still disc: no done drawing and no check.
    EXPECT_FALSE(symbol->drawsDone());
    EXPECT_EQ(symbol->check(), nullptr);

    symbol->setFace(StateFace::working());
    ASSERT_NE(symbol->ring(), nullptr);
    EXPECT_TRUE(symbol->ring()->isLooping());
    // Going from working to done drops the ring and creates the check in its place.
    symbol->setFace(StateFace::done());
    EXPECT_EQ(symbol->ring(), nullptr);
    ASSERT_NE(symbol->check(), nullptr);
    settle();
    EXPECT_TRUE(symbol->check()->isDrawn());
    CheckDraw *check = symbol->check();

    // Setting the same done face again keeps the existing check rather than drawing it anew.
    symbol->setFace(StateFace::done());
    EXPECT_EQ(symbol->check(), check);
    symbol->setFace(StateFace::found(2));
    EXPECT_FALSE(symbol->drawsDone());
    EXPECT_EQ(symbol->check(), nullptr);
}

TEST(StateSymbol, AChangeOfCountCrossFadesWithTheQuickTiming)
{
    struct Case { bool reduce; double seconds; };
    // Without reduction a count change fades over the quick timing's 0.18 s, and under reduction
    // over the 0.15 s substitute.
    for (const Case c : {Case{false, 0.18}, Case{true, 0.15}}) {
        TestAnimationDriver driver;
        Stage stage;
        reduceMotion(&stage.stage.root, c.reduce);
        StateSymbol *symbol = stage.add(StateFace::found(3));
        symbol->setFace(StateFace::found(4));
        EXPECT_EQ(symbol->fade(), 0) << c.reduce;
        // 20 ms before the end the fade is still below 1; 10 ms past the end it is exactly 1.
        driver.advanceSeconds(c.seconds - 0.02);
        EXPECT_LT(symbol->fade(), 1) << c.reduce;
        driver.advanceSeconds(0.03);
        EXPECT_EQ(symbol->fade(), 1) << c.reduce;
        EXPECT_EQ(symbol->check(), nullptr);
    }
}

TEST(StateSymbol, OffScreenTheRingStandsAndDoneIsTheStillDisc)
{
    TestAnimationDriver driver;
    // Off screen the ring is created but does not loop. Done then goes straight to the still disc,
    // with no check.
    Stage stage(true);
    StateSymbol *symbol = stage.add(StateFace::waiting());
    symbol->setFace(StateFace::working());
    ASSERT_NE(symbol->ring(), nullptr);
    EXPECT_FALSE(symbol->ring()->isLooping());
    symbol->setFace(StateFace::done());
    EXPECT_TRUE(symbol->drawsDone());
    EXPECT_EQ(symbol->check(), nullptr);
}

TEST(StateSymbol, TheRingStandsUnderReducedMotionAndStopsForGoodAfterItsTime)
{
    TestAnimationDriver driver;
    Stage stage;
    StateSymbol *symbol = stage.add(StateFace::working());
    ASSERT_TRUE(symbol->ring()->isLooping());
    // Toggling reduced motion on the root stops and restarts an existing ring at once.
    reduceMotion(&stage.stage.root, true);
    EXPECT_FALSE(symbol->ring()->isLooping());
    reduceMotion(&stage.stage.root, false);
    EXPECT_TRUE(symbol->ring()->isLooping());

    stage.stage.root.hide();
    // 21 s pass on the driver's clock while the root is hidden, which is past the ring's time
    // limit. Showing it again does not restart the ring.
    driver.advanceSeconds(21);
    stage.stage.root.show();
    settle();
    EXPECT_FALSE(symbol->ring()->isLooping());
}
