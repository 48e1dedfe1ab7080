/*
 * Tests PanelMotion, which shows a panel by fading it in and growing it about an anchor, and
 * dismisses it by fading it out before hiding it. The tests rely on several rules of order. A show
 * during a fade-out resumes from the current opacity. Only the newest dismissal's hide takes
 * effect. Reduced motion fades without scaling and hides at once. A panel destroyed before its
 * hide leaves the driver not held.
 */
#include "HarbrixUI/windows/PanelMotion.h"

#include "HarbrixUI/motion/Modifiers.h"

#include "TestAnimationDriver.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

struct Panel
{
    Panel()
    {
        // A frameless tool window at 200 x 100 gives fixed centre and edge points for the scale
        // checks.
        widget.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        widget.resize(200, 100);
    }

    QWidget widget;
    PanelMotion motion;
};

// The anchor as a fraction of the panel: halfway across, at the top edge.
constexpr QPointF topCentre(0.5, 0);

TEST(PanelMotion, ShowFadesInAndGrowsAboutTheAnchor)
{
    TestAnimationDriver driver;
    Panel panel;
    panel.motion.show(&panel.widget, 0.96, topCentre, false, false);
    EXPECT_TRUE(panel.widget.isVisible());
    EXPECT_TRUE(panel.motion.isFadingIn());
    EXPECT_TRUE(panel.motion.isGrowing());
    EXPECT_DOUBLE_EQ(panel.motion.opacity(), 0);
    EXPECT_DOUBLE_EQ(panel.motion.scale(), 0.96);
    // The top edge's centre stays where it is while the rest grows.
    const Modifiers *modifiers = Modifiers::of(&panel.widget);
    const QPointF centre(100, 50);
    const QPointF top(100, 0);
    // Scaling by 0.96 about the centre (100, 50) moves the top (100, 0) to (100, 2). For the top
    // to stay put, the offset must be (0, -2).
    EXPECT_EQ(centre + modifiers->offset() + 0.96 * (top - centre), top);

    driver.advanceSeconds(0.1);
    EXPECT_GT(panel.motion.opacity(), 0);
    EXPECT_LT(panel.motion.opacity(), 1);
    driver.advanceSeconds(1);
    EXPECT_DOUBLE_EQ(panel.motion.opacity(), 1);
    EXPECT_DOUBLE_EQ(panel.motion.scale(), 1);
    EXPECT_FALSE(panel.motion.isGrowing());
}

TEST(PanelMotion, ShowingAShownPanelOnlyBringsItForward)
{
    TestAnimationDriver driver;
    Panel panel;
    panel.motion.show(&panel.widget, 0.96, topCentre, false, false);
    driver.advanceSeconds(1);
    panel.motion.show(&panel.widget, 0.96, topCentre, true, false);
    EXPECT_FALSE(panel.motion.isFadingIn());
    EXPECT_FALSE(panel.motion.isGrowing());
    EXPECT_DOUBLE_EQ(panel.motion.opacity(), 1);
}

TEST(PanelMotion, DismissalHidesOnlyAfterTheFade)
{
    TestAnimationDriver driver;
    Panel panel;
    panel.motion.show(&panel.widget, 0.96, topCentre, false, false);
    driver.advanceSeconds(1);
    panel.motion.dismiss(&panel.widget, false);
    EXPECT_TRUE(panel.motion.isFadingOut());
    driver.advance(200);
    EXPECT_DOUBLE_EQ(panel.motion.opacity(), 0);
    // At 200 ms the fade has reached zero, but the hide comes only at 224 ms.
    EXPECT_TRUE(panel.widget.isVisible());
    driver.advance(24);
    EXPECT_FALSE(panel.widget.isVisible());
    EXPECT_FALSE(panel.motion.isFadingOut());
    // Ready for the next show, which fades in from nothing again.
    panel.motion.show(&panel.widget, 0.96, topCentre, false, false);
    EXPECT_DOUBLE_EQ(panel.motion.opacity(), 0);
    EXPECT_TRUE(panel.motion.isFadingIn());
}

TEST(PanelMotion, AShowDuringTheFadeOutTakesOverFromTheScreenAndStaysShown)
{
    TestAnimationDriver driver;
    Panel panel;
    panel.motion.show(&panel.widget, 0.96, topCentre, false, false);
    driver.advanceSeconds(1);
    panel.motion.dismiss(&panel.widget, false);
    driver.advance(120);
    const qreal onScreen = panel.motion.opacity();
    ASSERT_GT(onScreen, 0);
    ASSERT_LT(onScreen, 1);
    panel.motion.show(&panel.widget, 0.96, topCentre, false, false);
    EXPECT_FALSE(panel.motion.isFadingOut());
    EXPECT_TRUE(panel.motion.isFadingIn());
    // The fade-in starts from the opacity already on screen, so the panel does not jump.
    EXPECT_DOUBLE_EQ(panel.motion.opacity(), onScreen);
    driver.advanceSeconds(1);
    EXPECT_TRUE(panel.widget.isVisible());
    EXPECT_DOUBLE_EQ(panel.motion.opacity(), 1);
}

TEST(PanelMotion, OnlyTheNewestDismissalHidesThePanel)
{
    TestAnimationDriver driver;
    Panel panel;
    panel.motion.show(&panel.widget, 0.96, topCentre, false, false);
    driver.advanceSeconds(1);
    panel.motion.dismiss(&panel.widget, false);
    driver.advance(100);
    panel.motion.show(&panel.widget, 0.96, topCentre, false, false);
    driver.advance(60);
    panel.motion.dismiss(&panel.widget, false);
    // The first dismissal would have hidden the panel at 224 ms. The show overtook it, so the
    // panel hides 224 ms after the second dismissal, at 384 ms.
    driver.advance(200); // 0.36 s after the first dismissal
    EXPECT_TRUE(panel.widget.isVisible());
    driver.advance(24);
    EXPECT_FALSE(panel.widget.isVisible());
}

TEST(PanelMotion, ReducedMotionFadesOnlyAndHidesAtOnce)
{
    TestAnimationDriver driver;
    Panel panel;
    // The last argument asks for reduced motion: the panel fades in at scale 1 and does not grow.
    panel.motion.show(&panel.widget, 0.96, topCentre, false, true);
    EXPECT_TRUE(panel.motion.isFadingIn());
    EXPECT_FALSE(panel.motion.isGrowing());
    EXPECT_DOUBLE_EQ(panel.motion.scale(), 1);
    driver.advance(100);
    EXPECT_DOUBLE_EQ(panel.motion.opacity(), 1);
    panel.motion.dismiss(&panel.widget, true);
    EXPECT_FALSE(panel.widget.isVisible());
    EXPECT_FALSE(panel.motion.isFadingOut());
}

TEST(PanelMotion, DismissingAHiddenPanelHidesItAtOnce)
{
    TestAnimationDriver driver;
    Panel panel;
    panel.motion.dismiss(&panel.widget, false);
    EXPECT_FALSE(panel.widget.isVisible());
    EXPECT_FALSE(panel.motion.isFadingOut());
    EXPECT_FALSE(driver.isHeld());
}

TEST(PanelMotion, APanelGoneBeforeTheHideLeavesNothingWaiting)
{
    TestAnimationDriver driver;
    PanelMotion motion;
    {
        QWidget panel;
        panel.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        motion.show(&panel, 0.96, topCentre, false, false);
        driver.advanceSeconds(1);
        motion.dismiss(&panel, false);
    }
    // By 300 ms the dismissal's hide time has passed, though its widget is already gone.
    driver.advance(300);
    EXPECT_FALSE(driver.isHeld());
}

} // namespace
