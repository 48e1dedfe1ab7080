/*
 * Checks when a LoopLayerView runs its Loop. It runs only when it has a loop, sits in a shown
 * window that is not minimized, and the environment allows motion and is on screen. Hiding
 * detaches and resets what the view presents, and showing again restarts from the loop's start. A
 * stop time counts time spent hidden and takes effect at the next attach, and a new loop starts
 * its time afresh. Loop::value is checked on its own with a linear curve. fading() moves opacity
 * from 1 to 0.35 over 0.9 s and autoreverses.
 */
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/motion/LoopLayerView.h"
#include "HarbrixUI/motion/ReduceMotion.h"

#include "TestAnimationDriver.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace HarbrixUI;

namespace {

Loop fading()
{
    Loop loop;
    // One track: opacity from 1 to 0.35, as the halfway value 0.675 in the Loop test shows.
    loop.tracks = {{Loop::Property::opacity, 1, 0.35}};
    loop.duration = 0.9;
    loop.autoreverses = true;
    return loop;
}

struct Window
{
    // Waits until the window is exposed, since views attach only inside a shown window.
    Window()
    {
        root.resize(200, 100);
        root.show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&root);
    }
    // Each view is parented to root at construction, so root owns it.
    LoopLayerView *add(const std::optional<Loop> &loop = fading())
    {
        auto *view = new LoopLayerView(loop, &root);
        view->setGeometry(10, 10, 40, 40);
        view->show();
        return view;
    }
    QWidget root;
};

// Runs the event loop twice so changes from show, showMinimized, showNormal and close have been
// handled before the checks.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

TEST(LoopLayerView, AttachesOnlyInAShownWindow)
{
    TestAnimationDriver driver;
    // An unparented view has no window, so it does not loop until it is placed in the shown window
    // and shown.
    auto loose = std::make_unique<LoopLayerView>(fading());
    EXPECT_FALSE(loose->isLooping());

    Window window;
    loose->setParent(&window.root);
    loose->show();
    EXPECT_TRUE(loose->isLooping());
    driver.advanceSeconds(0.45);
    EXPECT_LT(loose->presented(Loop::Property::opacity), 0.9);

    LoopLayerView *without = window.add(std::nullopt);
    EXPECT_FALSE(without->isLooping());
    // Root now owns the view as its parent, so the unique_ptr gives it up instead of deleting it a
    // second time.
    loose.release();
}

TEST(LoopLayerView, HidingMinimizingOrClosingTheWindowDetachesAndShowingRestarts)
{
    TestAnimationDriver driver;
    Window window;
    LoopLayerView *view = window.add();
    driver.advanceSeconds(0.3);

    window.root.hide();
    EXPECT_FALSE(view->isLooping());
    // Detaching puts opacity back at its start value of 1.
    EXPECT_EQ(view->presented(Loop::Property::opacity), 1);
    window.root.show();
    settle();
    ASSERT_TRUE(view->isLooping());
    // Back from its start.
    EXPECT_EQ(view->presented(Loop::Property::opacity), 1);

    window.root.showMinimized();
    settle();
    EXPECT_FALSE(view->isLooping());
    window.root.showNormal();
    settle();
    EXPECT_TRUE(view->isLooping());

    window.root.close();
    settle();
    EXPECT_FALSE(view->isLooping());
}

TEST(LoopLayerView, AHiddenWindowHoldsNoFrames)
{
    TestAnimationDriver driver;
    Window window;
    QList<LoopLayerView *> views;
    // Twenty looping views keep the driver held; hiding the window lets go of every frame, and
    // deleting the views lets go after the window is shown again.
    for (int i = 0; i < 20; ++i)
        views.append(window.add());
    EXPECT_TRUE(driver.isHeld());
    window.root.hide();
    EXPECT_FALSE(driver.isHeld());
    for (const LoopLayerView *view : std::as_const(views))
        EXPECT_FALSE(view->isLooping());
    window.root.show();
    settle();
    EXPECT_TRUE(driver.isHeld());
    qDeleteAll(views);
    EXPECT_FALSE(driver.isHeld());
}

