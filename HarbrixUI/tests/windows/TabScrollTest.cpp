/*
 * Tests TabScroll's height cap and overflow behaviour, and the SettingsShell that hosts it. Block
 * is a widget whose size-hint height each test sets. The fixture places a TabScroll over a Block
 * at a one-pixel height, so the scroll must size itself. Content that fits shows at its own height
 * with no scroll bar or fade. Taller content is held at the cap, gains 32 points of room below and
 * a 24-point fade, and keeps overflowing until it fits without that room.
 */
#include "HarbrixUI/windows/TabScroll.h"

#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/windows/SettingsGlass.h"
#include "HarbrixUI/windows/SettingsShell.h"

#include "KitStage.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

// Content of a set height, as a tab's rows would be.
class Block final : public QWidget
{
public:
    explicit Block(int height) { setHeight(height); }
    // updateGeometry makes the layout re-read the new size hint; without it the scroll would not
    // notice the change.
    void setHeight(int height)
    {
        m_height = height;
        updateGeometry();
    }
    // Width is fixed at 200; only the height matters to these tests.
    QSize sizeHint() const override { return {200, m_height}; }

private:
    int m_height;
};

// Each case pairs screen heights with the expected cap. 700 gives 540, a list takes its smallest
// screen, and a tall screen or an empty list gives 600.
TEST(TabScroll, CapFollowsTheSmallestScreen)
{
    struct Case { QList<qreal> screens; qreal cap; };
    const Case cases[] = {
        {{1000}, 600}, {{700}, 540}, {{900, 700}, 540}, {{}, 600},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TabScroll::capFor(c.screens), c.cap) << c.screens.size();
}

class TabScrollTest : public testing::Test
{
protected:
    // The one-pixel starting height means any height seen afterwards comes from TabScroll's own
    // sizing once the event loop has run.
    TabScroll *make(int height)
    {
        block = new Block(height);
        scroll = stage.place(new TabScroll(block), QRect(0, 0, 300, 1));
        QCoreApplication::processEvents();
        return scroll;
    }

    // Runs the event loop twice; the checks after grow rely on both the content's new size and the
    // scroll's resulting height having settled.
    void grow(int height)
    {
        block->setHeight(height);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    KitStage stage{Appearance::light, {400, 900}};
    Block *block = nullptr;
    TabScroll *scroll = nullptr;
};

TEST_F(TabScrollTest, ContentThatFitsStandsStillAtItsOwnHeight)
{
    // 200 fits under the cap: the height equals the content, there is no scroll bar and no fade
    // effect.
    make(200);
    EXPECT_EQ(scroll->height(), 200);
    EXPECT_FALSE(scroll->overflows());
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(scroll->viewport()->graphicsEffect(), nullptr);
}

TEST_F(TabScrollTest, TallContentScrollsUnderTheCapWithRoomAndAFade)
{
    // The expected numbers below assume a cap of 600.
    ASSERT_EQ(TabScroll::cap(), 600) << "the offscreen screen is expected to be taller than 760";
    make(900);
    EXPECT_EQ(scroll->height(), 600);
    EXPECT_TRUE(scroll->overflows());
    // 932 is the content's 900 plus the 32 points of room added below it while it overflows.
    EXPECT_EQ(scroll->measuredHeight(), 932);
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(scroll->viewport()->graphicsEffect());
    ASSERT_TRUE(fade);
    const QGradient *mask = fade->opacityMask().gradient();
    ASSERT_TRUE(mask);
    const auto *linear = static_cast<const QLinearGradient *>(mask);
    // The fade is an opacity mask that runs from full to clear over the viewport's bottom 24
    // points.
    EXPECT_EQ(linear->start().y(), scroll->viewport()->height() - 24);
    EXPECT_EQ(linear->finalStop().y(), scroll->viewport()->height());
    // Scrolled to the end, the scrolled widget is the block's bottom edge plus 32: the room below
    // the content.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    EXPECT_EQ(block->geometry().bottom() + 1 + 32, scroll->widget()->height());
}

TEST_F(TabScrollTest, KeepsScrollingUntilTheContentClearsTheRoomBelowIt)
{
    // Hysteresis trace. 650 overflows. 580 plus 32 room is 612, still over 600, so it stays
    // scrolling at the cap. 560 plus 32 is 592, which fits, so overflow ends, the room is dropped
    // and the height becomes 560.
    make(200);
    grow(650);
    EXPECT_TRUE(scroll->overflows());
    grow(580);
    EXPECT_TRUE(scroll->overflows());
    EXPECT_EQ(scroll->measuredHeight(), 612);
    EXPECT_EQ(scroll->height(), 600);
    grow(560);
    EXPECT_FALSE(scroll->overflows());
    EXPECT_EQ(scroll->measuredHeight(), 560);
    EXPECT_EQ(scroll->height(), 560);
}

// The builder is called once per shown tab and records its index. Its content is wrapped so that
// the scroll's content reads as settings glass.
TEST(SettingsShell, SwitchingTabsBuildsNewContentThatReadsAsGlass)
{
    KitStage stage(Appearance::dark, {700, 900});
    QList<int> built;
    QPointer<QWidget> first;
    bool glassInside = false;
    auto *shell = new SettingsShell(
        QStringLiteral("Tarvock"), {QStringLiteral("General"), QStringLiteral("About")}, 0,
        [&](int tab) {
            built.append(tab);
            auto *content = new Block(tab == 0 ? 120 : 300);
            // Keeps only the first tab's content, so the test can see it destroyed after
            // switching.
            if (!first)
                first = content;
            return content;
        },
        520);
    stage.place(shell, QRect(QPoint(0, 0), shell->sizeHint()));
    QCoreApplication::processEvents();
    glassInside = isSettingsGlass(shell->tabScroll()->content());
    EXPECT_TRUE(glassInside);
    EXPECT_EQ(shell->width(), 520);
    EXPECT_EQ(shell->tabScroll()->height(), 120);

    // Clicking chip 1 builds tab 1 and deletes tab 0's content, which the QPointer then reads as
    // null. The scroll takes the new 300 height and the shell width less 36.
    QTest::mouseClick(shell->tabPicker()->chip(1), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(built, (QList<int>{0, 1}));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(shell->selectedIndex(), 1);
    EXPECT_EQ(shell->tabScroll()->height(), 300);
    EXPECT_EQ(shell->tabScroll()->width(), 520 - 36);
}

// A 60-character name must elide rather than push the chips.
TEST(SettingsShell, ALongNameGivesWayBeforeTheChips)
{
    KitStage stage(Appearance::light, {700, 400});
    auto *shell = new SettingsShell(QString(60, QLatin1Char('N')), {QStringLiteral("General"), QStringLiteral("About")},
                                    0, [](int) { return new Block(50); }, 420);
    stage.place(shell, QRect(QPoint(0, 0), shell->sizeHint()));
    QCoreApplication::processEvents();
    ChipPicker *chips = shell->tabPicker();
    // The chips keep their size hint and end 18 points inside the right edge.
    EXPECT_EQ(chips->size(), chips->sizeHint());
    EXPECT_EQ(chips->geometry().right(), 420 - 18 - 1);
    // The name shows as one line ending in an ellipsis and keeps at least 20 points clear of the
    // chips.
    const QStringList shown = shell->nameText()->lines(shell->nameText()->width());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().endsWith(QChar(0x2026)));
    EXPECT_LE(shell->nameText()->geometry().right() + 20, chips->x());
}

} // namespace
