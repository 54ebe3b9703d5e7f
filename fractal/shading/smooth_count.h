#pragma once
// The smooth iteration count of escaped samples, i + 1 - log2(log2(P) / 2),
// four at a time. The kernel's vector path batches its escaped samples
// through this; the scalar path sends its samples one by one through the same
// code, so both paths give the same bits.
#include <immintrin.h>

#include <cstdint>

namespace fractal::kernel {
// Each file that includes this compiles its own copy of the vector functions,
// for the target it is built for: the AVX-512 kernel's copies must not stand
// in for anyone else's.
namespace {

// x = m * 2^e with m in [sqrt(1/2), sqrt(2)), for positive, finite, normal x:
// less the bits of sqrt(1/2), x's exponent field is e and its mantissa
// field, put back over sqrt(1/2), is m. The shift of the high halves keeps
// the sign of e for x below sqrt(1/2).
struct SplitDouble {
    __m128i e;       // as four int32
    __m256d eValue;  // the same as doubles
    __m256d m;
};

inline SplitDouble Split(__m256d x) {
    const __m256i halfRoot = _mm256_set1_epi64x(0x3FE6A09E667F3BCD);
    const __m256i shifted = _mm256_sub_epi64(_mm256_castpd_si256(x), halfRoot);
    const __m128i e = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
        _mm256_srai_epi32(shifted, 20), _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7)));
    const __m256i mantissaBits = _mm256_set1_epi64x(0x000FFFFFFFFFFFFF);
    const __m256d m = _mm256_castsi256_pd(_mm256_add_epi64(_mm256_and_si256(shifted, mantissaBits), halfRoot));
    return {e, _mm256_cvtepi32_pd(e), m};
}

// log2 m for m in [sqrt(1/2), sqrt(2)]: (2 / ln 2) atanh(t) with
// t = (m - 1)/(m + 1), |t| <= 0.1716. Ten terms of t (k + k s/3 + k s^2/5 +
// ... + k s^9/19), k = 2 / ln 2, s = t^2, reach double precision; Estrin's
// scheme pairs the terms, so the chain is four steps deep, not nine.
// Returns t and the sum in brackets, whose product is the logarithm.
struct Log2Terms {
    __m256d t, series;
};

inline Log2Terms Log2OfMantissa(__m256d m) {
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
    return {t, _mm256_fmadd_pd(p89, s8, p07)};
}

// log2 of four positive, finite, normal doubles, within a few units in the
// last place of the library's log2.
inline __m256d Log2(__m256d x) {
    const SplitDouble split = Split(x);
    const Log2Terms terms = Log2OfMantissa(split.m);
    return _mm256_fmadd_pd(terms.t, terms.series, split.eValue);
}

// log2(log2 P) for P = m * 2^e with e from 16 to 33, the range of an escape
// from radius 256: log2 P = e + g with g = log2 m in [-1/2, 1/2], so
// log2(log2 P) = log2 e + log2(1 + y) with y = g / e, |y| <= 1/32, where
// log2 e comes from a table and ten terms of log2(1 + y) reach double
// precision. Unlike log2 of log2 P, neither logarithm waits for the other:
// 1/e and log2 e are at hand as soon as P is split, so the two chains of the
// smooth count run side by side. Lanes with e out of range get a value that
// is not used.
alignas(32) inline constexpr double kLog2Of16To33[18] = {
    4.0,                4.0874628412503394, 4.1699250014423124, 4.2479275134435855, 4.3219280948873623,
    4.3923174227787603, 4.4594316186372973, 4.5235619560570129, 4.5849625007211562, 4.6438561897747247,
    4.7004397181410922, 4.7548875021634685, 4.8073549220576041, 4.8579809951275721, 4.9068905956085185,
    4.9541963103868752, 5.0,                5.0443941193584534};

inline __m256d Log2OfLog2InEscapeRange(const SplitDouble& split, __m256d g, __m128i index) {
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    const __m256d log2e = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), kLog2Of16To33, index, all, 8);
    const __m256d y = _mm256_mul_pd(g, _mm256_div_pd(_mm256_set1_pd(1.0), split.eValue));
    const __m256d y2 = _mm256_mul_pd(y, y);
    const __m256d y4 = _mm256_mul_pd(y2, y2);
    const __m256d y8 = _mm256_mul_pd(y4, y4);
    constexpr double c = 1.4426950408889634;  // 1 / ln 2
    const auto pair = [y](double low, double high) {
        return _mm256_fmadd_pd(_mm256_set1_pd(high), y, _mm256_set1_pd(low));
    };
    const __m256d q01 = pair(c, -c / 2), q23 = pair(c / 3, -c / 4), q45 = pair(c / 5, -c / 6);
    const __m256d q67 = pair(c / 7, -c / 8), q89 = pair(c / 9, -c / 10);
    const __m256d q03 = _mm256_fmadd_pd(q23, y2, q01), q47 = _mm256_fmadd_pd(q67, y2, q45);
    const __m256d series = _mm256_fmadd_pd(q89, y8, _mm256_fmadd_pd(q47, y4, q03));
    return _mm256_fmadd_pd(y, series, log2e);
}

// A squared modulus in the range of an escape from radius 256 (exponent 17),
// for lanes that carry no sample: they take the same path as their neighbours.
constexpr double kFillerModulus = 131072.0;

// Smooth counts for escape indices i and squared moduli p (> 1), clamped to
// [0.01, maxIterations - 1] and rounded to float. Each lane's value depends
// on its own P alone, whatever its neighbours hold, so one sample sent alone
// gets the bits it gets in a group.
inline __m128 SmoothCounts(__m256d i, __m256d p, int32_t maxIterations) {
    const SplitDouble split = Split(p);
    const Log2Terms terms = Log2OfMantissa(split.m);
    const __m256d g = _mm256_mul_pd(terms.t, terms.series);
    // Exponents 16..33 as table indices 0..17; others (not from radius 256)
    // are clamped for a safe read and take the general path.
    const __m128i index = _mm_sub_epi32(split.e, _mm_set1_epi32(16));
    const __m128i clamped = _mm_min_epu32(index, _mm_set1_epi32(17));
    __m256d logLog = Log2OfLog2InEscapeRange(split, g, clamped);
    const __m128i outOfRange = _mm_xor_si128(_mm_cmpeq_epi32(index, clamped), _mm_set1_epi32(-1));
    if (!_mm_testz_si128(outOfRange, outOfRange)) {
        const __m256d general = Log2(_mm256_add_pd(g, split.eValue));
        logLog = _mm256_blendv_pd(logLog, general, _mm256_castsi256_pd(_mm256_cvtepi32_epi64(outOfRange)));
    }
    // log2(log2(P) / 2) is log2(log2 P) - 1.
    const __m256d smooth = _mm256_sub_pd(_mm256_add_pd(i, _mm256_set1_pd(2.0)), logLog);
    const __m256d low = _mm256_set1_pd(0.01);
    const __m256d high = _mm256_set1_pd(static_cast<double>(maxIterations - 1));
    return _mm256_cvtpd_ps(_mm256_min_pd(_mm256_max_pd(smooth, low), high));
}

}  // namespace

// The same for one sample.
float SmoothCount(int32_t i, double p, int32_t maxIterations);

}  // namespace fractal::kernel
