/*
 * Computes each sample of a row separately in scalar double arithmetic. MakeRow turns the view
 * parameters into a start, a spacing and a height, Row::At picks the column, and Iterate runs the
 * orbit until it escapes, closes on itself or reaches the limit. The row function and the
 * single-sample function both go through MakeRow and At, so they give the same result for the same
 * column.
 */
#include "bench/plain_scalar_kernel.h"

#include <algorithm>
#include <cmath>

#include "fractal/frame/color_style.h"

namespace bench {
namespace {

// The style's sum only: the stripe sum for Stripe, the TIA sum for TIA.
PlainSample Iterate(double x, double y, int32_t maxIter, double r2, int32_t style) {
    const double xq = x - 0.25;
    const double q = xq * xq + y * y;
    // Interior by formula: no steps are run, so the sample adds 0 to the iteration count and gets
    // neutral averages of 0.5.
    if (q * (q + xq) < y * y / 4 - 0.0005 || (x + 1) * (x + 1) + y * y < 0.062) {
        return {static_cast<float>(maxIter), 0.5f, 0.5f, 0};
    }
    const double cAbs = std::sqrt(x * x + y * y);
    double zx = 0, zy = 0, refX = 0, refY = 0, s = 0, t = 0, prevP = 0;
    int64_t window = 1, count = 0;
    // The limit is checked only after ++i at the bottom, so maxIter must be at least 1.
    for (int32_t i = 0;;) {
        const double p = zx * zx + zy * zy;
        // Compared before the reference can move below, so z is never measured against itself. A
        // closed orbit cannot escape and is reported like one that reached the limit.
        if (i >= 32 && (zx - refX) * (zx - refX) + (zy - refY) * (zy - refY) < 1e-28) {
            return {static_cast<float>(maxIter), static_cast<float>(s / i), static_cast<float>(t / i), i};
        }
        if (count + 1 >= window) {
            refX = zx;
            refY = zy;
            window *= 2;
            count = 0;
        } else {
            ++count;
        }
        if (p > r2) {
            // For i = 4 and p = 256, log2(p) / 2 is 4 and its log2 is 2, so the count is 4 + 1 - 2
            // = 3.
            const double smooth = std::min(std::max(i + 1 - std::log2(std::log2(p) / 2), 0.01), maxIter - 1.0);
            return {static_cast<float>(smooth), static_cast<float>(s / (i + 1)), static_cast<float>(t / (i + 1)), i};
        }
        if (style == fractal::Stripe) s += 0.5 + 0.5 * (2 * zx * zy / std::max(p, 1e-30));
        if (style == fractal::TIA) {
            const double prev = std::sqrt(prevP), low = std::abs(prev - cAbs), high = prev + cAbs;
            t += std::clamp((std::sqrt(p) - low) / std::max(high - low, 1e-30), 0.0, 1.0);
            prevP = p;
        }
        const double nextX = zx * zx - zy * zy + x;
        zy = 2 * zx * zy + y;
        zx = nextX;
        if (++i == maxIter) {
            return {static_cast<float>(maxIter), static_cast<float>(s / maxIter), static_cast<float>(t / maxIter), i};
        }
    }
}

// Where the samples of one row lie, and what they iterate with.
struct Row {
    double x0, dx, y, r2;
    int32_t maxIterations;
    int32_t style;

    // The position is computed from the column number, not by adding dx repeatedly, so it does not
    // depend on which columns came before.
    PlainSample At(int32_t col) const { return Iterate(x0 + col * dx, y, maxIterations, r2, style); }
};

// Row 0 has the smallest y: with viewHeight 4, four rows and centerY 0 it lies at 4 * (0.125 -
// 0.5) = -1.5.
Row MakeRow(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols, int32_t sampleRows) {
    const double width = static_cast<double>(params.aspectRatio) * params.viewHeight;
    return {params.centerX + width * (0.5 / sampleCols - 0.5), width / sampleCols,
            params.centerY + params.viewHeight * ((sampleRow + 0.5) / sampleRows - 0.5),
            params.bailoutRadius * params.bailoutRadius, params.maxIterations,
            params.colorStyle};
}

}  // namespace

int64_t PlainScalarSampleRow(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                             int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg) {
    const Row row = MakeRow(params, sampleRow, sampleCols, sampleRows);
    int64_t iterations = 0;
    for (int32_t col = 0; col < sampleCols; ++col) {
        const PlainSample s = row.At(col);
        smoothIter[col] = s.smoothIter;
        stripeAvg[col] = s.stripeAvg;
        tiaAvg[col] = s.tiaAvg;
        iterations += s.iterations;
    }
    return iterations;
}

PlainSample PlainScalarSample(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCol,
                              int32_t sampleCols, int32_t sampleRows) {
    return MakeRow(params, sampleRow, sampleCols, sampleRows).At(sampleCol);
}

}  // namespace bench
