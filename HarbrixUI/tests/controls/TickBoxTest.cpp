/*
 * Tests the TickBox control and its TickBoxStyle toggle through Qt's accessibility interface,
 * simulated clicks and rendered pixels. KitStage places each widget in a window that can be
 * rendered to an image, and TestAnimationDriver steps animation time by hand. A parameterised
 * suite runs one check per TickState. The other tests cover the bool constructor, click and
 * disabled handling, the mark drawn for each state, the cross-fade timing and the focus ring.
 */
#include "HarbrixUI/controls/TickBox.h"

#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"

#include "KitStage.h"
#include "TestAnimationDriver.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using HarbrixKit::TickState;
using namespace HarbrixUI;

namespace {

// One case of the state suite: the display name, the state given to the box, the accessible Value
// text expected and whether the element should report selected.
struct StateCase
{
    const char *name;
    TickState state;
    const char *value;
    bool selected;
};

// Printing only the name keeps gtest's parameter dumps short and readable.
std::ostream &operator<<(std::ostream &out, const StateCase &c)
{
    return out << c.name;
}

class TickBoxStates : public testing::TestWithParam<StateCase>
{};

// Only the on state reports selected and checked; mixed sets checkStateMixed but neither of the
// other two flags, and every state is checkable.
TEST_P(TickBoxStates, ReadTheirStateAndAreSelectedOnlyWhenTicked)
{
    const StateCase c = GetParam();
    TickBox box(QStringLiteral("Photos"), c.state);
    QAccessibleInterface *element = accessibleOf(&box);
    EXPECT_EQ(element->role(), QAccessible::CheckBox);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Photos"));
    EXPECT_EQ(element->text(QAccessible::Value), QString::fromUtf8(c.value));
    EXPECT_EQ(element->state().selected, c.selected);
    EXPECT_TRUE(element->state().checkable);
    EXPECT_EQ(element->state().checked, c.state == TickState::on);
    EXPECT_EQ(element->state().checkStateMixed, c.state == TickState::mixed);
}

// The name generator turns each case's name into the test suffix, so a failure reads as .../mixed
// rather than as an index.
INSTANTIATE_TEST_SUITE_P(TickBox, TickBoxStates,
                         testing::Values(StateCase{"on", TickState::on, "Ticked", true},
                                         StateCase{"off", TickState::off, "Not ticked", false},
                                         StateCase{"mixed", TickState::mixed, "Some ticked", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Built from a bool, the box has an empty accessible name and a 17 by 17 size hint, which leaves
// no room for text.
TEST(TickBox, TheBoolFormHasNoLabelOfItsOwn)
{
    TickBox ticked(true);
    EXPECT_EQ(ticked.state(), TickState::on);
    EXPECT_EQ(TickBox(false).state(), TickState::off);
    EXPECT_EQ(accessibleOf(&ticked)->text(QAccessible::Name), QString());
    EXPECT_EQ(ticked.sizeHint(), QSize(17, 17));
}

// The click emits clicked once but the state stays off, so the box does not toggle itself and its
// owner must set the new state. After setEnabled(false) a second click adds no signal, so the
// count stays at 1.
TEST(TickBox, AClickOnlyReportsItselfAndADisabledBoxTakesNone)
{
    KitStage stage;
    auto *box = stage.place(new TickBox(false), QRect(10, 10, 17, 17));
    QSignalSpy clicked(box, &QAbstractButton::clicked);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(box->state(), TickState::off);

    box->setEnabled(false);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1);
}

// Four boxes sit 30 pixels apart at x = 10, 40, 70 and 100, and the checks read rendered pixels at
// offsets from those positions.
TEST(TickBox, MarksDifferByStateAndADisabledBoxTakesTheStrongerRim)
{
    KitStage stage(Appearance::light, {200, 40});
    auto *off = stage.place(new TickBox(false), QRect(10, 10, 17, 17));
    auto *disabled = stage.place(new TickBox(false), QRect(40, 10, 17, 17));
    disabled->setEnabled(false);
    auto *mixed = stage.place(new TickBox(std::nullopt, TickState::mixed), QRect(70, 10, 17, 17));
    auto *on = stage.place(new TickBox(true), QRect(100, 10, 17, 17));
    // These three boxes are placed only so they appear in the render.
    Q_UNUSED(off);
    Q_UNUSED(mixed);
    Q_UNUSED(on);
    const QImage image = stage.render();

    // The rim on the left edge: the primary ink is darker than the tertiary.
    EXPECT_LT(qGray(image.pixel(40, 18)), qGray(image.pixel(10, 18)));
    // A mixed box's bar sits in the middle where a ticked box has no check.
    const QRgb onAccent = Ink::onAccent().resolve(Appearance::light).rgb();
    // x = 78 is the middle column of the mixed box (70 plus 8 of its 17 pixels), and y = 18 is its
    // middle row. The bar drawn there must be exactly the light onAccent ink.
    EXPECT_EQ(image.pixel(70 + 8, 18), onAccent);
    // Four pixels in from the left edge, a ticked box shows its check mark where the mixed bar's
    // colour differs, so the two images must not match there.
    EXPECT_NE(image.pixel(100 + 4, 18), image.pixel(70 + 4, 18));
}

// After 100 ms the change amount must be within 0.01 of the snappy spring's progress at 0.1 s.
// After the spring's full duration it must be exactly 1.
TEST(TickBox, NewStateCrossFadesWithTheSnappySpring)
{
    TestAnimationDriver driver;
    KitStage stage;
    auto *box = stage.place(new TickBox(false), QRect(10, 10, 17, 17));
    box->setState(TickState::on);
    driver.advance(100);
    EXPECT_NEAR(box->changeAmount(), Motion::snappy().progress(0.1), 0.01);
    driver.advanceSeconds(Motion::snappy().duration());
    EXPECT_EQ(box->changeAmount(), 1);
}

// The click lands at x = 150 in a 200-wide widget, far past the 17-pixel box and over the label,
// so the label also toggles. The Value reads Off and On here instead of the tick wording.
TEST(TickBoxStyle, ClicksOnTheLabelToggleItAndItReadsOnOrOff)
{
    KitStage stage;
    auto *toggle = stage.place(new TickBoxStyle(QStringLiteral("Include photos")), QRect(10, 10, 200, 20));
    QAccessibleInterface *element = accessibleOf(toggle);
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("Off"));
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(150, 10));
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("On"));
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Include photos"));

