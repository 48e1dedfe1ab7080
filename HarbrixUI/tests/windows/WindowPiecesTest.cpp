/*
 * Tests several small window pieces. OverflowToolRow is checked for the arithmetic that decides
 * how many tools fit, and for the More menu that takes the rest. StatusGlyph is checked for the
 * corner marks cut into an icon image, and onScreenChange for its show and hide reports.
 * MenuBarIconCard is checked for its quit button, and RowIconButton for its name.
 */
#include "HarbrixUI/controls/RowIconButton.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "HarbrixUI/frame/MenuBarIconCard.h"
#include "HarbrixUI/windows/OnScreen.h"
#include "HarbrixUI/windows/OverflowToolRow.h"
#include "HarbrixUI/windows/SettingsSwitch.h"
#include "HarbrixUI/windows/StatusGlyph.h"

#include "KitStage.h"
#include "RecordingCalls.h"

#include <QDebug>
#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

using Tool = OverflowToolRow::Tool;

// Builds enabled tools that share the "globe" symbol and leave the last member default.
QList<Tool> toolsNamed(const QStringList &titles)
{
    QList<Tool> tools;
    for (const QString &title : titles)
        tools.append({title, QStringLiteral("globe"), true, {}});
    return tools;
}

// Total width the row needs for these tools, each counted with its trailing spacing, as
// fittingCount counts them.
qreal sum(const QList<Tool> &tools)
{
    qreal total = 0;
    for (const Tool &tool : tools)
        total += OverflowToolRow::toolWidth(tool.title) + OverflowToolRow::spacing;
    return total;
}

const QList<Tool> tools = toolsNamed({QStringLiteral("Open"), QStringLiteral("Duplicate"), QStringLiteral("Reveal"),
                                      QStringLiteral("Copy Address")});
const QList<Tool> pinned = toolsNamed({QStringLiteral("Delete")});

TEST(OverflowToolRow, FitsWhatTheWidthHolds)
{
    // At exactly the width of all tools, the pinned tools and the gap, all four fit with no More
    // button.
    const qreal exact = sum(tools) + sum(pinned) + OverflowToolRow::gap;
    EXPECT_EQ(OverflowToolRow::fittingCount(tools, pinned, exact), 4);
    // One point less forces a More button. The room for tools is then the width less the pinned
    // tools, the gap and More, filled greedily in order.
    const qreal more = OverflowToolRow::toolWidth(QStringLiteral("More")) + OverflowToolRow::spacing;
    const qreal room = exact - 1 - sum(pinned) - OverflowToolRow::gap - more;
    int expected = 0;
    qreal used = 0;
    for (const Tool &tool : tools) {
        const qreal width = OverflowToolRow::toolWidth(tool.title) + OverflowToolRow::spacing;
        if (used + width > room)
            break;
        used += width;
        ++expected;
    }
    // Guards that the narrower width really overflows, so the comparison below means something.
    ASSERT_LT(expected, 4);
    EXPECT_EQ(OverflowToolRow::fittingCount(tools, pinned, exact - 1), expected);
    // 60 points fits none, and an empty tool list fits none however wide. An empty title measures
    // 50.
    EXPECT_EQ(OverflowToolRow::fittingCount(tools, pinned, 60), 0);
    EXPECT_EQ(OverflowToolRow::fittingCount({}, pinned, 1000), 0);
    EXPECT_EQ(OverflowToolRow::toolWidth(QString()), 50);
}

TEST(OverflowToolRow, MovesTheRestIntoMoreAndKeepsThePinnedTools)
{
    // At 900 wide all four show and More stays hidden. A disabled tool still shows, but disabled.
    KitStage stage(Appearance::light, {900, 60});
    QList<Tool> withDisabled = tools;
    withDisabled[3].enabled = false;
    auto *row = stage.place(new OverflowToolRow(withDisabled, pinned), QRect(0, 0, 900, 30));
    EXPECT_EQ(row->shownCount(), 4);
    EXPECT_FALSE(row->moreButton()->isVisible());
    EXPECT_FALSE(row->toolButtons().at(3)->isEnabled());

    // Narrowed, the row hides tools past the count and shows More. The pinned tool still ends on
    // the row's last pixel. More's description lists the hidden tools, ending "and Copy Address".
    row->resize(OverflowToolRow::toolWidth(QStringLiteral("Open")) + 200, 30);
    EXPECT_LT(row->shownCount(), 4);
    EXPECT_TRUE(row->moreButton()->isVisible());
    EXPECT_FALSE(row->toolButtons().at(3)->isVisible());
    EXPECT_TRUE(row->pinnedButtons().first()->isVisible());
    EXPECT_EQ(row->pinnedButtons().first()->geometry().right(), row->width() - 1);
    EXPECT_TRUE(row->moreButton()->accessibleDescription().endsWith(QStringLiteral("and Copy Address")));

    // With no tools to overflow, More stays hidden even with room to spare.
    std::unique_ptr<OverflowToolRow> empty(new OverflowToolRow({}, pinned));
    empty->resize(400, 30);
    EXPECT_TRUE(empty->moreButton()->isHidden());
}

