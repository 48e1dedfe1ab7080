/*
 * Checks ChipPicker, a row of chips with one chosen. It covers each chip's size and place, and
 * that a click always emits chosen while selectedIndexChanged fires only on a change. It checks
 * that the highlight glides between chips, springing normally and easing when motion is reduced,
 * and how the row reads to assistive technologies. It also checks which keys choose a focused chip
 * and keep the key from going further. KitStage shows the picker, and TestAnimationDriver moves
 * time only when a test steps it.
 */
#include "HarbrixUI/controls/ChipPicker.h"

#include "HarbrixUI/controls/KeyClaim.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"

#include "KitStage.h"
#include "TestAnimationDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace HarbrixUI;

namespace {

const QStringList options{QStringLiteral("Dock"), QStringLiteral("Menu Bar"), QStringLiteral("Both")};

// Chips are measured in the semibold button font whether chosen or not, so widths stay put when
// the choice moves.
qreal semiboldWidth(const QString &text)
{
    QFont font = Font::button12();
    font.setWeight(QFont::DemiBold);
    return QFontMetricsF(font).horizontalAdvance(text);
}

TEST(ChipPicker, ChipsAreAsWideAsTheirSemiboldTextWhetherChosenOrNot)
{
    KitStage stage;
    auto *picker = new ChipPicker(QStringLiteral("Where"), options);
    stage.place(picker, QRect(QPoint(10, 10), picker->sizeHint()));

    // Chips start 2 points in and are 2 apart, at y 2, 24 high, and as wide as their semibold
    // advance plus 20, rounded up. If Dock's advance were 30.4, its chip would be ceil(50.4) = 51
    // wide and Menu Bar would start at 2 + 51 + 2 = 55.
    qreal x = 2;
    for (int index = 0; index < options.size(); ++index) {
        const QRect chip = picker->chip(index)->geometry();
        EXPECT_EQ(chip.x(), int(x)) << index;
        EXPECT_EQ(chip.y(), 2);
        EXPECT_EQ(chip.height(), 24);
        EXPECT_EQ(chip.width(), int(std::ceil(semiboldWidth(options[index]) + 20))) << index;
        x += chip.width() + 2;
    }
    // x ends one gap past the last chip, so the width hint is the last chip's right() plus 3. The
    // height hint of 28 is the chip's 24 plus 2 above and 2 below.
    EXPECT_EQ(picker->sizeHint(), QSize(int(x), 28));

    const QList<int> before{picker->chip(0)->width(), picker->chip(1)->width(), picker->chip(2)->width()};
    picker->setSelectedIndex(1);
    EXPECT_EQ(before, (QList<int>{picker->chip(0)->width(), picker->chip(1)->width(), picker->chip(2)->width()}));
}

TEST(ChipPicker, ClickingAChipChoosesItEvenWhenItIsChosenAlready)
{
    KitStage stage;
    auto *picker = new ChipPicker(QStringLiteral("Where"), options);
    stage.place(picker, QRect(QPoint(10, 10), picker->sizeHint()));
    picker->setSelectedIndex(0);
    QSignalSpy chosen(picker, &ChipPicker::chosen);
    QSignalSpy changed(picker, &ChipPicker::selectedIndexChanged);

    // The second click lands on the chip already chosen: chosen fires again but
    // selectedIndexChanged does not, which gives counts of 2 and 1.
    QTest::mouseClick(picker->chip(2), Qt::LeftButton);
    QTest::mouseClick(picker->chip(2), Qt::LeftButton);
    EXPECT_EQ(picker->selectedIndex(), 2);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), 2);
    EXPECT_EQ(changed.size(), 1);
}

TEST(ChipPicker, TheLightGlidesFromTheOldChipToTheNewOne)
{
    TestAnimationDriver driver;
    KitStage stage;
    auto *picker = new ChipPicker(QStringLiteral("Where"), options);
    stage.place(picker, QRect(QPoint(10, 10), picker->sizeHint()));
    picker->setSelectedIndex(0);
    const QRectF first = picker->chip(0)->geometry();
    const QRectF last = picker->chip(2)->geometry();
    EXPECT_EQ(picker->litRect(), first);

    picker->setSelectedIndex(2);
    driver.advance(100);
    // At 100 ms the light's left edge should sit at the snappy curve's progress at 0.1 s of the
    // way from the first chip to the last. A further full duration lands it exactly on the last
    // chip.
    const qreal progress = Motion::snappy().progress(0.1);
    EXPECT_NEAR(picker->litRect().left(), first.left() + (last.left() - first.left()) * progress, 0.5);
    driver.advanceSeconds(Motion::snappy().duration());
    EXPECT_FALSE(picker->isGliding());
    EXPECT_EQ(picker->litRect(), last);

    // With motion reduced the glide back eases instead: halfway at 75 ms, and on the first chip by
    // 155 ms.
    reduceMotion(&stage.root, true);
    picker->setSelectedIndex(0);
    driver.advance(75);
    EXPECT_NEAR(picker->litRect().left(), (first.left() + last.left()) / 2, 0.5);
    driver.advance(80);
    EXPECT_EQ(picker->litRect(), first);
}

