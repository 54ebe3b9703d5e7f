#include "fractal/smooth_count.h"

#include <algorithm>

namespace fractal::kernel {

__m256d Log2(__m256d x) {
    const __m256i bits = _mm256_castpd_si256(x);
    // Split x = m * 2^e with m in [1, 2): the exponent field is e + 1023 and
    // m is the mantissa under the exponent field of 1.0.
    const __m256i mantissaBits = _mm256_set1_epi64x(0x000FFFFFFFFFFFFF);
    const __m256d one = _mm256_set1_pd(1.0);
    __m256d m = _mm256_or_pd(_mm256_castsi256_pd(_mm256_and_si256(bits, mantissaBits)), one);
    // The biased exponent (0..2047) converted exactly: placed under the
    // exponent of 2^52, it is the low part of that double.
    const __m256d twoTo52 = _mm256_set1_pd(4503599627370496.0);
    const __m256i biased = _mm256_srli_epi64(bits, 52);
    __m256d e = _mm256_sub_pd(_mm256_or_pd(_mm256_castsi256_pd(biased), twoTo52), twoTo52);
    e = _mm256_sub_pd(e, _mm256_set1_pd(1023.0));
    // Centre m on 1 (m in [sqrt(1/2), sqrt(2))) so the series below converges fast.
    const __m256d high = _mm256_cmp_pd(m, _mm256_set1_pd(1.4142135623730951), _CMP_GT_OQ);
    m = _mm256_blendv_pd(m, _mm256_mul_pd(m, _mm256_set1_pd(0.5)), high);
    e = _mm256_add_pd(e, _mm256_and_pd(high, one));
    // ln m = 2 atanh(t) with t = (m - 1)/(m + 1), |t| <= 0.1716: ten terms of
    // 2t (1 + s/3 + s^2/5 + ...), s = t^2, reach double precision.
    const __m256d t = _mm256_div_pd(_mm256_sub_pd(m, one), _mm256_add_pd(m, one));
    const __m256d s = _mm256_mul_pd(t, t);
    __m256d poly = _mm256_set1_pd(1.0 / 19);
    for (double odd : {17.0, 15.0, 13.0, 11.0, 9.0, 7.0, 5.0, 3.0, 1.0}) {
        poly = _mm256_fmadd_pd(poly, s, _mm256_set1_pd(1.0 / odd));
    }
    const __m256d lnM = _mm256_mul_pd(_mm256_add_pd(t, t), poly);
    return _mm256_fmadd_pd(lnM, _mm256_set1_pd(1.4426950408889634), e);
}

__m128 SmoothCounts(__m256d i, __m256d p, int32_t maxIterations) {
    const __m256d lnLn = Log2(_mm256_mul_pd(Log2(p), _mm256_set1_pd(0.5)));
    const __m256d smooth = _mm256_sub_pd(_mm256_add_pd(i, _mm256_set1_pd(1.0)), lnLn);
    const __m256d low = _mm256_set1_pd(0.01);
    const __m256d high = _mm256_set1_pd(static_cast<double>(maxIterations - 1));
    return _mm256_cvtpd_ps(_mm256_min_pd(_mm256_max_pd(smooth, low), high));
}

float SmoothCount(int32_t i, double p, int32_t maxIterations) {
    // Lanes 1 to 3 carry a harmless dummy.
    const __m128 counts = SmoothCounts(_mm256_setr_pd(i, 0.0, 0.0, 0.0), _mm256_setr_pd(p, 4.0, 4.0, 4.0),
                                       maxIterations);
    return _mm_cvtss_f32(counts);
}

}  // namespace fractal::kernel
