/*
 * Checks ScreenArea's static geometry helpers with worked cases. rect spans two corners given in
 * either order. flipped mirrors a rectangle within a height and undoes itself. clipped keeps only
 * the parts lying on the given screens, or yields nullopt. isBigEnough and sizeLabel judge and
 * print a size.
 */
#include "HarbrixKit/models/ScreenArea.h"

#include <gtest/gtest.h>

#include <limits>

using namespace HarbrixKit;

TEST(ScreenArea, SpannedAndFlippedRectangles)
{
    // With the corners given in either order, the origin is (4, 5) and the size is 10 − 4 by 20 −
    // 5, which is 6 × 15.
    EXPECT_EQ(ScreenArea::rect({10, 20}, {4, 5}), QRectF(4, 5, 6, 15));
    EXPECT_EQ(ScreenArea::rect({4, 5}, {10, 20}), QRectF(4, 5, 6, 15));
    EXPECT_EQ(ScreenArea::rect({3, 3}, {3, 3}), QRectF(3, 3, 0, 0));

    const QRectF r(0, 0, 100, 50);
    // With height 900, the top of 0 for a 50-high rectangle becomes 900 − 0 − 50 = 850.
    EXPECT_EQ(ScreenArea::flipped(r, 900), QRectF(0, 850, 100, 50));
    EXPECT_EQ(ScreenArea::flipped(ScreenArea::flipped(r, 900), 900), r);
}

TEST(ScreenArea, ClippedToTheScreens)
{
    const QRectF left(0, 0, 1000, 800);
    const QRectF right(1000, 100, 800, 600);
    EXPECT_EQ(ScreenArea::clipped(QRectF(10, 10, 50, 50), {left, right}), QRectF(10, 10, 50, 50));
    // The pieces are (900, 0, 100, 200) on the left screen and (1000, 100, 100, 100) on the right.
    // Their bounding rectangle comes back, so the corner on neither screen (x past 1000, y under
    // 100) is kept.
    EXPECT_EQ(ScreenArea::clipped(QRectF(900, 0, 200, 200), {left, right}), QRectF(900, 0, 200, 200));
    EXPECT_EQ(ScreenArea::clipped(QRectF(-50, 0, 40, 40), {left}), std::nullopt);
    EXPECT_EQ(ScreenArea::clipped(QRectF(-50, 0, 50, 40), {left}), std::nullopt); // touches an edge
    EXPECT_EQ(ScreenArea::clipped(QRectF(10, 10, 50, 50), {}), std::nullopt);
    // Only the part from (0, 0) to (20, 20) lies on the screen.
    EXPECT_EQ(ScreenArea::clipped(QRectF(-10, -10, 30, 30), {left}), QRectF(0, 0, 20, 20));
}

TEST(ScreenArea, BigEnoughAndLabels)
{
    EXPECT_TRUE(ScreenArea::isBigEnough(QRectF(0, 0, 4, 4)));
    // A side of 4 is the smallest that passes, and 3.9 on either side fails however long the other
    // is.
    EXPECT_FALSE(ScreenArea::isBigEnough(QRectF(0, 0, 3.9, 100)));
    EXPECT_FALSE(ScreenArea::isBigEnough(QRectF(0, 0, 100, 3.99)));

    // Each side is rounded to the nearest whole number: 100.5 gives 101 and 20.49 gives 20.
    EXPECT_EQ(ScreenArea::sizeLabel(QRectF(0, 0, 100.5, 20.49)), QStringLiteral("101 × 20"));
    EXPECT_EQ(ScreenArea::sizeLabel(QRectF(0, 0, 641, 480)), QStringLiteral("641 × 480"));
    EXPECT_TRUE(ScreenArea::sizeLabel(QRectF(0, 0, 0.4, 3)).startsWith(u'0'));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN side prints as 0 rather than as text for NaN.
    EXPECT_EQ(ScreenArea::sizeLabel(QRectF(0, 0, nan, 2)), QStringLiteral("0 × 2"));
}