TEST(ChipPicker, ReadsAsATitledGroupOfChipsWithTheChosenOneSelected)
{
    KitStage stage;
    auto *picker = new ChipPicker(QStringLiteral("Where the app lives"), options);
    stage.place(picker, QRect(QPoint(10, 10), picker->sizeHint()));
    picker->setSelectedIndex(1);
    QAccessibleInterface *row = accessibleOf(picker);
    EXPECT_EQ(row->role(), QAccessible::Grouping);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Where the app lives"));
    ASSERT_EQ(row->childCount(), 3);
    for (int index = 0; index < 3; ++index) {
        QAccessibleInterface *chip = accessibleOf(picker->chip(index));
        EXPECT_EQ(chip->text(QAccessible::Name), options[index]);
        EXPECT_EQ(chip->state().selected, index == 1) << index;
    }
}

// One key to try, with its modifiers; name labels the test instance through PrintTo and the name
// generator.
struct ChoosingKey
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const ChoosingKey &key, std::ostream *out)
{
    *out << key.name;
}

class ChipKeys : public ::testing::TestWithParam<ChoosingKey>
{
};

// Counts the presses of a key that reach a widget: those its children left.
class PressesLeft final : public QObject
{
public:
    // Parented to the widget, so the filter goes away with it. Key presses a child ignores travel
    // up to the widget and pass this filter, so only those are counted.
    PressesLeft(QWidget *widget, Qt::Key key)
        : QObject(widget)
        , m_key(key)
    {
        widget->installEventFilter(this);
    }

    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == m_key)
            ++count;
        // Never consumes the event, so counting does not change what the widget does with it.
        return QObject::eventFilter(watched, event);
    }

private:
    Qt::Key m_key;
};

// A focused chip is chosen by Return and Enter as by Space, every chip of the
// row. The key stops there: neither a window's claim on Return (its primary
// button) nor a form around the row, which presses its primary button with
// the Return its controls leave, gets it.
TEST_P(ChipKeys, ChooseTheFocusedChip)
{
    KitStage stage;
    auto *picker = new ChipPicker(QStringLiteral("Where"), options);
    stage.place(picker, QRect(QPoint(10, 10), picker->sizeHint()));
    int pressedPrimary = 0;
    // A window-rank claim on Return and Enter, standing in for a primary button; it counts any
    // such key the chip lets through.
    new KeyClaim(picker, KeyClaim::Rank::window, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                 [&pressedPrimary] { ++pressedPrimary; });
    // The filter on the stage's root stands in for a form around the row.
    const PressesLeft *form = new PressesLeft(&stage.root, GetParam().key);
    stage.activate();
    picker->setSelectedIndex(0);
    QSignalSpy chosen(picker, &ChipPicker::chosen);

    // Chip 0 starts chosen, and the final press chooses it while it is already chosen, so a repeat
    // must still emit chosen.
    for (const int index : {1, 2, 0, 0}) {
        picker->chip(index)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), picker->chip(index));
        // The key goes to the window, so the application routes it to the focused chip as a real
        // key press would.
        QTest::keyClick(stage.root.windowHandle(), GetParam().key, GetParam().modifiers);
        EXPECT_EQ(picker->selectedIndex(), index);
        ASSERT_FALSE(chosen.isEmpty()) << "chip " << index;
        EXPECT_EQ(chosen.takeLast().at(0).toInt(), index);
    }
    EXPECT_EQ(pressedPrimary, 0) << "the window's claim took the key from the chip";
    EXPECT_EQ(form->count, 0) << "the chip left the key to the form around it";
}

INSTANTIATE_TEST_SUITE_P(ChipPicker, ChipKeys,
                         ::testing::Values(ChoosingKey{"Space", Qt::Key_Space, Qt::NoModifier},
                                           ChoosingKey{"Return", Qt::Key_Return, Qt::NoModifier},
                                           ChoosingKey{"Enter", Qt::Key_Enter, Qt::KeypadModifier}),
                         [](const ::testing::TestParamInfo<ChoosingKey> &info) { return std::string(info.param.name); });

} // namespace