TEST(LoopLayerView, AStopTimeCountsHiddenTimeAndANewLoopStartsAfresh)
{
    TestAnimationDriver driver;
    Window window;
    auto *view = new LoopLayerView(std::nullopt, &window.root);
    // A 20 s stop time is set before the loop. After 5 s shown plus 25 s hidden, 30 s have passed,
    // so the view comes back expired.
    view->setStopsAfter(20);
    view->setLoop(fading());
    view->show();
    ASSERT_TRUE(view->isLooping());
    driver.advanceSeconds(5);
    window.root.hide();
    driver.advanceSeconds(25);
    window.root.show();
    settle();
    EXPECT_TRUE(view->isExpired());
    EXPECT_FALSE(view->isLooping());

    // A new loop resets the clock: it still runs at 19.5 s and has stopped by 20.5 s.
    view->setLoop(fading());
    EXPECT_TRUE(view->isLooping());
    driver.advanceSeconds(19.5);
    EXPECT_TRUE(view->isLooping());
    driver.advanceSeconds(1);
    EXPECT_FALSE(view->isLooping());
}

TEST(LoopLayerView, AStopTimeSetWhileRunningWaitsForTheNextAttach)
{
    TestAnimationDriver driver;
    Window window;
    LoopLayerView *view = window.add();
    // A stop time of 1 s set mid-run leaves the loop going 3 s later, and it takes effect only
    // from the hide and show, stopping within 1.1 s.
    view->setStopsAfter(1);
    driver.advanceSeconds(3);
    EXPECT_TRUE(view->isLooping());
    view->hide();
    view->show();
    driver.advanceSeconds(1.1);
    EXPECT_FALSE(view->isLooping());
}

TEST(LoopLayerView, ReducedMotionDetachesAndLettingItMoveAgainReattaches)
{
    TestAnimationDriver driver;
    Window window;
    LoopLayerView *view = window.add();
    // Reduced motion set on the root detaches the view and clearing it reattaches; marking the
    // root offscreen detaches too.
    reduceMotion(&window.root, true);
    EXPECT_FALSE(view->isLooping());
    reduceMotion(&window.root, false);
    EXPECT_TRUE(view->isLooping());
    setOffscreen(&window.root, true);
    EXPECT_FALSE(view->isLooping());
}

TEST(LoopLayerView, FollowsTheWindowItMovesToAndLetsClicksThrough)
{
    TestAnimationDriver driver;
    Window first;
    Window second;
    auto *button = new QPushButton(&first.root);
    button->setGeometry(0, 0, 100, 100);
    button->show();
    LoopLayerView *view = first.add();
    // Raised above the button, the view still lets childAt find the button, so the view takes no
    // mouse input.
    view->raise();
    EXPECT_EQ(first.root.childAt(20, 20), button);
    EXPECT_EQ(view->watchedWindow(), &first.root);

    view->setParent(&second.root);
    view->show();
    // After reparenting, the view watches the new window, so hiding the old one no longer detaches
    // it.
    EXPECT_EQ(view->watchedWindow(), &second.root);
    EXPECT_TRUE(view->isLooping());
    first.root.hide();
    EXPECT_TRUE(view->isLooping());
    second.root.hide();
    EXPECT_FALSE(view->isLooping());
}

TEST(Loop, MovesItsTracksAndComesBackWhenItAutoreverses)
{
    Loop loop = fading();
    loop.curve = Loop::linear();
    EXPECT_DOUBLE_EQ(loop.value(Loop::Property::opacity, 0), 1);
    // Linear over 0.9 s: at 0.45, 1 + (0.35 − 1)×0.5 = 0.675, and the reverse pass at 0.9 + 0.45
    // gives the same value.
    EXPECT_NEAR(loop.value(Loop::Property::opacity, 0.45), 0.675, 1e-9);
    EXPECT_NEAR(loop.value(Loop::Property::opacity, 0.9 + 0.45), 0.675, 1e-9);
    // 2.1 s is a third of the way into the third pass, which runs forward again: 1 − 0.65/3.
    EXPECT_NEAR(loop.value(Loop::Property::opacity, 1.8 + 0.3), 1 - 0.65 / 3, 1e-9);
    // A property with no track reads 1.
    EXPECT_EQ(loop.value(Loop::Property::scale, 0.3), 1);
    loop.autoreverses = false;
    // Without autoreverse, 1.2 s wraps to 0.3 s into a fresh forward pass.
    EXPECT_NEAR(loop.value(Loop::Property::opacity, 0.9 + 0.3), 1 - 0.65 / 3, 1e-9);
}
