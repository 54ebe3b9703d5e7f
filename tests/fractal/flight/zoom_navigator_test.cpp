/*
 * Flies a ZoomNavigator by hand, setting its public fields and calling Advance, then compares its
 * state and the RenderParams it writes. A flight goes from FadeIn through Flying to FadeOut and on
 * to the next route, and Reset or PickNextRoute chooses that route. Most tests replace the target
 * search with AimAtCentre, while two near the end use the real search and compare it with
 * RouteVerdicts. Reset picks a route and overwrites the flight state, so a test sets forcedRoute
 * before it and other overrides after it.
 */
#include "fractal/flight/zoom_navigator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/fractal/flight/route_verdicts.h"

namespace fractal {
namespace {

constexpr double kTick = 1.0 / 60;

// Aims every route at its stored centre: flight tests stay cheap and deterministic.
std::optional<AimPoint> AimAtCentre(double x, double y, bool) { return AimPoint{x, y}; }

// A navigator with a seeded generator; by default every route is accepted.
struct NavigatorFixture {
    // The generator is declared before the navigator, so it is already seeded when the navigator's
    // constructor receives it.
    explicit NavigatorFixture(uint32_t seed = 1, AimChooser chooser = AimAtCentre)
        : random(seed), navigator(random, std::move(chooser)) {}
    std::mt19937 random;
    ZoomNavigator navigator;
};

// A navigator in mid-flight with a fixed zoom rate and no end in sight.
struct FlyingFixture : NavigatorFixture {
    // Reset comes first because it would overwrite the fields set after it. The factor 0.952 is 1
    // - 0.006 * 8, the base for speed 8 without its random spread, so expected values can be
    // computed exactly. The huge maxZoom keeps the route from ending, and without waypoints the
    // aim stays where a test puts it.
    FlyingFixture() {
        navigator.Reset(8, 0);
        navigator.state = FlightState::Flying;
        navigator.fadeLevel = 1;
        navigator.zoomFactor = 0.952;
        navigator.maxZoom = 1e300;
        navigator.waypointCount = 0;
        navigator.waypoints = nullptr;
    }
};

TEST(ZoomNavigatorTest, IterationBudgetGrowsWithZoomWithinLimits) {
    struct Case {
        double zoom;
        int32_t iterations;
    };
    // Zoom is 3 divided by the view height, so a view 3 tall has zoom 1. The first two rows show
    // the lower limit of 200 and the last one the upper limit of 10000.
    const Case cases[] = {{0.5, 200},    {1, 200},     {1000, 1400},  {100000, 2200},
                          {1e6, 3300},   {1e10, 7500}, {1e15, 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        NavigatorFixture f;
        f.navigator.viewHeight = 3 / c.zoom;
        RenderParams out;
        // A zero step leaves the height alone, so the budget written here must match the one
        // IterationBudget gives for the same height.
        f.navigator.Advance(0, out);
        EXPECT_EQ(out.maxIterations, c.iterations);
        EXPECT_EQ(IterationBudget(3 / c.zoom), c.iterations);
    }
}

TEST(ZoomNavigatorTest, ZeroStepMovesNothingButWritesTheWholeView) {
    for (FlightState state : {FlightState::FadeIn, FlightState::Flying, FlightState::FadeOut}) {
        SCOPED_TRACE(static_cast<int>(state));
        FlyingFixture f;
        ZoomNavigator& nav = f.navigator;
        nav.state = state;
        nav.fadeLevel = 0.5;
        nav.hueDegrees = 123;
        // With the aim one unit away, a step that wrongly moved the centre would show up. The fade
        // level of 0.5 does the same for the fade, since it can go either way.
        nav.targetX = nav.centerX + 1;
        nav.frameSeconds = 0.02;
        const ZoomNavigator before = nav;

        RenderParams out;
        // These values are deliberately wrong, so a field that Advance fails to write is noticed
        // below.
        out.centerX = out.centerY = out.viewHeight = 99;
        out.routeIndex = -5;
        out.routeName = "stale";
        nav.Advance(0, out);

        EXPECT_EQ(nav.state, before.state);
        EXPECT_EQ(nav.centerX, before.centerX);
        EXPECT_EQ(nav.centerY, before.centerY);
        EXPECT_EQ(nav.viewHeight, before.viewHeight);
        EXPECT_EQ(nav.fadeLevel, before.fadeLevel);
        EXPECT_EQ(nav.hueDegrees, before.hueDegrees);
        EXPECT_EQ(nav.routesStarted, before.routesStarted);

        EXPECT_EQ(out.centerX, nav.centerX);
        EXPECT_EQ(out.centerY, nav.centerY);
        EXPECT_EQ(out.viewHeight, nav.viewHeight);
        // The view is still 3 tall after Reset, which is zoom 1 and so the lowest budget.
        EXPECT_EQ(out.maxIterations, 200);
        EXPECT_FLOAT_EQ(out.colorPhase, 123.0f / 360);
        EXPECT_EQ(out.colorStyle, nav.colorStyle);
        EXPECT_EQ(out.hueIndex, nav.hueIndex);
        EXPECT_FLOAT_EQ(out.brightness, 0.5f);
        EXPECT_EQ(out.routeIndex, nav.routeNumber);
        EXPECT_EQ(out.routeName, nav.routeName);
    }
}

TEST(ZoomNavigatorTest, StepsCountAsTicksOfASixtiethCappedAtSix) {
    struct Case {
        double seconds;
        double ticks;
    };
    // 0.05 s is 3 ticks, which gives a fade of 0.045 and a hue of 0.75 degrees. A full second
    // would be 60 ticks but counts as 6, and negative time counts as none.
    const Case cases[] = {{kTick, 1}, {0.05, 3}, {0.1, 6}, {1.0, 6}, {-0.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        NavigatorFixture f;
        f.navigator.Reset(8, 0);
        f.navigator.hueDegrees = 0;
        RenderParams out;
        f.navigator.Advance(c.seconds, out);
        EXPECT_NEAR(f.navigator.fadeLevel, 0.015 * c.ticks, 1e-12);
        EXPECT_NEAR(f.navigator.hueDegrees, 0.25 * c.ticks, 1e-12);   // 15 degrees per second
    }
}

TEST(ZoomNavigatorTest, HueDriftSlowsBeyondAZoomOfTenThousand) {
    struct Case {
        double zoom;
        double degreesPerTick;
    };
    // Beyond 10000 the drift is 0.25 * 10000 / zoom, so 20000 gives 0.125. The zoom is the one at
    // the start of the tick: after the shrink it would be about 21008 and the drift 0.119, far
    // outside the tolerance.
    for (const Case& c : {Case{10000, 0.25}, Case{20000, 0.125}, Case{1e6, 0.0025}}) {
        FlyingFixture f;
        f.navigator.viewHeight = 3 / c.zoom;
        f.navigator.hueDegrees = 0;
        RenderParams out;
        f.navigator.Advance(kTick, out);
        EXPECT_NEAR(f.navigator.hueDegrees, c.degreesPerTick, 1e-12) << c.zoom;
    }
}

TEST(ZoomNavigatorTest, FadeInTakesSixtySevenTicksWithTheViewStill) {
    NavigatorFixture f;
    ZoomNavigator& nav = f.navigator;
    nav.Reset(8, 0);
    const double centerX = nav.centerX;
    RenderParams out;
    int ticks = 0;
    // The limit of 1000 ends the loop if the state never changes, and the tick count then fails
    // the test.
    while (nav.state == FlightState::FadeIn && ticks < 1000) {
        nav.Advance(kTick, out);
        ++ticks;
        // The state is checked again because the last tick switches to Flying, and the still view
        // is promised for the fade alone.
        if (nav.state == FlightState::FadeIn) {
            EXPECT_EQ(nav.viewHeight, 3.0);
            EXPECT_EQ(nav.centerX, centerX);
        }
    }
    // After 66 ticks the level is 0.99. The 67th would make it 1.005, so it is cut to exactly 1.
    EXPECT_EQ(ticks, 67);   // 0.015 per tick, about 1.1 s
    EXPECT_EQ(nav.state, FlightState::Flying);
    EXPECT_EQ(nav.fadeLevel, 1.0);
    EXPECT_EQ(out.brightness, 1.0f);
}

TEST(ZoomNavigatorTest, FadeOutTakesSixtySevenTicksThenStartsTheNextRoute) {
    FlyingFixture f;
    ZoomNavigator& nav = f.navigator;
    nav.state = FlightState::FadeOut;
    nav.viewHeight = 3e-4;   // zoom 10000: hue drifts 0.25 per tick
    nav.hueDegrees = 1000;
    // A centre far from the new aim shows that the next route starts directly on its target
    // instead of gliding there.
    nav.centerX = 5;
    const int32_t started = nav.routesStarted;
    RenderParams out;
    int ticks = 0;
    while (nav.state == FlightState::FadeOut && ticks < 1000) {
        nav.Advance(kTick, out);
        ++ticks;
        if (nav.state == FlightState::FadeOut) {
            EXPECT_EQ(nav.viewHeight, 3e-4);
        }
    }
    // The fade starts at 1 from the fixture. It is 0.01 after 66 ticks, and the 67th takes it
    // below zero, where it is held at exactly 0.
    EXPECT_EQ(ticks, 67);
    EXPECT_EQ(nav.state, FlightState::FadeIn);
    EXPECT_EQ(nav.fadeLevel, 0.0);
    EXPECT_EQ(nav.routesStarted, started + 1);
    EXPECT_EQ(nav.viewHeight, 3.0);
    EXPECT_EQ(nav.centerX, nav.targetX);
    EXPECT_EQ(nav.centerY, nav.targetY);
    // Reduced modulo 360 between routes: 1000 + 67 * 0.25 = 1016.75.
    EXPECT_NEAR(nav.hueDegrees, 1016.75 - 720, 1e-9);
}

TEST(ZoomNavigatorTest, HuePhaseIsNotWrappedWithinARoute) {
    FlyingFixture f;
    f.navigator.hueDegrees = 400;
    RenderParams out;
    f.navigator.Advance(kTick, out);
    EXPECT_NEAR(f.navigator.hueDegrees, 400.25, 1e-9);
    // 400.25 / 360 is about 1.11, so the phase handed to the renderer may pass 1.
    EXPECT_GT(out.colorPhase, 1.0f);
}

TEST(ZoomNavigatorTest, SlowFramesLimitTheZoomTo098PerFrameAndNoLessThanFivePercent) {
    const double nominalLog = std::log(0.952);
    struct Case {
        double frameSeconds;
        double elapsed;
        double expectedRatio;
    };
    // The zoom per frame is limited to 0.98, measured over frameSeconds. A 5 ms frame is 0.3
    // ticks, and 0.952^0.3 is about 0.985, so no limit applies. A 20 ms frame is 1.2 ticks and
    // would shrink the view to about 0.943, so it is held to 0.98. A 1 s frame would need less
    // than 1 % of the nominal speed, so the 5 % floor takes over; its elapsed 0.1 s is 6 ticks.
    const Case cases[] = {
        {0, 0.05, std::pow(0.952, 3)},                    // not measured: nominal speed
        {0.001, kTick, 0.952},                            // at the threshold: still nominal
        {0.005, kTick, 0.952},                            // fast frames: no limit needed
        {0.02, 0.02, 0.98},                               // one frame shrinks by exactly 0.98
        {0.05, 0.05, 0.98},
        {1.0, 0.1, std::exp(nominalLog * 6 * 0.05)},      // floor: 5 % of nominal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameSeconds);
        FlyingFixture f;
        f.navigator.frameSeconds = c.frameSeconds;
        const double before = f.navigator.viewHeight;
        RenderParams out;
        f.navigator.Advance(c.elapsed, out);
        EXPECT_NEAR(f.navigator.viewHeight / before, c.expectedRatio, 1e-12);
    }
}

TEST(ZoomNavigatorTest, CentreApproachesFastWhenFarButNeverJumpsMoreThanTheLimit) {
    struct Case {
        const char* what;
        double distance;   // from the aim, in units of the plane; the view is 1.0 tall
        bool steered;
        double expectedMove;
    };
    const double z = 0.952;
    // The approach covers 1 - z^rate of the distance in one tick. For a distance of 10 at rate 8
    // that would be about 3.25, so the cap of 0.35 * 0.048 * 0.952, about 0.016, decides. The last
    // factor is the height of the view after this tick's shrink. At 0.01 the move is about 0.0033,
    // below the cap, and steering reduces it to about 0.00024.
    const Case cases[] = {
        {"far: capped at 0.35 of one tick's zoom", 10, false, 0.35 * (1 - z) * z},
        {"near: rate 8", 0.01, false, 0.01 * (1 - std::pow(z, 8))},
        {"near and steered: rate 0.5", 0.01, true, 0.01 * (1 - std::pow(z, 0.5))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlyingFixture f;
        ZoomNavigator& nav = f.navigator;
        nav.viewHeight = 1.0;
        nav.centerX = nav.centerY = 0;
        nav.targetX = c.distance;
        nav.targetY = 0;
        nav.steered = c.steered;
        RenderParams out;
        nav.Advance(kTick, out);
        EXPECT_NEAR(nav.centerX, c.expectedMove, 1e-12);
        EXPECT_EQ(nav.centerY, 0.0);
    }
}

TEST(ZoomNavigatorTest, RouteEndsPastItsDepthUnlessInteractive) {
    for (bool interactive : {false, true}) {
        FlyingFixture f;
        f.navigator.interactive = interactive;
        f.navigator.maxZoom = 10;
        // One tick takes 0.067 to about 0.0638, below the end height of 0.0667, so the route is
        // over after the first step.
        f.navigator.viewHeight = 0.067;   // ends below (2/3) / 10
        RenderParams out;
        for (int i = 0; i < 10; ++i) f.navigator.Advance(kTick, out);   // well inside the fade-out
        EXPECT_EQ(f.navigator.state, interactive ? FlightState::Flying : FlightState::FadeOut) << interactive;
    }
}

TEST(ZoomNavigatorTest, WaypointsAreTakenInOrderAndSeveralMayPassInOneStep) {
    const Route route = *SelectRoute(30);
    struct Case {
        double zoom;
        int32_t next;
        double targetX, targetY;
    };
    // The route's waypoints lie at zooms 180 and 2100. At 100 neither is reached and the aim is
    // still the centre, at 200 the first is passed, and at 3000 both are passed in one call.
    const Case cases[] = {
        {100, 0, route.centreX, route.centreY},
        {200, 1, route.waypoints[0].centreX, route.waypoints[0].centreY},
        {3000, 2, route.waypoints[1].centreX, route.waypoints[1].centreY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        NavigatorFixture f;
        ZoomNavigator& nav = f.navigator;
        nav.forcedRoute = 30;
        nav.Reset(8, 0);
        ASSERT_EQ(nav.waypointCount, 2);
        nav.state = FlightState::Flying;
        nav.viewHeight = 3 / c.zoom;
        RenderParams out;
        // The waypoint check runs even in a step of zero length, so the aim changes without any
        // movement.
        nav.Advance(0, out);
        EXPECT_EQ(nav.nextWaypoint, c.next);
        EXPECT_EQ(nav.targetX, c.targetX);
        EXPECT_EQ(nav.targetY, c.targetY);
    }

    // Flown tick by tick, the aim moves to waypoint 1 and then to waypoint 2.
    NavigatorFixture f;
    ZoomNavigator& nav = f.navigator;
    nav.forcedRoute = 30;
    nav.Reset(10, 0);
    nav.state = FlightState::Flying;
    std::vector<double> aims;
    RenderParams out;
    // A route ends below a height of (2/3) / maxZoom, which is a zoom of 4.5 * maxZoom. No table
    // route has a maxZoom under 1300, so the end lies at 5850 or deeper and this loop stops before
    // it.
    while (3 / nav.viewHeight < 5000) {
        double before = nav.targetX;
        nav.Advance(kTick, out);
        // The flight starts aimed at the centre, which equals the second waypoint but not the
        // first, so both changes of aim are seen.
        if (nav.targetX != before) aims.push_back(nav.targetX);
    }
    EXPECT_EQ(aims, (std::vector<double>{route.waypoints[0].centreX, route.waypoints[1].centreX}));
}

TEST(ZoomNavigatorTest, HuesAndAutoStylesDoNotRepeatWithinABlock) {
    for (uint32_t seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        NavigatorFixture f(seed);
        f.navigator.Reset(8, 0);
        std::vector<int32_t> styles{f.navigator.colorStyle};
        std::vector<int32_t> hues{static_cast<int32_t>(f.navigator.hueIndex)};
        // Thirty picks, counting the one made by Reset, are whole blocks of both kinds: five of
        // six hues and six of five styles. Only repeats inside a block are ruled out, so two
        // blocks may meet on the same value.
        for (int i = 1; i < 30; ++i) {
            f.navigator.PickNextRoute();
            styles.push_back(f.navigator.colorStyle);
            hues.push_back(static_cast<int32_t>(f.navigator.hueIndex));
        }
        for (size_t b = 0; b < 30; b += 6)
            EXPECT_EQ(std::set<int32_t>(hues.begin() + b, hues.begin() + b + 6), (std::set<int32_t>{0, 1, 2, 3, 4, 5}));
        for (size_t b = 0; b < 30; b += 5)
            EXPECT_EQ(std::set<int32_t>(styles.begin() + b, styles.begin() + b + 5), (std::set<int32_t>{0, 1, 2, 3, 4}));
    }
}

TEST(ZoomNavigatorTest, FixedStyleModeKeepsOneStyle) {
    NavigatorFixture f;
    // Mode 4 stands for style index 3, one less than the mode. Mode 0 is the one that varies the
    // style.
    f.navigator.Reset(8, 4);   // TIA
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(f.navigator.colorStyle, 3);
        f.navigator.PickNextRoute();
    }
}

TEST(ZoomNavigatorTest, ResetStartsAFreshFlight) {
    for (int speed : {1, 8, 10}) {
        SCOPED_TRACE(speed);
        // The speed also serves as the seed, so each round has its own shuffle and spread.
        NavigatorFixture f(speed);
        ZoomNavigator& nav = f.navigator;
        nav.Reset(speed, 0);
        const double base = 1 - 0.006 * speed;
        EXPECT_DOUBLE_EQ(nav.baseZoomFactor, base);
        // The spread of 0.0015 either way is drawn anew, with the upper end excluded. For speed 8
        // the factor lies from 0.9505 up to but not including 0.9535.
        EXPECT_GE(nav.zoomFactor, base - 0.0015);
        EXPECT_LT(nav.zoomFactor, base + 0.0015);
        EXPECT_GE(nav.hueDegrees, 0.0);
        EXPECT_LT(nav.hueDegrees, 360.0);
        EXPECT_EQ(nav.state, FlightState::FadeIn);
        EXPECT_EQ(nav.fadeLevel, 0.0);
        EXPECT_EQ(nav.viewHeight, 3.0);
        EXPECT_EQ(nav.centerX, nav.targetX);
        EXPECT_EQ(nav.centerY, nav.targetY);
        EXPECT_EQ(nav.routeCursor, 1);   // the first pick takes the second shuffled entry
        EXPECT_EQ(nav.routeNumber, nav.routes[1].number);

        std::set<int32_t> numbers;
        for (const Route& r : nav.routes) numbers.insert(r.number);
        // Together with the smallest and largest number below, 39 distinct values prove that the
        // shuffled list holds 1 to 39 without gaps or duplicates.
        EXPECT_EQ(numbers.size(), 39u);
        EXPECT_EQ(*numbers.begin(), 1);
        EXPECT_EQ(*numbers.rbegin(), 39);

        nav.Reset(speed, 0);
        EXPECT_EQ(nav.routesStarted, 2);   // counts across resets
    }
}

TEST(ZoomNavigatorTest, OnePassOfTheShuffledListVisitsEachRouteOnce) {
    NavigatorFixture f(3);
    f.navigator.Reset(8, 0);
    std::set<int32_t> seen{f.navigator.routeNumber};
    // Reset has taken entry 1, so 37 more picks reach entry 38, the last of the list. A further
    // pick would leave this pass.
    for (int i = 1; i < 38; ++i) {
        f.navigator.PickNextRoute();
        seen.insert(f.navigator.routeNumber);
    }
    EXPECT_EQ(seen.size(), 38u);
    EXPECT_EQ(seen.count(f.navigator.routes[0].number), 0u);   // the entry Reset skips
}

TEST(ZoomNavigatorTest, PickBeforeResetStillFindsARoute) {
    NavigatorFixture f;
    // The fixture does not call Reset, so the pick has to work without anything Reset would have
    // prepared.
    f.navigator.PickNextRoute();
    EXPECT_GE(f.navigator.routeNumber, 1);
    EXPECT_LE(f.navigator.routeNumber, 39);
    EXPECT_EQ(f.navigator.routesStarted, 1);
}

TEST(ZoomNavigatorTest, ForcedRouteIsNeverRejectedAndKeepsItsNumber) {
    using testing_support::RouteVerdicts;
    struct Case {
        int32_t forced;
        const char* name;
    };
    // 7 is rejected in normal flight (no bracket), 17 flies to its bracket, 40 wraps to 1.
    for (const Case& c : {Case{7, "Tendrils"}, Case{17, "Period-189"}, Case{40, "Seahorse Island"}}) {
        SCOPED_TRACE(c.forced);
        std::mt19937 random(5);
        ZoomNavigator nav(random);   // the real target search
        nav.forcedRoute = c.forced;
        nav.Reset(8, 0);
        // The index wraps as the route number does: 40 gives 39 mod 39 = 0, the first verdict.
        const auto& verdict = RouteVerdicts()[(c.forced - 1) % 39];
        // The first round checks the pick made by Reset and the second the one made by
        // PickNextRoute, so the forced route must hold for both.
        for (int pick = 0; pick < 2; ++pick) {
            EXPECT_EQ(nav.routeNumber, c.forced);
            EXPECT_STREQ(nav.routeName, c.name);
            EXPECT_EQ(nav.maxZoom, verdict.route.maxZoom);
            EXPECT_EQ(nav.targetX, verdict.forcedAim->x);
            EXPECT_EQ(nav.targetY, verdict.forcedAim->y);
            RenderParams out;
            nav.Advance(0, out);
            EXPECT_EQ(out.routeIndex, c.forced);
            nav.PickNextRoute();
        }
    }
}

TEST(ZoomNavigatorTest, NormalFlightOnlyVisitsAcceptedRoutesAtTheirAim) {
    using testing_support::RouteVerdicts;
    const std::vector<int32_t> accepted = testing_support::AcceptedRouteNumbers();
    std::mt19937 random(11);
    ZoomNavigator nav(random);
    nav.Reset(8, 0);
    // Twelve routes are accepted, so fifteen picks must revisit some and carry the flight into
    // another pass of the list.
    for (int pick = 0; pick < 15; ++pick) {
        SCOPED_TRACE(nav.routeNumber);
        // This must stop the test on a rejected route, because the verdict's aim is empty there
        // and is read below.
        ASSERT_TRUE(std::count(accepted.begin(), accepted.end(), nav.routeNumber));
        const auto& verdict = RouteVerdicts()[nav.routeNumber - 1];
        EXPECT_EQ(nav.targetX, verdict.aim->x);
        EXPECT_EQ(nav.targetY, verdict.aim->y);
        EXPECT_STREQ(nav.routeName, verdict.route.name);
        nav.PickNextRoute();
    }
}

TEST(ZoomNavigatorTest, ThirtyNineRejectionsKeepThePreviousRoute) {
    std::vector<std::pair<double, double>> asked;
    bool acceptNext = true;
    NavigatorFixture f(9, [&](double x, double y, bool) -> std::optional<AimPoint> {
        asked.emplace_back(x, y);
        // The exchange returns true once, so the pick made by Reset succeeds and every later
        // candidate is rejected.
        if (!std::exchange(acceptNext, false)) return std::nullopt;
        // The shifted aim differs from the stored centre, so a kept target can be told from one
        // taken straight from the table.
        return AimPoint{x + 0.5, y};
    });
    ZoomNavigator& nav = f.navigator;
    nav.Reset(8, 0);
    const ZoomNavigator before = nav;
    // Dropping the call made during Reset leaves the candidates of the failing pick alone to be
    // counted.
    asked.clear();

    nav.PickNextRoute();
    // The pick gives up after 39 candidates, so a chooser that refuses everything cannot keep it
    // searching forever.
    EXPECT_EQ(asked.size(), 39u);
    EXPECT_EQ(nav.targetX, before.targetX);
    EXPECT_EQ(nav.targetY, before.targetY);
    EXPECT_EQ(nav.maxZoom, before.maxZoom);
    EXPECT_EQ(nav.routeName, before.routeName);
    EXPECT_EQ(nav.waypoints, before.waypoints);
    EXPECT_NE(nav.zoomFactor, before.zoomFactor);   // a new spread all the same
    EXPECT_EQ(nav.routesStarted, before.routesStarted + 1);
    // The number shown is the last candidate tried.
    const Route& last = RouteTable()[nav.routeNumber - 1];
    EXPECT_EQ(last.centreX, asked.back().first);
    EXPECT_EQ(last.centreY, asked.back().second);
}

TEST(ZoomNavigatorTest, ZoomSpeedChangeAppliesAtOnceWithANewSpread) {
    NavigatorFixture f;
    f.navigator.Reset(8, 0);
    // 1 - 0.006 * 2 = 0.988. No new route is picked here, so the change must reach zoomFactor
    // directly.
    f.navigator.SetZoomSpeed(2);
    EXPECT_DOUBLE_EQ(f.navigator.baseZoomFactor, 0.988);
    EXPECT_GE(f.navigator.zoomFactor, 0.988 - 0.0015);
    EXPECT_LT(f.navigator.zoomFactor, 0.988 + 0.0015);
}

}  // namespace
}  // namespace fractal
