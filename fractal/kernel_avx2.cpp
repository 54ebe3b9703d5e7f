// The AVX2 + FMA path of the escape-time kernel.
//
// Each lane of a four-wide double vector carries one sample, and several
// vectors are in flight at once: one z <- z^2 + c step is a chain of about
// eleven cycles of FMA latency, so interleaving independent vectors fills
// those cycles with useful work. A lane does not wait for its neighbours:
// when its sample finishes, it is refilled at once with the next sample of
// the row, so no lane idles while a slow neighbour runs to the limit. Every
// lane therefore keeps its own iteration counter and Brent window, and each
// sample gets exactly the values the scalar reference defines.
#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <limits>

#include "fractal/kernel.h"
#include "fractal/kernel_shared.h"
#include "fractal/smooth_count.h"

namespace fractal {
namespace {

using kernel::SampleOutputs;
using kernel::SampleRowSetup;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int64_t kPeriodStart = kernel::kPeriodStart;

// Vectors in flight: enough independent chains to cover the FMA latency.
constexpr int kVectors = 3;
constexpr int kLanes = 4 * kVectors;

// One lane set, the others clear: blends that touch a single lane.
alignas(32) constexpr int64_t kLaneMasks[4][4] = {
    {-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, -1}};

__m256d LaneMask(int lane) { return _mm256_load_pd(reinterpret_cast<const double*>(kLaneMasks[lane])); }

// The state of all lanes, kept in registers while the loop runs. The
// counter, iter = i - 32, is a 64-bit integer: it runs on the integer ALUs
// and leaves the floating-point ports to the orbit, its sign bit says
// "periodicity test still off", and it alone tells where Brent's window ends.
// An idle lane holds NaN in z, which fails every test.
struct Lanes {
    __m256d zx[kVectors], zy[kVectors], cx[kVectors], refX[kVectors], refY[kVectors];
    __m256i iter[kVectors];
    __m256d stripe[kVectors], tia[kVectors], prevP[kVectors], cAbs[kVectors];
};

// Per lane, what a finishing sample needs from the vectors.
struct alignas(32) LaneValues {
    int64_t iter[4];
    double p[4], stripe[4], tia[4];
};

// Sign set (no periodicity test), and far from any reference point.
constexpr int64_t kIdleIter = INT64_MIN / 2;

// Escaped samples waiting for their smooth count, which is taken four at a
// time outside the iteration loop.
class EscapeQueue {
public:
    explicit EscapeQueue(const SampleRowSetup& setup, const SampleOutputs& out)
        : maxIterations_(setup.maxIterations), out_(out) {}

    void Push(int32_t col, int32_t i, double p) {
        col_[count_] = col;
        i_[count_] = i;
        p_[count_] = p;
        if (++count_ == kCapacity) Flush();
    }

    void Flush() {
        // Pad to whole groups with a harmless sample whose count is discarded.
        for (int k = count_; k % 4 != 0; ++k) {
            i_[k] = 0.0;
            p_[k] = 4.0;
        }
        alignas(16) float counts[4];
        for (int k = 0; k < count_; k += 4) {
            _mm_store_ps(counts, kernel::SmoothCounts(_mm256_load_pd(i_ + k), _mm256_load_pd(p_ + k),
                                                      maxIterations_));
            for (int j = k; j < std::min(k + 4, count_); ++j) out_.smoothIter[col_[j]] = counts[j - k];
        }
        count_ = 0;
    }

private:
    static constexpr int kCapacity = 64;
    const int32_t maxIterations_;
    const SampleOutputs out_;
    int count_ = 0;
    int32_t col_[kCapacity];
    alignas(32) double i_[kCapacity];
    alignas(32) double p_[kCapacity];
};

template <bool kSums>
class VectorRowKernel {
public:
    VectorRowKernel(const SampleRowSetup& setup, int32_t columns, const SampleOutputs& out)
        : setup_(setup), columns_(columns), out_(out), escapes_(setup, out) {
        std::fill(std::begin(col_), std::end(col_), -1);
    }

