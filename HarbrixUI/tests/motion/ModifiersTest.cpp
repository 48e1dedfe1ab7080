/*
 * Checks Modifiers, the per-widget QGraphicsEffect that combines parts, each stored under an
 * owning QObject. The combined opacity is the product of the parts' opacities and the offsets add
 * up, while reach widens the repainted area and an over painter draws on top. A part goes away
 * when its owner is deleted, and the effect switches off whenever no part changes anything. The
 * file also checks that zero-area widgets render without painter warnings, and that Symbol paths
 * fit their box.
 */
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/motion/Modifiers.h"

#include "HeardMessages.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

using namespace HarbrixUI;

TEST(Modifiers, PartsCombineAndLeaveWithTheirOwners)
{
    QWidget widget;
    widget.resize(100, 40);
    // The first call installs the effect as the widget's graphics effect, and later calls return
    // that same effect.
    Modifiers *modifiers = Modifiers::of(&widget);
    EXPECT_EQ(Modifiers::of(&widget), modifiers);
    EXPECT_EQ(widget.graphicsEffect(), modifiers);

    auto *fade = new QObject(&widget);
    auto *lift = new QObject(&widget);
    modifiers->set(fade, {.opacity = 0.5, .offset = {0, 8}});
    modifiers->set(lift, {.reach = {10, 10, 10, 10}, .opacity = 0.8, .offset = {0, -2}, .scaleX = 1.02,
                          .scaleY = 1.02});
    // 0.5 × 0.8 gives 0.4, 8 + (−2) gives 6, and the only part with a scale gives 1.02.
    EXPECT_DOUBLE_EQ(modifiers->opacity(), 0.4);
    EXPECT_EQ(modifiers->offset(), QPointF(0, 6));
    EXPECT_EQ(modifiers->scale(), QSizeF(1.02, 1.02));

    // Setting a part again replaces it.
    modifiers->set(fade, {.opacity = 1});
    // With fade now at opacity 1 and no offset, only lift's 0.8 and −2 remain.
    EXPECT_DOUBLE_EQ(modifiers->opacity(), 0.8);
    EXPECT_EQ(modifiers->offset(), QPointF(0, -2));

    // Deleting the owner removes its part; fade's opacity 1 is all that is left, so opacity and
    // scale return to 1.
    delete lift;
    EXPECT_DOUBLE_EQ(modifiers->opacity(), 1);
    EXPECT_EQ(modifiers->scale(), QSizeF(1, 1));
}

TEST(Modifiers, SwitchOffWhileNoPartChangesAnything)
{
    QWidget widget;
    Modifiers *modifiers = Modifiers::of(&widget);
    auto *fade = new QObject(&widget);
    auto *ring = new QObject(&widget);
    modifiers->set(fade, {.opacity = 0.5});
    EXPECT_TRUE(modifiers->isEnabled());
    modifiers->set(fade, {.opacity = 1});
    // Opacity 1 on its own changes nothing, so the effect switches off; an over painter or a scale
    // of 1.02 switches it back on.
    EXPECT_FALSE(modifiers->isEnabled());
    modifiers->set(ring, {.over = [](QPainter &, const QRectF &) {}});
    EXPECT_TRUE(modifiers->isEnabled());
    delete ring;
    EXPECT_FALSE(modifiers->isEnabled());
    modifiers->set(fade, {.scaleX = 1.02});
    EXPECT_TRUE(modifiers->isEnabled());
}

TEST(Modifiers, ReachWidensWhatTheWidgetRepaints)
{
    QWidget widget;
    widget.resize(100, 40);
    Modifiers *modifiers = Modifiers::of(&widget);
    auto *glow = new QObject(&widget);
    modifiers->set(glow, {.reach = {4, 4, 4, 12}});
    const QRectF area = modifiers->boundingRectFor(QRectF(0, 0, 100, 40));
    // For a 100×40 widget, reach {4, 4, 4, 12} gives (−4, −4, 108, 56): the width grows by 4 + 4,
    // and the height grows by 4 above and 12 below to a bottom edge of 52, under the limit of 54.
    EXPECT_TRUE(area.contains(QRectF(-4, -4, 108, 56)));
    EXPECT_LE(area.bottom(), 54);
}

// A widget a layout squeezed to nothing still has its effect drawn, since
// the effect reaches a pixel beyond it; there is nothing of it to paint.
TEST(Modifiers, WidgetsWithNoAreaPaintNothingOfThemselves)
{
    struct Case
    {
        const char *name;
        QSize size;
        Modifiers::Part part;
    };
    const QList<Case> cases{
        {"no height, fading", {100, 0}, {.opacity = 0.5}},
        {"no width, fading", {0, 40}, {.opacity = 0.5}},
        {"no height, lifted", {100, 0}, {.offset = {0, 8}}},
        {"no height, ringed", {100, 0}, {.over = [](QPainter &, const QRectF &) {}, .reach = {4, 4, 4, 4}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Collects the messages Qt prints during each case, so a painter warning from rendering
        // the zero-area widget shows up.
        HeardMessages heard;
        QWidget root;
        root.resize(200, 100);
        auto *widget = new QWidget(&root);
        widget->setGeometry(QRect(QPoint(20, 20), c.size));
        // The widget itself owns the part here.
        Modifiers::of(widget)->set(widget, c.part);
        QImage image(root.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        root.render(&image);
        EXPECT_FALSE(heard.contains(QStringLiteral("QPainter::begin")));
        EXPECT_FALSE(heard.contains(QStringLiteral("inactive painter")));
    }
}

TEST(Symbol, KnownSymbolsFitTheirBox)
{
    const QString warning = QStringLiteral("exclamationmark.triangle.fill");
    EXPECT_TRUE(Symbol::exists(warning));
    EXPECT_FALSE(Symbol::exists(QStringLiteral("no.such.symbol")));
    // An unknown name gives an empty path rather than failing.
    EXPECT_TRUE(Symbol::path(QStringLiteral("no.such.symbol"), {0, 0, 20, 20}).isEmpty());

    const QRectF box(10, 0, 40, 20);
    const QPainterPath path = Symbol::path(warning, box);
    EXPECT_TRUE(box.contains(path.boundingRect()));
    // For the 40×20 box at x = 10, the box's centre x is 30, so the path sits in the box and is
    // centred across it within half a point.
    EXPECT_NEAR(path.boundingRect().center().x(), box.center().x(), 0.5);
    // The exclamation mark is cut out of the triangle.
    EXPECT_FALSE(path.contains(QPointF(30, 10)));
    EXPECT_TRUE(path.contains(QPointF(26, 14)));
}