TEST(OverflowToolRow, MoreOpenedFromTheKeyboardStartsOnTheFirstToolThatWorks)
{
    // Only Open shows; of the tools in More the first cannot be used.
    QList<Tool> secondOff = tools;
    // With only Open shown, More holds Duplicate (disabled), Reveal and Copy Address. Opened by
    // key, the menu should highlight Reveal.
    secondOff[1].enabled = false;
    KitStage stage(Appearance::light, {400, 60});
    const int width = int(OverflowToolRow::toolWidth(QStringLiteral("Open")) + 200);
    auto *row = stage.place(new OverflowToolRow(secondOff, pinned), QRect(0, 0, width, 30));
    ASSERT_EQ(row->shownCount(), 1);
    stage.activate();
    row->moreButton()->setFocus(Qt::TabFocusReason);

    // The menu is looked at as soon as it shows, however it runs.
    QString highlighted;
    bool shown = false;
    // The timer polls every 10 ms. If the menu runs its own event loop inside keyClick, the timer
    // still fires there, records the highlighted action and closes the menu.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        shown = true;
        if (menu->activeAction())
            highlighted = menu->activeAction()->text();
        menu->close();
        watch.stop();
    });
    watch.start();
    // Space on the focused More button opens the menu.
    QTest::keyClick(stage.root.windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }));
    EXPECT_EQ(highlighted, QStringLiteral("Reveal"));
}

TEST(StatusGlyph, CutsAMarkIntoTheCorner)
{
    // A fully opaque 36×36 base carrying a description, so untouched pixels read alpha 255.
    QImage base(36, 36, QImage::Format_ARGB32_Premultiplied);
    base.fill(Qt::black);
    base.setText(QString::fromLatin1(StatusGlyph::descriptionKey), QStringLiteral("Tarvock"));
    // With no mark, the same image comes back, with an equal cacheKey.
    EXPECT_EQ(StatusGlyph::image(base, std::nullopt).cacheKey(), base.cacheKey());

    // The attention mark keeps the size and clears a transparent ring around an opaque dot. Pixels
    // far from the corner stay untouched, and ", needs attention" is appended to the description.
    const QImage attention = StatusGlyph::image(base, StatusGlyph::Mark::attention);
    EXPECT_EQ(attention.size(), base.size());
    EXPECT_EQ(qAlpha(attention.pixel(22, 22)), 0);  // the hole, outside the dot
    EXPECT_EQ(qAlpha(attention.pixel(28, 28)), 255); // the dot
    EXPECT_EQ(qAlpha(attention.pixel(3, 3)), 255);  // the base, untouched
    EXPECT_EQ(attention.text(QString::fromLatin1(StatusGlyph::descriptionKey)),
              QStringLiteral("Tarvock, needs attention"));

    // The paused mark clears the gap between two opaque bars and appends ", paused".
    const QImage paused = StatusGlyph::image(base, StatusGlyph::Mark::paused);
    EXPECT_EQ(qAlpha(paused.pixel(27, 28)), 0);     // between the bars
    EXPECT_EQ(qAlpha(paused.pixel(24, 28)), 255);   // a bar
    EXPECT_EQ(paused.text(QString::fromLatin1(StatusGlyph::descriptionKey)), QStringLiteral("Tarvock, paused"));
}

// Show, minimize, restore and close each give one report: true, false, true, false. The last 10 ms
// wait checks that no extra report follows.
TEST(OnScreen, ReportsEachChangeOnce)
{
    QList<bool> reports;
    auto window = std::make_unique<QWidget>();
    auto *view = new QWidget(window.get());
    onScreenChange(view, [&reports](bool shown) { reports.append(shown); });
    window->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports == QList<bool>{true}; }));
    window->showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports == QList<bool>{true, false}; }));
    window->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports == QList<bool>{true, false, true}; }));
    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports == QList<bool>{true, false, true, false}; }));
    QTest::qWait(10);
    EXPECT_EQ(reports.size(), 4) << QDebug::toString(reports).toStdString();
}

TEST(MenuBarIconCard, OffersQuittingOnlyWhileTheIconIsHidden)
{
    // RecordingCalls counts the platform calls the card makes once setMacCalls hands them over;
    // the test reads its quits count.
    RecordingCalls recording;
    KitStage stage(Appearance::light, {400, 200});
    auto *card = stage.place(new MenuBarIconCard(QStringLiteral("Mail"), true), QRect(0, 0, 380, 180));
    setMacCalls(card, recording.calls());
    // The quit button shows only while the switch is off. It reads "Quit " plus the name, and
    // setOn(true) hides it again.
    EXPECT_FALSE(card->quitButton()->isVisible());
    card->iconSwitch()->click();
    EXPECT_FALSE(card->isOn());
    ASSERT_TRUE(card->quitButton()->isVisible());
    EXPECT_EQ(card->quitButton()->text(), QStringLiteral("Quit Mail"));
    card->quitButton()->click();
    EXPECT_EQ(recording.quits, 1);
    card->setOn(true);
    EXPECT_FALSE(card->quitButton()->isVisible());
}

TEST(RowIconButton, IsNamedByItsLabel)
{
    int ran = 0;
    // The label gives both the accessible name and the tool tip, and the button is a fixed 24×24.
    RowIconButton button(QStringLiteral("folder"), QStringLiteral("Show in Files"));
    QObject::connect(&button, &QAbstractButton::clicked, [&ran] { ++ran; });
    EXPECT_EQ(accessibleOf(&button)->text(QAccessible::Name), QStringLiteral("Show in Files"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Show in Files"));
    EXPECT_EQ(button.size(), QSize(24, 24));
    button.click();
    // A disabled button emits no clicked, so the count stays at 1.
    button.setEnabled(false);
    button.click();
    EXPECT_EQ(ran, 1);
}

} // namespace
