/*
 * Tests ActionBar's key and click handling, its busy state, its note view and the drawing of its
 * main button, along with TextButton's focus underline. The Stage helper builds a 600 by 100 bar
 * in the dark appearance whose action counts its runs. Each test then sends keys and clicks and
 * checks that count, which widgets are visible, or rendered images.
 */
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/flows/ActionBar.h"
#include "HarbrixUI/flows/TextButton.h"

#include "KitStage.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

struct Stage
{
    // Arguments: whether the action is enabled, whether plain Return runs it, and an optional
    // note.
    explicit Stage(bool enabled, bool returnKey, const std::optional<ActionBar::Note> &note = std::nullopt)
        : stage(Appearance::dark, {600, 120})
    {
        bar = stage.place(new ActionBar(QStringLiteral("12 duplicates, 48 MB"), QStringLiteral("Move to Trash"),
                                        enabled, returnKey, std::nullopt, note, [this] { ++runs; }),
                          QRect(0, 0, 600, 100));
        stage.activate();
    }
    // Sends keys to the bar itself rather than to a child widget.
    void key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(bar, Qt::Key(key), modifiers); }

    KitStage stage;
    ActionBar *bar;
    int runs = 0;
};

} // namespace

// Without the return option, plain Return does nothing, but Control+Return and a click on the
// button each run the action once. With the option, plain Return runs it too.
TEST(ActionBar, ReturnOnlyWhenAskedCtrlReturnAndClicksAlways)
{
    Stage stage(true, false);
    stage.key(Qt::Key_Return);
    EXPECT_EQ(stage.runs, 0);
    stage.key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(stage.runs, 1);
    QTest::mouseClick(stage.bar->mainButton(), Qt::LeftButton);
    EXPECT_EQ(stage.runs, 2);

    Stage returning(true, true);
    returning.key(Qt::Key_Return);
    EXPECT_EQ(returning.runs, 1);
}

// A disabled bar ignores both key forms and clicks, even with the return option on.
TEST(ActionBar, ADisabledBarRunsNothing)
{
    Stage stage(false, true);
    stage.key(Qt::Key_Return);
    stage.key(Qt::Key_Return, Qt::ControlModifier);
    QTest::mouseClick(stage.bar->mainButton(), Qt::LeftButton);
    EXPECT_EQ(stage.runs, 0);
}

// A busy task swaps the button and line for a visible busy bar and blocks both key forms.
// setBusy(nullopt) drops the busy bar, so busyBar() returns null, and brings the button back.
TEST(ActionBar, TurnsBusyAndBack)
{
    Stage stage(true, true);
    stage.bar->setBusy(BusyBar::Task{QStringLiteral("Moving 12 files"), 0.3, [] {}, std::nullopt, std::nullopt});
    ASSERT_NE(stage.bar->busyBar(), nullptr);
    EXPECT_TRUE(stage.bar->busyBar()->isVisible());
    EXPECT_FALSE(stage.bar->mainButton()->isVisible());
    EXPECT_FALSE(stage.bar->lineText()->isVisible());
    stage.key(Qt::Key_Return);
    stage.key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(stage.runs, 0);

    stage.bar->setBusy(std::nullopt);
    EXPECT_EQ(stage.bar->busyBar(), nullptr);
    EXPECT_TRUE(stage.bar->mainButton()->isVisible());
    stage.key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(stage.runs, 1);
}

// A note with an empty action becomes a TextBlock with no accessible description. With an action,
// it becomes a TextButton that carries the note's second string as its description and runs the
// action on click.
TEST(ActionBar, ANoteIsALinkOnlyWithAnAction)
{
    int opened = 0;
    Stage plain(true, true, ActionBar::Note{QStringLiteral("3 skipped"), QStringLiteral("Shows them"), {}});
    EXPECT_NE(qobject_cast<TextBlock *>(plain.bar->noteView()), nullptr);
    EXPECT_TRUE(plain.bar->noteView()->accessibleDescription().isEmpty());

    Stage linked(true, true, ActionBar::Note{QStringLiteral("3 skipped"), QStringLiteral("Shows them"),
                                             [&] { ++opened; }});
    auto *link = qobject_cast<TextButton *>(linked.bar->noteView());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->accessibleDescription(), QStringLiteral("Shows them"));
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

TEST(TextButton, TabShowsItHasTheFocus)
{
    // A link reached with Tab is underlined in the accent; left with Tab, it
    // looks as before.
    KitStage stage(Appearance::light, {300, 80});
    auto *before = stage.place(new TextButton(QStringLiteral("Before"), QFont(), nullptr), QRect(10, 10, 60, 20));
    auto *link = stage.place(new TextButton(QStringLiteral("More Options"), QFont(), nullptr),
                             QRect(QPoint(10, 40), QSize(120, 20)));
    // The link is sized to its hint so each grab covers exactly the link.
    link->resize(link->sizeHint());
    stage.activate();
    // This image, taken before any focus, is the baseline for every later comparison.
    const QImage plain = link->grab().toImage();
    before->setFocus(Qt::TabFocusReason);
    // Tab from the first button moves the focus to the link.
    QTest::keyClick(stage.root.windowHandle(), Qt::Key_Tab);
    ASSERT_TRUE(link->hasFocus());
    EXPECT_NE(link->grab().toImage(), plain);
    QTest::keyClick(stage.root.windowHandle(), Qt::Key_Tab);
    ASSERT_FALSE(link->hasFocus());
    EXPECT_EQ(link->grab().toImage(), plain);

    // A click takes the focus and shows nothing for it, as the kit's rings.
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_TRUE(link->hasFocus());
    EXPECT_EQ(link->grab().toImage(), plain);
}

TEST(ActionBar, ALongLineStaysOnOneLine)
{
    KitStage stage(Appearance::light, {400, 120});
    // The text repeats "word " 30 times, 150 characters in a 400-wide bar. lines() at the text's
    // width must still return a single line.
    auto *bar = stage.place(new ActionBar(QString(30, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("word ")),
                                          QStringLiteral("Go"), true, true, std::nullopt, std::nullopt, [] {}),
                            QRect(0, 0, 400, 100));
    EXPECT_EQ(bar->lineText()->lines(bar->lineText()->width()).size(), 1);
}

TEST(ActionBar, TheMainButtonsGlowIsDrawnWhole)
{
    // The same bar with its action on and off: only the enabled button glows,
    // around its capsule on every side.
    QImage images[2];
    QRect button;
    for (const bool enabled : {false, true}) {
        Stage stage(enabled, true);
        QWidget *main = stage.bar->mainButton();
        // The button's rect is mapped into root coordinates so it can index the stage's image; it
        // is the same in both passes.
        button = QRect(main->mapTo(&stage.stage.root, QPoint()), main->size());
        images[enabled] = stage.stage.render();
    }
    // The points lie 3 pixels above, 5 below and 4 to the right of the button's rect, all outside
    // the capsule. Each must differ between the disabled and enabled images.
    const QPoint around[] = {{button.center().x(), button.top() - 3},
                             {button.center().x(), button.bottom() + 5},
                             {button.right() + 4, button.center().y()}};
    for (const QPoint &point : around)
        EXPECT_NE(images[0].pixel(point), images[1].pixel(point)) << point.x() << "," << point.y();
}
