/*
 * Checks GlassStepper in its two forms. A typed stepper edits through a QLineEdit number field; a
 * shown stepper displays text from a ValueText formatter, here percent. The fixture's make builds
 * either form on a KitStage, activates the stage and puts focus where keys should land. Tests
 * cover which arrow keys each form handles, clamping of typed entries, behaviour at a bound and
 * near INT_MAX, the number field's width, what each form exposes to accessibility, the digit roll
 * under reduced motion and the accent focus ring.
 */
#include "HarbrixUI/controls/GlassStepper.h"

#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/motion/ReduceMotion.h"

#include "KitStage.h"
#include "TestAnimationDriver.h"

#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <QAccessibleValueInterface>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace HarbrixUI;

namespace {

// Formatter for shown steppers: 100 becomes "100%".
QString percent(int value)
{
    return QString::number(value) + QLatin1Char('%');
}

class GlassStepperTest : public testing::Test
{
protected:
    // Typed steppers get an empty ValueText and take focus in their number field; shown ones get
    // percent and take focus themselves. Each is placed at its sizeHint at (10, 10), and the stage
    // owns it.
    GlassStepper *make(int value, int lower, int upper, int step, bool typed)
    {
        auto *stepper = new GlassStepper(QStringLiteral("Zoom"), value, lower, upper, step, typed,
                                         typed ? GlassStepper::ValueText() : percent);
        stage.place(stepper, QRect(QPoint(10, 10), stepper->sizeHint()));
        stage.activate();
        if (typed)
            stepper->numberField()->setFocus();
        else
            stepper->setFocus();
        return stepper;
    }

