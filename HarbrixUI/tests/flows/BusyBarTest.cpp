/*
 * Checks that BusyBar shows dashes for a task with no share and a GlassProgress for a task with
 * one, that setTask updates the existing bar in place, and that an extra button sits left of Stop.
 */
#include "HarbrixUI/controls/GlassProgress.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/flows/BusyBar.h"

#include "KitStage.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

TEST(BusyBar, ShowsDashesWithoutAShareAndABarWithOne)
{
    KitStage stage;
    auto *unknown = stage.place(new BusyBar({QStringLiteral("Looking for duplicates")}), QRect(0, 0, 400, 40));
    EXPECT_NE(unknown->dashes(), nullptr);
    EXPECT_EQ(unknown->progress(), nullptr);
    // With only a line given, the bar has no buttons.
    EXPECT_TRUE(unknown->buttons().isEmpty());

    // Fields in order: the line, the share 0.25, an empty stop action and two empty optionals.
    BusyBar::Task task{QStringLiteral("Copying 3 files"), 0.25, {}, std::nullopt, std::nullopt};
    auto *known = stage.place(new BusyBar(task), QRect(0, 50, 400, 40));
    ASSERT_NE(known->progress(), nullptr);
    EXPECT_EQ(known->dashes(), nullptr);
    EXPECT_EQ(known->progress()->accessibleLabel(), QStringLiteral("Copying 3 files"));
    GlassProgress *bar = known->progress();
    task.value = 0.5;
    known->setTask(task);
    // A new share moves the same GlassProgress rather than building another.
    EXPECT_EQ(known->progress(), bar);
    EXPECT_EQ(bar->value(), 0.5);
    EXPECT_GE(known->minimumHeight(), 36);
}

TEST(BusyBar, PutsTheExtraButtonBeforeStop)
{
    KitStage stage;
    int stops = 0;
    int skips = 0;
    BusyBar::Task task{QStringLiteral("Scanning"), std::nullopt, [&] { ++stops; },
                       BusyBar::Also{QStringLiteral("Skip"), [&] { ++skips; }}, QStringLiteral("Scan")};
    auto *bar = stage.place(new BusyBar(task), QRect(0, 0, 500, 40));
    ASSERT_EQ(bar->buttons().size(), 2);
    EXPECT_EQ(bar->buttons().at(0)->text(), QStringLiteral("Skip"));
    EXPECT_EQ(bar->buttons().at(1)->text(), QStringLiteral("Stop"));
    EXPECT_LT(bar->buttons().at(0)->x(), bar->buttons().at(1)->x());
    // Clicking Stop runs only the stop action.
    QTest::mouseClick(bar->buttons().at(1), Qt::LeftButton);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(skips, 0);
}
