/*
 * Wraps the 512-bit intrinsics as stateless static functions under the same names as the AVX2
 * struct. Arithmetic takes and returns Vec, compares turn a pair of Vecs into a Mask, and the
 * selecting, zeroing and counting functions spend that Mask lane by lane. Counts run beside the
 * doubles as 64-bit integers, and come back as doubles through CountToDouble or serve as table
 * indices in Gather.
 */
#pragma once
// Eight double lanes in AVX-512 (F + DQ) registers: the operations of
// simd_avx2.h, eight lanes wide. Masks are the mask registers, one bit a lane.
// Only a file compiled for AVX-512 includes this.
#include <immintrin.h>

#include <cstdint>

namespace fractal::simd {
namespace {  // each file compiles its own copy, for the target it is built for

struct Avx512 {
    using Vec = __m512d;
    using Mask = __mmask8;
    using Count = __m512i;  // one int64 per lane
    using Floats = __m256;  // the lanes in single precision
    static constexpr int kWidth = 8;
    static constexpr unsigned kAllLanes = 0xFF;

    static Vec Set1(double x) { return _mm512_set1_pd(x); }
    static Vec Zero() { return _mm512_setzero_pd(); }
    static Vec Iota() { return _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7); }
    // Load and Store need p aligned to 64 bytes, twice what the AVX2 forms ask, and fault
    // otherwise.
    static Vec Load(const double* p) { return _mm512_load_pd(p); }
    static void Store(double* p, Vec v) { _mm512_store_pd(p, v); }
    static void StoreUnaligned(double* p, Vec v) { _mm512_storeu_pd(p, v); }
    static Vec LoadColumns(const int32_t* cols) {
        return _mm512_cvtepi32_pd(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols)));
    }
    static void StoreFloats(float* out, Vec v) { _mm256_storeu_ps(out, _mm512_cvtpd_ps(v)); }

    static Vec Add(Vec a, Vec b) { return _mm512_add_pd(a, b); }
    static Vec Sub(Vec a, Vec b) { return _mm512_sub_pd(a, b); }
    static Vec Mul(Vec a, Vec b) { return _mm512_mul_pd(a, b); }
    static Vec Div(Vec a, Vec b) { return _mm512_div_pd(a, b); }
    static Vec MulAdd(Vec a, Vec b, Vec c) { return _mm512_fmadd_pd(a, b, c); }
    static Vec MulSub(Vec a, Vec b, Vec c) { return _mm512_fmsub_pd(a, b, c); }
    static Vec NegMulAdd(Vec a, Vec b, Vec c) { return _mm512_fnmadd_pd(a, b, c); }
    // The integer subtraction wraps in each lane, with no borrow into its neighbour.
    static Vec SubtractBitsFrom(int64_t magic, Vec a) {
        return _mm512_castsi512_pd(_mm512_sub_epi64(_mm512_set1_epi64(magic), _mm512_castpd_si512(a)));
    }
    // The same NaN rule as the AVX2 forms: the second operand wins.
    static Vec Min(Vec a, Vec b) { return _mm512_min_pd(a, b); }
    static Vec Max(Vec a, Vec b) { return _mm512_max_pd(a, b); }
    static Vec Sqrt(Vec a) { return _mm512_sqrt_pd(a); }
    // -0.0 has only the sign bit set, so and-not clears the sign and leaves the other bits, NaN
    // payloads included.
    static Vec Abs(Vec a) { return _mm512_andnot_pd(_mm512_set1_pd(-0.0), a); }
    static Vec SqrtInFloat(Vec a) { return _mm512_cvtps_pd(_mm256_sqrt_ps(_mm512_cvtpd_ps(a))); }
    static Floats Narrow(Vec a) { return _mm512_cvtpd_ps(a); }
    static Vec Widen(Floats a) { return _mm512_cvtps_pd(a); }
    static Floats FloatSet1(float x) { return _mm256_set1_ps(x); }
    static Floats FloatAdd(Floats a, Floats b) { return _mm256_add_ps(a, b); }
    static Floats FloatSub(Floats a, Floats b) { return _mm256_sub_ps(a, b); }
    static Floats FloatDiv(Floats a, Floats b) { return _mm256_div_ps(a, b); }
    static Floats FloatSqrt(Floats a) { return _mm256_sqrt_ps(a); }
    static Floats FloatAbs(Floats a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
    static Floats FloatMin(Floats a, Floats b) { return _mm256_min_ps(a, b); }
    static Floats FloatMax(Floats a, Floats b) { return _mm256_max_ps(a, b); }

    // The ordered compares are false in a lane where either side is NaN, so a lane can fail both
    // Lt and Gt.
    static Mask Lt(Vec a, Vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
    static Mask Gt(Vec a, Vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
    static Mask Eq(Vec a, Vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
    static Mask IsNaN(Vec a) { return _mm512_cmp_pd_mask(a, a, _CMP_UNORD_Q); }
    // For two negative values the order is reversed: the bits of -2.0 are the larger integer, so
    // GtBits(-2.0, -1.0) is true.
    static Mask GtBits(Vec a, Vec b) {
        return _mm512_cmpgt_epi64_mask(_mm512_castpd_si512(a), _mm512_castpd_si512(b));
    }
    // 0xFE is the truth table of a three-way or: the result bit is 0 only for input 000, the
    // table's lowest entry.
    static Vec OrBits(Vec a, Vec b, Vec c) {
        return _mm512_castsi512_pd(_mm512_ternarylogic_epi64(_mm512_castpd_si512(a), _mm512_castpd_si512(b),
                                                             _mm512_castpd_si512(c), 0xFE));
    }
    // Tests sign bits, not values, so -0.0 and a NaN with its sign set count too.
    static bool AnyNegative(Vec a) { return _mm512_movepi64_mask(_mm512_castpd_si512(a)) != 0; }
    // Folds eight lanes to four, two and one. Since the second operand wins on NaN, a NaN in the
    // upper half survives the first fold while one in the lower half is dropped.
    static double ReduceMin(Vec a) {
        const __m256d half = _mm256_min_pd(_mm512_castpd512_pd256(a), _mm512_extractf64x4_pd(a, 1));
        const __m128d quarter = _mm_min_pd(_mm256_castpd256_pd128(half), _mm256_extractf128_pd(half, 1));
        return _mm_cvtsd_f64(_mm_min_sd(quarter, _mm_unpackhi_pd(quarter, quarter)));
    }

    // The blend takes its last operand where the bit is set, hence no before yes.
    static Vec Select(Mask m, Vec yes, Vec no) { return _mm512_mask_blend_pd(m, no, yes); }
    // Replaces the lanes of m whatever base holds there; the AVX2 form ors instead, so shared
    // callers must still pass a base that is 0 in those lanes.
    static Vec Overlay(Mask m, Vec a, Vec base) { return Select(m, a, base); }
    static Vec ZeroUnless(Mask m, Vec a) { return _mm512_maskz_mov_pd(m, a); }
    // ~ widens m to int, and the cast cuts it back to eight lanes: 0x0F becomes 0xF0.
    static Vec ZeroWhere(Mask m, Vec a) { return _mm512_maskz_mov_pd(static_cast<Mask>(~m), a); }
    static Mask And(Mask a, Mask b) { return a & b; }
    static Mask Or(Mask a, Mask b) { return a | b; }
    static Mask AndNot(Mask a, Mask b) { return static_cast<Mask>(~a & b); }
    static Mask NoLanes() { return 0; }
    static bool None(Mask m) { return m == 0; }
    static unsigned Bits(Mask m) { return m; }
    // lane must be 0 to 7; lane 3 gives 0x08.
    static Mask LaneMask(int lane) { return static_cast<Mask>(1u << lane); }
    static Mask FromBits(unsigned bits) { return static_cast<Mask>(bits); }

    static Count CountZero() { return _mm512_setzero_si512(); }
    // Lanes outside m keep c. A mask bit is no -1 to subtract, so the one is added under the mask.
    static Count CountWhere(Count c, Mask m) { return _mm512_mask_add_epi64(c, m, c, _mm512_set1_epi64(1)); }
    // A DQ instruction that converts any signed int64, exact up to 2^53 in magnitude.
    static Vec CountToDouble(Count c) { return _mm512_cvtepi64_pd(c); }
    static Count CountAdd(Count a, Count b) { return _mm512_add_epi64(a, b); }
    static Count CountZeroUnless(Mask m, Count c) { return _mm512_maskz_mov_epi64(m, c); }
    static Count CountSet1(int64_t x) { return _mm512_set1_epi64(x); }
    static Mask CountEq(Count a, Count b) { return _mm512_cmpeq_epi64_mask(a, b); }
    static Mask CountGt(Count a, Count b) { return _mm512_cmpgt_epi64_mask(a, b); }
    static Count CountSelect(Mask m, Count yes, Count no) { return _mm512_mask_blend_epi64(m, no, yes); }
    // p must be aligned to 64 bytes.
    static void CountStore(int64_t* p, Count c) { _mm512_store_si512(p, c); }
    // values[index] in each lane.
    static Vec Gather(const double* values, Count index) { return _mm512_i64gather_pd(index, values, 8); }
    static int64_t CountTotal(Count c) { return _mm512_reduce_add_epi64(c); }
};

}  // namespace
}  // namespace fractal::simd
