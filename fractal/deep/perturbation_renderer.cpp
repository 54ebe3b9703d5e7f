/*
 * Iterates the samples of a deep view as deltas from one shared reference orbit, held in double or
 * in FloatExp. The constructor picks the number type once and keeps the matching TypedImpl behind
 * Impl, so the choice costs one virtual call and the loops below it stay typed. A row goes through
 * IterateRow to the vector lanes, a single sample through Iterate and Run to the scalar loop. Both
 * take their deltas from DeltaAt and use the same table and orbit sum, which are set at
 * construction and only read afterwards.
 */
#include "fractal/deep/perturbation_renderer.h"

#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

#include "fractal/frame/color_style.h"
#include "fractal/deep/perturbation_lanes.h"
#include "fractal/kernel/kernel_shared.h"
#include "fractal/kernel/orbit_math.h"
#include "fractal/simd/simd_scalar.h"
#include "fractal/shading/smooth_count.h"

namespace fractal::deep {
namespace {

using simd::Scalar;

// The orbit sum that a style shows, with the double kernel's terms, taken on
// the full iterates.
template <kernel::OrbitSum kSum>
struct StyleSums {
    // Both sums take a term from each iterate, so a jump over several iterates would lose terms.
    static constexpr bool kNeedsEveryIterate = kSum != kernel::OrbitSum::None;
    float cAbs = 0.0f;
    double stripe = 0.0, tia = 0.0;
    // Carried from one Add to the next, so iterates must arrive in orbit order.
    float prevModulus = 0.0f;

    void Add(double zx, double zy, double p) {
        if constexpr (kSum == kernel::OrbitSum::Stripe) {
            stripe += kernel::StripeTermOfAnyP<Scalar>(zx, zy, p);
        } else if constexpr (kSum == kernel::OrbitSum::Tia) {
            const float modulus = kernel::ModulusInFloat<Scalar>(p);
            tia += kernel::TiaTerm<Scalar>(modulus, prevModulus, cAbs);
            prevModulus = modulus;
        }
    }
};

template <class T>
T As(const FloatExp& x) {
    // The branch must be chosen at compile time, because the two return different types and only
    // one of them is T.
    if constexpr (std::is_same_v<T, double>) {
        return x.ToDouble();
    } else {
        return x;
    }
}

}  // namespace

class PerturbationRenderer::Impl {
public:
    // The renderer deletes a TypedImpl through a pointer to Impl, which needs the virtual
    // destructor.
    virtual ~Impl() = default;
    // With a null out, only the end of the orbit is returned and nothing is written.
    virtual SampleEnd Iterate(int32_t col, int32_t row, const kernel::SampleOutputs* out) const = 0;
    // A whole sample row; returns the steps taken.
    virtual int64_t IterateRow(int32_t row, int32_t cols, const kernel::SampleOutputs& out) const = 0;
    virtual bool UsesFloatExp() const = 0;
};

template <class T>
class PerturbationRenderer::TypedImpl final : public PerturbationRenderer::Impl {
public:
    TypedImpl(const DeepFrame& frame, int32_t sampleCols, int32_t sampleRows)
        : frame_(frame), cols_(sampleCols), rows_(sampleRows) {
        height_ = As<T>(frame.viewHeight);
        width_ = height_ * static_cast<double>(frame.aspectRatio);
        offsetRe_ = As<T>(frame.offsetRe);
        offsetIm_ = As<T>(frame.offsetIm);
        // Any style other than these two collects no sum, and its stripe and TIA totals stay zero.
        sum_ = frame.colorStyle == ColorStyle::Stripe ? kernel::OrbitSum::Stripe
               : frame.colorStyle == ColorStyle::TIA  ? kernel::OrbitSum::Tia
                                                      : kernel::OrbitSum::None;
        // The orbit sums need every iterate: those styles take single steps.
        if (frame.useApproximation && sum_ == kernel::OrbitSum::None) {
            // By the triangle inequality, no sample's delta is longer than the offset's length
            // plus half the frame's diagonal. A 4 by 3 frame has a half diagonal of 2.5, so an
            // offset of length 1 gives cMax 3.5.
            const T halfDiagonal = T(0.5) * Modulus(Complex<T>{width_, height_});
            const T cMax = Modulus(Complex<T>{offsetRe_, offsetIm_}) + halfDiagonal;
            table_.emplace(*frame.orbit, cMax);
        }
    }

    SampleEnd Iterate(int32_t col, int32_t row, const kernel::SampleOutputs* out) const override {
        const Complex<T> c = DeltaAt(col, row);
        // Turns the run-time style into a template argument, so the loop has no style test at each
        // iterate.
        switch (sum_) {
        case kernel::OrbitSum::Stripe: return Run<kernel::OrbitSum::Stripe>(c, col, out);
        case kernel::OrbitSum::Tia: return Run<kernel::OrbitSum::Tia>(c, col, out);
        case kernel::OrbitSum::None: break;
        }
        return Run<kernel::OrbitSum::None>(c, col, out);
    }

    bool UsesFloatExp() const override { return std::is_same_v<T, FloatExp>; }

