/*
 * Drives AreaSidebar inside a Stage that binds its selection to a Binding<QString> and places it
 * in a 72-wide slot of a KitStage. The tests cover Ctrl+digit picks, repeat picks, the shown and
 * spoken count and busy share, the busy lift and strip dashes with and without reduced motion, the
 * bump pulse, and the tile frames reported to a dock space so that a DockFlight lands on the tile.
 * Animations move only when TestAnimationDriver::advanceSeconds steps them.
 */
#include "HarbrixUI/flows/AreaSidebar.h"
#include "HarbrixUI/flows/AreaTile.h"
#include "HarbrixUI/motion/Bump.h"
#include "HarbrixUI/motion/DockFlight.h"
#include "HarbrixUI/motion/FlowDashes.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/RollingNumber.h"

#include "KitStage.h"
#include "TestAnimationDriver.h"

#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

using namespace HarbrixUI;

namespace {

// Every field comes from i, so area(3) built twice gives the same id "area3"; the tests look tiles
// up by freshly built areas.
FlowArea area(int i)
{
    return {QStringLiteral("area%1").arg(i), QStringLiteral("Area %1").arg(i), QStringLiteral("folder")};
}

QList<FlowArea> areas(int count)
{
    QList<FlowArea> list;
    for (int i = 0; i < count; ++i)
        list.append(area(i));
    return list;
}

// Declaration order builds the driver and selection before the KitStage and the sidebar that is
// handed &selection, and destroys them after.
struct Stage
{
    explicit Stage(const QList<FlowArea> &areas, QWidget *dockSpace = nullptr, AreaSidebar::TileFrame frame = {})
        : stage(Appearance::light, {300, 900})
    {
        sidebar = stage.place(new AreaSidebar(areas, &selection, dockSpace, std::move(frame)), QRect(0, 0, 72, 900));
        stage.activate();
    }
    TestAnimationDriver driver;
    Binding<QString> selection;
    KitStage stage;
    AreaSidebar *sidebar;
};

} // namespace

TEST(AreaSidebar, PicksTheFirstNineWithTheirKeys)
{
    Stage stage(areas(10));
    EXPECT_EQ(stage.sidebar->width(), AreaSidebar::columnWidth);
    // Qt::Key_1 + i maps i = 0..8 to Ctrl+1..Ctrl+9, so Ctrl+1 picks area0 and Ctrl+9 picks area8.
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(stage.sidebar, Qt::Key(Qt::Key_1 + i), Qt::ControlModifier);
        EXPECT_EQ(stage.selection.value(), area(i).id) << i;
        EXPECT_TRUE(stage.sidebar->tileOf(area(i).id)->isSelected()) << i;
    }
    // With an id that no tile has, no tile is selected, and Ctrl+0 must pick nothing; the tenth
    // tile owns no QShortcut.
    stage.selection.set(QStringLiteral("none"));
    QTest::keyClick(stage.sidebar, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(stage.selection.value(), QStringLiteral("none"));
    for (const FlowArea &each : areas(10))
        EXPECT_FALSE(stage.sidebar->tileOf(each.id)->isSelected());
    EXPECT_TRUE(stage.sidebar->tileOf(area(9).id)->findChildren<QShortcut *>().isEmpty());
}

TEST(AreaSidebar, PickingTheSelectedAreaWritesItAgain)
{
    Stage stage(areas(2));
    // Two clicks on one tile fire changed twice: a pick is written even when the value stays the
    // same.
    QSignalSpy writes(&stage.selection, &BindingSignals::changed);
    QTest::mouseClick(stage.sidebar->tileOf(area(1).id), Qt::LeftButton);
    QTest::mouseClick(stage.sidebar->tileOf(area(1).id), Qt::LeftButton);
    EXPECT_EQ(writes.size(), 2);
    EXPECT_EQ(stage.selection.value(), area(1).id);
}

TEST(AreaSidebar, ShowsACountFromOneUpAndSpeaksIt)
{
    struct Case { std::optional<int> count; std::optional<AreaBusy> busy; bool shown; QString value; };
    // The count shows only from one up. The value puts the spoken share before countSpoken, so a
    // 0.375 share with count 4 reads "38% done, 4 duplicates", and -2 with an unknown share reads
    // "In progress" alone.
    const Case cases[] = {
        {0, std::nullopt, false, {}},
        {-2, AreaBusy::unknown(), false, QStringLiteral("In progress")},
        {4, std::nullopt, true, QStringLiteral("4 duplicates")},
        {4, AreaBusy::fraction(0.375), true, QStringLiteral("38% done, 4 duplicates")},
    };
    for (const Case &c : cases) {
        FlowArea one = area(0);
        one.count = c.count;
        one.busy = c.busy;
        one.countSpoken = QStringLiteral("4 duplicates");
        Stage stage({one});
        AreaTile *tile = stage.sidebar->tileOf(one.id);
        EXPECT_EQ(tile->countNumber() != nullptr, c.shown) << c.value.toStdString();
        EXPECT_EQ(tile->accessibleValue(), c.value);
    }
}

