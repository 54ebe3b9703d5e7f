#include <gtest/gtest.h>

#include <cmath>

#include "fractal/flight/zoom_navigator.h"

namespace fractal {
namespace {

constexpr double kTick = 1.0 / 60;

std::optional<AimPoint> AimAtCentre(double x, double y, bool) { return AimPoint{x, y}; }

// A navigator flying route 27 (a zoom of 1e7 at its end) with dives on.
struct DiveFixture {
    DiveFixture() : random(5), navigator(random, AimAtCentre) {
        navigator.forcedRoute = 27;
        navigator.deepDives = true;
        navigator.Reset(8, 0);
        navigator.state = FlightState::Flying;
        navigator.fadeLevel = 1;
        navigator.zoomFactor = 0.952;
    }

    // Flies tick by tick until the condition holds; false after `limit` ticks.
    template <class Condition>
    bool FlyUntil(Condition condition, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            navigator.Advance(kTick, view);
        }
        return condition();
    }

    double RouteEndHeight() const { return 0.6666666666666666 / navigator.maxZoom; }

    // Flies to the question, answers it with a nucleus a quarter of the route's
    // last view right of its aim, and flies to where the route would end.
    void FlyIntoDive(double endHeight) {
        ASSERT_TRUE(FlyUntil([&] { return navigator.diveStage == DiveStage::Wanted; }));
        navigator.diveStage = DiveStage::Searching;
        nucleusX = navigator.diveQuestion.x + 0.25 * RouteEndHeight();
        nucleusY = navigator.diveQuestion.y;
        navigator.AcceptDive({nucleusX, nucleusY, endHeight});
        ASSERT_TRUE(FlyUntil([&] { return navigator.InDive(); }));
    }

