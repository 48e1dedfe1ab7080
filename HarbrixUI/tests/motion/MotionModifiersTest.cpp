/*
 * Checks the motion helpers, each of which drives a widget's Modifiers through the
 * TestAnimationDriver. Arrive fades rows in and raises them by 8 after a delay that grows with the
 * row index. Bump pops the scale to a peak and back. HoverLift lifts a card while the pointer is
 * over it. Grows makes a widget shown under a GrowSpace key grow out of the frame of the widget
 * with that key that it replaces. Each helper is also checked under reduced motion, and Arrive off
 * screen.
 */
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/motion/Arrive.h"
#include "HarbrixUI/motion/Bump.h"
#include "HarbrixUI/motion/Grows.h"
#include "HarbrixUI/motion/HoverLift.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"

#include "TestAnimationDriver.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

struct Window
{
    // The reduced-motion setting goes on the root before it is shown, so the helpers read it from
    // the start.
    explicit Window(bool reduce = false)
    {
        reduceMotion(&root, reduce);
        root.resize(400, 300);
        root.show();
    }
    QWidget root;
};

// The child is not shown, so each test decides when showing starts the motion.
QWidget *child(QWidget *parent, const QRect &geometry = {20, 20, 100, 40})
{
    auto *widget = new QWidget(parent);
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

TEST(Arrive, RowsFadeInAndRiseOneAfterAnother)
{
    struct Case { int index; double delay; };
    // The delay is 0.03 s per index: −3 is treated as 0, 2 gives 0.06 and 6 gives 0.18, and 9 is
    // capped at that same 0.18.
    const Case cases[] = {{-3, 0}, {0, 0}, {2, 0.06}, {6, 0.18}, {9, 0.18}};
    for (const Case &c : cases) {
        TestAnimationDriver driver;
        Window window;
        QWidget *row = child(&window.root);
        Arrive *arriving = arrive(row, c.index);
        Modifiers *look = Modifiers::of(row);
        // Before showing, the row is invisible and 8 below its place.
        EXPECT_EQ(look->opacity(), 0) << c.index;
        EXPECT_EQ(look->offset(), QPointF(0, 8)) << c.index;

        row->show();
        EXPECT_TRUE(arriving->shown());
        // At exactly its delay the row is still invisible; 0.16 s later it follows Motion::enter's
        // curve, and by 0.33 s it is fully in place.
        driver.advanceSeconds(c.delay);
        EXPECT_EQ(look->opacity(), 0) << c.index;
        driver.advanceSeconds(0.16);
        const double progress = Motion::enter().progress(0.16);
        EXPECT_NEAR(look->opacity(), progress, 0.03) << c.index;
        EXPECT_NEAR(look->offset().y(), 8 * (1 - progress), 0.25) << c.index;
        driver.advanceSeconds(0.17);
        EXPECT_EQ(look->opacity(), 1) << c.index;
        EXPECT_EQ(look->offset(), QPointF(0, 0)) << c.index;
        // Once in place the row paints without the effect.
        EXPECT_FALSE(look->isEnabled()) << c.index;
    }
}

TEST(Arrive, UnderReducedMotionRowsOnlyFadeTogether)
{
    TestAnimationDriver driver;
    Window window(true);
    QWidget *row = child(&window.root);
    arrive(row, 5);
    Modifiers *look = Modifiers::of(row);
    EXPECT_EQ(look->offset(), QPointF(0, 0));
    row->show();
    // Under reduced motion there is no offset and no stagger even for index 5: opacity is 0.5 at
    // 75 ms and 1 by 155 ms.
    driver.advance(75);
    EXPECT_NEAR(look->opacity(), 0.5, 0.01);
    EXPECT_EQ(look->offset(), QPointF(0, 0));
    driver.advance(80);
    EXPECT_EQ(look->opacity(), 1);
}

TEST(Arrive, OffScreenRowsShowAtOnce)
{
    Window window;
    // Off screen the row is in place as soon as it is shown, and shown() stays false, since no
    // entrance ran.
    setOffscreen(&window.root, true);
    QWidget *row = child(&window.root);
    Arrive *arriving = arrive(row, 3);
    row->show();
    Modifiers *look = Modifiers::of(row);
    EXPECT_EQ(look->opacity(), 1);
    EXPECT_EQ(look->offset(), QPointF(0, 0));
    EXPECT_FALSE(arriving->shown());
}

TEST(Arrive, EntersOnlyOnce)
{
    TestAnimationDriver driver;
    Window window;
    QWidget *row = child(&window.root);
    arrive(row, 0);
    row->show();
    driver.advance(400);
    // After the entrance has finished, hiding and showing again does not replay it.
    row->hide();
    row->show();
    EXPECT_EQ(Modifiers::of(row)->opacity(), 1);
}

TEST(Bump, PopsToItsPeakAndBack)
{
    TestAnimationDriver driver;
    Window window;
    QWidget *tile = child(&window.root);
    tile->show();
    Bump *bumping = bump(tile, 1.025);
    Modifiers *look = Modifiers::of(tile);

    // Both rounds give the same shape: the peak of 1.025 at 100 ms, below 1.01 by 220 ms and back
    // to 1 by 360 ms, so the bump can be triggered again.
    for (int round = 0; round < 2; ++round) {
        bumping->trigger();
        driver.advance(100);
        EXPECT_NEAR(look->scale().width(), 1.025, 1e-9) << round;
        driver.advance(120);
        EXPECT_LT(look->scale().width(), 1.01) << round;
        driver.advance(140);
        EXPECT_EQ(look->scale(), QSizeF(1, 1)) << round;
    }
}

TEST(Bump, NeverScalesUnderReducedMotion)
{
    TestAnimationDriver driver;
    Window window(true);
    QWidget *tile = child(&window.root);
    tile->show();
    Bump *bumping = bump(tile, 1.025);
    bumping->trigger();
    // Over 400 ms the scale stays 1 despite the trigger.
    for (int i = 0; i < 10; ++i) {
        driver.advance(40);
        EXPECT_EQ(bumping->scale(), 1);
    }
}

TEST(HoverLift, LiftsUnderThePointer)
{
    for (const bool reduce : {false, true}) {
        TestAnimationDriver driver;
        Window window(reduce);
        QWidget *card = child(&window.root);
        card->show();
        HoverLift *lifting = hoverLift(card, 14);
        Modifiers *look = Modifiers::of(card);

        // The Enter event is sent straight to the card, so no real pointer is needed.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(card, &enter);
        EXPECT_TRUE(lifting->hovering());
        driver.advance(130);
        EXPECT_EQ(lifting->lift(), 1) << reduce;
        EXPECT_EQ(look->scale().width(), reduce ? 1 : 1.02) << reduce;
        // Without reduced motion, the repaint area grows past the 40-pixel card height to more
        // than 50; under reduced motion lift still reaches 1, but the scale stays 1.
        EXPECT_GT(look->boundingRectFor(QRectF(card->rect())).height(), reduce ? 0 : 50) << reduce;

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(card, &leave);
        driver.advance(130);
        EXPECT_EQ(lifting->lift(), 0) << reduce;
        EXPECT_EQ(look->scale(), QSizeF(1, 1)) << reduce;
    }
}

TEST(Grows, ANewcomerGrowsOutOfTheFrameItReplaces)
{
    TestAnimationDriver driver;
    Window window;
    GrowSpace space;
    QWidget *small = child(&window.root, {20, 20, 50, 20});
    // Both widgets share the key tile in one GrowSpace; large stays hidden until small is hidden,
    // so it appears as its replacement.
    grows(small, QStringLiteral("tile"), &space);
    small->show();

    QWidget *large = child(&window.root, {100, 100, 200, 80});
    large->hide();
    grows(large, QStringLiteral("tile"), &space);
    small->hide();
    large->show();
    Modifiers *look = Modifiers::of(large);
    // Advancing by 0 runs the first frame so the starting values apply.
    driver.advance(0);
    // Small is 50×20 and large is 200×80, so both ratios are 0.25. The centres, (45, 30) and (200,
    // 140), give the starting offset (45 − 200, 30 − 140).
    EXPECT_NEAR(look->scale().width(), 0.25, 0.01);
    EXPECT_NEAR(look->scale().height(), 0.25, 0.01);
    EXPECT_NEAR(look->offset().x(), 45 - 200, 0.5);
    EXPECT_NEAR(look->offset().y(), 30 - 140, 0.5);
    // A 0.02 s margin past Motion::snappy's duration ends the growth.
    driver.advanceSeconds(Motion::snappy().duration() + 0.02);
    EXPECT_EQ(look->scale(), QSizeF(1, 1));
    EXPECT_EQ(look->offset(), QPointF(0, 0));
}

TEST(Grows, LeavesFramesAloneUnderReducedMotion)
{
    // No driver is made, because under reduced motion the newcomer keeps its own frame from the
    // start.
    Window window(true);
    GrowSpace space;
    QWidget *small = child(&window.root, {20, 20, 50, 20});
    grows(small, QStringLiteral("tile"), &space);
    small->show();
    QWidget *large = child(&window.root, {100, 100, 200, 80});
    large->hide();
    grows(large, QStringLiteral("tile"), &space);
    small->hide();
    large->show();
    EXPECT_EQ(Modifiers::of(large)->scale(), QSizeF(1, 1));
    EXPECT_EQ(Modifiers::of(large)->offset(), QPointF(0, 0));
}
