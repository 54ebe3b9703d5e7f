#pragma once
// The smooth iteration count of escaped samples, i + 1 - log2(log2(P) / 2),
// four at a time. The kernel's vector path batches its escaped samples
// through this; the scalar path sends its samples one by one through the same
// code, so both paths give the same bits.
#include <immintrin.h>

#include <cstdint>

namespace fractal::kernel {

// log2 of four positive, finite, normal doubles, within a few units in the
// last place of the library's log2.
__m256d Log2(__m256d x);

// Smooth counts for escape indices i and squared moduli p (> 1), clamped to
// [0.01, maxIterations - 1] and rounded to float.
__m128 SmoothCounts(__m256d i, __m256d p, int32_t maxIterations);

// The same for one sample.
float SmoothCount(int32_t i, double p, int32_t maxIterations);

}  // namespace fractal::kernel
