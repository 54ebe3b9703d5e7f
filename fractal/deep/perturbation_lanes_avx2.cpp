// The deep rows' lanes on the AVX2 path: four samples at a time.
#include "fractal/deep/perturbation_lanes_row.h"
#include "fractal/simd/simd_avx2.h"

namespace fractal::deep {

int64_t IterateRowInLanesAvx2(const LaneRow<double>& row, const kernel::SampleOutputs& out) {
    return IterateLanes<simd::Avx2>(row, out);
}

int64_t IterateRowInLanesAvx2(const LaneRow<FloatExp>& row, const kernel::SampleOutputs& out) {
    return IterateLanes<simd::Avx2>(row, out);
}

}  // namespace fractal::deep
