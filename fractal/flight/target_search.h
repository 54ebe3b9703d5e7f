#pragma once
#include <optional>

namespace fractal {

// The final bracket of a boundary search: one end counts as inside the set, the
// other as outside. Without a bracket both ends are the start point.
struct BoundaryPoint {
    double insideX = 0;
    double insideY = 0;
    double outsideX = 0;
    double outsideY = 0;
    bool found = false;
};

struct AimPoint {
    double x = 0;
    double y = 0;
};

// True when c = cx + i*cy has not escaped |z| > 2 before `limit` steps; an escape
// on the very last step still counts as inside.
bool IsInside(double cx, double cy, int limit);

// Probes a fixed pattern around (x, y), nearest radius first, and bisects the
// first probe whose inside/outside verdict differs from the start's.
BoundaryPoint FindBoundaryPoint(double x, double y);

// Where a route's flight aims: the centre when it is inside, else the inside end
// of a nearby boundary bracket that survives a deeper test. Nothing when neither
// holds, except that a forced route then aims at its centre.
std::optional<AimPoint> ChooseAimPoint(double x, double y, bool forced);

}  // namespace fractal
