#pragma once
// Four double lanes in AVX2 + FMA registers: the operations the vector kernel
// is written in (see kernel_vector_row.h). Masks are vectors whose lanes are
// all ones or all zeros, as the AVX2 compares leave them.
#include <immintrin.h>

#include <cstdint>

namespace fractal::simd {
namespace {  // each file compiles its own copy, for the target it is built for

struct Avx2 {
    using Vec = __m256d;
    using Mask = __m256d;
    using Count = __m256i;  // one int64 per lane
    using Floats = __m128;  // the lanes in single precision
    static constexpr int kWidth = 4;
    static constexpr unsigned kAllLanes = 0xF;

    static Vec Set1(double x) { return _mm256_set1_pd(x); }
    static Vec Zero() { return _mm256_setzero_pd(); }
    static Vec Iota() { return _mm256_setr_pd(0, 1, 2, 3); }
    static Vec Load(const double* p) { return _mm256_load_pd(p); }
    static void Store(double* p, Vec v) { _mm256_store_pd(p, v); }
    static void StoreUnaligned(double* p, Vec v) { _mm256_storeu_pd(p, v); }
    // Four column numbers as doubles, exactly.
    static Vec LoadColumns(const int32_t* cols) {
        return _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cols)));
    }
    // Rounded to float, four to `out` (unaligned).
    static void StoreFloats(float* out, Vec v) { _mm_storeu_ps(out, _mm256_cvtpd_ps(v)); }

    static Vec Add(Vec a, Vec b) { return _mm256_add_pd(a, b); }
    static Vec Sub(Vec a, Vec b) { return _mm256_sub_pd(a, b); }
    static Vec Mul(Vec a, Vec b) { return _mm256_mul_pd(a, b); }
    static Vec Div(Vec a, Vec b) { return _mm256_div_pd(a, b); }
    static Vec MulAdd(Vec a, Vec b, Vec c) { return _mm256_fmadd_pd(a, b, c); }  // a * b + c, fused
    static Vec MulSub(Vec a, Vec b, Vec c) { return _mm256_fmsub_pd(a, b, c); }  // a * b - c, fused
    static Vec NegMulAdd(Vec a, Vec b, Vec c) { return _mm256_fnmadd_pd(a, b, c); }  // c - a * b, fused
    // The bits of positive a subtracted from `magic` as integers (orbit_math.h).
    static Vec SubtractBitsFrom(int64_t magic, Vec a) {
        return _mm256_castsi256_pd(_mm256_sub_epi64(_mm256_set1_epi64x(magic), _mm256_castpd_si256(a)));
    }
    // min and max return the second operand when either is NaN.
    static Vec Min(Vec a, Vec b) { return _mm256_min_pd(a, b); }
    static Vec Max(Vec a, Vec b) { return _mm256_max_pd(a, b); }
    static Vec Sqrt(Vec a) { return _mm256_sqrt_pd(a); }
    static Vec Abs(Vec a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
    // a / b and sqrt(a) rounded to single precision (correctly rounded, so
    // every path gets the same bits), widened back.
    static Vec SqrtInFloat(Vec a) { return _mm256_cvtps_pd(_mm_sqrt_ps(_mm256_cvtpd_ps(a))); }
    // The lanes rounded to single precision and back (exact), and the few
    // operations the TIA term runs there, each correctly rounded.
    static Floats Narrow(Vec a) { return _mm256_cvtpd_ps(a); }
    static Vec Widen(Floats a) { return _mm256_cvtps_pd(a); }
    static Floats FloatSet1(float x) { return _mm_set1_ps(x); }
    static Floats FloatAdd(Floats a, Floats b) { return _mm_add_ps(a, b); }
    static Floats FloatSub(Floats a, Floats b) { return _mm_sub_ps(a, b); }
    static Floats FloatDiv(Floats a, Floats b) { return _mm_div_ps(a, b); }
    static Floats FloatSqrt(Floats a) { return _mm_sqrt_ps(a); }
    static Floats FloatAbs(Floats a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
    static Floats FloatMin(Floats a, Floats b) { return _mm_min_ps(a, b); }
    static Floats FloatMax(Floats a, Floats b) { return _mm_max_ps(a, b); }

    static Mask Lt(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static Mask Gt(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    static Mask Eq(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static Mask IsNaN(Vec a) { return _mm256_cmp_pd(a, a, _CMP_UNORD_Q); }
    // a > b compared as signed 64-bit integers: for non-negative doubles the
    // order of the values, on the integer units, which the iteration leaves
    // idle. A NaN with the sign bit set (as arithmetic makes them) is below.
    static Mask GtBits(Vec a, Vec b) {
        return _mm256_castsi256_pd(_mm256_cmpgt_epi64(_mm256_castpd_si256(a), _mm256_castpd_si256(b)));
    }
    // The bits of a, b and c or-ed together: the sign is set where any is.
    static Vec OrBits(Vec a, Vec b, Vec c) { return _mm256_or_pd(_mm256_or_pd(a, b), c); }
    // True when some lane's sign bit is set.
    static bool AnyNegative(Vec a) { return !_mm256_testz_pd(a, a); }
    static double ReduceMin(Vec a) {
        const __m128d half = _mm_min_pd(_mm256_castpd256_pd128(a), _mm256_extractf128_pd(a, 1));
        return _mm_cvtsd_f64(_mm_min_sd(half, _mm_unpackhi_pd(half, half)));
    }

    static Vec Select(Mask m, Vec yes, Vec no) { return _mm256_blendv_pd(no, yes, m); }
    // `base` with the lanes of m taken from `a`, where `base` is 0 in those
    // lanes: two cheap logic operations instead of a blend.
    static Vec Overlay(Mask m, Vec a, Vec base) { return _mm256_or_pd(base, _mm256_and_pd(a, m)); }
    static Vec ZeroUnless(Mask m, Vec a) { return _mm256_and_pd(a, m); }
    static Vec ZeroWhere(Mask m, Vec a) { return _mm256_andnot_pd(m, a); }
    static Mask And(Mask a, Mask b) { return _mm256_and_pd(a, b); }
    static Mask Or(Mask a, Mask b) { return _mm256_or_pd(a, b); }
    static Mask AndNot(Mask a, Mask b) { return _mm256_andnot_pd(a, b); }  // b and not a
    static Mask NoLanes() { return _mm256_setzero_pd(); }
    static bool None(Mask m) { return _mm256_testz_pd(m, m); }
    static unsigned Bits(Mask m) { return static_cast<unsigned>(_mm256_movemask_pd(m)); }
    // One lane set; and from bits, bit k set: lane k all ones.
    static Mask LaneMask(int lane) {
        alignas(32) static constexpr int64_t kMasks[4][4] = {
            {-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, -1}};
        return _mm256_load_pd(reinterpret_cast<const double*>(kMasks[lane]));
    }
    static Mask FromBits(unsigned bits) {
        const __m256i lanes = _mm256_setr_epi64x(1, 2, 4, 8);
        return _mm256_castsi256_pd(
            _mm256_cmpeq_epi64(_mm256_and_si256(_mm256_set1_epi64x(bits), lanes), lanes));
    }

    static Count CountZero() { return _mm256_setzero_si256(); }
    // One more in the lanes of m: their all-ones is -1.
    static Count CountWhere(Count c, Mask m) { return _mm256_sub_epi64(c, _mm256_castpd_si256(m)); }
    // Small non-negative counts as doubles: under the exponent of 2^52 they
    // are the low bits of that double, which converts them exactly.
    static Vec CountToDouble(Count c) {
        const __m256i twoTo52 = _mm256_castpd_si256(_mm256_set1_pd(4503599627370496.0));
        return _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(c, twoTo52)), _mm256_castsi256_pd(twoTo52));
    }
    static Count CountAdd(Count a, Count b) { return _mm256_add_epi64(a, b); }
    static Count CountZeroUnless(Mask m, Count c) { return _mm256_and_si256(c, _mm256_castpd_si256(m)); }
    static Count CountSet1(int64_t x) { return _mm256_set1_epi64x(x); }
    static Mask CountEq(Count a, Count b) { return _mm256_castsi256_pd(_mm256_cmpeq_epi64(a, b)); }
    static Mask CountGt(Count a, Count b) { return _mm256_castsi256_pd(_mm256_cmpgt_epi64(a, b)); }
    static Count CountSelect(Mask m, Count yes, Count no) {
        return _mm256_castpd_si256(_mm256_blendv_pd(_mm256_castsi256_pd(no), _mm256_castsi256_pd(yes), m));
    }
    static void CountStore(int64_t* p, Count c) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), c); }
    // values[index] in each lane.
    static Vec Gather(const double* values, Count index) { return _mm256_i64gather_pd(values, index, 8); }
    static int64_t CountTotal(Count c) {
        alignas(32) int64_t lanes[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), c);
        return lanes[0] + lanes[1] + lanes[2] + lanes[3];
    }
};

}  // namespace
}  // namespace fractal::simd
