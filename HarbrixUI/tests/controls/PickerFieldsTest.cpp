/*
 * Tests two picker controls. The first is GlassDatePicker, built from a label, a starting value,
 * an optional earliest date and a flag for whether the time is shown, with its QDateTimeEdit
 * reachable through editor(). The second is GlassColorWell, whose clicks open the QColorDialog
 * that GlassColorWell::panel returns, so every well in a test shares that one panel. The Wells
 * fixture places two wells, the second with opacity, and collects what each reports through
 * picked. Its destructor hides the panel so that it does not stay open into the next test.
 */
#include "HarbrixUI/controls/GlassColorWell.h"
#include "HarbrixUI/controls/GlassDatePicker.h"

#include "KitStage.h"

#include <QColorDialog>
#include <QDateTimeEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

const QDateTime noon(QDate(2026, 3, 14), QTime(12, 30));

TEST(GlassDatePicker, EditsTheDayAloneOrWithTheTime)
{
    GlassDatePicker day(QStringLiteral("Due"), noon, std::nullopt, false);
    EXPECT_FALSE(day.editor()->displayedSections() & QDateTimeEdit::HourSection);
    EXPECT_TRUE(day.editor()->displayedSections() & QDateTimeEdit::DaySection);
    // With no earliest date, the editor keeps QDateTimeEdit's own minimum.
    EXPECT_EQ(day.editor()->minimumDateTime(), QDateTimeEdit().minimumDateTime());
    EXPECT_EQ(day.editor()->accessibleName(), QStringLiteral("Due"));

    GlassDatePicker moment(QStringLiteral("Due"), noon, noon.addDays(-1), true);
    EXPECT_TRUE(moment.editor()->displayedSections() & QDateTimeEdit::HourSection);
    EXPECT_TRUE(moment.editor()->displayedSections() & QDateTimeEdit::MinuteSection);
    EXPECT_EQ(moment.editor()->minimumDateTime(), noon.addDays(-1));
}

TEST(GlassDatePicker, ReportsTheUsersChangesButNotTheOwners)
{
    KitStage stage;
    auto *picker = stage.place(new GlassDatePicker(QStringLiteral("Due"), noon, std::nullopt, false),
                               QRect(10, 10, 160, 28));
    stage.activate();
    QSignalSpy picked(picker, &GlassDatePicker::picked);
    QSignalSpy edited(picker->editor(), &QDateTimeEdit::dateTimeChanged);
    // Setting the value the picker already holds changes nothing, so the editor emits no change.
    picker->setSelection(noon);
    EXPECT_EQ(edited.size(), 0);
    picker->setSelection(noon.addDays(2));
    EXPECT_EQ(picker->selection(), noon.addDays(2));
    EXPECT_EQ(edited.size(), 1);
    // A change made by the owner reaches the editor but not picked; only changes the user makes
    // are reported.
    EXPECT_EQ(picked.size(), 0);

    picker->editor()->setFocus();
    picker->editor()->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(picker->editor(), Qt::Key_Up);
    ASSERT_EQ(picked.size(), 1);
    // Up on the day section moves the day by one, from two days after noon's date to three days
    // after it.
    EXPECT_EQ(picked.at(0).at(0).toDateTime().date(), noon.addDays(3).date());
}

TEST(GlassDatePicker, KeepsAboveTheEarliestDate)
{
    GlassDatePicker picker(QStringLiteral("Due"), noon, noon, false);
    // A value before the earliest date is raised to it, so five days before noon becomes noon.
    picker.setSelection(noon.addDays(-5));
    EXPECT_EQ(picker.selection(), noon);
}

struct Wells
{
    Wells()
        : a(stage.place(new GlassColorWell(QStringLiteral("Fill"), Qt::red, false), QRect(10, 10, 26, 26)))
        , b(stage.place(new GlassColorWell(QStringLiteral("Line"), Qt::blue, true), QRect(50, 10, 26, 26)))
    {
        QObject::connect(a, &GlassColorWell::picked, [this](const QColor &c) { aPicked.append(c); });
        QObject::connect(b, &GlassColorWell::picked, [this](const QColor &c) { bPicked.append(c); });
    }
    ~Wells() { GlassColorWell::panel()->hide(); }

    KitStage stage;
    GlassColorWell *a;
    GlassColorWell *b;
    QList<QColor> aPicked;
    QList<QColor> bPicked;
};

TEST(GlassColorWell, OpensThePanelOnItsColourWithOrWithoutOpacity)
{
    Wells wells;
    QTest::mouseClick(wells.a, Qt::LeftButton);
    QColorDialog *panel = GlassColorWell::panel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->currentColor(), QColor(Qt::red));
    EXPECT_FALSE(panel->testOption(QColorDialog::ShowAlphaChannel));
    QTest::mouseClick(wells.b, Qt::LeftButton);
    // Opening the second well switches the shared panel to show the alpha channel, which that well
    // asks for.
    EXPECT_TRUE(panel->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(accessibleOf(wells.a)->text(QAccessible::Name), QStringLiteral("Fill"));
}

TEST(GlassColorWell, OnlyTheLastOpenedWellFollowsThePanel)
{
    Wells wells;
    QTest::mouseClick(wells.a, Qt::LeftButton);
    QTest::mouseClick(wells.b, Qt::LeftButton);
    GlassColorWell::panel()->setCurrentColor(Qt::green);
    EXPECT_TRUE(wells.aPicked.isEmpty());
    // After a then b were opened, only b receives the panel's changes.
    EXPECT_EQ(wells.bPicked, QList<QColor>{QColor(Qt::green)});

    wells.b->hide();
    // Hiding the followed well stops it following, and afterwards no well reports the panel's
    // changes.
    EXPECT_FALSE(wells.b->isFollowed());
    GlassColorWell::panel()->setCurrentColor(Qt::yellow);
    EXPECT_TRUE(wells.aPicked.isEmpty());
    EXPECT_EQ(wells.bPicked.size(), 1);
}

TEST(GlassColorWell, OpeningTwiceFollowsThePanelOnce)
{
    Wells wells;
    QTest::mouseClick(wells.a, Qt::LeftButton);
    QTest::mouseClick(wells.a, Qt::LeftButton);
    GlassColorWell::panel()->setCurrentColor(Qt::green);
    // A second click on the same well must not make it follow twice. One change gives one report.
    EXPECT_EQ(wells.aPicked, QList<QColor>{QColor(Qt::green)});
}

} // namespace
