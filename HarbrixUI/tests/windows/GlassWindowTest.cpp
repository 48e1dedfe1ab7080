/*
 * Tests GlassWindow, which shows built content in a window of its own, along with the WindowFoot,
 * HostedPanel and StepDots helpers. The static fitted() rule grows a frame to the content's
 * height, keeps it on screen and returns nothing when the change is only noise. The fixture's
 * show() passes a builder that counts its builds and keeps the Block it makes, so tests can resize
 * the content and see whether the window follows. Other tests cover retitling, reuse of one window
 * across showings, onClose and the veto across Escape, Ctrl+W and title-bar closes.
 * TestAnimationDriver lets StepDots' spring be stepped by hand.
 */
#include "HarbrixUI/windows/GlassWindow.h"

#include "HarbrixUI/frame/StandardMenus.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/windows/HostedPanel.h"
#include "HarbrixUI/windows/StepDots.h"
#include "HarbrixUI/windows/WindowFoot.h"

#include "HeardMessages.h"
#include "KitStage.h"
#include "TestAnimationDriver.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

// Content of a set height.
class Block final : public QWidget
{
public:
    explicit Block(int height) { setHeight(height); }
    // updateGeometry makes the layouts ask sizeHint again, which is how a window learns the new
    // height.
    void setHeight(int height)
    {
        m_height = height;
        updateGeometry();
    }
    QSize sizeHint() const override { return {300, m_height}; }

private:
    int m_height;
};

TEST(GlassWindowFit, RoundsUpKeepsTheTopAndStaysOnScreen)
{
    const QRectF screen(0, 0, 1000, 800);
    struct Case { const char *name; QRectF frame; qreal height; std::optional<QRectF> expected; };
    // 300.2 rounds up to 301. A wanted 201 against a frame height of 200.6 gives nullopt, since
    // rounding the frame up already reaches 201. 720 + 90 = 810 overruns 800, so the top moves to
    // 710, and 600 + 300 = 900 moves it to 500. A height of 5000 is cut to the 800 visible, with
    // the top at 0.
    const Case cases[] = {
        {"rounds up", {100, 100, 400, 200}, 300.2, QRectF(100, 100, 400, 301)},
        {"noise is ignored", {100, 100, 400, 200.6}, 201, std::nullopt},
        {"keeps the top edge", {100, 100, 400, 200}, 210, QRectF(100, 100, 400, 210)},
        {"pushed up near the bottom", {100, 720, 400, 60}, 90, QRectF(100, 710, 400, 90)},
        {"pushed up when it grows", {100, 600, 400, 100}, 300, QRectF(100, 500, 400, 300)},
        {"limited to the visible height", {100, 100, 400, 200}, 5000, QRectF(100, 0, 400, 800)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GlassWindow::fitted(c.frame, c.height, screen), c.expected) << c.name;
    // With no screen nothing clamps, so the full 5000 is kept.
    EXPECT_EQ(GlassWindow::fitted({0, 0, 10, 10}, 5000, std::nullopt), QRectF(0, 0, 10, 5000));
}

class GlassWindowTest : public testing::Test
{
protected:
    void show(GlassWindow &owner, const QString &title = QStringLiteral("Export"), std::function<void()> onClose = {},
              std::function<bool()> shouldClose = {})
    {
        // The builder ignores the parent widget it is given and makes a Block 300 tall.
        owner.show(title, {420, 200}, std::move(onClose), std::move(shouldClose), [this](QWidget *) {
            ++made;
            block = new Block(300);
            return block;
        });
        QCoreApplication::processEvents();
    }

    int made = 0;
    Block *block = nullptr;
};

TEST_F(GlassWindowTest, FirstShowIsCentredAndFitsTheContent)
{
    // The first constructor argument is the resizable flag used in
    // AResizableWindowIsNeverResizedByItsContent, and the second is closesOnEscape.
    GlassWindow owner(false, true);
    show(owner);
    ASSERT_TRUE(owner.isVisible());
    const QRect frame = owner.window()->geometry();
    EXPECT_EQ(frame.width(), 420);
    // Shown at 420×200, the window grows to the content's 300 in height.
    EXPECT_EQ(frame.height(), 300);
    // Centred for the size it was shown with; growing kept its top edge.
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Centring uses the shown 420×200 size, and QRect's integer centre sits 209 and 99 from the
    // top-left. Growing afterwards kept that top edge.
    EXPECT_EQ(owner.window()->frameGeometry().topLeft(), QPoint(centre.x() - 209, centre.y() - 99));
    EXPECT_EQ(owner.window()->windowTitle(), QStringLiteral("Export"));

    // The content grows to 320; two event rounds let the window refit while keeping its top-left.
    block->setHeight(320);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.window()->geometry(), QRect(frame.topLeft(), QSize(420, 320)));
}

