/*
 * Judges whether plain doubles can tell a view's samples apart, by comparing the smaller sample
 * step with the spacing of doubles at the view's largest coordinate.
 */
#include "fractal/deep/view_precision.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fractal::deep {

bool DoublesResolve(double centerX, double centerY, const FloatExp& viewHeight, float aspectRatio,
                    int32_t sampleRows) {
    const double height = viewHeight.ToDouble();
    // A height that is zero, negative or NaN as a double answers false here, an infinite one true.
    if (!(height > 0.0) || !std::isfinite(height)) return height > 0.0;
    const double width = height * aspectRatio;
    const double largest = std::max(std::fabs(centerX) + width / 2, std::fabs(centerY) + height / 2);
    const double ulp = std::nextafter(largest, std::numeric_limits<double>::infinity()) - largest;
    const double step = std::min(height / sampleRows, width / std::max(1.0, sampleRows * static_cast<double>(aspectRatio)));
    return step >= kPerturbationBelowUlps * ulp;
}

}  // namespace fractal::deep
