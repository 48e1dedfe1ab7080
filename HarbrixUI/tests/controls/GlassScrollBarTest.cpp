/*
 * Checks GlassScrollBar: thumb size and position without arrow buttons, dragging and track clicks,
 * thumb colour in light and dark appearances, and that TabScroll uses it for its vertical bar.
 * Every test builds its bar with barOn, which gives a vertical bar 200 high.
 */
#include "HarbrixUI/controls/GlassScrollBar.h"

#include "HarbrixUI/windows/TabScroll.h"

#include "KitStage.h"

#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

// Places a vertical bar on the stage at x 10, GlassScrollBar::breadth wide and 200 high. It sets
// the range to 0..maximum and the page step to page.
GlassScrollBar *barOn(KitStage &stage, int maximum, int page)
{
    auto *bar = stage.place(new GlassScrollBar(Qt::Vertical), QRect(10, 0, GlassScrollBar::breadth, 200));
    bar->setRange(0, maximum);
    bar->setPageStep(page);
    return bar;
}

} // namespace

TEST(GlassScrollBar, TheThumbShowsTheVisibleShareWithoutArrows)
{
    struct Case
    {
        int maximum;
        int page;
        int value;
        QRect thumb;
    };
    // The thumb gets page/(maximum+page) of the 200-pixel track: 200/800 of 200 is 50. It then
    // travels over the remaining 150, so value 300 of 600 puts it at 75 and 600 at 150. The
    // rectangles are in stage coordinates.
    const Case cases[] = {
        {600, 200, 0, {10, 0, 10, 50}},
        {600, 200, 300, {10, 75, 10, 50}},
        {600, 200, 600, {10, 150, 10, 50}},
        // A long list keeps a thumb that can be grabbed.
        {100'000, 200, 100'000, {10, 176, 10, 24}},
    };
    KitStage stage;
    for (const Case &c : cases) {
        GlassScrollBar *bar = barOn(stage, c.maximum, c.page);
        bar->setValue(c.value);
        EXPECT_EQ(bar->thumbRect().translated(bar->pos()), c.thumb) << c.maximum << " " << c.value;
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        // An empty rectangle for SC_ScrollBarAddLine means the style lays out no arrow button.
        EXPECT_TRUE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar)
                        .isEmpty());
        // Each case's bar is deleted so it does not stay on the shared stage under the next one.
        delete bar;
    }
}

TEST(GlassScrollBar, DraggingTheThumbAndClickingTheTrackScroll)
{
    KitStage stage;
    GlassScrollBar *bar = barOn(stage, 600, 200);
    const QPoint grip = bar->thumbRect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    EXPECT_TRUE(bar->active());
    // Dragging 75 pixels over the 150 pixels of thumb travel moves the value by half of 600, which
    // is 300.
    QTest::mouseMove(bar, grip + QPoint(0, 75));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(0, 75));
    EXPECT_EQ(bar->value(), 300);

    // Below the thumb the track pages down.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(5, 195));
    // The thumb now covers 75..125, so y 195 is below it. The click pages down by the step of 200,
    // from 300 to 500.
    EXPECT_EQ(bar->value(), 500);
}

TEST(GlassScrollBar, TheThumbFollowsTheAppearance)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        KitStage stage(appearance);
        GlassScrollBar *bar = barOn(stage, 600, 200);
        QImage image(bar->size(), QImage::Format_ARGB32);
        // Drawn over the appearance's own ground, the thumb stands out of it.
        image.fill(appearance == Appearance::dark ? Qt::black : Qt::white);
        bar->render(&image);
        const QColor thumb = image.pixelColor(bar->thumbRect().center());
        // The thresholds only ask that the thumb be lighter than the black ground in dark mode and
        // darker than the white ground in light mode.
        if (appearance == Appearance::dark)
            EXPECT_GT(thumb.lightness(), 60);
        else
            EXPECT_LT(thumb.lightness(), 195);
        // Passing true to thumbColor gives a more opaque colour than passing false, in both
        // appearances.
        EXPECT_GT(GlassScrollBar::thumbColor(appearance, true).alphaF(),
                  GlassScrollBar::thumbColor(appearance, false).alphaF());
    }
}

TEST(GlassScrollBar, TheSettingsScrollUsesIt)
{
    TabScroll scroll;
    // qobject_cast gives null unless the scroll area's vertical bar really is a GlassScrollBar.
    EXPECT_NE(qobject_cast<GlassScrollBar *>(scroll.verticalScrollBar()), nullptr);
}
