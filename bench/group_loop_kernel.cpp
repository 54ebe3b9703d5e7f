/*
 * Iterates z <- z^2 + c over a row of samples, four neighbouring columns at a time in AVX2
 * registers, and turns the results into smooth counts and averages. GroupLoopSampleRow places the
 * row and masks out lanes that a closed-form test already shows to be interior. IterateGroup steps
 * the rest together, copying a lane's values into Captured at the step where it finishes, and
 * WriteGroup converts those to floats. The lanes share one step counter, so a finished lane keeps
 * being computed, and only the `active` mask protects what was captured for it.
 */
#include "bench/group_loop_kernel.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

#include "fractal/frame/color_style.h"

namespace bench {
namespace {

struct RowGeometry {
    double x0, dx, y, bailoutSquared;
    int32_t maxIterations;
    // Set for the Stripe and TIA styles only; otherwise both sums stay 0, and so do the averages
    // of iterated samples.
    bool sums;
};

// What a lane holds when it finishes, captured under its mask.
struct Captured {
    // p stays 0 unless the lane escaped, which is how WriteGroup tells an escape from the other
    // endings.
    __m256d i, p, stripe, tia;
    __m256d periodic;  // all ones where the lane closed its orbit
};

// Adds one term per lane to both sums. The stripe term is 0.5 + 0.5 sin(2 arg z), with the sine
// taken as 2xy/|z|^2, so no trigonometric call is needed. The TIA term is where |z| falls between
// low and high, clamped to 0..1: with prev = 1, cAbs = 0.5 and |z| = 1 the range is 0.5 to 1.5 and
// the term 0.5.
void AddSums(__m256d zx, __m256d zy, __m256d p, __m256d cAbs, __m256d& prevP, __m256d& stripe, __m256d& tia) {
    const __m256d half = _mm256_set1_pd(0.5), tiny = _mm256_set1_pd(1e-30);
    const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    // At z = 0 the floor on the divisor gives 0 instead of 0/0, so the first stripe term is 0.5.
    const __m256d sine = _mm256_div_pd(_mm256_mul_pd(_mm256_add_pd(zx, zx), zy), _mm256_max_pd(p, tiny));
    stripe = _mm256_add_pd(stripe, _mm256_fmadd_pd(half, sine, half));
    const __m256d prev = _mm256_sqrt_pd(prevP);
    const __m256d low = _mm256_and_pd(_mm256_sub_pd(prev, cAbs), absMask), high = _mm256_add_pd(prev, cAbs);
    const __m256d t = _mm256_div_pd(_mm256_sub_pd(_mm256_sqrt_pd(p), low), _mm256_max_pd(_mm256_sub_pd(high, low), tiny));
    tia = _mm256_add_pd(tia, _mm256_min_pd(_mm256_max_pd(t, _mm256_setzero_pd()), _mm256_set1_pd(1.0)));
    // Updated last, because the TIA term above needs the modulus of the step before.
    prevP = p;
}

// Iterates the lanes in `active` (the others are inside by the shortcut) and
// returns the iterations run, lane by lane.
int64_t IterateGroup(const RowGeometry& g, __m256d cx, __m256d active, Captured& out) {
    const __m256d cy = _mm256_set1_pd(g.y), bailout = _mm256_set1_pd(g.bailoutSquared);
    const __m256d epsilon = _mm256_set1_pd(1e-28);
    const __m256d cAbs = _mm256_sqrt_pd(_mm256_fmadd_pd(cx, cx, _mm256_mul_pd(cy, cy)));
    __m256d zx = _mm256_setzero_pd(), zy = zx, refX = zx, refY = zx, stripe = zx, tia = zx, prevP = zx;
    // A lane that never finishes keeps the limit as its i, which WriteGroup then divides its sums
    // by.
    out = {_mm256_set1_pd(g.maxIterations), zx, zx, zx, zx};
    int64_t window = 1, counter = 0, iterations = 0;
    int32_t i = 0;
    for (; i < g.maxIterations; ++i) {
        const __m256d p = _mm256_fmadd_pd(zx, zx, _mm256_mul_pd(zy, zy));
        const __m256d iv = _mm256_set1_pd(i);
        // z and the reference are both 0 at the start, so without this gate every lane would count
        // as closed at once.
        if (i >= 32) {
            const __m256d ex = _mm256_sub_pd(zx, refX), ey = _mm256_sub_pd(zy, refY);
            const __m256d closed =
                _mm256_and_pd(_mm256_cmp_pd(_mm256_fmadd_pd(ex, ex, _mm256_mul_pd(ey, ey)), epsilon, _CMP_LT_OQ), active);
            out.i = _mm256_blendv_pd(out.i, iv, closed);
            out.stripe = _mm256_blendv_pd(out.stripe, stripe, closed);
            out.tia = _mm256_blendv_pd(out.tia, tia, closed);
            out.periodic = _mm256_or_pd(out.periodic, closed);
            active = _mm256_andnot_pd(closed, active);
        }
        // The reference moves after the test above; moved before it, z would be compared with
        // itself and every lane would close. The window doubles each time, so references are taken
        // at i = 0, 2, 6, 14 and so on.
        if (counter + 1 >= window) {
            refX = zx;
            refY = zy;
            window *= 2;
            counter = 0;
        } else {
            ++counter;
        }
        // Lanes that closed in this step have already left `active`, so no lane is captured twice.
        const __m256d escaped = _mm256_and_pd(_mm256_cmp_pd(p, bailout, _CMP_GT_OQ), active);
        out.i = _mm256_blendv_pd(out.i, iv, escaped);
        out.p = _mm256_blendv_pd(out.p, p, escaped);
        out.stripe = _mm256_blendv_pd(out.stripe, stripe, escaped);
        out.tia = _mm256_blendv_pd(out.tia, tia, escaped);
        active = _mm256_andnot_pd(escaped, active);
        if (_mm256_testz_pd(active, active)) break;
        // Counted after finished lanes are dropped: a lane that escapes at i = 5 was counted at
        // steps 0 to 4, five iterations.
        iterations += __builtin_popcount(_mm256_movemask_pd(active));
        if (g.sums) AddSums(zx, zy, p, cAbs, prevP, stripe, tia);
        const __m256d nextX = _mm256_add_pd(_mm256_fmsub_pd(zx, zx, _mm256_mul_pd(zy, zy)), cx);
        // Needs the old zx, hence nextX is held back until the next line.
        zy = _mm256_fmadd_pd(_mm256_add_pd(zy, zy), zx, cy);
        zx = nextX;
    }
    if (i == g.maxIterations) {  // lanes still active ran to the limit
        out.stripe = _mm256_blendv_pd(out.stripe, stripe, active);
        out.tia = _mm256_blendv_pd(out.tia, tia, active);
    }
    return iterations;
}

void WriteGroup(const RowGeometry& g, int32_t col, int inside, const Captured& c, float* smoothIter,
                float* stripeAvg, float* tiaAvg) {
    alignas(32) double i[4], p[4], stripe[4], tia[4], periodic[4];
    _mm256_store_pd(i, c.i);
    _mm256_store_pd(p, c.p);
    _mm256_store_pd(stripe, c.stripe);
    _mm256_store_pd(tia, c.tia);
    _mm256_store_pd(periodic, c.periodic);
    for (int lane = 0; lane < 4; ++lane) {
        const int32_t k = col + lane;
        // Must come first: for a group wholly inside, Captured is all zeros and the last branch
        // would divide 0 by 0.
        if (inside >> lane & 1) {
            smoothIter[k] = static_cast<float>(g.maxIterations);
            stripeAvg[k] = tiaAvg[k] = 0.5f;
        } else if (p[lane] > 0.0) {  // escaped
            // log2(p) / 2 is log2|z|. With i = 9 and p = 65536 that is 8, whose log2 is 3, giving
            // 9 + 1 - 3 = 7. The upper clamp keeps escaped samples below maxIterations, the value
            // that marks the interior.
            const double smooth = std::min(std::max(i[lane] + 1 - std::log2(std::log2(p[lane]) / 2), 0.01),
                                           g.maxIterations - 1.0);
            smoothIter[k] = static_cast<float>(smooth);
            stripeAvg[k] = static_cast<float>(stripe[lane] / (i[lane] + 1));
            tiaAvg[k] = static_cast<float>(tia[lane] / (i[lane] + 1));
        } else {  // closed its orbit at i, or reached the limit
            smoothIter[k] = static_cast<float>(g.maxIterations);
            stripeAvg[k] = static_cast<float>(stripe[lane] / i[lane]);
            tiaAvg[k] = static_cast<float>(tia[lane] / i[lane]);
        }
    }
}

}  // namespace

int64_t GroupLoopSampleRow(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                           int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg) {
    const double width = static_cast<double>(params.aspectRatio) * params.viewHeight;
    // Samples sit at cell centres: with width 4, four columns and centre 0, x0 is -1.5 and dx is
    // 1, so the columns lie at -1.5, -0.5, 0.5 and 1.5.
    const RowGeometry g{params.centerX + width * (0.5 / sampleCols - 0.5), width / sampleCols,
                        params.centerY + params.viewHeight * ((sampleRow + 0.5) / sampleRows - 0.5),
                        params.bailoutRadius * params.bailoutRadius, params.maxIterations,
                        params.colorStyle == fractal::Stripe || params.colorStyle == fractal::TIA};
    const __m256d y = _mm256_set1_pd(g.y), y2 = _mm256_mul_pd(y, y);
    int64_t iterations = 0;
    // Only full groups are written, so sampleCols has to be a multiple of four for the whole row
    // to be filled.
    for (int32_t col = 0; col + 4 <= sampleCols; col += 4) {
        const __m256d cx = _mm256_fmadd_pd(_mm256_add_pd(_mm256_set1_pd(col), _mm256_setr_pd(0, 1, 2, 3)),
                                           _mm256_set1_pd(g.dx), _mm256_set1_pd(g.x0));
        const __m256d xq = _mm256_sub_pd(cx, _mm256_set1_pd(0.25));
        const __m256d q = _mm256_fmadd_pd(xq, xq, y2);
        const __m256d xd = _mm256_add_pd(cx, _mm256_set1_pd(1.0));
        // The first test is for the main cardioid, the second for the period-2 disc, whose squared
        // radius is 0.0625. Both are drawn slightly small, so samples close to the rim are
        // iterated instead. For c = 0, q is 0.0625 and the left side about -0.0117, below -0.0005:
        // inside.
        const __m256d inside = _mm256_or_pd(
            _mm256_cmp_pd(_mm256_mul_pd(q, _mm256_add_pd(q, xq)),
                          _mm256_sub_pd(_mm256_mul_pd(y2, _mm256_set1_pd(0.25)), _mm256_set1_pd(0.0005)), _CMP_LT_OQ),
            _mm256_cmp_pd(_mm256_fmadd_pd(xd, xd, y2), _mm256_set1_pd(0.062), _CMP_LT_OQ));
        const int insideBits = _mm256_movemask_pd(inside);
        Captured captured{};
        if (insideBits != 15) {
            const __m256d active = _mm256_xor_pd(inside, _mm256_castsi256_pd(_mm256_set1_epi64x(-1)));
            iterations += IterateGroup(g, cx, active, captured);
        }
        WriteGroup(g, col, insideBits, captured, smoothIter, stripeAvg, tiaAvg);
    }
    return iterations;
}

}  // namespace bench