    // Returns the iterations run by all samples of the vector columns.
    int64_t Run() {
        Lanes r;
        for (int v = 0; v < kVectors; ++v) {
            SetIdle(r, v, _mm256_castsi256_pd(_mm256_set1_epi64x(-1)));
            for (int lane = 0; lane < 4; ++lane) Refill(r, v, lane);
        }
        while (active_ > 0) {
            int64_t untilLimit = PassesUntilLimit(r);
            while (active_ > 0 && untilLimit > 0) {
                untilLimit = RunUntilEvent(r, untilLimit);
            }
            if (active_ > 0) FinishAtLimit(r);
        }
        escapes_.Flush();
        return iterations_;
    }

private:
    // Steps every lane until one of them escapes or closes its orbit, or until
    // `untilLimit` passes are done. The pass that sees a finishing lane is left
    // undone for the others; the finishing lanes are written and refilled, and
    // the loop picks up that pass again. Returns the passes still to go.
    int64_t RunUntilEvent(Lanes& r, int64_t untilLimit) {
        const __m256d cy = _mm256_set1_pd(setup_.y);
        const __m256i one = _mm256_set1_epi64x(1);
        const __m256i refStep = _mm256_set1_epi64x(34);
        const __m256i refStepLess1 = _mm256_set1_epi64x(33);
        const __m256d bailout = _mm256_set1_pd(setup_.bailoutSquared);
        const __m256d epsilon = _mm256_set1_pd(kernel::kPeriodEpsilon);
        for (; untilLimit > 0; --untilLimit) {
            __m256d zy2[kVectors], p[kVectors];
            __m256d finished = _mm256_setzero_pd();
            for (int v = 0; v < kVectors; ++v) {
                zy2[v] = _mm256_mul_pd(r.zy[v], r.zy[v]);
                p[v] = _mm256_fmadd_pd(r.zx[v], r.zx[v], zy2[v]);
                finished = _mm256_or_pd(finished, SignTests(r, v, p[v], bailout, epsilon));
            }
            if (_mm256_movemask_pd(finished) != 0) break;
            for (int v = 0; v < kVectors; ++v) {
                // Brent's references fall on i = 2^k - 2, where i + 2 (= iter
                // + 34) is a power of two: n & (n - 1) == 0 for n = iter + 34.
                const __m256i n = _mm256_add_epi64(r.iter[v], refStep);
                const __m256i takeRef = _mm256_cmpeq_epi64(
                    _mm256_and_si256(n, _mm256_add_epi64(r.iter[v], refStepLess1)), _mm256_setzero_si256());
                r.refX[v] = _mm256_blendv_pd(r.refX[v], r.zx[v], _mm256_castsi256_pd(takeRef));
                r.refY[v] = _mm256_blendv_pd(r.refY[v], r.zy[v], _mm256_castsi256_pd(takeRef));
                if constexpr (kSums) AddOrbitSums(r, v, p[v]);
                const __m256d nextX = _mm256_add_pd(_mm256_fmsub_pd(r.zx[v], r.zx[v], zy2[v]), r.cx[v]);
                r.zy[v] = _mm256_fmadd_pd(_mm256_add_pd(r.zy[v], r.zy[v]), r.zx[v], cy);
                r.zx[v] = nextX;
                r.iter[v] = _mm256_add_epi64(r.iter[v], one);
            }
        }
        if (untilLimit == 0) return 0;
        for (int v = 0; v < kVectors; ++v) {
            const __m256d p = _mm256_fmadd_pd(r.zx[v], r.zx[v], _mm256_mul_pd(r.zy[v], r.zy[v]));
            const __m256d signs = SignTests(r, v, p, bailout, epsilon);
            // Only a vector whose sign tests fired can hold a finished lane.
            if (_mm256_movemask_pd(signs) != 0) FinishVector(r, v, p, Periodic(r, v), Escaped(p), signs);
        }
        return untilLimit;
    }

    // Both finishing tests as sign bits, without compares (which share the
    // ports of the multiplies): R^2 - P is negative exactly when P > R^2, and
    // dist - eps exactly when dist < eps (a difference of distinct doubles is
    // never zero). The andnot with the shifted counter clears the sign bit of
    // lanes before i = 32, so their periodicity test is off. Idle lanes carry
    // a positive NaN, which every step propagates with its sign.
    static __m256d SignTests(const Lanes& r, int v, __m256d p, __m256d bailout, __m256d epsilon) {
        const __m256d ex = _mm256_sub_pd(r.zx[v], r.refX[v]);
        const __m256d ey = _mm256_sub_pd(r.zy[v], r.refY[v]);
        const __m256d dist = _mm256_fmadd_pd(ex, ex, _mm256_mul_pd(ey, ey));
        const __m256d escaped = _mm256_sub_pd(bailout, p);
        const __m256d periodic = _mm256_andnot_pd(_mm256_castsi256_pd(r.iter[v]), _mm256_sub_pd(dist, epsilon));
        return _mm256_or_pd(periodic, escaped);
    }

