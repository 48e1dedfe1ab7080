/*
 * Checks GlassProgress against a 200 by 6 track. A table of values checks the fill width and the
 * spoken percentage. One test steps the fill animation with a test clock and then turns on reduced
 * motion. Another reads the bar through the accessibility interfaces and shows that they only
 * report the value.
 */
#include "HarbrixUI/controls/GlassProgress.h"

#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"

#include "KitStage.h"
#include "TestAnimationDriver.h"

#include <QAccessibleValueInterface>

#include <gtest/gtest.h>

#include <limits>

using namespace HarbrixUI;

namespace {

// One table row: the value given to the bar, the fill width expected on the 200-wide track, and
// the text an assistive tool should read.
struct FillCase
{
    const char *name;
    double value;
    qreal width;
    const char *spoken;
};

std::ostream &operator<<(std::ostream &out, const FillCase &c)
{
    return out << c.name;
}

class ProgressFill : public testing::TestWithParam<FillCase>
{};

TEST_P(ProgressFill, IsClampedAndNeverNarrowerThanTheBarIsHigh)
{
    const FillCase c = GetParam();
    KitStage stage;
    // On a 200-wide, 6-high track the value 0.5 gives a fill 100 wide. Any value that clamps to 0
    // still keeps a 6-wide dot.
    auto *bar = stage.place(new GlassProgress(QStringLiteral("Copying"), c.value, 6), QRect(0, 0, 200, 6));
    EXPECT_DOUBLE_EQ(bar->fillWidth(), c.width);
    EXPECT_EQ(accessibleOf(bar)->text(QAccessible::Value), QString::fromLatin1(c.spoken));
}

// The name lambda hands each row's name to gtest as the test name, so the names use underscores
// only.
INSTANTIATE_TEST_SUITE_P(
    GlassProgress, ProgressFill,
    testing::Values(FillCase{"nothing_done_is_a_dot", 0, 6, "0%"}, FillCase{"below_zero_is_a_dot", -0.5, 6, "0%"},
                    FillCase{"half", 0.5, 100, "50%"}, FillCase{"all", 1, 200, "100%"},
                    FillCase{"above_one_spans_the_track", 3, 200, "100%"},
                    FillCase{"not_a_number_counts_as_nothing", std::numeric_limits<double>::quiet_NaN(), 6, "0%"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GlassProgress, FillSpringsToANewValueOrJumpsUnderReducedMotion)
{
    TestAnimationDriver driver;
    KitStage stage;
    auto *bar = stage.place(new GlassProgress(QStringLiteral("Copying"), 0, 6), QRect(0, 0, 200, 6));
    // The spring starts at 0, so after 200 ms the width should be the 100-pixel target scaled by
    // the curve's progress at 0.2 s, within half a pixel.
    bar->setValue(0.5);
    driver.advance(200);
    EXPECT_NEAR(bar->fillWidth(), 100 * Motion::fill().progress(0.2), 0.5);
    // Letting the curve's full duration pass leaves the fill settled at exactly 100.
    driver.advanceSeconds(Motion::fill().duration());
    EXPECT_DOUBLE_EQ(bar->fillWidth(), 100);

    // With reduced motion set on the stage root, the new value lands at once: nothing moves and
    // the fill spans all 200.
    reduceMotion(&stage.root, true);
    bar->setValue(1);
    EXPECT_FALSE(bar->isMoving());
    EXPECT_DOUBLE_EQ(bar->fillWidth(), 200);
}

TEST(GlassProgress, ReadsAsAProgressBarNamedByItsTitle)
{
    GlassProgress bar(QStringLiteral("Copying"), 0.25, 6);
    QAccessibleInterface *element = accessibleOf(&bar);
    EXPECT_EQ(element->role(), QAccessible::ProgressBar);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Copying"));
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("25%"));
    QAccessibleValueInterface *number = element->valueInterface();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->currentValue().toDouble(), 0.25);
    EXPECT_EQ(number->minimumValue().toDouble(), 0);
    EXPECT_EQ(number->maximumValue().toDouble(), 1);
    bar.setValue(3);
    // The accessible value reports 3 as 1, the same clamp the drawing uses. A write through
    // setCurrentValue is ignored, so value() still returns the 3 that was set.
    EXPECT_EQ(number->currentValue().toDouble(), 1) << "clamped as drawn";
    number->setCurrentValue(0.5);
    EXPECT_DOUBLE_EQ(bar.value(), 3) << "only shown, never set";
}

} // namespace
