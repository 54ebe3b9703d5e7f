#include "fractal/flight/target_search.h"

#include <cmath>

namespace fractal {

namespace {

constexpr int kProbeLimit = 10000;    // iterations for probing and bisecting
constexpr int kAcceptLimit = 50000;   // an aim point must survive this many
constexpr int kBisections = 50;

constexpr double kProbeRadii[] = {0.0001, 0.001, 0.01, 0.05};

// Deliberately not normalised: the diagonal probes sit sqrt(2) radii away.
struct Direction { double dx, dy; };
constexpr Direction kProbeDirections[] = {
    {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1},
};

BoundaryPoint Bisect(double inX, double inY, double outX, double outY) {
    for (int i = 0; i < kBisections; ++i) {
        double midX = (inX + outX) * 0.5;
        double midY = (inY + outY) * 0.5;
        if (IsInside(midX, midY, kProbeLimit)) {
            inX = midX;
            inY = midY;
        } else {
            outX = midX;
            outY = midY;
        }
    }
    return {inX, inY, outX, outY, true};
}

}  // namespace

bool IsInside(double cx, double cy, int limit) {
    double zx = 0, zy = 0, zx2 = 0, zy2 = 0;
    int count = 0;
    while (count < limit) {
        // Fused on purpose: the build fuses this product-plus-sum anyway, and
        // points bisected onto the boundary are sensitive to its last bit, so
        // spelling it out keeps the verdicts the same whatever the compiler flags.
        zy = std::fma(2 * zx, zy, cy);
        zx = zx2 - zy2 + cx;
        zx2 = zx * zx;
        zy2 = zy * zy;
        ++count;
        if (zx2 + zy2 > 4) break;
    }
    return count >= limit;
}

BoundaryPoint FindBoundaryPoint(double x, double y) {
    const bool startInside = IsInside(x, y, kProbeLimit);
    for (double radius : kProbeRadii) {
        for (const Direction& d : kProbeDirections) {
            double px = x + radius * d.dx;
            double py = y + radius * d.dy;
            if (IsInside(px, py, kProbeLimit) == startInside) continue;
            return startInside ? Bisect(x, y, px, py) : Bisect(px, py, x, y);
        }
    }
    return {x, y, x, y, false};
}

std::optional<AimPoint> ChooseAimPoint(double x, double y, bool forced) {
    if (IsInside(x, y, kAcceptLimit)) return AimPoint{x, y};
    BoundaryPoint bracket = FindBoundaryPoint(x, y);
    if (bracket.found && IsInside(bracket.insideX, bracket.insideY, kAcceptLimit))
        return AimPoint{bracket.insideX, bracket.insideY};
    if (forced) return AimPoint{x, y};
    return std::nullopt;
}

}  // namespace fractal
