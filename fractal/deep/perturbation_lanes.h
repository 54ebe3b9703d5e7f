#pragma once
// Perturbation steps for four samples of a row at a time, in AVX2 lanes,
// while the deltas fit doubles. Each lane follows its own sample with its own
// reference index; a lane whose sample ends takes the row's next one, so no
// lane idles while others run long. With the approximation table (the styles
// without orbit sums), a lane whose |z| is within the radius of the one-step
// approximation from its index takes the longest approximated step there,
// looked up one lane at a time; the others take single steps together.
#include <cstdint>

#include "fractal/deep/bla_table.h"
#include "fractal/deep/reference_orbit.h"
#include "fractal/kernel/kernel_shared.h"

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
};

// Writes every column's outputs as IteratePerturbed does (the same escape
// index; sums and smooth counts to rounding). Returns the steps taken.
int64_t IterateRowInLanes(const LaneRow& row, const kernel::SampleOutputs& out);

}  // namespace fractal::deep
