#pragma once
// Where doubles stop resolving a view. A sample's c = x0 + col * dx is
// rounded to the double grid around the view's largest coordinate; once the
// step between samples is down to a few of that grid's units, each sample's c
// is off by a visible share of the step, and below one unit neighbouring
// samples share one c and the picture turns into blocks. Below the switch
// point the renderer follows the samples as deltas from a reference orbit.
#include <cstdint>

#include "fractal/deep/float_exp.h"

namespace fractal::deep {

// The sample step, in units in the last place of the view's largest
// coordinate, below which a view is rendered by perturbation: a sample's c
// is then off by more than an eighth of the step.
constexpr double kPerturbationBelowUlps = 4.0;

// True when the double kernel resolves the samples of the view: a view of
// `viewHeight` around (centerX, centerY) on `sampleRows` rows of samples
// (and aspectRatio times as wide).
bool DoublesResolve(double centerX, double centerY, const FloatExp& viewHeight, float aspectRatio,
                    int32_t sampleRows);

}  // namespace fractal::deep
