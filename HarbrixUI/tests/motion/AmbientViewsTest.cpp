/*
 * Checks the ambient views against a TestAnimationDriver, which moves animation time only when
 * told to, so values at exact seconds can be checked. Flow dashes, flow streams, breathing shapes
 * and pulse views loop through LoopLayerView, and Shimmer and RollingNumber run their own timed
 * changes. Each view is added to a shown, exposed Window whose root carries the reduced-motion
 * setting, and views loop only while on screen with motion allowed. driver.isHeld() tells whether
 * anything still asks the driver for frames.
 */
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/BreathingShape.h"
#include "HarbrixUI/motion/FlowDashes.h"
#include "HarbrixUI/motion/PulseDot.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/RollingNumber.h"
#include "HarbrixUI/motion/Shimmer.h"

#include "TestAnimationDriver.h"

#include <QImage>
#include <QPainterPath>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

struct Window
{
    // Reduced motion is set before showing so added views see it when they first attach, and the
    // wait makes sure the window is exposed before views are added; the wait's result is
    // deliberately unused.
    explicit Window(bool reduce = false)
    {
        reduceMotion(&root, reduce);
        root.resize(300, 120);
        root.show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&root);
    }
    // Reparents the view under root, which then owns it, gives it a fixed 200×40 frame at (10,
    // 10), shows it and hands back the same pointer with its own type.
    template<typename View>
    View *add(View *view)
    {
        view->setParent(&root);
        view->setGeometry(10, 10, 200, 40);
        view->show();
        return view;
    }
    QWidget root;
};

// A horizontal line at mid-height across the bounds, used as the stream's path.
QPainterPath across(const QRectF &bounds)
{
    QPainterPath path(QPointF(0, bounds.height() / 2));
    path.lineTo(bounds.width(), bounds.height() / 2);
    return path;
}

// The dash phase the view's loop presents at the driver's current time.
double phase(const LoopLayerView *view)
{
    return view->presented(Loop::Property::dashPhase);
}

} // namespace

TEST(FlowDashes, StandStillWithoutARateAndReplaceTheLoopOnlyForANewOne)
{
    TestAnimationDriver driver;
    Window window;
    // A rate of 0 creates no loop at all, not just a paused one.
    auto *still = window.add(new FlowDashes({0, 0.5}, {1, 0.5}, Ink::primary(), 0, 3));
    EXPECT_FALSE(still->loop());
    EXPECT_FALSE(still->isLooping());

    auto *dashes = window.add(new FlowDashes({0, 0.5}, {1, 0.5}, Ink::primary(), 2, 3));
    ASSERT_TRUE(dashes->isLooping());
    // Two cycles a second give a 0.5 s loop; a quarter second in, the phase reads -7.
    EXPECT_DOUBLE_EQ(dashes->loop()->duration, 0.5);
    driver.advanceSeconds(0.25);
    EXPECT_NEAR(phase(dashes), -7, 0.1);
    // The same rate keeps the running loop, so the phase is still -7; the new rate of 4 gives a
    // 0.25 s loop that starts again at phase 0, and a negative rate stops looping.
    dashes->setCyclesPerSecond(2);
    EXPECT_NEAR(phase(dashes), -7, 0.1);
    dashes->setCyclesPerSecond(4);
    EXPECT_DOUBLE_EQ(dashes->loop()->duration, 0.25);
    EXPECT_EQ(phase(dashes), 0);
    dashes->setCyclesPerSecond(-1);
    EXPECT_FALSE(dashes->isLooping());
}

TEST(FlowStream, MovesTwentyPointsASecondOnlyWhileRunning)
{
    TestAnimationDriver driver;
    Window window;
    // The stream starts stopped, so it only loops once setRunning(true) is called.
    auto *stream = window.add(new FlowStream(Ink::primary(), false, 6, 18, std::nullopt, across));
    EXPECT_FALSE(stream->isLooping());
    stream->setRunning(true);
    ASSERT_TRUE(stream->isLooping());
    EXPECT_EQ(stream->loop()->framesPerSecond, 30);
    driver.advanceSeconds(0.5);
    // A phase of -10 after half a second is the twenty points a second the test name gives, moving
    // in the negative phase direction.
    EXPECT_NEAR(phase(stream), -10, 0.1);
    stream->setRunning(false);
    EXPECT_FALSE(stream->isLooping());
}