    KitStage stage;
};

struct KeyCase
{
    const char *name;
    bool typed;
    Qt::Key key;
    bool handled;
    int expected; // from 100, step 10
};

std::ostream &operator<<(std::ostream &out, const KeyCase &c)
{
    return out << c.name;
}

// Runs the fixture once per KeyCase, so each row gets a fresh stage and stepper.
class StepperKeys : public GlassStepperTest, public testing::WithParamInterface<KeyCase>
{};

TEST_P(StepperKeys, FollowTheKeyTable)
{
    const KeyCase c = GetParam();
    GlassStepper *stepper = make(100, 50, 200, 10, c.typed);
    QWidget *target = c.typed ? static_cast<QWidget *>(stepper->numberField()) : stepper;
    // Putting the cursor at 1 inside "100" lets the test see a Left or Right key move it.
    if (c.typed)
        stepper->numberField()->setCursorPosition(1);
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    EXPECT_EQ(stepper->value(), c.expected);
    // A line edit accepts the arrow keys it uses, so acceptance cannot tell whether the stepper
    // handled the key. The moved cursor shows that the field took it.
    if (c.typed && !c.handled) {
        // The field kept the key and moved its cursor.
        EXPECT_NE(stepper->numberField()->cursorPosition(), 1);
    } else {
        EXPECT_EQ(press.isAccepted(), c.handled);
    }
}

// Shown steppers step on all four arrows. Typed ones step only on Up and Down and leave Left and
// Right to the field's cursor.
INSTANTIATE_TEST_SUITE_P(GlassStepper, StepperKeys,
                         testing::Values(KeyCase{"shown_left", false, Qt::Key_Left, true, 90},
                                         KeyCase{"shown_down", false, Qt::Key_Down, true, 90},
                                         KeyCase{"shown_right", false, Qt::Key_Right, true, 110},
                                         KeyCase{"shown_up", false, Qt::Key_Up, true, 110},
                                         KeyCase{"typed_left", true, Qt::Key_Left, false, 100},
                                         KeyCase{"typed_down", true, Qt::Key_Down, true, 90},
                                         KeyCase{"typed_right", true, Qt::Key_Right, false, 100},
                                         KeyCase{"typed_up", true, Qt::Key_Up, true, 110}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GlassStepperTest, TypedEntriesAreClampedButNotRoundedToTheStep)
{
    GlassStepper *width = make(1200, 360, 4000, 10, true);
    QSignalSpy changes(width, &GlassStepper::valueChanged);
    // Replaces the field's text, commits it with Return and returns the value that results.
    const auto type = [&](const QString &text) {
        width->numberField()->selectAll();
        QTest::keyClicks(width->numberField(), text);
        QTest::keyClick(width->numberField(), Qt::Key_Return);
        return width->value();
    };
    // 5000 clamps to 4000 and 100 to 360. 365 is kept though it is not a multiple of 10. "wide"
    // does not parse, so the value stays 365 and the field goes back to 365. That leaves three
    // changes.
    EXPECT_EQ(type(QStringLiteral("5000")), 4000);
    EXPECT_EQ(type(QStringLiteral("100")), 360);
    EXPECT_EQ(type(QStringLiteral("365")), 365);
    EXPECT_EQ(width->numberField()->text(), QStringLiteral("365"));
    EXPECT_EQ(type(QStringLiteral("wide")), 365);
    EXPECT_EQ(width->numberField()->text(), QStringLiteral("365"));
    EXPECT_EQ(changes.size(), 3);

    // The plus button adds the step to the unrounded 365, giving 375, and the field follows.
    QTest::mouseClick(width, Qt::LeftButton, {}, width->plusRect().center().toPoint());
    EXPECT_EQ(width->value(), 375);
    EXPECT_EQ(width->numberField()->text(), QStringLiteral("375"));
}

TEST_F(GlassStepperTest, AtABoundItsButtonCannotStepButTheKeyIsStillHandled)
{
    GlassStepper *stepper = make(50, 50, 200, 10, false);
    // At the lower bound only stepping down is blocked: the minus click does nothing. The Down key
    // is still accepted and so does not pass to the parent.
    EXPECT_FALSE(stepper->canStepDown());
    EXPECT_TRUE(stepper->canStepUp());
    QTest::mouseClick(stepper, Qt::LeftButton, {}, stepper->minusRect().center().toPoint());
    EXPECT_EQ(stepper->value(), 50);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(stepper, &down);
    EXPECT_TRUE(down.isAccepted());
    EXPECT_EQ(stepper->value(), 50);
}

TEST_F(GlassStepperTest, StepsNearTheIntegerLimitsClampInsteadOfOverflowing)
{
    // INT_MAX - 5 plus a step of 100 would overflow int; stepUp has to stop at the upper bound.
    GlassStepper *stepper = make(std::numeric_limits<int>::max() - 5, 0, std::numeric_limits<int>::max(), 100,
                                 false);
    stepper->stepUp();
    EXPECT_EQ(stepper->value(), std::numeric_limits<int>::max());
}

TEST_F(GlassStepperTest, NumberFieldIsWideEnoughForTheUpperBound)
{
    // A four-digit bound needs 44 pixels. Three digits or fewer get 35, which 9 shows to be a
    // floor. The typed stepper's height comes out as 26.
    EXPECT_EQ(GlassStepper::numberFieldWidth(4000), 44);
    EXPECT_EQ(GlassStepper::numberFieldWidth(3000), 44);
    EXPECT_EQ(GlassStepper::numberFieldWidth(200), 35);
    EXPECT_EQ(GlassStepper::numberFieldWidth(9), 35);
    GlassStepper *stepper = make(1200, 360, 4000, 10, true);
    EXPECT_EQ(stepper->numberField()->width(), 44);
    EXPECT_EQ(stepper->height(), 26);
}

TEST_F(GlassStepperTest, ShownStepperReadsItsValueTextAndAdjusts)
{
    GlassStepper *zoom = make(100, 50, 200, 10, false);
    EXPECT_EQ(zoom->shownText(), QStringLiteral("100%"));
    QAccessibleInterface *element = accessibleOf(zoom);
    EXPECT_EQ(element->role(), QAccessible::SpinBox);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Zoom"));
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("100%"));
    // Accessible increase and decrease move by the step of 10: 100 to 110, then twice down to 90.
    element->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(zoom->value(), 110);
    element->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    element->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(zoom->value(), 90);

    QAccessibleValueInterface *number = element->valueInterface();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->currentValue().toInt(), 90);
    EXPECT_EQ(number->minimumValue().toInt(), 50);
    EXPECT_EQ(number->maximumValue().toInt(), 200);
    EXPECT_EQ(number->minimumStepSize().toInt(), 10);
    // A value written through the value interface is clamped: 500 becomes 200.
    number->setCurrentValue(500);
    EXPECT_EQ(zoom->value(), 200);
}

