/*
 * Computes the smooth count of one sample in lane 0 of the four-lane code and reads that lane
 * back.
 */
#include "fractal/shading/smooth_count.h"

namespace fractal::kernel {

float SmoothCount(int32_t i, double p, int32_t maxIterations) {
    const __m256d moduli = _mm256_setr_pd(p, kFillerModulus, kFillerModulus, kFillerModulus);
    const __m128 counts = SmoothCounts(_mm256_setr_pd(i, 0.0, 0.0, 0.0), moduli, maxIterations);
    return _mm_cvtss_f32(counts);
}

}  // namespace fractal::kernel
