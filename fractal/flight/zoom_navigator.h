#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "fractal/flight/random_source.h"
#include "fractal/frame/render_params.h"
#include "fractal/flight/routes.h"
#include "fractal/flight/target_search.h"

namespace fractal {

enum class FlightState : int32_t {
    FadeIn = 0,
    Flying = 1,
    FadeOut = 2,
};

// How far a route's deep dive has come (only with deepDives on). The flight
// asks for a minibrot near its aim a little before the route ends; the owning
// content searches for it in the background and answers. Found in time, the
// flight dives on where the route would have ended; otherwise the route
// fades out as without dives.
enum class DiveStage : int32_t {
    Idle,       // not asked for yet
    Wanted,     // diveQuestion asks for a minibrot; the content starts a search and sets Searching
    Searching,
    Ready,      // found (AcceptDive): the dive starts at the route's end
    Diving,     // past the route's end, toward the nucleus
    Declined,   // none found in time, or the dive is over: the route ends as without dives
};

// Where the flight wants to dive: toward a minibrot in the view of
// routeEndHeight around (x, y), where the route ends.
struct DiveQuestion {
    double x = 0.0, y = 0.0;
    double routeEndHeight = 0.0;
};

// What a search found: the nucleus in doubles and the view height at which
// its minibrot fills the share of the view the dive ends with.
struct DiveCourse {
    double nucleusX = 0.0, nucleusY = 0.0;
    double endHeight = 0.0;
};

// Decides a route's aim point from its stored centre, or rejects the route.
// The flight uses ChooseAimPoint; tests may substitute a cheaper rule.
using AimChooser = std::function<std::optional<AimPoint>(double x, double y, bool forced)>;

// The view-height factor per 1/60 s for a ZoomSpeed setting.
double BaseZoomFactorFor(int zoomSpeed);

// Share of the nominal zoom speed that keeps the view from shrinking by more
// than 0.98 per rendered frame: 1 when frames are fast enough or not measured
// (frameSeconds <= 0.001), never below 0.05.
double FrameSpeedShare(double zoomFactor, double frameSeconds);

// True when frames are so slow that even at the floor of 5 % of the nominal
// speed the view would shrink to less than half between two of them: a dive
// at that pace shows blur more than detail, and ends.
bool FramesTooSlowForADive(double zoomFactor, double frameSeconds);

// The smoothing of the measured seconds per rendered frame that the flight's speed follows.
inline double SmoothedFrameSeconds(double previous, double measured) { return 0.9 * previous + 0.1 * measured; }

// The zoom flight: turns elapsed time into views, route after route, with a
// fade between routes. Plain data plus three operations; no threads, no clock.
class ZoomNavigator {
public:
    explicit ZoomNavigator(std::mt19937& random = RandomSource(), AimChooser chooseAim = ChooseAimPoint);

    // Starts over: fresh shuffles, a random colour phase and zoom spread, first route.
    void Reset(int zoomSpeed, int colorStyleMode);
    // Begins the next route of the shuffled list (or the forced one).
    void PickNextRoute();
    // One animation step of elapsedSeconds; always writes the whole view to out.
    void Advance(double elapsedSeconds, RenderParams& out);
    // Applies a new ZoomSpeed at once, with a new random spread.
    void SetZoomSpeed(int zoomSpeed);
    // The content's answers to diveQuestion while diveStage is Searching;
    // ignored at any other stage (the route may have ended meanwhile).
    void AcceptDive(const DiveCourse& course);
    void DeclineDive();
    // Whether the view is a dive's, from its first step to the end of its fade-out.
    bool InDive() const { return diveId != 0; }

    FlightState state = FlightState::FadeIn;
    double centerX = -0.5;
    double centerY = 0.0;
    double viewHeight = 3.0;
    double hueDegrees = 0.0;           // grows without wrapping during a route
    int32_t colorStyle = 0;
    std::vector<int32_t> styleOrder;
    int32_t styleCursor = 0;
    uint32_t hueIndex = 0;
    std::vector<int32_t> hueOrder;
    int32_t hueCursor = 0;
    int32_t routesStarted = 0;         // never reset by Reset
    double baseZoomFactor = 0.997;
    double zoomFactor = 0.997;
    double targetX = 0.0;
    double targetY = 0.0;
    double maxZoom = 1e11;
    const char* routeName = "";
    const RouteWaypoint* waypoints = nullptr;
    int32_t waypointCount = 0;
    int32_t nextWaypoint = 0;
    bool steered = false;              // aim point set by a click
    bool interactive = false;          // routes never end by themselves
    double fadeLevel = 0.0;
    int32_t colorStyleMode = 0;        // as FractalSettings::colorStyleMode
    double frameSeconds = 0.0;         // smoothed seconds per rendered frame; 0 = not measured
    std::vector<Route> routes;
    int32_t routeCursor = 0;
    int32_t routeNumber = 0;
    int32_t forcedRoute = 0;           // from /route:N; 0 = none
    bool deepDives = false;            // routes may end in a deep dive
    DiveStage diveStage = DiveStage::Idle;
    DiveQuestion diveQuestion;         // what diveStage Wanted asks for
    DiveCourse dive;                   // the accepted course
    int32_t diveId = 0;                // the dive being flown, 0 = none
    int32_t divesStarted = 0;          // never reset: each dive's number is the count so far
    double diveStartHeight = 0.0;      // the view height where the dive began
    double diveStartOffsetX = 0.0;     // the centre less the nucleus there, in view heights
    double diveStartOffsetY = 0.0;
    double diveOffsetX = 0.0;          // the centre less the nucleus now
    double diveOffsetY = 0.0;

private:
    bool TryRoute(const Route& candidate, bool forced);
    void AdvanceRouteCursor();
    double RandomZoomFactor();
    int32_t TakeNext(std::vector<int32_t>& order, int32_t& cursor, int32_t count);
    // order becomes 0..count-1 in shuffled order.
    void ShuffleNewOrder(std::vector<int32_t>& order, int32_t count);
    void FlyStep(double ticks);
    void MoveCentre(double ticks);
    void FinishFadeOut();
    void AskForDive();
    void EndRoute();
    void StartDive();
    void DiveStep(double ticks);
    void EndDive();
    void ForgetDive();
    void WriteView(RenderParams& out) const;

    std::mt19937* random_;
    AimChooser chooseAim_;
};

// Iterations worth spending on a view of this height: more for deeper zooms,
// rounded to hundreds, within 200..10000.
int32_t IterationBudget(double viewHeight);

// The same rule without the cap of 10000, as deep as a dive goes: the budget
// keeps growing by 200 per doubling of the zoom, up to kMaxDiveIterations.
int32_t DiveIterationBudget(double viewHeight);
constexpr int32_t kMaxDiveIterations = 1000000;

// The deepest view height a dive goes to, and the depth a dive should reach
// when a minibrot that small is near.
constexpr double kDiveDepthLimit = 1e-60;
constexpr double kDiveWantedHeight = 1e-20;

}  // namespace fractal