TEST_F(GlassWindowTest, AResizableWindowIsNeverResizedByItsContent)
{
    GlassWindow owner(true, false);
    show(owner);
    // The resizable window keeps its shown size both against the 300-tall content and after it
    // grows to 500.
    EXPECT_EQ(owner.window()->size(), QSize(420, 200));
    block->setHeight(500);
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.window()->size(), QSize(420, 200));
}

TEST_F(GlassWindowTest, ShowingTwiceWhileOpenBuildsOnceAndRetitles)
{
    GlassWindow owner(false, false);
    show(owner);
    // Showing while already open does not call the builder again, but it does update the title.
    show(owner, QStringLiteral("Export Again"));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(owner.window()->windowTitle(), QStringLiteral("Export Again"));
}

TEST_F(GlassWindowTest, ClosingRunsOnCloseOnceAndAShowBuildsAgainInTheSameWindow)
{
    GlassWindow owner(false, false);
    int closed = 0;
    show(owner, QStringLiteral("Export"), [&closed] { ++closed; });
    QPointer<QWidget> first = block;
    QWidget *window = owner.window();
    window->move(40, 50);
    const QRect frame = window->geometry();
    owner.close();
    QCoreApplication::processEvents();
    // Sending the deferred deletes removes the old content, which the test checks through the
    // QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(owner.isHosted());
    EXPECT_FALSE(owner.isVisible());
    EXPECT_TRUE(first.isNull());

    // The next show reuses the same window object, builds fresh content and restores the geometry
    // it was moved to.
    show(owner);
    EXPECT_EQ(owner.window(), window);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(owner.window()->geometry(), frame);
    owner.close();
    // This show passed no onClose, and the earlier one does not fire again.
    EXPECT_EQ(closed, 1);
}

