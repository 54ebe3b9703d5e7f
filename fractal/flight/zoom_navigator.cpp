#include "fractal/flight/zoom_navigator.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "fractal/frame/color_style.h"
#include "fractal/shading/hue_palette.h"

namespace fractal {

namespace {

constexpr double kTicksPerSecond = 60.0;
constexpr double kMaxTicksPerStep = 6.0;   // a stalled loop resumes gently instead of jumping
constexpr double kFadePerTick = 0.015;
constexpr double kStartViewHeight = 3.0;
constexpr double kZoomSpread = 0.0015;
constexpr int32_t kMinIterations = 200;
constexpr int32_t kMaxIterations = 10000;

// A route asks for its dive once the zoom is within this factor of its end,
// leaving the search a few seconds at any speed.
constexpr double kDiveSearchLead = 10000.0;
// The nucleus glides from where it is on the screen to the centre over this
// much zoom (the natural log of 1000, three decades).
constexpr double kDiveGlideLog = 6.907755278982137;
constexpr double kSpeedFloor = 0.05;
constexpr double kLn2 = 0.6931471805599453;

// ln(0.98) / 60: the per-tick log factor that shrinks the view by 0.98 per frame.
constexpr double kFrameLimitLog = -0.00033671178862532445;

// Degrees of hue drift per tick: 15 per second down to a zoom of 10000, then
// slower in proportion to the zoom so deep views do not flicker through colours.
double HueDriftPerTick(double zoom) { return zoom > 10000 ? 2500 / zoom : 0.25; }

}  // namespace

double BaseZoomFactorFor(int zoomSpeed) { return 1 - 0.006 * zoomSpeed; }

namespace {

// The share of the nominal speed that keeps to 0.98 per frame, before the floor.
double UnboundedSpeedShare(double zoomFactor, double frameSeconds) {
    return kFrameLimitLog / (std::log(zoomFactor) * frameSeconds);
}

// The budget rule rounded to hundreds, before its limits.
int32_t RoundedBudget(double viewHeight) {
    double zoom = 3 / viewHeight;
    int32_t budget = static_cast<int32_t>(120 * std::log2(std::max(zoom, 1.0)) + 200);
    // Past 100000 the detail gets finer faster: 200 more per doubling.
    if (zoom > 100000) budget -= static_cast<int32_t>(-200 * std::log2(zoom * 0.00001));
    return ((budget + 50) / 100) * 100;
}

// Smooth step from 1 down to 0 as x goes from 0 to 1.
double GlideFrom(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return 1.0 - x * x * (3.0 - 2.0 * x);
}

}  // namespace

double FrameSpeedShare(double zoomFactor, double frameSeconds) {
    if (!(frameSeconds > 0.001)) return 1.0;
    double share = UnboundedSpeedShare(zoomFactor, frameSeconds);
    share = std::max(share, kSpeedFloor);
    return share < 1 ? share : 1.0;
}

bool FramesTooSlowForADive(double zoomFactor, double frameSeconds) {
    const double shrinkPerSecond = -std::log(zoomFactor) * kSpeedFloor * kTicksPerSecond;
    return shrinkPerSecond * frameSeconds > kLn2;
}

int32_t IterationBudget(double viewHeight) {
    return std::clamp(RoundedBudget(viewHeight), kMinIterations, kMaxIterations);
}

int32_t DiveIterationBudget(double viewHeight) {
    return std::clamp(RoundedBudget(viewHeight), kMinIterations, kMaxDiveIterations);
}

ZoomNavigator::ZoomNavigator(std::mt19937& random, AimChooser chooseAim)
    : random_(&random), chooseAim_(std::move(chooseAim)) {}

void ZoomNavigator::Reset(int zoomSpeed, int colorStyleModeSetting) {
    colorStyleMode = colorStyleModeSetting;
    baseZoomFactor = BaseZoomFactorFor(zoomSpeed);

    routes = AllRoutes();
    Shuffle(routes, *random_);
    routeCursor = 0;
    ShuffleNewOrder(styleOrder, kColorStyleCount);
    styleCursor = 0;
    ShuffleNewOrder(hueOrder, static_cast<int32_t>(kHueCount));
    hueCursor = 0;

    hueDegrees = UnitReal(*random_) * 360;
    zoomFactor = RandomZoomFactor();
    state = FlightState::FadeIn;
    fadeLevel = 0;
    viewHeight = kStartViewHeight;

    PickNextRoute();
    centerX = targetX;
    centerY = targetY;
}

void ZoomNavigator::SetZoomSpeed(int zoomSpeed) {
    baseZoomFactor = BaseZoomFactorFor(zoomSpeed);
    zoomFactor = RandomZoomFactor();
}

double ZoomNavigator::RandomZoomFactor() { return baseZoomFactor + UnitReal(*random_) * 0.003 - kZoomSpread; }

void ZoomNavigator::AdvanceRouteCursor() {
    // Before any Reset the working list is empty; build it rather than index nothing.
    if (routes.empty()) {
        routes = AllRoutes();
        routeCursor = static_cast<int32_t>(routes.size());
    }
    routeCursor += 1;
    if (routeCursor >= static_cast<int32_t>(routes.size())) {
        Shuffle(routes, *random_);
        routeCursor = 0;
    }
}

bool ZoomNavigator::TryRoute(const Route& candidate, bool forced) {
    routeNumber = candidate.number;
    std::optional<AimPoint> aim = chooseAim_(candidate.centreX, candidate.centreY, forced);
    if (!aim) return false;
    targetX = aim->x;
    targetY = aim->y;
    maxZoom = candidate.maxZoom;
    waypoints = candidate.waypoints;
    waypointCount = candidate.waypointCount;
    routeName = candidate.name ? candidate.name : "";
    nextWaypoint = 0;
    return true;
}

void ZoomNavigator::ShuffleNewOrder(std::vector<int32_t>& order, int32_t count) {
    order.resize(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    Shuffle(order, *random_);
}

int32_t ZoomNavigator::TakeNext(std::vector<int32_t>& order, int32_t& cursor, int32_t count) {
    if (order.size() != static_cast<size_t>(count)) {   // not yet Reset
        ShuffleNewOrder(order, count);
        cursor = 0;
    }
    int32_t value = order[cursor];
    if (++cursor >= count) {
        Shuffle(order, *random_);
        cursor = 0;
    }
    return value;
}

void ZoomNavigator::PickNextRoute() {
    ForgetDive();
    AdvanceRouteCursor();
    // Every candidate costs a target search; after a full round of rejections the
    // previous route's aim, depth and name simply carry on.
    for (int32_t attempt = 0; attempt < kRouteCount; ++attempt) {
        std::optional<Route> forced = SelectRoute(forcedRoute);
        if (forced) {
            if (TryRoute(*forced, true)) break;
        } else if (TryRoute(routes[routeCursor], false)) {
            break;
        }
        AdvanceRouteCursor();
    }
    zoomFactor = RandomZoomFactor();
    colorStyle = colorStyleMode == kAutoCycleMode ? TakeNext(styleOrder, styleCursor, kColorStyleCount)
                                                  : colorStyleMode - 1;
    hueIndex = static_cast<uint32_t>(TakeNext(hueOrder, hueCursor, static_cast<int32_t>(kHueCount)));
    routesStarted += 1;
}

void ZoomNavigator::Advance(double elapsedSeconds, RenderParams& out) {
    // A negative step would run the flight backwards; treat it as no time.
    double ticks = std::clamp(kTicksPerSecond * elapsedSeconds, 0.0, kMaxTicksPerStep);
    hueDegrees += ticks * HueDriftPerTick(3 / viewHeight);

    switch (state) {
    case FlightState::FadeIn:
        fadeLevel += kFadePerTick * ticks;
        if (fadeLevel >= 1) {
            fadeLevel = 1;
            state = FlightState::Flying;
        }
        break;
    case FlightState::Flying:
        FlyStep(ticks);
        break;
    case FlightState::FadeOut:
        fadeLevel -= kFadePerTick * ticks;
        if (!(fadeLevel > 0)) FinishFadeOut();
        break;
    }
    WriteView(out);
}

void ZoomNavigator::FlyStep(double ticks) {
    viewHeight *= std::pow(zoomFactor, FrameSpeedShare(zoomFactor, frameSeconds) * ticks);
    if (diveStage == DiveStage::Diving) {
        DiveStep(ticks);
        return;
    }

    // Waypoints are taken strictly in order; a big step may pass several.
    while (nextWaypoint < waypointCount && 3 / viewHeight > waypoints[nextWaypoint].zoom) {
        targetX = waypoints[nextWaypoint].centreX;
        targetY = waypoints[nextWaypoint].centreY;
        nextWaypoint += 1;
    }
    MoveCentre(ticks);
    AskForDive();

    if (!interactive && viewHeight < 0.6666666666666666 / maxZoom) EndRoute();
}

// A little before the route ends, once its aim no longer moves, the flight
// asks for a minibrot around that aim.
void ZoomNavigator::AskForDive() {
    if (!deepDives || interactive || diveStage != DiveStage::Idle) return;
    if (nextWaypoint < waypointCount || 3 / viewHeight <= maxZoom / kDiveSearchLead) return;
    const double routeEndHeight = 0.6666666666666666 / maxZoom;
    diveQuestion = {targetX, targetY, routeEndHeight};
    diveStage = DiveStage::Wanted;
}

void ZoomNavigator::EndRoute() {
    if (diveStage == DiveStage::Ready && dive.endHeight < viewHeight) {
        StartDive();
        return;
    }
    // A search still under way is too late now; the content cancels it.
    if (diveStage != DiveStage::Idle) diveStage = DiveStage::Declined;
    state = FlightState::FadeOut;
}

void ZoomNavigator::AcceptDive(const DiveCourse& course) {
    if (diveStage != DiveStage::Searching) return;
    dive = course;
    diveStage = DiveStage::Ready;
}

void ZoomNavigator::DeclineDive() {
    if (diveStage == DiveStage::Searching || diveStage == DiveStage::Wanted) diveStage = DiveStage::Declined;
}

// The nucleus keeps its place on the screen at first, then glides to the
// centre, so the dive goes on from the route's last view without a jump.
void ZoomNavigator::StartDive() {
    divesStarted += 1;
    diveId = divesStarted;
    diveStage = DiveStage::Diving;
    diveStartHeight = viewHeight;
    diveStartOffsetX = (centerX - dive.nucleusX) / viewHeight;
    diveStartOffsetY = (centerY - dive.nucleusY) / viewHeight;
    diveOffsetX = centerX - dive.nucleusX;
    diveOffsetY = centerY - dive.nucleusY;
}

void ZoomNavigator::DiveStep(double ticks) {
    const double glide = GlideFrom(std::log(diveStartHeight / viewHeight) / kDiveGlideLog);
    diveOffsetX = diveStartOffsetX * glide * viewHeight;
    diveOffsetY = diveStartOffsetY * glide * viewHeight;
    centerX = dive.nucleusX + diveOffsetX;
    centerY = dive.nucleusY + diveOffsetY;
    // At its depth, or where the frames no longer keep up with the slowest
    // pace (the smoothed frame time, so one slow frame does not end it), the
    // dive ends as a route does.
    if (viewHeight <= dive.endHeight || FramesTooSlowForADive(zoomFactor, frameSeconds)) EndDive();
}

void ZoomNavigator::ForgetDive() {
    diveStage = DiveStage::Idle;
    diveId = 0;
    diveOffsetX = diveOffsetY = 0.0;
}

void ZoomNavigator::EndDive() {
    viewHeight = std::max(viewHeight, dive.endHeight);
    diveStage = DiveStage::Declined;
    state = FlightState::FadeOut;
}

void ZoomNavigator::MoveCentre(double ticks) {
    double dx = targetX - centerX;
    double dy = targetY - centerY;
    double dist = std::sqrt(dx * dx + dy * dy);
    // Pull hard while the aim is far (beyond 12 % of the view), gently once it is
    // near (within 6 %); a clicked aim is approached slowly either way.
    double far = std::clamp((dist / viewHeight - 0.06) * 16.666666666666668, 0.0, 1.0);
    double rate = steered ? 0.5 - 0.2 * far : 8 - 6 * far;
    // The approach follows the nominal tick count, not the frame-limited zoom.
    double w = 1 - std::pow(zoomFactor, rate * ticks);
    if (dist > 1e-20) {
        // Never slide more than a third of a view per zoom step, or the picture smears.
        double step = w * dist / viewHeight;
        double limit = 0.35 * (1 - std::pow(zoomFactor, ticks));
        if (step > limit) w *= limit / step;
    }
    centerX += dx * w;
    centerY += dy * w;
}

void ZoomNavigator::FinishFadeOut() {
    fadeLevel = 0;
    PickNextRoute();
    centerX = targetX;
    centerY = targetY;
    viewHeight = kStartViewHeight;
    hueDegrees = std::fmod(hueDegrees, 360.0);
    state = FlightState::FadeIn;
}

void ZoomNavigator::WriteView(RenderParams& out) const {
    out.centerX = centerX;
    out.centerY = centerY;
    out.viewHeight = viewHeight;
    out.maxIterations = InDive() ? DiveIterationBudget(viewHeight) : IterationBudget(viewHeight);
    out.diveId = diveId;
    out.diveOffsetX = diveOffsetX;
    out.diveOffsetY = diveOffsetY;
    out.colorPhase = static_cast<float>(hueDegrees * 0.002777777777777778);
    out.colorStyle = colorStyle;
    out.hueIndex = hueIndex;
    out.brightness = static_cast<float>(fadeLevel);
    out.routeIndex = routeNumber;
    out.routeName = routeName;
}

}  // namespace fractal
