#pragma once
// The smooth iteration count of escaped samples, i + 1 - log2(log2(P) / 2),
// four at a time. The kernel's vector path batches its escaped samples
// through this; the scalar path sends its samples one by one through the same
// code, so both paths give the same bits.
#include <immintrin.h>

#include <cstdint>

namespace fractal::kernel {

// log2 of four positive, finite, normal doubles, within a few units in the
// last place of the library's log2. The two logarithms of a smooth count form
// one long chain, and the kernel runs many of them back to back, so the
// steps are chosen for a short chain as much as for few operations.
inline __m256d Log2(__m256d x) {
    // Split x = m * 2^e with m in [sqrt(1/2), sqrt(2)), so the series below
    // converges fast: less the bits of sqrt(1/2), x's exponent field is e and
    // its mantissa field, put back over sqrt(1/2), is m. The shift of the high
    // halves keeps the sign of e for x below sqrt(1/2).
    const __m256i halfRoot = _mm256_set1_epi64x(0x3FE6A09E667F3BCD);
    const __m256i shifted = _mm256_sub_epi64(_mm256_castpd_si256(x), halfRoot);
    const __m256i exponents = _mm256_permutevar8x32_epi32(_mm256_srai_epi32(shifted, 20),
                                                          _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7));
    const __m256d e = _mm256_cvtepi32_pd(_mm256_castsi256_si128(exponents));
    const __m256i mantissaBits = _mm256_set1_epi64x(0x000FFFFFFFFFFFFF);
    const __m256d m = _mm256_castsi256_pd(_mm256_add_epi64(_mm256_and_si256(shifted, mantissaBits), halfRoot));
    // log2 m = (2 / ln 2) atanh(t) with t = (m - 1)/(m + 1), |t| <= 0.1716:
    // ten terms of t (k + k s/3 + k s^2/5 + ... + k s^9/19), k = 2 / ln 2,
    // s = t^2, reach double precision. Estrin's scheme pairs the terms, so
    // the chain is four steps deep, not nine.
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d t = _mm256_div_pd(_mm256_sub_pd(m, one), _mm256_add_pd(m, one));
    const __m256d s = _mm256_mul_pd(t, t);
    const __m256d s2 = _mm256_mul_pd(s, s);
    const __m256d s4 = _mm256_mul_pd(s2, s2);
    const __m256d s8 = _mm256_mul_pd(s4, s4);
    constexpr double k = 2.8853900817779268;
    const auto pair = [s](double low, double high) {
        return _mm256_fmadd_pd(_mm256_set1_pd(high), s, _mm256_set1_pd(low));
    };
    const __m256d p01 = pair(k, k / 3), p23 = pair(k / 5, k / 7), p45 = pair(k / 9, k / 11);
    const __m256d p67 = pair(k / 13, k / 15), p89 = pair(k / 17, k / 19);
    const __m256d p03 = _mm256_fmadd_pd(p23, s2, p01), p47 = _mm256_fmadd_pd(p67, s2, p45);
    const __m256d p07 = _mm256_fmadd_pd(p47, s4, p03);
    const __m256d poly = _mm256_fmadd_pd(p89, s8, p07);
    return _mm256_fmadd_pd(t, poly, e);
}

// Smooth counts for escape indices i and squared moduli p (> 1), clamped to
// [0.01, maxIterations - 1] and rounded to float.
inline __m128 SmoothCounts(__m256d i, __m256d p, int32_t maxIterations) {
    // log2(log2(P) / 2) is log2(log2 P) - 1: no halving in the chain.
    const __m256d smooth = _mm256_sub_pd(_mm256_add_pd(i, _mm256_set1_pd(2.0)), Log2(Log2(p)));
    const __m256d low = _mm256_set1_pd(0.01);
    const __m256d high = _mm256_set1_pd(static_cast<double>(maxIterations - 1));
    return _mm256_cvtpd_ps(_mm256_min_pd(_mm256_max_pd(smooth, low), high));
}

// The same for one sample.
float SmoothCount(int32_t i, double p, int32_t maxIterations);

}  // namespace fractal::kernel
