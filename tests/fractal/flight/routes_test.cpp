/*
 * Guards the built-in route table and the two ways to take a route from it. Table entries carry
 * the number 0, and SelectRoute and NumberedRoute hand out copies with a number filled in.
 * SelectRoute takes a number counted from 1 and wraps it, while NumberedRoute takes an index
 * counted from 0. The other tests hold selected values and the waypoint lists to exact doubles.
 */
#include "fractal/flight/routes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fractal {
namespace {

TEST(RoutesTest, TableEntriesAreWellFormed) {
    auto table = RouteTable();
    ASSERT_EQ(table.size(), 39u);
    for (const Route& route : table) {
        SCOPED_TRACE(route.name ? route.name : "(null)");
        // This has to stop the test before strlen, which must not be given a null pointer.
        ASSERT_NE(route.name, nullptr);
        EXPECT_GT(std::strlen(route.name), 0u);
        EXPECT_EQ(route.number, 0);
        // The pointer and the count must agree, so that either one tells whether a route has
        // waypoints.
        EXPECT_EQ(route.waypoints == nullptr, route.waypointCount == 0);
        EXPECT_GE(route.maxZoom, 1300);
        EXPECT_LE(route.maxZoom, 1000000000000.0);
    }
}

struct TableRow {
    int32_t number;
    const char* name;
    double centreX, centreY, maxZoom;
};

TEST(RoutesTest, SelectedEntriesHoldTheirExactValues) {
    const TableRow rows[] = {
        {1, "Seahorse Island", -0.745067, 0.118346, 1430},
        {11, "Deep Detail", -0.7746806106269039, -0.1374168856037867, 664000000000},
        {15, "Needle Minibrot", -1.748764576304968, 0.0, 10000000},
        {17, "Period-189", -1.7487645201947886, 3.039776013681214e-13, 1000000000000},
        {19, "Flower", -1.9854406434, 0.0, 2300},
        {21, "Lightning Storm", -1.7754446326, -0.0046148166, 1300},
        {23, "Portals", -0.0865673632, -0.6563693169, 1300},
        {26, "Feigenbaum Point", -1.4011551890920506, 0.0, 1000000},
        {33, "Customized East Spiral", 0.2652335610874348, 0.0030554804865125153, 9400000000},
        {39, "Period-3 Deep", -1.768778833, 0.001738996, 1000000},
    };
    for (const TableRow& row : rows) {
        // Route numbers start at 1 and table indices at 0. The doubles below are compared without
        // tolerance, because at a zoom of 1e12 even a tiny shift of the centre is large against
        // the view.
        const Route& route = RouteTable()[row.number - 1];
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(route.name, row.name);
        EXPECT_EQ(route.centreX, row.centreX);
        EXPECT_EQ(route.centreY, row.centreY);
        EXPECT_EQ(route.maxZoom, row.maxZoom);
    }
}

TEST(RoutesTest, OnlyRoutesThirtyAndThirtyFourHaveWaypointsEndingOnTheirCentre) {
    struct Expected {
        int32_t number;
        RouteWaypoint list[2];
    };
    const Expected expected[] = {
        {30, {{180, -0.7455346298398886, 0.11106931577290814}, {2100, -0.745476423751562, 0.11103309690884382}}},
        {34, {{380, -0.15241435826802358, 1.029330546251168}, {890, -0.15240415410426306, 1.0293070935225201}}},
    };
    int32_t withWaypoints = 0;
    // The comparison adds 1 for a route with waypoints and 0 for one without.
    for (const Route& route : RouteTable()) withWaypoints += route.waypointCount > 0;
    EXPECT_EQ(withWaypoints, 2);

    for (const Expected& e : expected) {
        const Route& route = RouteTable()[e.number - 1];
        SCOPED_TRACE(route.name);
        ASSERT_EQ(route.waypointCount, 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(route.waypoints[i].zoom, e.list[i].zoom);
            EXPECT_EQ(route.waypoints[i].centreX, e.list[i].centreX);
            EXPECT_EQ(route.waypoints[i].centreY, e.list[i].centreY);
        }
        // Waypoints are passed as the zoom grows, so they must be stored in rising order. The last
        // one equals the route's centre, which brings the flight back to the point the route is
        // named for.
        EXPECT_LT(route.waypoints[0].zoom, route.waypoints[1].zoom);
        EXPECT_EQ(route.waypoints[1].centreX, route.centreX);
        EXPECT_EQ(route.waypoints[1].centreY, route.centreY);
    }
}

TEST(RoutesTest, SelectionByNumberWrapsButKeepsTheGivenNumber) {
    struct Case {
        int32_t number;
        const char* name;   // null: nothing selected
    };
    // The entry is (number - 1) mod 39: 40 gives 39 mod 39 = 0, the first entry, and 78 gives 77
    // mod 39 = 38, the last. Zero and negative numbers select nothing.
    const Case cases[] = {
        {1, "Seahorse Island"}, {39, "Period-3 Deep"}, {40, "Seahorse Island"}, {41, "Seahorse Tail"},
        {78, "Period-3 Deep"},  {0, nullptr},          {-1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        std::optional<Route> route = SelectRoute(c.number);
        ASSERT_EQ(route.has_value(), c.name != nullptr);
        if (!route) continue;
        EXPECT_STREQ(route->name, c.name);
        // The number stays as asked for, so 40 shows the first entry but still reports 40.
        EXPECT_EQ(route->number, c.number);
    }
}

TEST(RoutesTest, NumberedRouteIsTheEntryWithItsNumber) {
    for (int32_t i = 0; i < kRouteCount; ++i) {
        Route route = NumberedRoute(i);
        EXPECT_EQ(route.number, i + 1);
        // This compares the pointers, so the copy must share the table's own string.
        EXPECT_EQ(route.name, RouteTable()[i].name);
    }
}

}  // namespace
}  // namespace fractal