TEST(BreathingShape, BreathesForItsTimeAfterEachNewPlay)
{
    TestAnimationDriver driver;
    Window window;
    const auto disc = [](const QRectF &bounds) {
        QPainterPath path;
        path.addEllipse(bounds);
        return path;
    };
    // The disc builder fills the view's bounds; the shape loops from the moment it is shown.
    auto *shape = window.add(new BreathingShape(disc, Ink::primary(), 1, 10));
    ASSERT_TRUE(shape->isLooping());
    driver.advanceSeconds(1.5);
    EXPECT_NEAR(shape->presented(Loop::Property::translationY), 1, 0.05);
    // Playing the same value again does not restart it: translationY keeps its value from 1.5 s
    // in.
    shape->setPlay(1);
    EXPECT_NEAR(shape->presented(Loop::Property::translationY), 1, 0.05);
    // 1.5 + 8.6 = 10.1 s ends the breathing, while after the new play 9.9 s still loops, so the
    // time counts again from each new play value.
    driver.advanceSeconds(8.6);
    EXPECT_FALSE(shape->isLooping());
    shape->setPlay(2);
    EXPECT_TRUE(shape->isLooping());
    driver.advanceSeconds(9.9);
    EXPECT_TRUE(shape->isLooping());
}

TEST(AmbientViews, OffScreenAndUnderReducedMotionTheyStandStill)
{
    // The first round is off screen with motion allowed, and the second is on screen with motion
    // reduced; in both rounds nothing loops and the driver holds no frames.
    for (const bool offscreen : {true, false}) {
        TestAnimationDriver driver;
        Window window(!offscreen);
        setOffscreen(&window.root, offscreen);
        const QList<LoopLayerView *> views{window.add(new PulseDot(8)),
                                           window.add(new PulseGlyph(QStringLiteral("globe"), 14, Ink::primary())),
                                           window.add(new FlowDashes({0, 0}, {1, 1}, Ink::primary(), 1, 2))};
        for (const LoopLayerView *view : views)
            EXPECT_FALSE(view->isLooping()) << offscreen;
        EXPECT_FALSE(driver.isHeld());
    }
}

TEST(PulseGlyph, AnUnknownSymbolDrawsNothing)
{
    TestAnimationDriver driver;
    Window window;
    // An unknown symbol name still gives a 20×20 view for size 14 but leaves every pixel
    // transparent, while globe marks at least one pixel.
    for (const auto &[name, drawn] : {std::pair{QStringLiteral("no.such.symbol"), false},
                                      std::pair{QStringLiteral("globe"), true}}) {
        PulseGlyph *glyph = window.add(new PulseGlyph(name, 14, Ink::primary()));
        EXPECT_EQ(glyph->size(), QSize(20, 20));
        QImage image(glyph->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        glyph->render(&image, {}, {}, QWidget::DrawChildren);
        bool any = false;
        // The scan stops at the first pixel with any alpha.
        for (int y = 0; y < image.height() && !any; ++y)
            for (int x = 0; x < image.width() && !any; ++x)
                any = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_EQ(any, drawn) << name.toStdString();
    }
}

TEST(Shimmer, GlintsOnceForEachNewTriggerButNeverAtFirst)
{
    TestAnimationDriver driver;
    Window window;
    // The first trigger value never sweeps, and a band start of at least 1 leaves the band resting
    // past the end.
    auto *shimmer = window.add(new Shimmer(1));
    EXPECT_FALSE(shimmer->isSweeping());
    EXPECT_GE(shimmer->bandStart(), 1);
    shimmer->setTrigger(2);
    ASSERT_TRUE(shimmer->isSweeping());
    // A new trigger starts the band at -0.3; it is still sweeping at 0.44 s and done by 0.46 s,
    // when the band is back at 1.
    EXPECT_NEAR(shimmer->bandStart(), -0.3, 1e-9);
    driver.advanceSeconds(0.44);
    EXPECT_TRUE(shimmer->isSweeping());
    driver.advanceSeconds(0.02);
    EXPECT_FALSE(shimmer->isSweeping());
    EXPECT_DOUBLE_EQ(shimmer->bandStart(), 1);
    // Repeating trigger 2 starts no sweep, and under reduced motion even a new trigger 3 does not.
    shimmer->setTrigger(2);
    EXPECT_FALSE(shimmer->isSweeping());

    reduceMotion(&window.root, true);
    shimmer->setTrigger(3);
    EXPECT_FALSE(shimmer->isSweeping());
}

TEST(RollingNumber, RollsOverTheCountTimingOrSwapsAtOnceUnderReducedMotion)
{
    // With motion, the text changes at once while roll goes from 0 and reaches 1 between 0.58 s
    // and 0.61 s; under reduced motion roll is 1 at once.
    for (const bool reduce : {false, true}) {
        TestAnimationDriver driver;
        Window window(reduce);
        auto *number = window.add(new RollingNumber(3, QStringLiteral("3"), Font::smallNumber(), Ink::primary()));
        number->setValue(4, QStringLiteral("4"));
        EXPECT_EQ(number->text(), QStringLiteral("4"));
        EXPECT_EQ(number->roll(), reduce ? 1 : 0) << reduce;
        driver.advanceSeconds(0.58);
        EXPECT_EQ(number->roll() < 1, !reduce) << reduce;
        driver.advanceSeconds(0.03);
        EXPECT_EQ(number->roll(), 1) << reduce;
    }
}