    // Lanes whose orbit came back to the reference point. The andnot with the
    // shifted counter clears the sign bit of lanes before i = 32, so their test
    // is off without a compare; only sign bits are read (movemask, blendv).
    static __m256d Periodic(const Lanes& r, int v) {
        const __m256d ex = _mm256_sub_pd(r.zx[v], r.refX[v]);
        const __m256d ey = _mm256_sub_pd(r.zy[v], r.refY[v]);
        const __m256d dist = _mm256_fmadd_pd(ex, ex, _mm256_mul_pd(ey, ey));
        return _mm256_andnot_pd(_mm256_castsi256_pd(r.iter[v]),
                                _mm256_cmp_pd(dist, _mm256_set1_pd(kernel::kPeriodEpsilon), _CMP_LT_OQ));
    }

    __m256d Escaped(__m256d p) const {
        return _mm256_cmp_pd(p, _mm256_set1_pd(setup_.bailoutSquared), _CMP_GT_OQ);
    }

    // Writes and refills the lanes of vector v that finished in this pass.
    // The periodicity test comes before the escape test, so it wins a tie.
    // A lane that the sign tests flag but neither exact test confirms has an
    // orbit that overflowed to infinity or NaN (possible only with absurd
    // bailout radii or coordinates): it can never escape nor close, so the
    // algorithm runs it to the limit, and it is settled as such now.
    void FinishVector(Lanes& r, int v, __m256d p, __m256d periodic, __m256d escaped, __m256d signs) {
        const int periodicBits = _mm256_movemask_pd(periodic);
        const int escapedBits = _mm256_movemask_pd(escaped);
        int bits = periodicBits | escapedBits | _mm256_movemask_pd(signs);
        if (bits == 0) return;
        LaneValues values;
        _mm256_store_si256(reinterpret_cast<__m256i*>(values.iter), r.iter[v]);
        _mm256_store_pd(values.p, p);
        if constexpr (kSums) {
            _mm256_store_pd(values.stripe, r.stripe[v]);
            _mm256_store_pd(values.tia, r.tia[v]);
        }
        for (; bits != 0; bits &= bits - 1) {
            const int lane = __builtin_ctz(static_cast<unsigned>(bits));
            const int32_t col = col_[4 * v + lane];
            if (col < 0) continue;  // idle lanes are NaN too
            const int32_t i = static_cast<int32_t>(values.iter[lane] + kPeriodStart);
            const double stripe = kSums ? values.stripe[lane] : 0.0;
            const double tia = kSums ? values.tia[lane] : 0.0;
            if (periodicBits >> lane & 1) {
                iterations_ += i;
                WriteInside(col, stripe, tia, i);
            } else if (!(escapedBits >> lane & 1)) {
                iterations_ += setup_.maxIterations;
                WriteInside(col, stripe, tia, setup_.maxIterations);
            } else {
                iterations_ += i;
                // Without sums the averages are 0 / (i + 1): no division needed.
                if constexpr (kSums) {
                    out_.WriteEscapedAverages(col, i, stripe, tia);
                } else {
                    out_.stripeAvg[col] = out_.tiaAvg[col] = 0.0f;
                }
                escapes_.Push(col, i, values.p[lane]);
            }
            Refill(r, v, lane);
        }
    }

    // Some lane may have reached the limit: lanes at i = maxIterations are
    // inside with their sums over all iterations. The countdown is only a
    // lower bound (a refilled lane does not raise it), so there may be none.
    void FinishAtLimit(Lanes& r) {
        for (int v = 0; v < kVectors; ++v) {
            alignas(32) int64_t iter[4];
            alignas(32) double stripe[4], tia[4];
            _mm256_store_si256(reinterpret_cast<__m256i*>(iter), r.iter[v]);
            if constexpr (kSums) {
                _mm256_store_pd(stripe, r.stripe[v]);
                _mm256_store_pd(tia, r.tia[v]);
            }
            for (int lane = 0; lane < 4; ++lane) {
                const int32_t col = col_[4 * v + lane];
                if (col < 0 || iter[lane] + kPeriodStart != setup_.maxIterations) continue;
                iterations_ += setup_.maxIterations;
                WriteInside(col, kSums ? stripe[lane] : 0.0, kSums ? tia[lane] : 0.0, setup_.maxIterations);
                Refill(r, v, lane);
            }
        }
    }

