// The deep rows' lanes on the AVX-512 path: eight samples at a time. This
// file alone is compiled with AVX-512 enabled, and the lanes it instantiates
// live in unnamed namespaces (perturbation_lanes_row.h), so nothing compiled
// here is shared with code an AVX2 processor runs.

// GCC 12's AVX-512 intrinsics start some results from a deliberately
// undefined register and then warn about it wherever they are inlined.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "fractal/deep/perturbation_lanes_row.h"
#include "fractal/simd/simd_avx512.h"

namespace fractal::deep {

int64_t IterateRowInLanesAvx512(const LaneRow<double>& row, const kernel::SampleOutputs& out) {
    return IterateLanes<simd::Avx512>(row, out);
}

int64_t IterateRowInLanesAvx512(const LaneRow<FloatExp>& row, const kernel::SampleOutputs& out) {
    return IterateLanes<simd::Avx512>(row, out);
}

}  // namespace fractal::deep