    std::mt19937 random;
    ZoomNavigator navigator;
    RenderParams view;
    double nucleusX = 0.0, nucleusY = 0.0;
};

TEST(ZoomNavigatorDiveTest, WithoutDivesNoRouteAsksAndEveryRouteFadesOutAtItsEnd) {
    DiveFixture f;
    f.navigator.deepDives = false;
    ASSERT_TRUE(f.FlyUntil([&] { return f.navigator.state == FlightState::FadeOut; }));
    EXPECT_EQ(f.navigator.diveStage, DiveStage::Idle);
    EXPECT_EQ(f.view.diveId, 0);
}

TEST(ZoomNavigatorDiveTest, TheRouteAsksTenThousandfoldBeforeItsEndAroundItsAim) {
    DiveFixture f;
    ASSERT_TRUE(f.FlyUntil([&] { return f.navigator.diveStage == DiveStage::Wanted; }));
    const double zoom = 3 / f.navigator.viewHeight;
    EXPECT_GT(zoom, f.navigator.maxZoom / 10000);
    EXPECT_LT(zoom, f.navigator.maxZoom / 9000);
    EXPECT_EQ(f.navigator.diveQuestion.x, f.navigator.targetX);
    EXPECT_EQ(f.navigator.diveQuestion.y, f.navigator.targetY);
    EXPECT_DOUBLE_EQ(f.navigator.diveQuestion.routeEndHeight, f.RouteEndHeight());
}

TEST(ZoomNavigatorDiveTest, AnAcceptedDiveGoesOnFromTheRoutesEndToTheNucleusAndEndsThere) {
    DiveFixture f;
    f.FlyIntoDive(1e-30);
    // It starts where the route would end, from the centre the route had.
    EXPECT_EQ(f.navigator.state, FlightState::Flying);
    EXPECT_LT(f.navigator.viewHeight, f.RouteEndHeight());
    const double startOffset = f.view.centerX - f.nucleusX;
    EXPECT_NEAR(startOffset, -0.25 * f.RouteEndHeight(), 0.02 * f.RouteEndHeight());

    // Deeper, the offset from the nucleus shrinks faster than the view: the
    // nucleus glides to the centre; the budget passes the flight's 10000.
    ASSERT_TRUE(f.FlyUntil([&] { return f.view.viewHeight < 1e-20; }));
    EXPECT_EQ(f.view.diveId, f.navigator.diveId);
    EXPECT_EQ(f.view.diveOffsetX, 0.0);
    EXPECT_EQ(f.view.centerX, f.nucleusX);
    EXPECT_GT(f.view.maxIterations, 10000);
    EXPECT_EQ(f.view.maxIterations, DiveIterationBudget(f.view.viewHeight));

    ASSERT_TRUE(f.FlyUntil([&] { return f.navigator.state == FlightState::FadeOut; }));
    EXPECT_EQ(f.navigator.viewHeight, 1e-30);
    EXPECT_TRUE(f.navigator.InDive());  // the fade-out still shows the dive's view

    ASSERT_TRUE(f.FlyUntil([&] { return f.navigator.state == FlightState::FadeIn; }));
    EXPECT_FALSE(f.navigator.InDive());
    EXPECT_EQ(f.navigator.diveStage, DiveStage::Idle);
    EXPECT_EQ(f.view.viewHeight, 3.0);
}

TEST(ZoomNavigatorDiveTest, ASearchUnansweredAtTheRoutesEndIsDeclinedAndALateAnswerIgnored) {
    DiveFixture f;
    ASSERT_TRUE(f.FlyUntil([&] { return f.navigator.diveStage == DiveStage::Wanted; }));
    f.navigator.diveStage = DiveStage::Searching;
    ASSERT_TRUE(f.FlyUntil([&] { return f.navigator.state == FlightState::FadeOut; }));
    EXPECT_EQ(f.navigator.diveStage, DiveStage::Declined);
    f.navigator.AcceptDive({0.0, 0.0, 1e-30});
    EXPECT_EQ(f.navigator.diveStage, DiveStage::Declined);
    EXPECT_FALSE(f.navigator.InDive());
}

TEST(ZoomNavigatorDiveTest, ADeclinedDiveEndsTheRouteAsWithoutDives) {
    DiveFixture f;
    ASSERT_TRUE(f.FlyUntil([&] { return f.navigator.diveStage == DiveStage::Wanted; }));
    f.navigator.diveStage = DiveStage::Searching;
    f.navigator.DeclineDive();
    ASSERT_TRUE(f.FlyUntil([&] { return f.navigator.state == FlightState::FadeOut; }));
    EXPECT_LT(f.navigator.viewHeight, f.RouteEndHeight());
    EXPECT_GT(f.navigator.viewHeight, 0.9 * f.RouteEndHeight());
    EXPECT_FALSE(f.navigator.InDive());
}

TEST(ZoomNavigatorDiveTest, ADiveWhoseFramesCannotKeepADoublingAtTheSlowestPaceFadesOut) {
    DiveFixture f;
    f.FlyIntoDive(1e-50);
    // At 5 % of 0.952 per tick the view halves in 4.69 s: slower frames than
    // the floor's 0.14 s slow the dive down but keep it going up to there.
    f.navigator.frameSeconds = 4.6;
    for (int i = 0; i < 600; ++i) f.navigator.Advance(kTick, f.view);
    EXPECT_EQ(f.navigator.state, FlightState::Flying);
    f.navigator.frameSeconds = 4.8;
    f.navigator.Advance(kTick, f.view);
    EXPECT_EQ(f.navigator.state, FlightState::FadeOut);
    EXPECT_GT(f.navigator.viewHeight, 1e-50);
}

TEST(ZoomNavigatorDiveTest, DiveBudgetGrowsPastTheFlightsCap) {
    EXPECT_EQ(DiveIterationBudget(3 / 1e10), IterationBudget(3 / 1e10));
    EXPECT_EQ(IterationBudget(3e-20), 10000);
    EXPECT_GT(DiveIterationBudget(3e-20), 10000);
    EXPECT_GT(DiveIterationBudget(3e-60), DiveIterationBudget(3e-20));
    EXPECT_LE(DiveIterationBudget(1e-300), kMaxDiveIterations);
}

TEST(ZoomNavigatorDiveTest, FramesAreTooSlowWhereTheViewWouldHalveBetweenThemAtTheFloor) {
    // The doubling time at the floor: ln 2 / (-ln(factor) * 0.05 * 60).
    for (double factor : {0.994, 0.952, 0.94}) {
        SCOPED_TRACE(factor);
        const double doubling = 0.6931471805599453 / (-std::log(factor) * 3.0);
        EXPECT_FALSE(FramesTooSlowForADive(factor, 0.0));
        EXPECT_FALSE(FramesTooSlowForADive(factor, 0.99 * doubling));
        EXPECT_TRUE(FramesTooSlowForADive(factor, 1.01 * doubling));
    }
}

}  // namespace
}  // namespace fractal