    // An iterated sample judged inside after `divisor` iterations.
    void WriteInside(int32_t col, double stripe, double tia, int32_t divisor) const {
        if constexpr (kSums) {
            out_.WriteInside(col, setup_.maxIterations, stripe, tia, divisor);
        } else {
            out_.Write(col, static_cast<float>(setup_.maxIterations), 0.0f, 0.0f);
        }
    }

    // Passes until the first active lane reaches the iteration limit.
    int64_t PassesUntilLimit(const Lanes& r) const {
        int64_t passes = std::numeric_limits<int64_t>::max();
        for (int v = 0; v < kVectors; ++v) {
            alignas(32) int64_t iter[4];
            _mm256_store_si256(reinterpret_cast<__m256i*>(iter), r.iter[v]);
            for (int lane = 0; lane < 4; ++lane) {
                if (col_[4 * v + lane] < 0) continue;
                passes = std::min<int64_t>(passes, setup_.maxIterations - (iter[lane] + kPeriodStart));
            }
        }
        return passes;
    }

    // Stripe and TIA terms of vector v; only compiled in for those styles.
    static void AddOrbitSums(Lanes& r, int v, __m256d p) {
        const __m256d half = _mm256_set1_pd(0.5);
        const __m256d tiny = _mm256_set1_pd(1e-30);
        const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
        const __m256d sine = _mm256_div_pd(_mm256_mul_pd(_mm256_add_pd(r.zx[v], r.zx[v]), r.zy[v]),
                                           _mm256_max_pd(p, tiny));
        r.stripe[v] = _mm256_add_pd(r.stripe[v], _mm256_fmadd_pd(half, sine, half));
        const __m256d prev = _mm256_sqrt_pd(r.prevP[v]);
        const __m256d low = _mm256_and_pd(_mm256_sub_pd(prev, r.cAbs[v]), absMask);
        const __m256d high = _mm256_add_pd(prev, r.cAbs[v]);
        const __m256d t = _mm256_div_pd(_mm256_sub_pd(_mm256_sqrt_pd(p), low),
                                        _mm256_max_pd(_mm256_sub_pd(high, low), tiny));
        const __m256d clamped = _mm256_min_pd(_mm256_max_pd(t, _mm256_setzero_pd()), _mm256_set1_pd(1.0));
        r.tia[v] = _mm256_add_pd(r.tia[v], clamped);
        r.prevP[v] = p;
    }

    // Puts the next column that the interior shortcut does not settle into
    // lane `lane` of vector v at i = 0, or parks the lane as idle when the row
    // has none left. Only that lane of each vector changes.
    void Refill(Lanes& r, int v, int lane) {
        const int32_t col = NextColumn();
        const bool wasActive = col_[4 * v + lane] >= 0;
        col_[4 * v + lane] = col;
        active_ += (col >= 0) - wasActive;
        const __m256d m = LaneMask(lane);
        if (col < 0) {
            SetIdle(r, v, m);
            return;
        }
        const double x = kernel::SampleX(setup_, col);
        for (__m256d* target : {&r.zx[v], &r.zy[v], &r.refX[v], &r.refY[v]}) *target = _mm256_andnot_pd(m, *target);
        r.cx[v] = _mm256_blendv_pd(r.cx[v], _mm256_set1_pd(x), m);
        // i = 0; the reference z0 = 0 is already in place.
        r.iter[v] = _mm256_blendv_epi8(r.iter[v], _mm256_set1_epi64x(-kPeriodStart),
                                       _mm256_castpd_si256(m));
        if constexpr (kSums) {
            for (__m256d* target : {&r.stripe[v], &r.tia[v], &r.prevP[v]}) *target = _mm256_andnot_pd(m, *target);
            r.cAbs[v] = _mm256_blendv_pd(r.cAbs[v], _mm256_set1_pd(kernel::Modulus(x, setup_.y)), m);
        }
    }

