#pragma once
// What a deep dive needs before it can start: the minibrot to dive toward,
// how deep to go, and the reference orbit of its nucleus that every frame
// past the limit of doubles is computed against. A search makes it in the
// background (with multiple precision); the flight and the frames use it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "fractal/deep/float_exp.h"
#include "fractal/deep/reference_orbit.h"

namespace fractal::deep {

// Where a dive may go: toward a minibrot in the view of startHeight around
// (x, y), as the route that asks ends there. A dive that ends at wantedHeight
// or deeper is preferred; none goes past depthLimit, where the budget is
// maxIterations.
struct DiveRequest {
    double x = 0.0, y = 0.0;
    double startHeight = 0.0;
    double wantedHeight = 0.0;
    double depthLimit = 0.0;
    int32_t maxPeriod = 0;
    int32_t maxIterations = 0;
    double bailoutRadius = 256.0;
};

struct DivePlan {
    std::string re, im;      // the nucleus, every digit kept
    double x = 0.0, y = 0.0; // the same in doubles
    int32_t period = 0;
    double endHeight = 0.0;  // the view height the dive ends at
    ReferenceOrbit orbit;    // the nucleus's, for views down to endHeight
};

// Finds the plan of a dive, or nothing (no minibrot, too small a dive, or
// stopped). Runs on a thread of its own; once the watch's stop is set it
// returns within one iteration of an orbit.
using DiveSearch = std::function<std::optional<DivePlan>(const DiveRequest& request, OrbitWatch& watch)>;

// The minibrot spans about 2.5 sizes; a dive ends where it fills about a third
// of the view's height, or at the depth limit, whichever comes first.
constexpr double kDiveEndInSizes = 7.5;

// A dive goes at least this factor deeper than where it starts, or not at all.
constexpr double kDiveLeastDepth = 100.0;

// The view height a dive toward a minibrot of this size ends at; nothing
// when that is not kDiveLeastDepth times deeper than where the dive starts.
std::optional<double> DiveEndHeight(const FloatExp& minibrotSize, double startHeight, double depthLimit);

}  // namespace fractal::deep
