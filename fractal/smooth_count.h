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
inline __m256d Log2(__m256d x) {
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
    // 2t (1 + s/3 + s^2/5 + ... + s^9/19), s = t^2, reach double precision.
    // Estrin's scheme pairs the terms, so the chain is four FMAs deep, not nine.
    const __m256d t = _mm256_div_pd(_mm256_sub_pd(m, one), _mm256_add_pd(m, one));
    const __m256d s = _mm256_mul_pd(t, t);
    const __m256d s2 = _mm256_mul_pd(s, s);
    const __m256d s4 = _mm256_mul_pd(s2, s2);
    const __m256d s8 = _mm256_mul_pd(s4, s4);
    const auto pair = [s](double low, double high) {
        return _mm256_fmadd_pd(_mm256_set1_pd(high), s, _mm256_set1_pd(low));
    };
    const __m256d p01 = pair(1.0, 1.0 / 3), p23 = pair(1.0 / 5, 1.0 / 7), p45 = pair(1.0 / 9, 1.0 / 11);
    const __m256d p67 = pair(1.0 / 13, 1.0 / 15), p89 = pair(1.0 / 17, 1.0 / 19);
    const __m256d p03 = _mm256_fmadd_pd(p23, s2, p01), p47 = _mm256_fmadd_pd(p67, s2, p45);
    const __m256d p07 = _mm256_fmadd_pd(p47, s4, p03);
    const __m256d poly = _mm256_fmadd_pd(p89, s8, p07);
    const __m256d lnM = _mm256_mul_pd(_mm256_add_pd(t, t), poly);
    return _mm256_fmadd_pd(lnM, _mm256_set1_pd(1.4426950408889634), e);
}

// Smooth counts for escape indices i and squared moduli p (> 1), clamped to
// [0.01, maxIterations - 1] and rounded to float.
inline __m128 SmoothCounts(__m256d i, __m256d p, int32_t maxIterations) {
    const __m256d lnLn = Log2(_mm256_mul_pd(Log2(p), _mm256_set1_pd(0.5)));
    const __m256d smooth = _mm256_sub_pd(_mm256_add_pd(i, _mm256_set1_pd(1.0)), lnLn);
    const __m256d low = _mm256_set1_pd(0.01);
    const __m256d high = _mm256_set1_pd(static_cast<double>(maxIterations - 1));
    return _mm256_cvtpd_ps(_mm256_min_pd(_mm256_max_pd(smooth, low), high));
}

// The same for one sample.
float SmoothCount(int32_t i, double p, int32_t maxIterations);

}  // namespace fractal::kernel
