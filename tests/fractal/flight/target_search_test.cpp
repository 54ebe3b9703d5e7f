#include "fractal/flight/target_search.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fractal/flight/routes.h"
#include "tests/fractal/flight/route_verdicts.h"

namespace fractal {
namespace {

using testing_support::RouteVerdict;
using testing_support::RouteVerdicts;

TEST(TargetSearchTest, IsInsideCountsAnEscapeOnTheLastStepAsInside) {
    struct Case {
        double cx, cy;
        int limit;
        bool inside;
    };
    // c = 2 reaches |z|^2 = 4 (not beyond) on step 1 and escapes on step 2.
    const Case cases[] = {
        {0, 0, 50000, true},  {1, 1, 100, false},  {-2, 0, 50000, true}, {0.25, 0, 50000, true},
        {2, 0, 1, true},      {2, 0, 2, true},     {2, 0, 3, false},     {0.26, 0, 10000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " limit " << c.limit);
        EXPECT_EQ(IsInside(c.cx, c.cy, c.limit), c.inside);
    }
}

TEST(TargetSearchTest, NoBracketLeavesBothEndsAtTheStart) {
    // (0, 0) is deep inside, (2, 2) far outside: no probe within 0.05 differs.
    for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{2.0, 2.0}}) {
        BoundaryPoint r = FindBoundaryPoint(x, y);
        EXPECT_FALSE(r.found);
        EXPECT_EQ(r.insideX, x);
        EXPECT_EQ(r.insideY, y);
        EXPECT_EQ(r.outsideX, x);
        EXPECT_EQ(r.outsideY, y);
    }
}

TEST(TargetSearchTest, InsideStartBisectsFromTheCentreTowardTheProbe) {
    // Just left of the cusp at 1/4: every probe of radius 0.0001 stays inside,
    // the +x probe of radius 0.001 (0.2509) is the first outside.
    const double x = 0.2499;
    BoundaryPoint r = FindBoundaryPoint(x, 0);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.insideY, 0.0);
    EXPECT_EQ(r.outsideY, 0.0);
    EXPECT_GT(r.insideX, 0.25);   // the 10000-iteration boundary lies just past the cusp
    EXPECT_LT(r.insideX, r.outsideX);
    EXPECT_LT(r.outsideX, x + 0.001);
    EXPECT_EQ(std::nextafter(r.insideX, 1.0), r.outsideX);   // 50 halvings close the bracket
    EXPECT_TRUE(IsInside(r.insideX, r.insideY, 10000));
    EXPECT_FALSE(IsInside(r.outsideX, r.outsideY, 10000));
}

TEST(TargetSearchTest, ProbeOrderPicksPlusXBeforeMinusXAndPlusYBeforeMinusY) {
    // A tiny island (route 34's centre): both x probes of radius 0.0001 leave it.
    const Route& island = RouteTable()[33];
    ASSERT_TRUE(IsInside(island.centreX, island.centreY, 10000));
    ASSERT_FALSE(IsInside(island.centreX - 0.0001, island.centreY, 10000));
    BoundaryPoint r = FindBoundaryPoint(island.centreX, island.centreY);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.insideY, island.centreY);
    EXPECT_GE(r.insideX, island.centreX);
    EXPECT_LE(r.outsideX, island.centreX + 0.0001);

    // Right of the cusp the real axis is outside while the set lies both above
    // and below it: the +y probe wins and the bracket's inside end is the probe's side.
    const double x = 0.2502;
    ASSERT_FALSE(IsInside(x, 0, 10000));
    ASSERT_TRUE(IsInside(x, -0.0001, 10000));
    BoundaryPoint cusp = FindBoundaryPoint(x, 0);
    ASSERT_TRUE(cusp.found);
    EXPECT_EQ(cusp.insideX, x);
    EXPECT_GT(cusp.insideY, cusp.outsideY);
    EXPECT_GT(cusp.outsideY, 0.0);
    EXPECT_LT(cusp.insideY, 0.0001);
}

TEST(TargetSearchTest, ChooseAimPointTakesInsideCentresAndRejectsLonelyOutsideOnes) {
    const Route& needle = RouteTable()[14];   // on the real axis, inside
    std::optional<AimPoint> aim = ChooseAimPoint(needle.centreX, needle.centreY, false);
    ASSERT_TRUE(aim);
    EXPECT_EQ(aim->x, needle.centreX);
    EXPECT_EQ(aim->y, needle.centreY);

    // Nothing inside within 0.05, diagonals included.
    EXPECT_FALSE(ChooseAimPoint(2, 2, false));
    std::optional<AimPoint> forced = ChooseAimPoint(2, 2, true);
    ASSERT_TRUE(forced);
    EXPECT_EQ(forced->x, 2.0);
    EXPECT_EQ(forced->y, 2.0);
}

TEST(TargetSearchTest, EveryRouteIsAimedInsideOrRejectedByTheRule) {
    for (const RouteVerdict& v : RouteVerdicts()) {
        const Route& route = v.route;
        SCOPED_TRACE(testing::Message() << route.number << " " << route.name);
        const bool bracketSurvives =
            v.bracket.found && IsInside(v.bracket.insideX, v.bracket.insideY, 50000);
        if (v.centreInside) {
            ASSERT_TRUE(v.aim);
            EXPECT_EQ(v.aim->x, route.centreX);
            EXPECT_EQ(v.aim->y, route.centreY);
        } else if (bracketSurvives) {
            ASSERT_TRUE(v.aim);
            EXPECT_EQ(v.aim->x, v.bracket.insideX);
            EXPECT_EQ(v.aim->y, v.bracket.insideY);
        } else {
            EXPECT_FALSE(v.aim);
        }
        if (v.aim) {
            EXPECT_TRUE(IsInside(v.aim->x, v.aim->y, 50000));
        }

        // A forced route always flies: to the same aim, or else to its stored centre.
        ASSERT_TRUE(v.forcedAim);
        EXPECT_EQ(v.forcedAim->x, v.aim ? v.aim->x : route.centreX);
        EXPECT_EQ(v.forcedAim->y, v.aim ? v.aim->y : route.centreY);
    }
}

TEST(TargetSearchTest, NormalFlightCanVisitExactlyTheseRoutes) {
    // Every centre that survives 50000 iterations, plus route 17, whose bracket
    // (found 0.00078 above the real axis) survives as well. The other bracketed
    // routes sit on a 10000-iteration boundary that escapes before 50000.
    const std::vector<int32_t> expected = {1, 3, 4, 11, 15, 17, 19, 25, 26, 31, 32, 34};
    EXPECT_EQ(testing_support::AcceptedRouteNumbers(), expected);
}

}  // namespace
}  // namespace fractal