    // Idle lanes hold NaN, which fails every test: they never finish. Their
    // sums stay finite but are never read.
    static void SetIdle(Lanes& r, int v, __m256d m) {
        const __m256d nan = _mm256_set1_pd(kNaN);
        for (__m256d* target : {&r.zx[v], &r.zy[v], &r.cx[v], &r.refX[v], &r.refY[v]}) {
            *target = _mm256_blendv_pd(*target, nan, m);
        }
        r.iter[v] = _mm256_blendv_epi8(r.iter[v], _mm256_set1_epi64x(kIdleIter), _mm256_castpd_si256(m));
        if constexpr (kSums) {
            for (__m256d* target : {&r.stripe[v], &r.tia[v], &r.prevP[v], &r.cAbs[v]}) {
                *target = _mm256_andnot_pd(m, *target);
            }
        }
    }

    // The next column that needs iterating, or -1 when the row has none left.
    int32_t NextColumn() {
        while (pendingNext_ == pendingCount_) {
            if (scanned_ >= columns_) return -1;
            ScanColumns();
        }
        return pending_[pendingNext_++];
    }

    // Runs the interior shortcut over the next stretch of the row, four
    // columns at a time: settled columns are written at once, the others
    // queue up for the lanes. The same fused operations as IsInsideShortcut,
    // so both paths settle exactly the same points.
    void ScanColumns() {
        const double y2 = setup_.y * setup_.y;
        const __m256d ySquared = _mm256_set1_pd(y2);
        const __m256d cardioid = _mm256_set1_pd(y2 / 4 - 0.0005);
        const __m256d disc = _mm256_set1_pd(0.062);
        const __m256d quarter = _mm256_set1_pd(0.25);
        const __m256d one = _mm256_set1_pd(1.0);
        const __m256d step = _mm256_set1_pd(setup_.dx);
        const __m256d origin = _mm256_set1_pd(setup_.x0);
        pendingCount_ = pendingNext_ = 0;
        for (; scanned_ < columns_ && pendingCount_ + 4 <= kPendingCapacity; scanned_ += 4) {
            const __m256d cols = _mm256_add_pd(_mm256_set1_pd(scanned_), _mm256_setr_pd(0, 1, 2, 3));
            const __m256d x = _mm256_fmadd_pd(cols, step, origin);
            const __m256d xq = _mm256_sub_pd(x, quarter);
            const __m256d q = _mm256_fmadd_pd(xq, xq, ySquared);
            const __m256d inCardioid =
                _mm256_cmp_pd(_mm256_mul_pd(q, _mm256_add_pd(q, xq)), cardioid, _CMP_LT_OQ);
            const __m256d xd = _mm256_add_pd(x, one);
            const __m256d inDisc = _mm256_cmp_pd(_mm256_fmadd_pd(xd, xd, ySquared), disc, _CMP_LT_OQ);
            const int inside = _mm256_movemask_pd(_mm256_or_pd(inCardioid, inDisc));
            for (int lane = 0; lane < 4; ++lane) {
                if (inside >> lane & 1) {
                    out_.WriteShortcut(scanned_ + lane, setup_.maxIterations);
                } else {
                    pending_[pendingCount_++] = scanned_ + lane;
                }
            }
        }
    }

    const SampleRowSetup setup_;
    const int32_t columns_;
    const SampleOutputs out_;
    EscapeQueue escapes_;
    int32_t col_[kLanes];
    static constexpr int kPendingCapacity = 256;
    int32_t pending_[kPendingCapacity];
    int pendingCount_ = 0;
    int pendingNext_ = 0;
    int32_t scanned_ = 0;
    int active_ = 0;
    int64_t iterations_ = 0;
};

}  // namespace

int64_t IterateSampleRowCounted(const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                                int32_t sampleRows, float* smoothIter, float* stripeAvg,
                                float* tiaAvg) {
    const kernel::SampleRowSetup setup =
        kernel::MakeSampleRowSetup(params, sampleRow, sampleCols, sampleRows);
    const kernel::SampleOutputs out{smoothIter, stripeAvg, tiaAvg};
    // Whole groups of four go through the vector loop, the rest one at a time.
    const int32_t vectorColumns = sampleCols - sampleCols % 4;
    int64_t iterations = setup.sums ? VectorRowKernel<true>(setup, vectorColumns, out).Run()
                                    : VectorRowKernel<false>(setup, vectorColumns, out).Run();
    for (int32_t col = vectorColumns; col < sampleCols; ++col) {
        iterations += kernel::IterateSample(setup, col, out);
    }
    return iterations;
}

void IterateSampleRow(const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                      int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg) {
    IterateSampleRowCounted(params, sampleRow, sampleCols, sampleRows, smoothIter, stripeAvg, tiaAvg);
}

}  // namespace fractal