TEST_F(GlassStepperTest, TypedStepperLeavesTheWordsToItsField)
{
    GlassStepper *width = make(1200, 360, 4000, 10, true);
    // A typed stepper offers no actions and no value interface of its own. Its number field
    // carries the title as its accessible name.
    EXPECT_TRUE(accessibleOf(width)->actionInterface() == nullptr
                || accessibleOf(width)->actionInterface()->actionNames().isEmpty());
    EXPECT_EQ(accessibleOf(width->numberField())->text(QAccessible::Name), QStringLiteral("Zoom"));
    EXPECT_EQ(accessibleOf(width)->valueInterface(), nullptr);
}

TEST_F(GlassStepperTest, DigitsRollUnlessMotionIsReduced)
{
    // The test driver controls animation time, so the roll started by stepUp can be seen running
    // and then ending after 2 seconds.
    TestAnimationDriver driver;
    GlassStepper *zoom = make(100, 50, 200, 10, false);
    zoom->stepUp();
    EXPECT_TRUE(zoom->isRolling());
    driver.advanceSeconds(2);
    EXPECT_FALSE(zoom->isRolling());

    // Under reduced motion a step from 110 shows 120% at once and no roll is in progress.
    reduceMotion(&stage.root, true);
    zoom->stepUp();
    EXPECT_FALSE(zoom->isRolling());
    EXPECT_EQ(zoom->shownText(), QStringLiteral("120%"));
}

// How many pixels around `widget` in the stage's picture are of the accent.
int accentPixelsAround(KitStage &stage, const QWidget *widget)
{
    // Counts pixels whose red, green and blue differ from the accent's top colour by at most 24 in
    // total. The area is the widget's rectangle in stage coordinates, grown by 4 pixels on every
    // side so a ring drawn outside the widget is counted.
    const QColor accent = accentOf(widget).top.resolve(widget);
    const QImage picture = stage.render();
    const QRect area = QRect(widget->mapTo(&stage.root, QPoint()), widget->size()).adjusted(-4, -4, 4, 4);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.red() - accent.red()) + std::abs(pixel.green() - accent.green())
                    + std::abs(pixel.blue() - accent.blue())
                <= 24)
                ++count;
        }
    }
    return count;
}

// The number field of a typed stepper shows that it has the focus with a ring
// in the accent around the stepper, as a text field does: when the window
// hands it the focus, for Tab and after a click; without the focus, none.
TEST(GlassStepperFocus, TheTypedEntryShowsItsFocusWithARingInTheAccent)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        // A 300 by 100 stage gives the stepper at (24, 24) room for its ring in both appearances.
        KitStage stage(appearance, {300, 100});
        auto *stepper = new GlassStepper(QStringLiteral("Width"), 1200, 360, 4000, 10, true);
        stage.place(stepper, QRect(QPoint(24, 24), stepper->sizeHint()));
        QLineEdit *field = stepper->numberField();
        stage.activate();
        ASSERT_TRUE(field->hasFocus());
        // Taking the stepper's width as the bar means a ring must add more accent pixels than one
        // row across the stepper.
        const int ring = stepper->width();
        EXPECT_GT(accentPixelsAround(stage, stepper), ring) << "no ring for the focus the window handed out";

        field->clearFocus();
        // Fewer than 4 matching pixels are allowed without focus, for stray pixels that happen to
        // be near the accent.
        EXPECT_LT(accentPixelsAround(stage, stepper), 4) << "a ring without the focus";

        // Tab from the stage root should move focus back into the number field.
        QTest::keyClick(&stage.root, Qt::Key_Tab);
        ASSERT_TRUE(field->hasFocus());
        EXPECT_GT(accentPixelsAround(stage, stepper), ring) << "no ring for Tab";

        field->clearFocus();
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->hasFocus());
        EXPECT_GT(accentPixelsAround(stage, stepper), ring) << "no ring after a click";
    }
}

} // namespace