    // Hiding the labels shrinks the size hint to the bare box, but the accessible name keeps the
    // label text.
    toggle->setLabelsHidden(true);
    EXPECT_EQ(toggle->sizeHint(), QSize(17, 17));
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Include photos"));
}

} // namespace

// Each button is rendered once before and once after it takes Tab focus. Pixels just outside its
// rect must change, which shows the ring is drawn outside the widget.
TEST(TickBox, TheFocusRingIsDrawnWholeOutsideAFillingBox)
{
    // Both boxes fill their widgets to the edge, so the ring lies outside them.
    KitStage stage(Appearance::dark, {300, 80});
    QAbstractButton *buttons[] = {
        stage.place(new TickBox(QStringLiteral("Photos"), TickState::off), QRect(20, 30, 17, 17)),
        stage.place(new TickBoxStyle(QStringLiteral("Include photos")), QRect(80, 30, 150, 17)),
    };
    // The window is activated first so that setFocus can take effect.
    stage.activate();
    for (QAbstractButton *button : buttons) {
        // Clearing the focus first gives a before image with no ring anywhere.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        const QImage before = stage.render();
        button->setFocus(Qt::TabFocusReason);
        // If focus was not taken, the pixel comparisons would prove nothing, so the test stops
        // here.
        ASSERT_TRUE(button->hasFocus());
        const QImage after = stage.render();
        // For the box at (20, 30, 17, 17), left is (19, 38) and above is (28, 29): each is one
        // pixel outside an edge.
        const QPoint left(button->x() - 1, button->y() + button->height() / 2);
        const QPoint above(button->x() + 8, button->y() - 1);
        // The class name shows which of the two buttons failed.
        EXPECT_NE(before.pixel(left), after.pixel(left)) << button->metaObject()->className();
        EXPECT_NE(before.pixel(above), after.pixel(above)) << button->metaObject()->className();
    }
}
