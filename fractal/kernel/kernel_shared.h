#pragma once
// Pieces of the escape-time kernel shared by its scalar and vector paths, so
// that both place the samples, judge the shortcut and finish a sample alike.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "fractal/kernel/kernel.h"
#include "fractal/frame/render_params.h"
#include "fractal/shading/smooth_count.h"

namespace fractal::kernel {

// The orbit sum a colour style shows: the stripe sum for Stripe, the TIA sum
// for TIA, none for the others. Only that one is computed; the other average
// stays 0.
enum class OrbitSum { None, Stripe, Tia };

// Geometry and constants of one sample row.
struct SampleRowSetup {
    double x0 = 0.0;              // real part of column 0
    double dx = 0.0;              // step between columns
    double y = 0.0;               // imaginary part of the row
    double bailoutSquared = 0.0;
    int32_t maxIterations = 1;
    OrbitSum sum = OrbitSum::None;  // the orbit sum the style shows
};

// Periodicity threshold on the squared distance to the reference point, and
// the first iteration at which it is applied.
constexpr double kPeriodEpsilon = 1e-28;
constexpr int32_t kPeriodStart = 32;

// Past the opening, orbits are compared with their reference only on every
// kPeriodStride-th pass (scalar: iteration), and references are taken only on
// such passes, at the first one on or after each of Brent's points 2^n - 2.
// Then every comparison is z against z a whole number of strides earlier, so
// an orbit of period q is still caught, once the doubling window spans a
// multiple of both q and the stride. Where orbits escape (most views), the
// test then costs an eighth of what it cost on every pass: the loops are
// bound by the step's latency, and the test's extra operations on each pass
// pushed them past it. Where orbits close, a sample runs at most a few
// strides longer than it would with a test on every pass: small beside the
// window that catches it. Measured in one run against a stride of 4 and of
// 16: 4 left the seahorse and period-3 bulb views 5-10 % slower than 8; 16
// was no faster than 8 within the noise, and makes a closing orbit wait
// twice as long. Which iteration an inside sample stops at never
// shows: it is painted inside all the same; an escaping sample's outputs do
// not depend on the tests at all, since a comparison only ever ends a sample
// whose orbit has come back to where it was.
constexpr int32_t kPeriodStride = 8;

// The bit mask of lanes 0..count-1, for up to 32 lanes.
constexpr unsigned FirstLanes(int count) { return count >= 32 ? ~0u : (1u << count) - 1; }

// A pass (scalar: an iteration) on the periodicity stride.
inline bool OnPeriodStride(int64_t pass) { return pass % kPeriodStride == 0; }

SampleRowSetup MakeSampleRowSetup(const RenderParams& params, int32_t sampleRow,
                                  int32_t sampleCols, int32_t sampleRows);

// The three outputs of one sample column.
struct SampleOutputs {
    float* smoothIter;
    float* stripeAvg;
    float* tiaAvg;

    void Write(int32_t col, float smooth, float stripe, float tia) const {
        smoothIter[col] = smooth;
        stripeAvg[col] = stripe;
        tiaAvg[col] = tia;
    }
    void WriteInside(int32_t col, int32_t maxIterations, double stripeSum, double tiaSum,
                     double divisor) const {
        Write(col, static_cast<float>(maxIterations), static_cast<float>(stripeSum / divisor),
              static_cast<float>(tiaSum / divisor));
    }
    void WriteShortcut(int32_t col, int32_t maxIterations) const {
        Write(col, static_cast<float>(maxIterations), 0.5f, 0.5f);
    }
    // Escaped at iteration i: the sums hold the i terms of iterates 0..i-1,
    // and the divisor is i + 1.
    void WriteEscapedAverages(int32_t col, int32_t i, double stripeSum, double tiaSum) const {
        stripeAvg[col] = static_cast<float>(stripeSum / (i + 1));
        tiaAvg[col] = static_cast<float>(tiaSum / (i + 1));
    }
    // Escaped at iteration i with squared modulus p.
    void WriteEscaped(int32_t col, int32_t i, double p, int32_t maxIterations, double stripeSum,
                      double tiaSum) const {
        smoothIter[col] = SmoothCount(i, p, maxIterations);
        WriteEscapedAverages(col, i, stripeSum, tiaSum);
    }
};

// Iterates the sample at column `col` one step at a time and writes its
// outputs. Returns the number of iterations run.
int32_t IterateSample(const SampleRowSetup& setup, int32_t col, const SampleOutputs& out);

// The vector paths, one per file built for its instruction set: a whole row,
// with `nearSquared` as the cheap periodicity test (kNearSquared, or wider
// in tests). Returns the iterations run. Call the AVX-512 one only where the
// processor runs it (see simd_dispatch.h).
int64_t IterateRowAvx2(const SampleRowSetup& setup, int32_t sampleCols, const SampleOutputs& out,
                       double nearSquared);
int64_t IterateRowAvx512(const SampleRowSetup& setup, int32_t sampleCols, const SampleOutputs& out,
                         double nearSquared);

}  // namespace fractal::kernel
