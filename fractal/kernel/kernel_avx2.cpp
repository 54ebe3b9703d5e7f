// The vector path of the escape-time kernel for AVX2 + FMA: four lanes a
// vector. The baseline every supported processor runs.
#include "fractal/kernel/kernel_vector_row.h"
#include "fractal/simd/simd_avx2.h"

namespace fractal::kernel {

int64_t IterateRowAvx2(const SampleRowSetup& setup, int32_t sampleCols, const SampleOutputs& out,
                       double nearSquared) {
    return IterateVectorRow<simd::Avx2>(setup, sampleCols, out, nearSquared);
}

}  // namespace fractal::kernel