TEST_F(GlassWindowTest, AVetoHoldsForEveryWayTheUserCloses)
{
    GlassWindow owner(false, true);
    bool allow = false;
    int closed = 0;
    show(owner, QStringLiteral("Export"), [&closed] { ++closed; }, [&allow] { return allow; });

    QTest::keyClick(owner.window(), Qt::Key_Escape);
    QTest::keyClick(owner.window(), Qt::Key_W, Qt::ControlModifier);
    QCloseEvent fromTheTitleBar;
    // Escape, Ctrl+W and a close event like the title bar's are all refused while shouldClose
    // returns false.
    QCoreApplication::sendEvent(owner.window(), &fromTheTitleBar);
    EXPECT_TRUE(owner.isVisible());
    EXPECT_EQ(closed, 0);

    allow = true;
    // Once allowed, Ctrl+W closes the window and onClose runs exactly once.
    QTest::keyClick(owner.window(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(owner.isVisible());
    EXPECT_EQ(closed, 1);
}

TEST_F(GlassWindowTest, CtrlWClosesAlsoWithTheApplicationsCommands)
{
    HeardMessages heard;
    GlassWindow owner(false, true);
    int closed = 0;
    show(owner, QStringLiteral("Export"), [&closed] { ++closed; });
    QObject commandsOwner;
    // The application's command actions are added to the same window. Ctrl+W must still close it
    // without Qt reporting an ambiguous shortcut.
    owner.window()->addActions(StandardMenus::commands(QStringLiteral("Tarvock"), [] {}, &commandsOwner));
    owner.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner.window()));
    QTest::keyClick(owner.window(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(owner.isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(heard.contains(QStringLiteral("Ambiguous")));
}

TEST_F(GlassWindowTest, TheOwnersCloseIsNotVetoed)
{
    GlassWindow owner(false, true);
    int asked = 0;
    int closed = 0;
    show(owner, QStringLiteral("Export"), [&closed] { ++closed; }, [&asked] {
        ++asked;
        return false;
    });

    // The owner's own close never asks shouldClose.
    owner.close();
    EXPECT_FALSE(owner.isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(asked, 0);

    // The veto stays for later showings that bring none of their own.
    show(owner);
    // The veto from the first show is asked again, even though this show passed none.
    QTest::keyClick(owner.window(), Qt::Key_Escape);
    EXPECT_TRUE(owner.isVisible());
    EXPECT_EQ(asked, 1);
}

TEST_F(GlassWindowTest, EscapeClosesOnlyWithoutModifiersAndOnlyWhenAsked)
{
    struct Case { bool closesOnEscape; Qt::KeyboardModifiers modifiers; bool closes; };
    // Only a plain Escape on a window made with closesOnEscape closes it; any modifier or a false
    // flag leaves it open.
    const Case cases[] = {
        {true, Qt::NoModifier, true},       {true, Qt::ShiftModifier, false}, {true, Qt::ControlModifier, false},
        {true, Qt::AltModifier, false},     {true, Qt::MetaModifier, false},  {false, Qt::NoModifier, false},
    };
    for (const Case &c : cases) {
        GlassWindow owner(false, c.closesOnEscape);
        show(owner);
        QTest::keyClick(owner.window(), Qt::Key_Escape, c.modifiers);
        EXPECT_EQ(owner.isVisible(), !c.closes) << c.closesOnEscape << " " << int(c.modifiers);
    }
}

TEST(WindowFoot, PadsTheSidesAndBottomByAtLeast18AndRulesTheTop)
{
    QWidget content;
    // Sides and bottom get the given padding but at least 18: 24 stays 24 and 10 becomes 18. The
    // top gets 0 unless a rule is asked for.
    windowFoot(&content, 24, false);
    EXPECT_EQ(content.contentsMargins(), QMargins(24, 0, 24, 24));
    windowFoot(&content, 10, false);
    EXPECT_EQ(content.contentsMargins(), QMargins(18, 0, 18, 18));
    // Calling windowFoot twice still leaves one WindowFoot child.
    EXPECT_EQ(content.findChildren<WindowFoot *>().size(), 1);

    KitStage stage(Appearance::light, {200, 100});
    auto *ruled = stage.place(new QWidget, QRect(0, 20, 200, 60));
    windowFoot(ruled, 10, true);
    EXPECT_EQ(ruled->contentsMargins(), QMargins(18, 18, 18, 18));
    const QImage image = stage.render();
    // The ruled widget starts at y 20, so a pixel on its top edge differs from one just below it
    // where the rule is drawn.
    EXPECT_NE(image.pixel(100, 20), image.pixel(100, 22));
}

TEST(HostedPanel, MeasuresRoundedUpAndNeverBelowTheFloor)
{
    // fitted rounds each side up, 240.3 becoming 241, and raises any side below the 100×60 floor
    // to it. An empty widget measures as the floor.
    EXPECT_EQ(HostedPanel::floor(), QSize(100, 60));
    EXPECT_EQ(HostedPanel::fitted(QSizeF(240.3, 80)), QSize(241, 80));
    EXPECT_EQ(HostedPanel::fitted(QSizeF(20, 10)), QSize(100, 60));
    QWidget empty;
    EXPECT_EQ(HostedPanel::measure(&empty), QSize(100, 60));

    QWidget panel;
    auto *column = new QVBoxLayout(&panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto *block = new Block(90);
    column->addWidget(block);
    EXPECT_EQ(HostedPanel::measure(&panel), QSize(300, 90));
    block->setHeight(120);
    // measure follows the layout's current size hint, so the change to 120 shows at once.
    EXPECT_EQ(HostedPanel::measure(&panel), QSize(300, 120));
}

TEST(StepDots, OneWideDotAndReadsAsAStep)
{
    KitStage stage;
    auto *dots = new StepDots(3, 0);
    stage.place(dots, QRect(QPoint(10, 10), dots->sizeHint()));
    const QList<QRectF> shown = dots->dots();
    ASSERT_EQ(shown.size(), 3);
    // The current dot is 22 wide and the others 7, with gaps of 6: 0–22, 28–35 and 41–48, for a
    // total width of 48.
    EXPECT_EQ(shown[0], QRectF(0, 0, 22, 7));
    EXPECT_EQ(shown[1], QRectF(28, 0, 7, 7));
    EXPECT_EQ(shown[2], QRectF(41, 0, 7, 7));
    EXPECT_EQ(dots->size(), QSize(48, 7));
    EXPECT_EQ(accessibleOf(dots)->text(QAccessible::Name), QStringLiteral("Step 1 of 3"));
    // With no steps there are no dots and no width.
    EXPECT_TRUE(StepDots(0, 0).dots().isEmpty());
    EXPECT_EQ(StepDots(0, 0).sizeHint().width(), 0);
}

TEST(StepDots, TheWideDotMovesWithItsSpringOrAtOnceUnderReducedMotion)
{
    TestAnimationDriver driver;
    KitStage stage;
    auto *dots = new StepDots(5, 0);
    stage.place(dots, QRect(QPoint(10, 10), dots->sizeHint()));
    // The accessible name changes at once, while the dots' widths follow a spring.
    dots->setCurrent(1);
    EXPECT_EQ(accessibleOf(dots)->text(QAccessible::Name), QStringLiteral("Step 2 of 5"));
    driver.advance(100);
    // After 100 ms the old dot is still wider than 7 and the new one not yet 22; after 2 s the
    // move is complete.
    EXPECT_GT(dots->dots()[0].width(), 7);
    EXPECT_LT(dots->dots()[1].width(), 22);
    driver.advanceSeconds(2);
    EXPECT_EQ(dots->dots()[1].width(), 22);

    // Under reduced motion the wide dot jumps to the new step without animating.
    reduceMotion(&stage.root, true);
    dots->setCurrent(2);
    EXPECT_EQ(dots->dots()[2].width(), 22);
    EXPECT_EQ(dots->dots()[1].width(), 7);
}

} // namespace
