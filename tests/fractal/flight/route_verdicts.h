#pragma once
#include <optional>
#include <vector>

#include "fractal/flight/routes.h"
#include "fractal/flight/target_search.h"

namespace fractal::testing_support {

// What the target search makes of one table route. Computed once per test run:
// a walk over all 39 routes costs tens of milliseconds of iteration.
struct RouteVerdict {
    Route route;
    bool centreInside = false;            // survives 50000 iterations
    BoundaryPoint bracket;
    std::optional<AimPoint> aim;          // normal flight
    std::optional<AimPoint> forcedAim;    // /route:N
};

inline const std::vector<RouteVerdict>& RouteVerdicts() {
    static const std::vector<RouteVerdict> verdicts = [] {
        std::vector<RouteVerdict> all;
        for (int32_t i = 0; i < kRouteCount; ++i) {
            RouteVerdict v;
            v.route = NumberedRoute(i);
            v.centreInside = IsInside(v.route.centreX, v.route.centreY, 50000);
            v.bracket = FindBoundaryPoint(v.route.centreX, v.route.centreY);
            v.aim = ChooseAimPoint(v.route.centreX, v.route.centreY, false);
            v.forcedAim = ChooseAimPoint(v.route.centreX, v.route.centreY, true);
            all.push_back(v);
        }
        return all;
    }();
    return verdicts;
}

// Route numbers that normal flight can visit.
inline std::vector<int32_t> AcceptedRouteNumbers() {
    std::vector<int32_t> numbers;
    for (const RouteVerdict& v : RouteVerdicts())
        if (v.aim) numbers.push_back(v.route.number);
    return numbers;
}

}  // namespace fractal::testing_support
