#include "fractal/deep/mpfr/dive_search.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fractal/deep/mpfr/minibrot_finder.h"

namespace fractal::deep {
namespace {

// Where minibrots are looked for: the view's centre first, then rings of
// points around it, kGridStep view heights apart, out to kGridRings rings
// (a third of the view's height from the centre).
constexpr int kGridRings = 2;
constexpr double kGridStep = 0.15;
// Each point is searched in discs of shrinking radius, from a twentieth of
// the view's height: a smaller disc holds only minibrots of higher periods,
// which are smaller, so the dive toward them goes deeper.
constexpr double kFirstRadius = 0.05;
constexpr double kRadiusShrink = 0.01;

// Every digit a double has, as a decimal text the finder reads.
std::string DecimalOf(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

struct GridPoint {
    int dx, dy;
};

// The points of the grid, ring by ring from the centre out.
std::vector<GridPoint> SearchGrid() {
    std::vector<GridPoint> points{{0, 0}};
    for (int ring = 1; ring <= kGridRings; ++ring) {
        for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) == ring) points.push_back({dx, dy});
            }
        }
    }
    return points;
}

// The deepest dive found so far.
struct Candidate {
    Minibrot minibrot;
    double endHeight = 0.0;
};

// Searches the discs around one point, shrinking, until a dive reaches the
// wanted depth or the point has no more minibrots to give (its discs escape,
// lie inside a component, or pass the depth limit). Keeps the deepest dive.
void SearchAround(const DiveRequest& request, double x, double y, std::optional<Candidate>& deepest,
                  const std::atomic<bool>& stop) {
    const std::string re = DecimalOf(x), im = DecimalOf(y);
    for (double radius = kFirstRadius * request.startHeight; radius > request.depthLimit; radius *= kRadiusShrink) {
        const MinibrotSearch search = FindMinibrot(re, im, FloatExp(radius), request.maxPeriod, &stop);
        if (search.end != SearchEnd::kFound) {
            if (search.end == SearchEnd::kNoNucleus) continue;  // a smaller disc may hold one Newton reaches
            return;
        }
        const std::optional<double> end = DiveEndHeight(search.minibrot->size, request.startHeight, request.depthLimit);
        if (!end) continue;
        if (!deepest || *end < deepest->endHeight) deepest = Candidate{*search.minibrot, *end};
        if (*end <= request.wantedHeight) return;
    }
}

std::optional<Candidate> ChooseMinibrot(const DiveRequest& request, const std::atomic<bool>& stop) {
    std::optional<Candidate> deepest;
    const double step = kGridStep * request.startHeight;
    for (const GridPoint& point : SearchGrid()) {
        SearchAround(request, request.x + point.dx * step, request.y + point.dy * step, deepest, stop);
        if (stop.load()) return std::nullopt;
        if (deepest && deepest->endHeight <= request.wantedHeight) break;
    }
    return deepest;
}

}  // namespace

std::optional<DivePlan> SearchDive(const DiveRequest& request, OrbitWatch& watch) {
    const std::optional<Candidate> chosen = ChooseMinibrot(request, watch.stop);
    if (!chosen) return std::nullopt;
    DivePlan plan;
    plan.re = chosen->minibrot.re;
    plan.im = chosen->minibrot.im;
    plan.x = std::strtod(plan.re.c_str(), nullptr);
    plan.y = std::strtod(plan.im.c_str(), nullptr);
    plan.period = chosen->minibrot.period;
    plan.endHeight = chosen->endHeight;
    const FloatExp deepest(plan.endHeight);
    plan.orbit = ComputeReferenceOrbit(plan.re, plan.im, ReferencePrecisionBits(deepest), request.maxIterations,
                                       request.bailoutRadius, &watch, deepest);
    if (watch.stop.load()) return std::nullopt;
    return plan;
}

}  // namespace fractal::deep
