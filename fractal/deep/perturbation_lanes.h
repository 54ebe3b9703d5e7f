#pragma once
// Perturbation steps for several samples of a row at a time, in the lanes of
// the process's vector path (four in AVX2, eight in AVX-512), while the
// deltas fit doubles. Each lane follows its own sample with its own
// reference index; a lane whose sample ends takes the row's next one, so no
// lane idles while others run long. With the approximation table (the styles
// without orbit sums), a lane whose |z| is within the radius of the one-step
// approximation from its index takes the longest approximated step there,
// looked up one lane at a time; the others take single steps together.
#include <cstdint>

#include "fractal/deep/bla_table.h"
#include "fractal/deep/deep_complex.h"
#include "fractal/deep/reference_orbit.h"
#include "fractal/kernel/kernel_shared.h"
#include "fractal/simd/simd_dispatch.h"

namespace fractal::deep {

struct LaneRow {
    const ReferenceOrbit* orbit = nullptr;
    const BlaTable<double>* table = nullptr;  // null: single steps only (the sums need every iterate)
    const double* deltaRe = nullptr;  // per column: the sample's delta from the reference point
    double deltaIm = 0.0;             // the row's
    int32_t cols = 0;
    int32_t maxIterations = 1;
    double bailoutSquared = 65536.0;
    kernel::OrbitSum sum = kernel::OrbitSum::None;
    double referenceRe = 0.0, referenceIm = 0.0;  // for |c| of the TIA term
    double attractedNormSquared = 0.0;  // set by IterateRowInLanes (OrbitDerivative)
    SimdPath path = SimdPath::Avx2;     // where the processor can run it, else AVX2
};

// Writes every column's outputs as IteratePerturbed does (the same escape
// index; sums and smooth counts to rounding). Returns the steps taken.
int64_t IterateRowInLanes(const LaneRow& row, const kernel::SampleOutputs& out);

// The same on one vector path (perturbation_lanes_avx2.cpp, _avx512.cpp).
int64_t IterateRowInLanesAvx2(const LaneRow& row, const kernel::SampleOutputs& out);
int64_t IterateRowInLanesAvx512(const LaneRow& row, const kernel::SampleOutputs& out);

// One lane's sample, out of the vectors for a run of approximated steps.
struct ApproximatedRun {
    Complex<double> z, c, d;  // z, the sample's delta c and its orbit's derivative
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
void RunApproximatedSteps(ApproximatedRun& run, const LaneRow& row);

}  // namespace fractal::deep
