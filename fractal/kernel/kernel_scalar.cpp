// The scalar path of the escape-time kernel: the reference for the vector
// path, and the path the last one to three samples of a row take.
#include <algorithm>
#include <cmath>

#include "fractal/frame/color_style.h"
#include "fractal/kernel/kernel.h"
#include "fractal/kernel/kernel_shared.h"
#include "fractal/kernel/orbit_math.h"
#include "fractal/simd/simd_scalar.h"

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
    setup.sum = params.colorStyle == ColorStyle::Stripe ? OrbitSum::Stripe
                : params.colorStyle == ColorStyle::TIA  ? OrbitSum::Tia
                                                        : OrbitSum::None;
    return setup;
}

namespace {

using simd::Scalar;

// The running sum of one sample that the style shows (the other stays 0),
// with the same terms as the vector lanes.
template <OrbitSum kSum>
struct OrbitSums {
    double stripe = 0.0;
    double tia = 0.0;
    float prevModulus = 0.0f;

    void Add(double zx, double zy, double p, float cAbs) {
        if constexpr (kSum == OrbitSum::Stripe) {
            stripe += StripeTerm<Scalar>(zx, zy, p);
        } else if constexpr (kSum == OrbitSum::Tia) {
            const float modulus = ModulusInFloat<Scalar>(p);
            tia += TiaTerm<Scalar>(modulus, prevModulus, cAbs);
            prevModulus = modulus;
        }
    }
};

template <OrbitSum kSum>
int32_t IterateOrbit(const SampleRowSetup& s, int32_t col, const SampleOutputs& out) {
    const double x = SampleX<Scalar>(s, col);
    const double y = s.y;
    const float cAbs = kSum == OrbitSum::Tia ? Scalar::Narrow(Modulus<Scalar>(x, y)) : 0.0f;
    double zx = 0.0, zy = 0.0, refX = 0.0, refY = 0.0;
    int64_t refAt = 0;  // Brent's next reference point: 0, 2, 6, 14, 30, 62, ...
    OrbitSums<kSum> sums;
    for (int32_t i = 0;;) {
        const double zy2 = zy * zy;
        const double p = SquaredModulus<Scalar>(zx, zy);
        // Past the opening, the test and the references are on every
        // kPeriodStride-th iteration only (see kernel_shared.h).
        const bool onStride = i < kPeriodStart || OnPeriodStride(i);
        if (i >= kPeriodStart && onStride) {
            if (ClosesOrbit<Scalar>(zx, zy, refX, refY)) {
                out.WriteInside(col, s.maxIterations, sums.stripe, sums.tia, i);
                return i;
            }
        }
        if (i >= refAt && onStride) {
            refX = zx;
            refY = zy;
            refAt = 2 * refAt + 2;
        }
        if (Escapes<Scalar>(p, s.bailoutSquared)) {
            out.WriteEscaped(col, i, p, s.maxIterations, sums.stripe, sums.tia);
            return i;
        }
        sums.Add(zx, zy, p, cAbs);
        const Point<Scalar> next = StepOrbit<Scalar>(zx, zy, zy2, x, y);
        zx = next.x;
        zy = next.y;
        if (++i == s.maxIterations) {
            out.WriteInside(col, s.maxIterations, sums.stripe, sums.tia, s.maxIterations);
            return i;
        }
    }
}

}  // namespace

int32_t IterateSample(const SampleRowSetup& setup, int32_t col, const SampleOutputs& out) {
    if (IsInsideShortcut<Scalar>(SampleX<Scalar>(setup, col), setup.y)) {
        out.WriteShortcut(col, setup.maxIterations);
        return 0;
    }
    switch (setup.sum) {
    case OrbitSum::Stripe: return IterateOrbit<OrbitSum::Stripe>(setup, col, out);
    case OrbitSum::Tia: return IterateOrbit<OrbitSum::Tia>(setup, col, out);
    case OrbitSum::None: break;
    }
    return IterateOrbit<OrbitSum::None>(setup, col, out);
}

}  // namespace fractal::kernel

namespace fractal {

int64_t IterateSampleRowScalar(const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                               int32_t sampleRows, float* smoothIter, float* stripeAvg,
                               float* tiaAvg) {
    const kernel::SampleRowSetup setup =
        kernel::MakeSampleRowSetup(params, sampleRow, sampleCols, sampleRows);
    const kernel::SampleOutputs out{smoothIter, stripeAvg, tiaAvg};
    int64_t iterations = 0;
    for (int32_t col = 0; col < sampleCols; ++col) iterations += kernel::IterateSample(setup, col, out);
    return iterations;
}

}  // namespace fractal
