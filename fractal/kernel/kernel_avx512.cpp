// The vector path of the escape-time kernel for AVX-512 (F + DQ): eight lanes
// a vector. This file alone is compiled with AVX-512 enabled, and the kernel
// it instantiates lives in unnamed namespaces (kernel_vector_row.h), so
// nothing compiled here is shared with code an AVX2 processor runs.

// GCC 12's AVX-512 intrinsics start some results from a deliberately
// undefined register and then warn about it wherever they are inlined.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "fractal/kernel/kernel_vector_row.h"
#include "fractal/simd/simd_avx512.h"

namespace fractal::kernel {

int64_t IterateRowAvx512(const SampleRowSetup& setup, int32_t sampleCols, const SampleOutputs& out,
                         double nearSquared) {
    return IterateVectorRow<simd::Avx512>(setup, sampleCols, out, nearSquared);
}

}  // namespace fractal::kernel