    // Rows go in the lanes of the vector path, several samples at a time.
    int64_t IterateRow(int32_t row, int32_t cols, const kernel::SampleOutputs& out) const override {
        // Real parts vary only with the column and the imaginary part only with the row, hence one
        // array and one scalar. The array is local to the call, so concurrent rows don't share it,
        // and it must live until the lanes return.
        std::vector<T> deltaRe(static_cast<std::size_t>(cols));
        for (int32_t col = 0; col < cols; ++col) deltaRe[col] = DeltaAt(col, row).re;
        LaneRow<T> lanes;
        lanes.orbit = frame_.orbit;
        lanes.table = table_ ? &*table_ : nullptr;
        lanes.deltaRe = deltaRe.data();
        lanes.deltaIm = DeltaAt(0, row).im;
        lanes.cols = cols;
        lanes.maxIterations = frame_.maxIterations;
        lanes.bailoutSquared = frame_.bailoutRadius * frame_.bailoutRadius;
        lanes.sum = sum_;
        lanes.referenceRe = frame_.referenceRe;
        lanes.referenceIm = frame_.referenceIm;
        lanes.path = frame_.lanesPath.value_or(ActiveSimdPath());
        return IterateRowInLanes(lanes, out);
    }

private:
    // The sample's delta from the reference point, placed as the double
    // kernel places its samples.
    Complex<T> DeltaAt(int32_t col, int32_t row) const {
        // The half places each sample at the centre of its cell. With 4 columns, column 0 gives
        // 0.125 - 0.5 = -0.375 and column 3 gives 0.375, symmetric about the frame's centre. The
        // imaginary part grows with the row.
        const double across = (col + 0.5) / cols_ - 0.5;
        const double up = (row + 0.5) / rows_ - 0.5;
        return {offsetRe_ + width_ * across, offsetIm_ + height_ * up};
    }

    template <kernel::OrbitSum kSum>
    SampleEnd Run(const Complex<T>& c, int32_t col, const kernel::SampleOutputs* out) const {
        StyleSums<kSum> sums;
        // TIA terms use the length of the full c, not of the delta, and Add reads it from the
        // first term on, so it is set before the iteration. Double is enough here, as the result
        // is narrowed to float.
        if constexpr (kSum == kernel::OrbitSum::Tia) {
            const double x = frame_.referenceRe + ToDouble(c.re);
            const double y = frame_.referenceIm + ToDouble(c.im);
            sums.cAbs = Scalar::Narrow(kernel::Modulus<Scalar>(x, y));
        }
        const BlaTable<T>* table = table_ ? &*table_ : nullptr;
        const SampleEnd end = IteratePerturbed<T>(*frame_.orbit, table, c, frame_.maxIterations,
                                                  frame_.bailoutRadius * frame_.bailoutRadius, sums);
        if (out != nullptr) Write(end, sums, col, *out);
        return end;
    }

    template <class Sums>
    void Write(const SampleEnd& end, const Sums& sums, int32_t col, const kernel::SampleOutputs& out) const {
        if (end.inside) {
            out.WriteInside(col, frame_.maxIterations, sums.stripe, sums.tia, frame_.maxIterations);
        } else {
            out.WriteEscaped(col, end.iterations, end.modulusSquared, frame_.maxIterations, sums.stripe, sums.tia);
        }
    }

    // A copy, so the caller's frame may go away, but the orbit behind its pointer is still shared.
    DeepFrame frame_;
    int32_t cols_, rows_;
    T height_, width_, offsetRe_, offsetIm_;
    kernel::OrbitSum sum_ = kernel::OrbitSum::None;
    std::optional<BlaTable<T>> table_;
};

PerturbationRenderer::PerturbationRenderer(const DeepFrame& frame, int32_t sampleCols, int32_t sampleRows)
    : sampleCols_(sampleCols) {
    // The comparison is strict: a height of exactly the threshold stays in double unless
    // floatExpDeltas forces the wider type.
    if (frame.viewHeight < kFloatExpBelowHeight || frame.floatExpDeltas) {
        impl_ = std::make_unique<TypedImpl<FloatExp>>(frame, sampleCols, sampleRows);
    } else {
        impl_ = std::make_unique<TypedImpl<double>>(frame, sampleCols, sampleRows);
    }
}

// Defined here because deleting impl_ needs the complete Impl, which the header only declares.
PerturbationRenderer::~PerturbationRenderer() = default;

int64_t PerturbationRenderer::IterateSampleRow(int32_t sampleRow, float* smoothIter, float* stripeAvg,
                                               float* tiaAvg) const {
    const kernel::SampleOutputs out{smoothIter, stripeAvg, tiaAvg};
    return impl_->IterateRow(sampleRow, sampleCols_, out);
}

SampleEnd PerturbationRenderer::IterateSample(int32_t sampleCol, int32_t sampleRow) const {
    return impl_->Iterate(sampleCol, sampleRow, nullptr);
}

bool PerturbationRenderer::UsesFloatExp() const { return impl_->UsesFloatExp(); }

}  // namespace fractal::deep
