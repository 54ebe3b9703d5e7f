#include "fractal/smooth_count.h"

namespace fractal::kernel {

float SmoothCount(int32_t i, double p, int32_t maxIterations) {
    // Lanes 1 to 3 carry a harmless dummy in the range of an escape.
    const __m128 counts = SmoothCounts(_mm256_setr_pd(i, 0.0, 0.0, 0.0), _mm256_setr_pd(p, 131072.0, 131072.0, 131072.0),
                                       maxIterations);
    return _mm_cvtss_f32(counts);
}

}  // namespace fractal::kernel
