#pragma once
// The shading algorithm written once for a single float and for eight floats
// in a vector. Samples are shaded eight at a time (ShadeEight); the lookups
// and the palette also serve single values. Per-sample
// decisions are selects, never branches; the style and hue are uniform and
// may branch. The number types supply the few operations that differ.
#include <immintrin.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "fractal/frame/color_style.h"
#include "fractal/shading/color_tables.h"
#include "fractal/shading/hue_palette.h"

namespace fractal::shading {

using Float8 = float __attribute__((vector_size(32)));
using Int8 = int32_t __attribute__((vector_size(32)));

template <class F>
struct Color {
    F red, green, blue;
};

// ---- operations on one float -----------------------------------------------
inline float Select(bool c, float a, float b) { return c ? a : b; }
inline float Trunc(float v) { return std::trunc(v); }
inline bool Any(bool c) { return c; }

// Linear interpolation at s in a table of `last` + 1 entries, given as its
// neighbour pairs; the index is kept below `last` so a position that rounds
// onto the end stays inside. A NaN position (a phase that overflowed, from
// counts far past any limit) reads entry 0 and gives NaN: such a sample's
// lane is inside and discarded, but its read must stay in the table.
inline float Interpolate(const std::array<float, 2>* pairs, int last, float s) {
    int k = s >= 0.0f ? static_cast<int>(std::min(s, static_cast<float>(last - 1))) : 0;
    const float a = pairs[k][0], b = pairs[k][1];
    const float w = s - static_cast<float>(k);
    return a + w * (b - a);
}

// f(v) for each value where `use` holds, else `fallback`.
template <class Fn>
inline float ApplyWhere(bool use, float v, float fallback, Fn f) {
    return use ? f(v) : fallback;
}

// ---- operations on eight floats ----------------------------------------------
[[gnu::always_inline]] inline Float8 Select(Int8 c, Float8 a, Float8 b) { return c ? a : b; }
[[gnu::always_inline]] inline Float8 Trunc(Float8 v) { return (Float8)_mm256_round_ps((__m256)v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
[[gnu::always_inline]] inline bool Any(Int8 c) { return _mm256_movemask_ps((__m256)c) != 0; }

[[gnu::always_inline]] inline Float8 Interpolate(const std::array<float, 2>* pairs, int last, Float8 s) {
    // A NaN converts to the lowest integer, hence the lower bound too.
    Int8 k = __builtin_convertvector(s, Int8);
    const Int8 lastIndex = Int8{} + (last - 1);
    k = (Int8)_mm256_max_epi32(_mm256_min_epi32((__m256i)k, (__m256i)lastIndex), _mm256_setzero_si256());
    // Eight pairs, each one 64-bit load broadcast over the vector (a load
    // alone, no shuffle) and blended into place, so that one shuffle per
    // 128-bit half splits them into the neighbours a and b in lane order:
    // `front` holds the pairs of lanes [0 1 | 4 5], `back` those of lanes
    // [2 3 | 6 7]. The indices are read back from memory: taken out of the
    // register one by one they would cost two instructions each, on the
    // shuffle port the rest of the shading keeps busy. (Plain loads beat the
    // gather instruction here.)
    const long long* base = reinterpret_cast<const long long*>(pairs);
    alignas(32) int32_t index[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(index), (__m256i)k);
    asm("" : "+m"(index));  // keeps the reloads from being turned back into extracts
    const auto pair = [base, &index](int lane) { return _mm256_set1_epi64x(base[index[lane]]); };
    const auto fourPairs = [&pair](int low, int high) {
        const __m256i lowHalf = _mm256_blend_epi32(pair(low), pair(low + 1), 0b00001100);
        const __m256i highHalf = _mm256_blend_epi32(pair(high), pair(high + 1), 0b11000000);
        return _mm256_castsi256_ps(_mm256_blend_epi32(lowHalf, highHalf, 0b11110000));
    };
    const __m256 front = fourPairs(0, 4);
    const __m256 back = fourPairs(2, 6);
    const Float8 a = (Float8)_mm256_shuffle_ps(front, back, _MM_SHUFFLE(2, 0, 2, 0));
    const Float8 b = (Float8)_mm256_shuffle_ps(front, back, _MM_SHUFFLE(3, 1, 3, 1));
    const Float8 w = s - __builtin_convertvector(k, Float8);
    return a + w * (b - a);
}

// The library function for the rare lanes outside a table's range. Out of
// line and cold, so that the common path keeps its values in registers: a
// call inside it would make the compiler save them around the call.
[[gnu::noinline, gnu::cold]] inline Float8 ApplyEach(Int8 use, Float8 v, Float8 fallback, float (*f)(float)) {
    Float8 out = fallback;
    for (int i = 0; i < 8; ++i) {
        if (use[i]) out[i] = f(v[i]);
    }
    return out;
}

template <class Fn>
[[gnu::always_inline]] inline Float8 ApplyWhere(Int8 use, Float8 v, Float8 fallback, Fn f) {
    if (__builtin_expect(!Any(use), 1)) return fallback;
    return ApplyEach(use, v, fallback, +f);
}

// The selects of Min and Max below in one instruction each: the vector
// minimum and maximum return their second operand unless the first is below
// (above) it, NaN included, which is what the selects do with the operands
// swapped.
[[gnu::always_inline]] inline Float8 Min(Float8 a, Float8 b) { return (Float8)_mm256_min_ps((__m256)b, (__m256)a); }
[[gnu::always_inline]] inline Float8 Max(Float8 a, Float8 b) { return (Float8)_mm256_max_ps((__m256)b, (__m256)a); }

#if defined(__AVX512F__)
// ---- operations on sixteen floats ----------------------------------------------
// Seen only by the file built for AVX-512 (shading_avx512.cpp), which shades
// rows sixteen samples at a time with the algorithm below: each lane gets the
// bits the eight-wide body gives it (a test compares the two on every style).
using Float16 = float __attribute__((vector_size(64)));
using Int16 = int32_t __attribute__((vector_size(64)));

[[gnu::always_inline]] inline Float16 Select(Int16 c, Float16 a, Float16 b) { return c ? a : b; }
[[gnu::always_inline]] inline Float16 Trunc(Float16 v) {
    return (Float16)_mm512_roundscale_ps((__m512)v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
}
[[gnu::always_inline]] inline bool Any(Int16 c) {
    return _mm512_cmpneq_epi32_mask((__m512i)c, _mm512_setzero_si512()) != 0;
}

[[gnu::always_inline]] inline Float16 Interpolate(const std::array<float, 2>* pairs, int last, Float16 s) {
    Int16 k = __builtin_convertvector(s, Int16);
    k = (Int16)_mm512_max_epi32(_mm512_min_epi32((__m512i)k, _mm512_set1_epi32(last - 1)), _mm512_setzero_si512());
    // Sixteen pairs as 64-bit words, eight from each half of the indices;
    // the neighbours a and b are then the even and the odd floats of the two.
    const long long* base = reinterpret_cast<const long long*>(pairs);
    const __m512 low = _mm512_castsi512_ps(_mm512_i32gather_epi64(_mm512_castsi512_si256((__m512i)k), base, 8));
    const __m512 high =
        _mm512_castsi512_ps(_mm512_i32gather_epi64(_mm512_extracti64x4_epi64((__m512i)k, 1), base, 8));
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odd = _mm512_add_epi32(even, _mm512_set1_epi32(1));
    const Float16 a = (Float16)_mm512_permutex2var_ps(low, even, high);
    const Float16 b = (Float16)_mm512_permutex2var_ps(low, odd, high);
    const Float16 w = s - __builtin_convertvector(k, Float16);
    return a + w * (b - a);
}

[[gnu::noinline, gnu::cold]] inline Float16 ApplyEach(Int16 use, Float16 v, Float16 fallback, float (*f)(float)) {
    Float16 out = fallback;
    for (int i = 0; i < 16; ++i) {
        if (use[i]) out[i] = f(v[i]);
    }
    return out;
}

template <class Fn>
[[gnu::always_inline]] inline Float16 ApplyWhere(Int16 use, Float16 v, Float16 fallback, Fn f) {
    if (__builtin_expect(!Any(use), 1)) return fallback;
    return ApplyEach(use, v, fallback, +f);
}

[[gnu::always_inline]] inline Float16 Min(Float16 a, Float16 b) { return (Float16)_mm512_min_ps((__m512)b, (__m512)a); }
[[gnu::always_inline]] inline Float16 Max(Float16 a, Float16 b) { return (Float16)_mm512_max_ps((__m512)b, (__m512)a); }
#endif

// ---- the algorithm -------------------------------------------------------------
using TablePair = std::array<float, 2>;

// The lookup tables as neighbour pairs, fetched once for a frame's shading.
// Fetched inside the body they would be a call per lookup, and around a call
// the compiler spills every vector register it holds.
struct ShadingTables {
    const TablePair* cosinePairs;
    const TablePair* logPairs;
    const TablePair* expPairs;
};

inline ShadingTables TheShadingTables() { return {CosinePairs().data(), LogPairs().data(), ExpPairs().data()}; }

template <class F>
[[gnu::always_inline]] inline F Min(F a, F b) { return Select(b < a, b, a); }
template <class F>
[[gnu::always_inline]] inline F Max(F a, F b) { return Select(a < b, b, a); }
template <class F>
[[gnu::always_inline]] inline F Clamp01(F v) { return Min(Max(v, F{} + 0.0f), F{} + 1.0f); }

// cos(2pi t); a negative fraction is wrapped into [0, 1).
template <class F>
[[gnu::always_inline]] inline F CosLookupT(F t, const TablePair* cosinePairs) {
    F f = t - Trunc(t);
    f = Select(f < 0.0f, f + 1.0f, f);
    return Interpolate(cosinePairs, kCosineTableSteps, f * static_cast<float>(kCosineTableSteps));
}

// ln(c + 1): 0 for c <= 0, the library from 16384 on.
template <class F>
[[gnu::always_inline]] inline F LogLookupT(F c, const TablePair* logPairs) {
    const auto above = c >= 16384.0f;
    const F inTable = Interpolate(logPairs, kLogTableSteps, Min(Max(c, F{} + 0.0f), F{} + 16384.0f) * 0.25f);
    const F value = ApplyWhere(above, c, inTable, [](float x) { return std::log(x + 1.0f); });
    return Select(c <= 0.0f, F{} + 0.0f, value);
}

// exp(v) for v < 0: 1 from 0 on, the library at or below -4.
template <class F>
[[gnu::always_inline]] inline F ExpLookupT(F v, const TablePair* expPairs) {
    const auto below = v <= -4.0f;
    const F inTable = Interpolate(expPairs, kExpTableSteps, (Min(Max(v, F{} - 4.0f), F{} + 0.0f) + 4.0f) * 128.0f);
    const F value = ApplyWhere(below, v, inTable, [](float x) { return std::exp(x); });
    return Select(v >= 0.0f, F{} + 1.0f, value);
}

template <class F>
[[gnu::always_inline]] inline Color<F> HueTintT(uint32_t hueIndex, F w) {
    const F zero = F{} + 0.0f;
    switch (ClampHue(hueIndex)) {
    case 0: return {w, zero, zero};
    case 1: return {zero, w, zero};
    case 2: return {zero, zero, w};
    case 3: return {zero, w, w};
    case 4: return {w, zero, w};
    default: return {w, 0.75f * w, zero};
    }
}

template <class F>
[[gnu::always_inline]] inline F Wave(const ChannelWave& wave, F t, const TablePair* cosinePairs) {
    return Clamp01(wave.offset + wave.amplitude * CosLookupT(t + wave.phase, cosinePairs));
}

template <class F>
[[gnu::always_inline]] inline Color<F> PaletteColorT(F t, uint32_t hueIndex, const TablePair* cosinePairs) {
    const HuePaletteRow& row = HuePalette[ClampHue(hueIndex)];
    return {Wave(row.red, t, cosinePairs), Wave(row.green, t, cosinePairs), Wave(row.blue, t, cosinePairs)};
}

template <class F>
[[gnu::always_inline]] inline Color<F> Scale(const Color<F>& c, F factor) {
    return {c.red * factor, c.green * factor, c.blue * factor};
}

// Glowing tint far from the set, blended into the palette between 80 % and
// 95 % of the limit, where the colour phase acts fully only next to the set.
template <class F>
[[gnu::always_inline]] inline Color<F> BaseColor(F c, F u, F ln, float colorPhase, uint32_t hueIndex,
                                                 const TablePair* cosinePairs) {
    const F glow = Clamp01(0.65f + 0.35f * CosLookupT(0.4714f * ln, cosinePairs));
    // HueTintT as products with the hue's weights (1, 0.75 or 0), which give
    // its values exactly for a glow in [0, 1], without a branch on the hue.
    const Color<float> weights = HueTintT(hueIndex, 1.0f);
    const Color<F> tint = {glow * weights.red, glow * weights.green, glow * weights.blue};
    const F v = Clamp01((u - 0.8f) * 6.666668f);
    // Where the blend weight is 0 for every value, the blend gives the tint
    // bit for bit, so the palette (three lookups) need not be computed.
    if (!Any(v > 0.0f)) return tint;
    const F u2 = u * u;
    const Color<F> pal = PaletteColorT(0.5f * ln + 0.002f * c + colorPhase * (u2 * u2), hueIndex, cosinePairs);
    const F q = v * v * (3.0f - 2.0f * v);
    return {tint.red + q * (pal.red - tint.red), tint.green + q * (pal.green - tint.green),
            tint.blue + q * (pal.blue - tint.blue)};
}

template <class F>
[[gnu::always_inline]] inline Color<F> StyledColor(F c, float d, float colorPhase, int32_t colorStyle, float logMaxIter, F stripeAvg,
                     F tiaAvg, uint32_t hueIndex, const ShadingTables& tables) {
    const TablePair* cosinePairs = tables.cosinePairs;
    const F ln = LogLookupT(c, tables.logPairs);
    if (colorStyle == ColorStyle::Classic) {
        const F g = 0.5f * ln + 0.002f * c + colorPhase;
        return {0.5f + 0.5f * CosLookupT(g, cosinePairs), 0.5f + 0.5f * CosLookupT(g + 0.1f, cosinePairs),
                0.5f + 0.5f * CosLookupT(g + 0.2f, cosinePairs)};
    }
    const Color<F> base = BaseColor(c, c / d, ln, colorPhase, hueIndex, cosinePairs);
    switch (colorStyle) {
    case ColorStyle::Contour: {
        const F band = 0.5f + 0.5f * CosLookupT(0.1f * c, cosinePairs);
        const F mod = 0.85f + 0.03f * CosLookupT(0.35f * c, cosinePairs) + 0.12f * band;
        const F b2 = band * band, b4 = b2 * b2, edge = b4 * b4;
        return {base.red * mod + 0.08f * edge, base.green * mod + 0.048f * edge,
                base.blue * mod + 0.024f * edge};
    }
    case ColorStyle::Stripe:
    case ColorStyle::TIA: {
        const F avg = colorStyle == ColorStyle::Stripe ? stripeAvg : tiaAvg;
        const F l = 0.6f * avg - 0.3f;
        const F a = Min((d - c) * 0.2f, F{} + 1.0f);
        return Scale(base, 1.0f - a * (0.3f - l));
    }
    default:
        return Scale(base, 1.0f + 0.12f * ExpLookupT(-3.0f * ln / logMaxIter, tables.expPairs));
    }
}

constexpr float kMinOutsideLevel = 0.003921569f;  // 1/255

// Black inside (smoothIter >= maxIterations - 0.5); outside, the styled colour
// clamped to [0, 1] and lifted to 1/255 red where it would be black.
template <class F>
[[gnu::always_inline]] inline Color<F> ShadeT(F smoothIter, int32_t maxIterations, float colorPhase, int32_t colorStyle,
                float logMaxIter, F stripeAvg, F tiaAvg, uint32_t hueIndex, const ShadingTables& tables) {
    const float d = static_cast<float>(maxIterations);
    const auto inside = smoothIter >= d - 0.5f;
    const Color<F> styled = StyledColor(smoothIter, d, colorPhase, colorStyle, logMaxIter, stripeAvg,
                                        tiaAvg, hueIndex, tables);
    const F red = Clamp01(styled.red), green = Clamp01(styled.green), blue = Clamp01(styled.blue);
    const auto black = (red < kMinOutsideLevel) & (green < kMinOutsideLevel) & (blue < kMinOutsideLevel);
    const F zero = F{} + 0.0f;
    return {Select(inside, zero, Select(black, F{} + kMinOutsideLevel, red)), Select(inside, zero, green),
            Select(inside, zero, blue)};
}

// What the shading of one frame needs besides the samples.
struct FrameShading {
    int32_t maxIterations;
    float colorPhase;
    int32_t colorStyle;
    float logMaxIter;
    uint32_t hueIndex;
    ShadingTables tables = TheShadingTables();
};

// Shades a vector of samples in the frame's style, their averages read by
// `load`: one body per style, the style a constant in each. Every sample of a
// frame takes the same one, and each is small enough to keep its values in
// registers. Always inlined, into each width's own file.
template <int32_t kStyle, class F, class Load>
[[gnu::always_inline]] inline Color<F> ShadeStyle(F smooth, const float* stripeAvg, const float* tiaAvg,
                                                  const FrameShading& frame, Load load) {
    return ShadeT(smooth, frame.maxIterations, frame.colorPhase, kStyle, frame.logMaxIter, load(stripeAvg),
                  load(tiaAvg), frame.hueIndex, frame.tables);
}

template <class F, class Load>
[[gnu::always_inline]] inline Color<F> ShadeInFrameStyle(F smooth, const float* stripeAvg, const float* tiaAvg,
                                                         const FrameShading& frame, Load load) {
    switch (frame.colorStyle) {
    case ColorStyle::Contour: return ShadeStyle<ColorStyle::Contour>(smooth, stripeAvg, tiaAvg, frame, load);
    case ColorStyle::Stripe: return ShadeStyle<ColorStyle::Stripe>(smooth, stripeAvg, tiaAvg, frame, load);
    case ColorStyle::TIA: return ShadeStyle<ColorStyle::TIA>(smooth, stripeAvg, tiaAvg, frame, load);
    case ColorStyle::Classic: return ShadeStyle<ColorStyle::Classic>(smooth, stripeAvg, tiaAvg, frame, load);
    default: return ShadeStyle<ColorStyle::Smooth>(smooth, stripeAvg, tiaAvg, frame, load);
    }
}

// Shades eight consecutive samples. The single compiled body that every
// sample goes through, rows and ShadeSample alike: the compiler may fuse
// multiply-adds differently where code is inlined, so one body is what keeps
// all paths bit for bit equal.
Color<Float8> ShadeEight(const float* smoothIter, const float* stripeAvg, const float* tiaAvg,
                         const FrameShading& frame);

// The pixels of a row from its two sample rows (2 * width samples each, the
// lower row `sampleCols` after the upper), eight pixels at a time from
// sixteen samples of each row, as the eight-wide row shading makes them;
// returns how many it made, a multiple of eight. Built for AVX-512: call it
// only where the processor has it.
int32_t ShadePixelsAvx512(const FrameShading& frame, int32_t width, const float* smoothIter,
                          const float* stripeAvg, const float* tiaAvg, uint32_t* outRow);

}  // namespace fractal::shading

namespace fractal {

// The table lookups for single values: cos(2pi t), ln(c + 1), exp(v).
inline float CosLookup(float t) { return shading::CosLookupT(t, CosinePairs().data()); }
inline float LogLookup(float c) { return shading::LogLookupT(c, LogPairs().data()); }
inline float ExpLookup(float v) { return shading::ExpLookupT(v, ExpPairs().data()); }

}  // namespace fractal