TEST(AreaSidebar, ALongTitleWithACountGoesUnderTheCount)
{
    FlowArea shortOne = area(0);
    shortOne.title = QStringLiteral("Scan");
    shortOne.count = 3;
    FlowArea longOne = area(1);
    longOne.title = QStringLiteral("Duplicates found");
    longOne.count = 3;
    Stage stage({shortOne, longOne});
    // A short title keeps the count beside it; a long one moves the count under the icon tile,
    // more than 12 below its bottom.
    EXPECT_TRUE(stage.sidebar->tileOf(shortOne.id)->countBeside());
    AreaTile *stacked = stage.sidebar->tileOf(longOne.id);
    EXPECT_FALSE(stacked->countBeside());
    EXPECT_GT(stacked->countNumber()->y(), stacked->iconTile()->geometry().bottom() + 12);
}

TEST(AreaSidebar, StripFillsAndSpokenShares)
{
    struct Case { double share; qreal fill; QString spoken; };
    // The fill stays at 3 up to 0.05 and for NaN, is 12 at 0.5 and stops at 24 for 1.7, while the
    // spoken share is not capped: 1.7 reads "170% done".
    const Case cases[] = {{0, 3, QStringLiteral("0% done")},
                          {0.05, 3, QStringLiteral("5% done")},
                          {0.5, 12, QStringLiteral("50% done")},
                          {1.7, 24, QStringLiteral("170% done")},
                          {std::numeric_limits<double>::quiet_NaN(), 3, QStringLiteral("In progress")}};
    for (const Case &c : cases) {
        EXPECT_EQ(AreaSidebar::stripFill(c.share), c.fill) << c.share;
        EXPECT_EQ(AreaSidebar::spoken(AreaBusy::fraction(c.share)), c.spoken) << c.share;
    }
    EXPECT_EQ(AreaSidebar::spoken(std::nullopt), QString());
}

TEST(AreaSidebar, GoingBusyLiftsTheSymbolAndMarchesTheStrip)
{
    for (const bool reduce : {false, true}) {
        Stage stage(areas(1));
        reduceMotion(&stage.stage.root, reduce);
        FlowArea busy = area(0);
        busy.busy = AreaBusy::unknown();
        stage.sidebar->setAreas({busy});
        // The tile is fetched once and reused after later setAreas calls, so a tile with the same
        // id survives updates.
        AreaTile *tile = stage.sidebar->tileOf(busy.id);
        ASSERT_NE(tile->stripDashes(), nullptr);
        // The dashes loop only when motion is allowed. At 0.16 s reduced motion has already lifted
        // the symbol to 3 while the animated lift is still rising; a second later both are at 3.
        EXPECT_TRUE(tile->stripDashes()->isLooping() != reduce);
        stage.driver.advanceSeconds(0.16);
        if (reduce)
            EXPECT_EQ(tile->symbolLift(), 3);
        else
            EXPECT_LT(tile->symbolLift(), 3);
        stage.driver.advanceSeconds(1);
        EXPECT_EQ(tile->symbolLift(), 3);
        // Dropping the busy state removes the dashes.
        stage.sidebar->setAreas({area(0)});
        EXPECT_EQ(tile->stripDashes(), nullptr);
    }
}

TEST(AreaSidebar, ANewBumpPulsesOnce)
{
    FlowArea one = area(0);
    one.bumps = 4;
    Stage stage({one});
    AreaTile *tile = stage.sidebar->tileOf(one.id);
    // Going from 4 to 5 bumps scales the tile above 1.05 at 0.1 s and back to 1 within a second;
    // sending the same count again must not pulse.
    one.bumps = 5;
    stage.sidebar->setAreas({one});
    stage.driver.advanceSeconds(0.1);
    EXPECT_GT(tile->pulse()->scale(), 1.05);
    stage.driver.advanceSeconds(1);
    EXPECT_EQ(tile->pulse()->scale(), 1);
    stage.sidebar->setAreas({one});
    stage.driver.advanceSeconds(0.1);
    EXPECT_EQ(tile->pulse()->scale(), 1);
}

