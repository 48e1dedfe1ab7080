/*
 * Checks GlassSlider. A table first feeds the static GlassSlider::snapped function rounding,
 * clamping, empty ranges, bad steps and NaN input. Then fixture tests build a 216-wide slider in a
 * shown, focused window and drive it with keys, clicks, drags and the accessibility interfaces,
 * checking value, knobOffset, trackRect and the valueChanged count.
 */
#include "HarbrixUI/controls/GlassSlider.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using HarbrixUI::GlassSlider;

namespace {

// One snapping row: the raw input, the bounds, the step and the value snapped should return.
struct SnapCase
{
    const char *name;
    double raw;
    double lower;
    double upper;
    double step;
    double expected;
};

std::ostream &operator<<(std::ostream &out, const SnapCase &c)
{
    return out << c.name;
}

class Snapping : public testing::TestWithParam<SnapCase>
{};

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The NaN check comes first so a NaN result is reported as such and not just as a failed equality.
TEST_P(Snapping, GivesTheAllowedValue)
{
    const SnapCase c = GetParam();
    const double value = GlassSlider::snapped(c.raw, c.lower, c.upper, c.step);
    EXPECT_FALSE(std::isnan(value));
    EXPECT_DOUBLE_EQ(value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    GlassSlider, Snapping,
    testing::Values(SnapCase{"multiple of the step", 6.2, 0, 10, 3, 6},
                    SnapCase{"half rounds away from zero", 4.5, 0, 10, 3, 6},
                    SnapCase{"past the last multiple clamps to the bound", 12, 0, 10, 3, 10},
                    SnapCase{"steps count from zero, not from the bound", 1.4, 1, 10, 2, 2},
                    SnapCase{"below the bound clamps up", 0.9, 1, 10, 2, 1},
                    SnapCase{"negative halves round away from zero", -1.5, -10, 10, 1, -2},
                    SnapCase{"empty range gives its one value", 7, 5, 5, 1, 5},
                    SnapCase{"zero step only clamps", 3.3, 0, 10, 0, 3.3},
                    SnapCase{"negative step only clamps", 11, 0, 10, -2, 10},
                    SnapCase{"not a number gives the lower bound", nan, 2, 10, 1, 2},
                    SnapCase{"not a number as step only clamps", 3.3, 0, 10, nan, 3.3}),
    [](const auto &info) {
        std::string name = info.param.name;
        // gtest names allow only letters, digits and underscores, so the spaces become '_'. The
        // cast to unsigned char keeps std::isalnum defined for bytes that would be negative as
        // char.
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

class GlassSliderTest : public testing::Test
{
protected:
    // Builds a slider titled Volume inside the fixture window, with its value text set to the
    // value itself. The window is shown and activated and the slider given focus so keyClick
    // events reach it. The window owns the slider.
    GlassSlider *make(double value, double lower, double upper, double step, bool showsValue = false)
    {
        auto *slider = new GlassSlider(QStringLiteral("Volume"), value, lower, upper, step,
                                       QStringLiteral("%1").arg(value), showsValue, &window);
        slider->setGeometry(0, 0, 216, 20);
        window.resize(300, 40);
        window.show();
        window.activateWindow();
        slider->setFocus();
        return slider;
    }

    // Parent of every slider the fixture makes; its destruction with the fixture deletes them.
    QWidget window;
};

TEST_F(GlassSliderTest, RightArrowReachesTheUpperBoundAndStaysThere)
{
    GlassSlider *slider = make(6, 0, 10, 3);
    // From 6 with step 3: Right gives 9, then 12, which clamps to 10, then 10 again with no
    // change. Only the first two presses emit valueChanged.
    QSignalSpy changes(slider, &GlassSlider::valueChanged);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(slider->value(), 9);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(slider->value(), 10);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(slider->value(), 10);
    EXPECT_EQ(changes.size(), 2);
    // 10 - 3 is 7, which snaps to the multiple 6.
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(slider->value(), 6);
}

TEST_F(GlassSliderTest, OtherKeysAreLeftToTheParent)
{
    GlassSlider *slider = make(5, 0, 10, 1);
    // Up is not one of the slider's keys. It leaves the event unaccepted so the parent can take
    // it, and the value stays put.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &up);
    EXPECT_FALSE(up.isAccepted());
    EXPECT_DOUBLE_EQ(slider->value(), 5);
}

TEST_F(GlassSliderTest, ClickJumpsToThePointAndDragsPinAtTheEnds)
{
    // A 216-point track leaves 200 points of travel for the knob's centre,
    // from x 8 to x 208.
    GlassSlider *slider = make(0, 0, 100, 1);
    // At x 108 the knob centre is (108 - 8)/200 = 0.5 of the way along, so the value is 50.
    // knobOffset is that 100 pixels of travel.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(108, 10));
    EXPECT_DOUBLE_EQ(slider->value(), 50);
    EXPECT_DOUBLE_EQ(slider->knobOffset(), 100);

    // A press alone already jumps: (58 - 8)/200 = 0.25, so 25.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(58, 10));
    EXPECT_DOUBLE_EQ(slider->value(), 25);
    // The move events are built by hand to send positions outside the widget with the left button
    // held. Past either end the value pins to 100 or to 0.
    QMouseEvent far(QEvent::MouseMove, QPointF(400, 10), slider->mapToGlobal(QPointF(400, 10)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &far);
    EXPECT_DOUBLE_EQ(slider->value(), 100);
    QMouseEvent before(QEvent::MouseMove, QPointF(-40, 10), slider->mapToGlobal(QPointF(-40, 10)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &before);
    EXPECT_DOUBLE_EQ(slider->value(), 0);
    // The release ends the drag so no button state carries into later tests.
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(0, 10));
}

TEST_F(GlassSliderTest, TrackNoWiderThanTheKnobIgnoresDragsAndKeepsItsValue)
{
    GlassSlider *slider = make(4, 0, 10, 1);
    // A 16-wide track leaves no travel for the knob, so a click is ignored and the knob stays at
    // offset 0.
    slider->setGeometry(0, 0, 16, 20);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_DOUBLE_EQ(slider->value(), 4);
    EXPECT_DOUBLE_EQ(slider->knobOffset(), 0);
}

TEST_F(GlassSliderTest, EmptyRangeDrawsTheKnobAtTheStartAndNeverWritesNaN)
{
    // With lower and upper both 5, neither a click nor a key changes anything, so no signal fires.
    // A NaN handed to setValue leaves the value at 5.
    GlassSlider *slider = make(5, 5, 5, 1);
    QSignalSpy changes(slider, &GlassSlider::valueChanged);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(150, 10));
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(slider->value(), 5);
    EXPECT_DOUBLE_EQ(slider->knobOffset(), 0);
    EXPECT_EQ(changes.size(), 0);
    slider->setValue(nan);
    EXPECT_DOUBLE_EQ(slider->value(), 5);
}

TEST_F(GlassSliderTest, ValueTextTakesItsRoomBesideTheTrack)
{
    GlassSlider *slider = make(5, 0, 10, 1, true);
    // With the value shown, 8 plus 44 points are taken beside the track, leaving 164 of 216.
    // Without it the track keeps the full width.
    EXPECT_DOUBLE_EQ(slider->trackRect().width(), 216 - 8 - 44);
    EXPECT_DOUBLE_EQ(make(5, 0, 10, 1, false)->trackRect().width(), 216);
}

TEST_F(GlassSliderTest, AssistiveTechnologiesReadAndAdjustIt)
{
    GlassSlider *slider = make(6, 0, 10, 3);
    slider->setValueText(QStringLiteral("six"));
    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(slider);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Slider);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Volume"));
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("six"));
    QAccessibleActionInterface *actions = element->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Increase and decrease move by one step of 3: 6 to 9, then twice down to 3.
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_DOUBLE_EQ(slider->value(), 9);
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_DOUBLE_EQ(slider->value(), 3);

    QAccessibleValueInterface *number = element->valueInterface();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->currentValue().toDouble(), 3);
    EXPECT_EQ(number->minimumValue().toDouble(), 0);
    EXPECT_EQ(number->maximumValue().toDouble(), 10);
    EXPECT_EQ(number->minimumStepSize().toDouble(), 3);
    // 7.9/3 ≈ 2.63 rounds to 3 steps, so the slider takes 9.
    number->setCurrentValue(7.9); // snapped to the step
    EXPECT_DOUBLE_EQ(slider->value(), 9);
}

} // namespace
