/*
 * Tests for PermissionStep, the page for one permission. While waiting it shows a status, a
 * prominent button for opening System Settings, an optional reopen button and a stuck note; once
 * granted these go away and the button is no longer prominent. Return opens the pane only when
 * asked and only while waiting. PathCrumbs, the settings path drawn as capsules, is tested as
 * well.
 */
#include "HarbrixUI/frame/PermissionStep.h"

#include "HarbrixUI/controls/PillButton.h"

#include "KitStage.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;
using HarbrixKit::Permission;

namespace {

// The product's name is what the stuck note speaks of.
const HarbrixKit::Product product{QStringLiteral("Beacon"), QStringLiteral("Harbrix"), 4};
const PermissionStep::Texts texts{QStringLiteral("Let Beacon see the screen"),
                                  QStringLiteral("Beacon reads the window you point at."),
                                  QStringLiteral("display")};

struct Counts
{
    int opened = 0;
    int reopened = 0;
};

// Builds a step on the stage; reopen stays empty unless withReopen is set, and both callbacks
// count into counts by reference, so counts must outlive the step.
PermissionStep *makeStep(KitStage &stage, const Permission &permission, bool granted, bool withReopen,
                         bool returnOpens, Counts &counts)
{
    std::function<void()> reopen;
    if (withReopen)
        reopen = [&counts] { ++counts.reopened; };
    auto *step = new PermissionStep(permission, product, texts, granted, reopen, returnOpens,
                                    [&counts] { ++counts.opened; });
    stage.place(step, QRect(0, 0, 560, 520));
    return step;
}

} // namespace

TEST(PermissionStep, WaitingShowsTheStuckNoteAndReopenUntilGranted)
{
    KitStage stage(Appearance::light, {560, 520});
    Counts counts;
    PermissionStep *step = makeStep(stage, Permission::screenRecording(), false, true, true, counts);
    ASSERT_NE(step->reopenButton(), nullptr);
    // While waiting, the open button is prominent.
    EXPECT_TRUE(step->openButton()->style().prominent);
    EXPECT_EQ(step->statusText(), QStringLiteral("Waiting for the switch"));
    EXPECT_EQ(step->stuckNote(), QStringLiteral("Switched on, but Beacon doesn't see it? Click Beacon in the list, "
                                                "click − under it, then press Open System Settings again."));

    step->reopenButton()->click();
    step->openButton()->click();
    EXPECT_EQ(counts.reopened, 1);
    EXPECT_EQ(counts.opened, 1);

    // Granting removes the reopen button and the note and drops the prominence.
    step->setGranted(true);
    EXPECT_EQ(step->reopenButton(), nullptr);
    EXPECT_TRUE(step->stuckNote().isEmpty());
    EXPECT_FALSE(step->openButton()->style().prominent);
    EXPECT_EQ(step->statusText(), QStringLiteral("Turned on"));

    Counts others;
    // Without a reopen callback there is no reopen button, and the note ends with a different last
    // step.
    PermissionStep *plain = makeStep(stage, Permission::photos(), false, false, true, others);
    EXPECT_EQ(plain->reopenButton(), nullptr);
    EXPECT_TRUE(plain->stuckNote().endsWith(QStringLiteral("then click + and choose Beacon again.")));
}

TEST(PermissionStep, ReturnOpensOnlyWhenAskedAndWhileWaiting)
{
    KitStage stage(Appearance::dark, {560, 520});
    struct Case
    {
        bool granted, returnOpens;
        int opened;
    } cases[] = {{false, true, 1}, {false, false, 0}, {true, true, 0}};
    for (const Case &c : cases) {
        Counts counts;
        PermissionStep *step = makeStep(stage, Permission::accessibility(), c.granted, false, c.returnOpens, counts);
        // Return reaches the step only when it has focus.
        step->setFocus();
        QTest::keyClick(step, Qt::Key_Return);
        EXPECT_EQ(counts.opened, c.opened) << c.granted << c.returnOpens;
        // Each step is deleted before its counts goes out of scope, because its callbacks hold a
        // reference to it.
        delete step;
    }
}

TEST(PermissionStep, PathCrumbsReadAsOneLine)
{
    PathCrumbs one({QStringLiteral("System Settings")});
    EXPECT_EQ(one.accessibleName(), QStringLiteral("System Settings"));
    // A single crumb is one widget, with no chevron.
    EXPECT_EQ(one.findChildren<QWidget *>().size(), 1);

    PathCrumbs three(Permission::fullDiskAccess().pane);
    EXPECT_EQ(three.accessibleName(), Permission::fullDiskAccess().pane.join(QStringLiteral(", ")));
    // Capsules with a chevron between each two.
    EXPECT_EQ(three.findChildren<QWidget *>().size(), 2 * Permission::fullDiskAccess().pane.size() - 1);
}