TEST(AreaSidebar, ReportsTileFramesOnlyWithADockSpace)
{
    QHash<QString, QRectF> frames;
    const auto record = [&](const QString &id, const QRectF &frame) { frames.insert(id, frame); };
    {
        Stage stage(areas(2), nullptr, record);
        QCoreApplication::processEvents();
        EXPECT_TRUE(frames.isEmpty());
    }
    KitStage space(Appearance::light, {300, 600});
    Binding<QString> selection;
    // With the stage root as the dock space, frames are the icon tiles' places in root
    // coordinates, sized AreaSidebar::tile.
    auto *sidebar = space.place(new AreaSidebar(areas(2), &selection, &space.root, record), QRect(20, 30, 72, 500));
    QCoreApplication::processEvents();
    ASSERT_EQ(frames.size(), 2);
    const QRectF first = frames.value(area(0).id);
    EXPECT_EQ(first.size(), QSizeF(AreaSidebar::tile));
    EXPECT_EQ(first.topLeft(), QPointF(sidebar->tileOf(area(0).id)->iconTile()->mapTo(&space.root, QPoint())));
    EXPECT_GT(frames.value(area(1).id).top(), first.bottom());
    // No events are processed after the move, so the new frame, 20 further right, must be reported
    // by the move itself.
    sidebar->move(40, 30);
    EXPECT_EQ(frames.value(area(0).id).left(), first.left() + 20);
}

TEST(AreaSidebar, ReportsTheNewFrameWhenTilesMoveSoAFlightAimsThere)
{
    // The dock space holds the sidebar in a column of its own, as a window's
    // layout does.
    QHash<QString, QRectF> frames;
    KitStage space(Appearance::light, {300, 600});
    Binding<QString> selection;
    auto *holder = space.place(new QWidget, QRect(20, 30, 100, 500));
    auto *sidebar = new AreaSidebar(areas(2), &selection, &space.root,
                                    [&](const QString &id, const QRectF &frame) { frames.insert(id, frame); });
    sidebar->setParent(holder);
    sidebar->setGeometry(0, 0, 72, 500);
    sidebar->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(frames.size(), 2);

    const auto placeOf = [&](const QString &id) {
        QWidget *icon = sidebar->tileOf(id)->iconTile();
        return QRectF(icon->mapTo(&space.root, QPoint()), QSizeF(icon->size()));
    };
    // aimOf flies a 44 by 44 rect toward the last reported frame and samples it at 1, where its
    // center must match the tile's.
    const auto aimOf = [&](const QString &id) {
        return DockFlight(QRectF(200, 300, 44, 44), frames.value(id), QStringLiteral("icon"), false).at(1).center;
    };
    // The steps add area7 on top, reorder, then move only the holder, which shifts the sidebar on
    // screen while its own geometry stays; after each, area0 and area1 must be reported again.
    struct Step
    {
        const char *name;
        std::function<void()> move;
    } steps[] = {
        {"a new area on top", [&] { sidebar->setAreas({area(7), area(0), area(1)}); }},
        {"reordered", [&] { sidebar->setAreas({area(1), area(7), area(0)}); }},
        {"the holder moved", [&] { holder->move(60, 40); }},
    };
    for (const Step &step : steps) {
        step.move();
        QCoreApplication::processEvents();
        for (const QString &id : {area(0).id, area(1).id}) {
            EXPECT_EQ(frames.value(id), placeOf(id)) << step.name << " " << id.toStdString();
            EXPECT_EQ(aimOf(id), placeOf(id).center()) << step.name << " " << id.toStdString();
        }
    }
}

TEST(AreaSidebar, TheSelectedTilesShadowIsDrawnWhole)
{
    // The same column with the first tile picked and not: its shadow shows
    // beside and under the 40 by 32 tile.
    QImage images[2];
    QRect icon;
    for (const bool picked : {false, true}) {
        KitStage stage(Appearance::dark, {120, 200});
        Binding<QString> selection(picked ? area(0).id : QString());
        auto *sidebar = stage.place(new AreaSidebar(areas(2), &selection), QRect(0, 0, 72, 200));
        QCoreApplication::processEvents();
        QWidget *tile = sidebar->tileOf(area(0).id)->iconTile();
        icon = QRect(tile->mapTo(&stage.root, QPoint()), tile->size());
        images[picked] = stage.render();
    }
    // Points 3 left, 3 right and 4 below the icon tile must differ between the unpicked images[0]
    // and the picked images[1], so the shadow is not clipped on those sides.
    const QPoint around[] = {{icon.left() - 3, icon.center().y()},
                             {icon.right() + 3, icon.center().y()},
                             {icon.center().x(), icon.bottom() + 4}};
    for (const QPoint &point : around)
        EXPECT_NE(images[0].pixel(point), images[1].pixel(point)) << point.x() << "," << point.y();
}
