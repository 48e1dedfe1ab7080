/*
 * Checks DockFlight on its own (how flights are admitted, and where a flight is and how it looks
 * at progress t) and the DockFlights overlay, which animates a shared list of flights and removes
 * each one that lands. flight() builds a 40×40 icon flying from the rect at (0, 0) to the rect at
 * (200, 100), and back sets the flag for the return trip. Stage shows a root, then attaches the
 * overlay to it through dockFlights, bound to the flights list and an optional frozen progress.
 */
#include "HarbrixUI/motion/DockFlight.h"

#include "TestAnimationDriver.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

// Each call makes a new flight with its own id, so two calls never compare equal.
DockFlight flight(bool back = false)
{
    return DockFlight(QRectF(0, 0, 40, 40), QRectF(200, 100, 40, 40), QStringLiteral("icon"), back);
}

struct Stage
{
    explicit Stage(std::optional<double> frozen = std::nullopt)
    {
        root.resize(400, 300);
        root.show();
        // The painter draws nothing; only each flight's progress and the flights list are read.
        flying = dockFlights(&root, &flights, frozen, [](QPainter &, const DockFlight &, const QRectF &) {});
    }
    // Declared first, so the driver is built before the root and overlay and destroyed after them.
    TestAnimationDriver driver;
    QWidget root;
    DockFlights::Flights flights;
    DockFlights *flying;
};

} // namespace

TEST(DockFlight, AdmitsAtMostThreeAndNoneUnderReducedMotion)
{
    QList<DockFlight> flights;
    for (int i = 0; i < 4; ++i)
        flights = DockFlight::admit(flight(), flights, false);
    EXPECT_EQ(flights.size(), DockFlight::most);
    EXPECT_TRUE(DockFlight::admit(flight(), {}, true).isEmpty());
    EXPECT_NE(flight().id, flight().id);
    EXPECT_NE(flight(), flight());
}

TEST(DockFlight, ShrinksAndFadesOnAStraightLine)
{
    // Centres run from (20, 20) to (220, 120): at t = 0.8 that gives 20 + 0.8×200 = 180 and 20 +
    // 0.8×100 = 100. Scale runs from 1 to 0.3, so 1 − 0.7×0.8 = 0.44. Opacity is 1 at half way,
    // 0.5 at 0.8 and 0 at the end. A back flight at t = 0 stands where a forward flight ends.
    struct Case { bool back; double t; QPointF center; qreal scale; qreal opacity; };
    const Case cases[] = {{false, 0.5, {120, 70}, 0.65, 1},   {false, 0.8, {180, 100}, 0.44, 0.5},
                          {false, 1, {220, 120}, 0.3, 0},     {true, 0, {220, 120}, 0.3, 0},
                          {false, 0, {20, 20}, 1, 1}};
    for (const Case &c : cases) {
        const DockFlight::Place place = flight(c.back).at(c.t);
        EXPECT_NEAR(place.center.x(), c.center.x(), 1e-9) << c.t;
        EXPECT_NEAR(place.center.y(), c.center.y(), 1e-9) << c.t;
        EXPECT_NEAR(place.scale, c.scale, 1e-9) << c.t;
        EXPECT_NEAR(place.opacity, c.opacity, 1e-9) << c.t;
    }
}

TEST(DockFlights, ALandedFlightLeavesAndTheOthersFlyOn)
{
    Stage stage;
    const DockFlight first = flight();
    // The first flight runs 0.3 s before a back flight is admitted; 0.5 s later the first has
    // landed and left, and the back flight is under way.
    stage.flights.set({first});
    stage.driver.advanceSeconds(0.3);
    const DockFlight second = flight(true);
    stage.flights.set(DockFlight::admit(second, stage.flights.value(), false));
    ASSERT_EQ(stage.flying->views().size(), 2);
    stage.driver.advanceSeconds(0.5);
    ASSERT_EQ(stage.flights.value().size(), 1);
    EXPECT_EQ(stage.flights.value().at(0).id, second.id);
    EXPECT_GT(stage.flying->views().at(0)->progress(), 0);
    stage.driver.advanceSeconds(2);
    EXPECT_TRUE(stage.flights.value().isEmpty());
}

TEST(DockFlights, AFrozenFlightStaysAndNeverLands)
{
    // Progress frozen at 0.25 stays exactly 0.25 for 3 s, and the flight is never removed.
    Stage stage(0.25);
    stage.flights.set({flight()});
    stage.driver.advanceSeconds(3);
    ASSERT_EQ(stage.flights.value().size(), 1);
    ASSERT_EQ(stage.flying->views().size(), 1);
    EXPECT_EQ(stage.flying->views().at(0)->progress(), 0.25);
}
