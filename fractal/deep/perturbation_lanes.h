#pragma once
// Perturbation steps for several samples of a row at a time, in the lanes of
// the process's vector path (four in AVX2, eight in AVX-512). Each lane
// follows its own sample with its own reference index; a lane whose sample
// ends takes the row's next one, so no lane idles while others run long.
// With the approximation table (the styles without orbit sums), a lane whose
// |z| is within the radius of the one-step approximation from its index
// takes the longest approximated steps there, one lane at a time; the others
// take single steps together.
//
// Rows whose deltas are FloatExp (views below the double range) run in the
// same lanes in scaled doubles: each lane keeps w = z 2^K for an exponent K
// of its own (see ScaledDelta in perturbation_lanes_row.h), so a step costs
// a few more double operations, not FloatExp ones.
#include <cstdint>

#include "fractal/deep/bla_table.h"
#include "fractal/deep/deep_complex.h"
#include "fractal/deep/reference_orbit.h"
#include "fractal/kernel/kernel_shared.h"
#include "fractal/simd/simd_dispatch.h"

namespace fractal::deep {

// T: the type of the row's deltas and of its table, double or FloatExp.
template <class T>
struct LaneRow {
    const ReferenceOrbit* orbit = nullptr;
    const BlaTable<T>* table = nullptr;  // null: single steps only (the sums need every iterate)
    const T* deltaRe = nullptr;          // per column: the sample's delta from the reference point
    T deltaIm = T(0.0);                  // the row's
    int32_t cols = 0;
    int32_t maxIterations = 1;
    double bailoutSquared = 65536.0;
    kernel::OrbitSum sum = kernel::OrbitSum::None;
    double referenceRe = 0.0, referenceIm = 0.0;  // for |c| of the TIA term
    double attractedNormSquared = 0.0;  // set by IterateRowInLanes (OrbitDerivative)
    SimdPath path = SimdPath::Avx2;     // where the processor can run it, else AVX2
};

// Writes every column's outputs as IteratePerturbed does (the same escape
// index but where rounding moves it; sums and smooth counts to rounding).
// Returns the steps taken.
int64_t IterateRowInLanes(const LaneRow<double>& row, const kernel::SampleOutputs& out);
int64_t IterateRowInLanes(const LaneRow<FloatExp>& row, const kernel::SampleOutputs& out);

// The same on one vector path (perturbation_lanes_avx2.cpp, _avx512.cpp).
int64_t IterateRowInLanesAvx2(const LaneRow<double>& row, const kernel::SampleOutputs& out);
int64_t IterateRowInLanesAvx2(const LaneRow<FloatExp>& row, const kernel::SampleOutputs& out);
int64_t IterateRowInLanesAvx512(const LaneRow<double>& row, const kernel::SampleOutputs& out);
int64_t IterateRowInLanesAvx512(const LaneRow<FloatExp>& row, const kernel::SampleOutputs& out);

// One lane's sample, out of the vectors for a run of approximated steps.
template <class T>
struct ApproximatedRun {
    Complex<T> z, c;
    Complex<double> d;  // the orbit's derivative, as the lanes keep it
    int64_t m = 0, n = 0;
    int64_t steps = 0;
};

// Takes approximated steps one after another while the table has one and
// nothing that a pass checks happens in between: the sample escapes, reaches
// the limit, shows attraction or is due a rebase. The iterate it stops at is
// left to the pass's own checks. Following one sample along the orbit keeps
// the table's entries in the cache, as the scalar path does; the lanes'
// lookups interleaved pass by pass kept missing it. Not vector code, so both
// widths call this one copy.
template <class T>
void RunApproximatedSteps(ApproximatedRun<T>& run, const LaneRow<T>& row);

// A lane's values in a row of FloatExp deltas (see DeepLanes in
// perturbation_lanes_row.h): w = z 2^K and c 2^K, 2^-K (0 below the doubles)
// and 2^(450 - K), with K fitted to z, or to c while z is 0. Out of line, like
// the two below, so that no FloatExp code is compiled for a vector path.
struct ScaledDelta {
    Complex<double> w, c;
    double unscale, normScale;
    int64_t exponent;
};
ScaledDelta ScaleDelta(const Complex<FloatExp>& z, const Complex<FloatExp>& c);

// z out of w = z 2^K.
Complex<FloatExp> UnscaleDelta(const Complex<double>& w, int64_t exponent);

// The nearest doubles: 0 below their range.
Complex<double> NearestDoubles(const Complex<FloatExp>& z);
inline Complex<double> NearestDoubles(const Complex<double>& z) { return z; }

}  // namespace fractal::deep
