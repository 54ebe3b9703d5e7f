// The scalar path of the escape-time kernel: the reference for the vector
// path, and the path the last one to three samples of a row take.
#include <algorithm>
#include <cmath>

#include "fractal/color_style.h"
#include "fractal/kernel.h"
#include "fractal/kernel_shared.h"
#include "fractal/orbit_math.h"
#include "fractal/simd_scalar.h"

namespace fractal::kernel {

SampleRowSetup MakeSampleRowSetup(const RenderParams& params, int32_t sampleRow,
                                  int32_t sampleCols, int32_t sampleRows) {
    SampleRowSetup setup;
    const double width = static_cast<double>(params.aspectRatio) * params.viewHeight;
    setup.x0 = params.centerX + width * (0.5 / sampleCols - 0.5);
    setup.dx = width / sampleCols;
    setup.y = params.centerY + params.viewHeight * ((sampleRow + 0.5) / sampleRows - 0.5);
    setup.bailoutSquared = params.bailoutRadius * params.bailoutRadius;
    // A limit below one would leave no iteration to judge by; treat it as one.
    setup.maxIterations = std::max(params.maxIterations, 1);
    // Just these two styles read the orbit averages; the others take the loop without the sums.
    setup.sums = params.colorStyle == ColorStyle::Stripe || params.colorStyle == ColorStyle::TIA;
    return setup;
}

namespace {

using simd::Scalar;

// Running stripe and TIA sums of one sample.
struct OrbitSums {
    double stripe = 0.0;
    double tia = 0.0;
    double previousP = 0.0;

    void Add(double zx, double zy, double p, double cAbs) {
        // Equals 0.5 + 0.5 * sin(2 * angle of z), so a term lies in 0..1: z = (1, 1) has p = 2 and
        // adds 1. The floor under p covers z = 0 on the first call, which adds 0.5.
        stripe += std::fma(0.5, (zx + zx) * zy / std::max(p, 1e-30), 0.5);
        const double prev = std::sqrt(previousP);
        const double low = std::abs(prev - cAbs);
        const double high = prev + cAbs;
        // On the first call previousP is 0, so low equals high; the floor then stands in for the
        // zero divisor and the clamp below brings the quotient to 0.
        const double t = (std::sqrt(p) - low) / std::max(high - low, 1e-30);
        tia += std::min(std::max(t, 0.0), 1.0);
        previousP = p;
    }
};

// Returns the steps taken. At each exit Add has run once per completed step, so the count handed
// to the writer is also the number of terms in the sums.
template <bool kSums>
int32_t IterateOrbit(const SampleRowSetup& s, int32_t col, const SampleOutputs& out) {
    const double x = SampleX<Scalar>(s, col);
    const double y = s.y;
    const double cAbs = kSums ? Modulus<Scalar>(x, y) : 0.0;
    double zx = 0.0, zy = 0.0, refX = 0.0, refY = 0.0;
    // 64 bits wide because the doubling at i = 2^31 - 2 reaches 2^31, one more than int32_t holds.
    int64_t window = 1, windowCount = 0;
    OrbitSums sums;
    for (int32_t i = 0;;) {
        const double zy2 = zy * zy;
        const double p = SquaredModulus<Scalar>(zx, zy);
        if (i >= kPeriodStart) {
            // Must come before the reference moves below, or z would be compared with itself and
            // each move would look like a closed orbit.
            if (ClosesOrbit<Scalar>(zx, zy, refX, refY)) {
                out.WriteInside(col, s.maxIterations, sums.stripe, sums.tia, i);
                return i;
            }
        }
        // Brent: the reference moves to z at i = 0, 2, 6, 14, 30, ...
        if (windowCount + 1 >= window) {
            refX = zx;
            refY = zy;
            window *= 2;
            windowCount = 0;
        } else {
            ++windowCount;
        }
        // Tested before Add, so the escaping z stays out of the sums.
        if (Escapes<Scalar>(p, s.bailoutSquared)) {
            out.WriteEscaped(col, i, p, s.maxIterations, sums.stripe, sums.tia);
            return i;
        }
        if constexpr (kSums) sums.Add(zx, zy, p, cAbs);
        const Point<Scalar> next = StepOrbit<Scalar>(zx, zy, zy2, x, y);
        zx = next.x;
        zy = next.y;
        // The z of the last allowed step is not tested for escape; reaching the limit counts as
        // inside.
        if (++i == s.maxIterations) {
            out.WriteInside(col, s.maxIterations, sums.stripe, sums.tia, s.maxIterations);
            return i;
        }
    }
}

}  // namespace

int32_t IterateSample(const SampleRowSetup& setup, int32_t col, const SampleOutputs& out) {
    // Samples settled here cost no orbit steps, hence the 0 in the row's count.
    if (IsInsideShortcut<Scalar>(SampleX<Scalar>(setup, col), setup.y)) {
        out.WriteShortcut(col, setup.maxIterations);
        return 0;
    }
    return setup.sums ? IterateOrbit<true>(setup, col, out) : IterateOrbit<false>(setup, col, out);
}

}  // namespace fractal::kernel

namespace fractal {

int64_t IterateSampleRowScalar(const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                               int32_t sampleRows, float* smoothIter, float* stripeAvg,
                               float* tiaAvg) {
    const kernel::SampleRowSetup setup =
        kernel::MakeSampleRowSetup(params, sampleRow, sampleCols, sampleRows);
    const kernel::SampleOutputs out{smoothIter, stripeAvg, tiaAvg};
    // A row can pass the int32_t range: 3840 samples of 1,000,000 steps make 3.84 billion.
    int64_t iterations = 0;
    for (int32_t col = 0; col < sampleCols; ++col) iterations += kernel::IterateSample(setup, col, out);
    return iterations;
}

}  // namespace fractal
