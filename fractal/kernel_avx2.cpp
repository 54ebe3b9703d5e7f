// The AVX2 + FMA path of the escape-time kernel.
//
// Each lane of a four-wide double vector carries one sample, and three
// vectors are in flight at once, so that independent steps fill the latency
// of each z <- z^2 + c chain. A sample goes through two stages:
//
// - The opening: blocks of twelve samples that start together. The first 32
//   iterations (or up to the limit) test escapes only; most samples of a wide
//   view end there, and a block settles them all at once. A block whose
//   samples all run past 32 goes on in lockstep until the first of them
//   finishes, taking Brent's reference points once for the whole block.
// - The long run: the samples still going when their block ends continue in
//   lanes that are refilled as they finish, so no lane idles while a slow
//   neighbour runs to the limit. All lanes step once per pass, so a lane's i
//   is the pass less the pass it started at: no vector counter, and Brent's
//   reference points and the limit fall on passes known in advance.
//
// Each sample gets exactly the values the scalar reference defines.
#include <immintrin.h>

#include <algorithm>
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

// Idle lanes hold NaN, which the fast loop's tests pass over (see FastTests).
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int64_t kPeriodStart = kernel::kPeriodStart;
// (zx - refX)^2 below this is necessary for a squared distance below the
// periodicity epsilon: the epsilon with a margin for rounding.
constexpr double kNearSquared = 1.000001e-28;

// Vectors in flight: enough independent chains to cover the FMA latency.
constexpr int kVectors = 3;
constexpr int kLanes = 4 * kVectors;

// One lane set, the others clear: blends that touch a single lane.
alignas(32) constexpr int64_t kLaneMasks[4][4] = {
    {-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, -1}};

__m256d LaneMask(int lane) { return _mm256_load_pd(reinterpret_cast<const double*>(kLaneMasks[lane])); }

// A lane mask from four bits (bit k set: lane k all ones).
__m256d LaneBits(unsigned bits) {
    const __m256i lanes = _mm256_setr_epi64x(1, 2, 4, 8);
    return _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(_mm256_set1_epi64x(bits), lanes), lanes));
}

// The state of all lanes, kept in registers while the loop runs. There is no
// per-lane counter: every lane steps once per pass, so a lane's i is the pass
// number less `start`, the pass at which it was (or would have been) at
// i = 32 (see VectorRowKernel). `refAt` is the pass of the lane's next Brent
// reference.
// Both hold whole numbers as doubles (exact far beyond any pass count), so a
// compare with the broadcast pass finds the lanes due. An idle lane holds NaN
// in z, which fails every test, and +inf in refAt. (The opening uses the same
// struct without start and refAt.)
struct Lanes {
    __m256d zx[kVectors], zy[kVectors], cx[kVectors], refX[kVectors], refY[kVectors];
    __m256d start[kVectors], refAt[kVectors];
    __m256d stripe[kVectors], tia[kVectors], prevModulus[kVectors], cAbs[kVectors];
};

// Per lane of all vectors, what a finishing sample needs from them.
struct alignas(32) LaneValues {
    double p[kLanes], stripe[kLanes], tia[kLanes];
};

// The pass of an idle lane's events: never.
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// Escaped samples waiting for their smooth count. The count's two
// logarithms form a long chain of dependent operations; taken right as
// samples escape, each would stall the loop around it, while a queue of them
// taken together keeps the core busy with independent groups of four.
class EscapeQueue {
public:
    explicit EscapeQueue(const SampleRowSetup& setup, const SampleOutputs& out)
        : maxIterations_(setup.maxIterations), out_(out) {}

    // One sample: it takes the next lane of the last group.
    void Push(int32_t col, int32_t i, double p) {
        if (count_ == kCapacity) Flush();
        col_[count_] = col;
        i_[count_] = i;
        p_[count_] = p;
        lanes_[count_ / 4] |= 1u << (count_ % 4);
        ++count_;
    }

    // A group of four lanes at the columns `cols`, of which those in the
    // mask `lanes` are samples; the others are not written.
    void PushFour(const int32_t* cols, unsigned lanes, __m256d i, __m256d p) {
        count_ = (count_ + 3) & ~3;  // a group of its own
        if (count_ == kCapacity) Flush();
        std::copy(cols, cols + 4, col_ + count_);
        _mm256_store_pd(i_ + count_, i);
        _mm256_store_pd(p_ + count_, p);
        // Columns of the opening's queue ascend, so a span of three is four
        // neighbours, which take one store.
        const bool neighbours = lanes == 15 && cols[3] - cols[0] == 3;
        lanes_[count_ / 4] = lanes | (neighbours ? kNeighbours : 0u);
        count_ += 4;
    }

    void Flush() {
        alignas(16) float counts[4];
        for (int k = 0; k < count_; k += 4) {
            const unsigned lanes = lanes_[k / 4] & 15;
            const bool neighbours = (lanes_[k / 4] & kNeighbours) != 0;
            lanes_[k / 4] = 0;
            // Lanes without a sample get a harmless i = 0 and filler P.
            const __m256d real = LaneBits(lanes);
            const __m256d i = _mm256_and_pd(_mm256_load_pd(i_ + k), real);
            const __m256d p = _mm256_blendv_pd(_mm256_set1_pd(kernel::kFillerModulus), _mm256_load_pd(p_ + k), real);
            const __m128 smooth = kernel::SmoothCounts(i, p, maxIterations_);
            if (neighbours) {
                _mm_storeu_ps(out_.smoothIter + col_[k], smooth);
                continue;
            }
            _mm_store_ps(counts, smooth);
            for (unsigned bits = lanes; bits != 0; bits &= bits - 1) {
                const int j = __builtin_ctz(bits);
                out_.smoothIter[col_[k + j]] = counts[j];
            }
        }
        count_ = 0;
    }

private:
    static constexpr int kCapacity = 64;
    static constexpr unsigned kNeighbours = 16;  // beside the four lane bits
    const int32_t maxIterations_;
    const SampleOutputs out_;
    int count_ = 0;
    int32_t col_[kCapacity];
    unsigned lanes_[kCapacity / 4] = {};
    // Cleared, so that the unused lanes of a group read defined values
    // (which Flush then replaces).
    alignas(32) double i_[kCapacity] = {};
    alignas(32) double p_[kCapacity] = {};
};

template <bool kSums>
class VectorRowKernel {
public:
    VectorRowKernel(const SampleRowSetup& setup, int32_t columns, const SampleOutputs& out,
                    double nearSquared = kNearSquared)
        : setup_(setup), columns_(columns), out_(out), nearSquared_(nearSquared), escapes_(setup, out) {
        std::fill(std::begin(col_), std::end(col_), -1);
        std::fill(std::begin(lastPass_), std::end(lastPass_), kNever);
    }

    // Returns the iterations run by all samples of the vector columns.
    int64_t Run() {
        Lanes r;
        for (int v = 0; v < kVectors; ++v) {
            SetIdle(r, v, _mm256_castsi256_pd(_mm256_set1_epi64x(-1)));
            for (int lane = 0; lane < 4; ++lane) Refill(r, v, lane);
        }
        while (active_ > 0) {
            if (RunUntilStop(r)) {
                FinishAtLimit(r);
            } else {
                SettlePass(r);
            }
        }
        escapes_.Flush();
        return iterations_;
    }

private:
    // The state of a sample that goes on past the opening, at its i (32 or
    // more) before that iteration's tests.
    struct Survivor {
        int32_t col;
        int32_t i;
        double zx, zy, refX, refY, stripe, tia, prevModulus;
    };

    // ---- the long run: i >= 32, lanes refilled as they finish --------------------
    //
    // All lanes step once per pass, so a lane's i is pass_ - start_ + 32: the
    // vectors carry no counter. The only per-lane bookkeeping left, Brent's
    // reference points (i = 62, 126, 254, ...) and the iteration limit, falls
    // on passes known in advance: each pass compares its number with one
    // scalar (the earlier of the earliest reference pass and the earliest
    // last pass of any lane), and the work for them runs only on those rare
    // passes.

    // Runs passes until a lane may have escaped or closed its orbit (returns
    // false, with that pass's step left undone for all lanes), or until the pass
    // `limitAt_`, some lane's last, has passed its tests and taken its
    // references (returns true, its step left undone). References are taken
    // inside the loop, on the rare pass that is some lane's reference point.
    bool RunUntilStop(Lanes& r) {
        const __m256d cy = _mm256_set1_pd(setup_.y);
        const __m256d bailout = _mm256_set1_pd(setup_.bailoutSquared);
        const __m256d nearSquared = _mm256_set1_pd(nearSquared_);
        int64_t nextEvent = std::min(refAt_, limitAt_);
        for (int64_t pass = pass_;; ++pass) {
            __m256d zy2[kVectors], p[kVectors];
            if (TestsFire(r, zy2, p, bailout, nearSquared)) {
                pass_ = pass;
                return false;
            }
            if (pass == nextEvent) {
                if (pass == refAt_) TakeReferences(r, pass);
                if (pass == limitAt_) {
                    pass_ = pass;
                    return true;
                }
                nextEvent = std::min(refAt_, limitAt_);
            }
            for (int v = 0; v < kVectors; ++v) {
                if constexpr (kSums) AddOrbitSums(r, v, p[v]);
                Step(r, v, zy2[v], cy);
            }
        }
    }

    // Lanes whose reference point is this pass take z as their reference (a
    // blend under the mask of those lanes) and move refAt to the next one:
    // after i = 2^n - 2 comes 2i + 2, that is pass + (pass - start) + 34.
    // refAt_ becomes the earliest refAt of all lanes (a horizontal min).
    void TakeReferences(Lanes& r, int64_t pass) {
        const __m256d now = _mm256_set1_pd(static_cast<double>(pass));
        const __m256d step = _mm256_set1_pd(static_cast<double>(pass + 34));
        __m256d earliest = _mm256_set1_pd(std::numeric_limits<double>::infinity());
        for (int v = 0; v < kVectors; ++v) {
            const __m256d due = _mm256_cmp_pd(r.refAt[v], now, _CMP_EQ_OQ);
            r.refX[v] = _mm256_blendv_pd(r.refX[v], r.zx[v], due);
            r.refY[v] = _mm256_blendv_pd(r.refY[v], r.zy[v], due);
            const __m256d next = _mm256_add_pd(_mm256_sub_pd(now, r.start[v]), step);
            r.refAt[v] = _mm256_blendv_pd(r.refAt[v], next, due);
            earliest = _mm256_min_pd(earliest, r.refAt[v]);
        }
        const __m128d half = _mm_min_pd(_mm256_castpd256_pd128(earliest), _mm256_extractf128_pd(earliest, 1));
        const double at = _mm_cvtsd_f64(_mm_min_sd(half, _mm_unpackhi_pd(half, half)));
        refAt_ = at < 9e18 ? static_cast<int64_t>(at) : kNever;
    }

    // Pass limitAt_ has passed its tests and taken its references: every lane
    // steps, and lanes that have now reached the limit are inside with their
    // sums over all iterations. limitAt_ is a lower bound (a lane that
    // finishes early does not raise it), so there may be none.
    void FinishAtLimit(Lanes& r) {
        StepAll(r);
        const int64_t last = pass_++;
        for (int v = 0; v < kVectors; ++v) {
            alignas(32) double stripe[4], tia[4];
            if constexpr (kSums) {
                _mm256_store_pd(stripe, r.stripe[v]);
                _mm256_store_pd(tia, r.tia[v]);
            }
            for (int lane = 0; lane < 4; ++lane) {
                if (lastPass_[4 * v + lane] != last) continue;
                WriteEnded(Ending::Limit, col_[4 * v + lane], setup_.maxIterations, 0.0,
                           kSums ? stripe[lane] : 0.0, kSums ? tia[lane] : 0.0);
                Refill(r, v, lane);
            }
        }
        limitAt_ = *std::min_element(std::begin(lastPass_), std::end(lastPass_));
    }

    // The loop stopped at pass_ because some lane may have finished: the exact
    // tests decide. Finished lanes are written and refilled (a sample joins a
    // lane only if it goes on past this pass); then the pass completes (its
    // references, the limit, the step) and the fast loop goes on.
    void SettlePass(Lanes& r) {
        FinishLanes(r);
        if (pass_ == refAt_) TakeReferences(r, pass_);
        if (pass_ == limitAt_) {
            FinishAtLimit(r);
            return;
        }
        StepAll(r);
        ++pass_;
    }

    // The update of a pass outside the fast loop: every lane adds its sums
    // and steps.
    void StepAll(Lanes& r) const {
        const __m256d cy = _mm256_set1_pd(setup_.y);
        for (int v = 0; v < kVectors; ++v) {
            const __m256d zy2 = _mm256_mul_pd(r.zy[v], r.zy[v]);
            if constexpr (kSums) AddOrbitSums(r, v, _mm256_fmadd_pd(r.zx[v], r.zx[v], zy2));
            Step(r, v, zy2, cy);
        }
    }

    // Writes and refills the lanes that finish at pass_ by the exact tests.
    // The tests of all vectors are gathered into twelve-bit masks first, so
    // only the finished lanes are visited, with no branch per vector.
    void FinishLanes(Lanes& r) {
        LaneValues values;
        unsigned periodic = 0, escaped = 0, broken = 0;
        for (int v = 0; v < kVectors; ++v) {
            const __m256d p = _mm256_fmadd_pd(r.zx[v], r.zx[v], _mm256_mul_pd(r.zy[v], r.zy[v]));
            periodic |= static_cast<unsigned>(_mm256_movemask_pd(Periodic(r, v))) << (4 * v);
            escaped |= static_cast<unsigned>(_mm256_movemask_pd(Escaped(p))) << (4 * v);
            broken |= static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(p, p, _CMP_UNORD_Q))) << (4 * v);
            _mm256_store_pd(values.p + 4 * v, p);
            if constexpr (kSums) {
                _mm256_store_pd(values.stripe + 4 * v, r.stripe[v]);
                _mm256_store_pd(values.tia + 4 * v, r.tia[v]);
            }
        }
        for (unsigned bits = periodic | escaped | broken; bits != 0; bits &= bits - 1) {
            const int k = __builtin_ctz(bits);
            if (col_[k] < 0) continue;  // idle lanes are NaN
            FinishLane(r, k, values, periodic >> k & 1, escaped >> k & 1);
        }
    }

    // The finishing tests of the fast loop, as the sign of a difference each:
    // R^2 - P is negative exactly when P > R^2, and (zx - refX)^2 - near^2,
    // fused, when the real parts of z and its reference are that close. The
    // squared distance to the reference is below epsilon only then (near^2 is
    // a hair above it), so the one difference stands in for the distance;
    // when a test fires, the exact tests settle the pass. Every lane here is
    // at i >= 32, so the periodicity test is on in all of them. The lower of
    // the two is negative when either is. A NaN (idle lanes; an orbit that
    // overflowed, which then runs to the limit, as the algorithm would run
    // it) fires nothing: the minimum of a NaN and x is x, and the caller
    // folds these results into its running minimum as the first operand.
    static __m256d FastTests(const Lanes& r, int v, __m256d p, __m256d bailout, __m256d nearSquared) {
        const __m256d ex = _mm256_sub_pd(r.zx[v], r.refX[v]);
        return _mm256_min_pd(_mm256_sub_pd(bailout, p), _mm256_fmsub_pd(ex, ex, nearSquared));
    }

    // One pass's squares zy^2 and P for every vector, and whether the fast
    // tests fire in any lane.
    static bool TestsFire(const Lanes& r, __m256d* zy2, __m256d* p, __m256d bailout, __m256d nearSquared) {
        __m256d lowest = _mm256_setzero_pd();
        for (int v = 0; v < kVectors; ++v) {
            zy2[v] = _mm256_mul_pd(r.zy[v], r.zy[v]);
            p[v] = _mm256_fmadd_pd(r.zx[v], r.zx[v], zy2[v]);
            lowest = _mm256_min_pd(FastTests(r, v, p[v], bailout, nearSquared), lowest);
        }
        return !_mm256_testz_pd(lowest, lowest);
    }

    // Lanes whose orbit came back to the reference point; an ordered compare
    // is false for the NaN of idle lanes.
    static __m256d Periodic(const Lanes& r, int v) {
        const __m256d ex = _mm256_sub_pd(r.zx[v], r.refX[v]);
        const __m256d ey = _mm256_sub_pd(r.zy[v], r.refY[v]);
        const __m256d dist = _mm256_fmadd_pd(ex, ex, _mm256_mul_pd(ey, ey));
        return _mm256_cmp_pd(dist, _mm256_set1_pd(kernel::kPeriodEpsilon), _CMP_LT_OQ);
    }

    __m256d Escaped(__m256d p) const {
        return _mm256_cmp_pd(p, _mm256_set1_pd(setup_.bailoutSquared), _CMP_GT_OQ);
    }

    // Writes and refills lane k (of all vectors), which finished in this
    // pass. The periodicity test comes before the escape test, so it wins a
    // tie. A lane that neither exact test finishes here has an orbit that
    // overflowed to NaN (possible only with absurd bailout radii or
    // coordinates), settled now as the limit it would run to.
    void FinishLane(Lanes& r, int k, const LaneValues& values, bool periodic, bool escaped) {
        const int32_t i = static_cast<int32_t>(pass_ - start_[k] + kPeriodStart);
        const Ending ending = periodic ? Ending::Closed : escaped ? Ending::Escaped : Ending::Limit;
        WriteEnded(ending, col_[k], i, values.p[k], kSums ? values.stripe[k] : 0.0, kSums ? values.tia[k] : 0.0);
        Refill(r, k / 4, k % 4);
    }

    // How an iterated sample ended. An orbit that overflowed to NaN can
    // neither escape nor close: the algorithm runs it to the limit.
    enum class Ending { Closed, Escaped, Limit };

    // Writes a sample that ended at iteration i (P: its squared modulus
    // there) and counts its iterations.
    void WriteEnded(Ending ending, int32_t col, int32_t i, double p, double stripe, double tia) {
        switch (ending) {
        case Ending::Closed:
            iterations_ += i;
            WriteInside(col, stripe, tia, i);
            break;
        case Ending::Limit:
            iterations_ += setup_.maxIterations;
            WriteInside(col, stripe, tia, setup_.maxIterations);
            break;
        case Ending::Escaped:
            WriteEscape(col, i, p, stripe, tia);
            break;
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

    // A sample escaped at iteration i with squared modulus p: the averages
    // now, the smooth count later in a batch.
    void WriteEscape(int32_t col, int32_t i, double p, double stripe, double tia) {
        iterations_ += i;
        // Without sums the averages are 0 / (i + 1): no division needed.
        if constexpr (kSums) {
            out_.WriteEscapedAverages(col, i, stripe, tia);
        } else {
            out_.stripeAvg[col] = out_.tiaAvg[col] = 0.0f;
        }
        escapes_.Push(col, i, p);
    }
    // z <- z^2 + c for vector v: fused zx*zx - zy^2, then + x; fused 2zy*zx + y.
    static void Step(Lanes& r, int v, __m256d zy2, __m256d cy) {
        const __m256d nextX = _mm256_add_pd(_mm256_fmsub_pd(r.zx[v], r.zx[v], zy2), r.cx[v]);
        r.zy[v] = _mm256_fmadd_pd(_mm256_add_pd(r.zy[v], r.zy[v]), r.zx[v], cy);
        r.zx[v] = nextX;
    }

    // Stripe and TIA terms of vector v; only compiled in for those styles.
    static void AddOrbitSums(Lanes& r, int v, __m256d p) {
        const __m256d half = _mm256_set1_pd(0.5);
        const __m256d tiny = _mm256_set1_pd(1e-30);
        const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
        const __m256d sine = _mm256_div_pd(_mm256_mul_pd(_mm256_add_pd(r.zx[v], r.zx[v]), r.zy[v]),
                                           _mm256_max_pd(p, tiny));
        r.stripe[v] = _mm256_add_pd(r.stripe[v], _mm256_fmadd_pd(half, sine, half));
        // |z| of the previous iterate is the square root taken one step ago.
        const __m256d prev = r.prevModulus[v];
        const __m256d modulus = _mm256_sqrt_pd(p);
        const __m256d low = _mm256_and_pd(_mm256_sub_pd(prev, r.cAbs[v]), absMask);
        const __m256d high = _mm256_add_pd(prev, r.cAbs[v]);
        const __m256d t = _mm256_div_pd(_mm256_sub_pd(modulus, low), _mm256_max_pd(_mm256_sub_pd(high, low), tiny));
        const __m256d clamped = _mm256_min_pd(_mm256_max_pd(t, _mm256_setzero_pd()), _mm256_set1_pd(1.0));
        r.tia[v] = _mm256_add_pd(r.tia[v], clamped);
        r.prevModulus[v] = modulus;
    }

    // Puts the next sample that survived the opening into lane `lane` of
    // vector v, at its i with its state, or parks the lane as idle when the
    // row has none left. Only that lane of each vector changes.
    void Refill(Lanes& r, int v, int lane) {
        const Survivor* s = NextSurvivor();
        while (s != nullptr && FinishesOnArrival(*s)) s = NextSurvivor();
        const int32_t col = s != nullptr ? s->col : -1;
        const bool wasActive = col_[4 * v + lane] >= 0;
        col_[4 * v + lane] = col;
        active_ += (col >= 0) - wasActive;
        const __m256d m = LaneMask(lane);
        if (col < 0) {
            SetIdle(r, v, m);
            lastPass_[4 * v + lane] = kNever;
            return;
        }
        const auto put = [m](__m256d& target, double value) {
            target = _mm256_blendv_pd(target, _mm256_set1_pd(value), m);
        };
        const double x = kernel::SampleX(setup_, col);
        put(r.cx[v], x);
        put(r.zx[v], s->zx);
        put(r.zy[v], s->zy);
        put(r.refX[v], s->refX);
        put(r.refY[v], s->refY);
        // At iteration s->i now (the lane's i is pass - start + 32); the
        // next reference point 2^n - 2 is at or after it, the last pass at
        // i = maxIterations - 1. A refill never moves limitAt_ later than a
        // lane already running, but its reference may come first.
        const int k = 4 * v + lane;
        start_[k] = pass_ - (s->i - kPeriodStart);
        put(r.start[v], static_cast<double>(start_[k]));
        const int64_t refAt = pass_ + NextReferencePoint(s->i) - s->i;
        put(r.refAt[v], static_cast<double>(refAt));
        refAt_ = std::min(refAt_, refAt);
        lastPass_[k] = pass_ + setup_.maxIterations - 1 - s->i;
        limitAt_ = std::min(limitAt_, lastPass_[k]);
        if constexpr (kSums) {
            put(r.stripe[v], s->stripe);
            put(r.tia[v], s->tia);
            put(r.prevModulus[v], s->prevModulus);
            put(r.cAbs[v], kernel::Modulus(x, setup_.y));
        }
    }

    // Brent's reference points are i = 2^n - 2; the first at or after i.
    static int32_t NextReferencePoint(int32_t i) {
        int32_t point = 2 * kPeriodStart - 2;
        while (point < i) point = 2 * point + 2;
        return point;
    }

    // A sample that finishes at its i, the pass it would join a lane at, is
    // settled here by the same exact tests as FinishLanes, in the same order;
    // so the lanes only ever hold samples that this pass's tests pass.
    bool FinishesOnArrival(const Survivor& s) {
        const double ex = s.zx - s.refX, ey = s.zy - s.refY;
        const double p = std::fma(s.zx, s.zx, s.zy * s.zy);
        Ending ending;
        if (std::fma(ex, ex, ey * ey) < kernel::kPeriodEpsilon) {
            ending = Ending::Closed;
        } else if (p > setup_.bailoutSquared) {
            ending = Ending::Escaped;
        } else if (std::isnan(p)) {
            ending = Ending::Limit;
        } else {
            return false;
        }
        WriteEnded(ending, s.col, s.i, p, s.stripe, s.tia);
        return true;
    }

    // Idle lanes hold NaN, which fails every test: they never finish. Their
    // sums stay finite but are never read.
    static void SetIdle(Lanes& r, int v, __m256d m) {
        const __m256d nan = _mm256_set1_pd(kNaN);
        for (__m256d* target : {&r.zx[v], &r.zy[v], &r.cx[v], &r.refX[v], &r.refY[v], &r.start[v]}) {
            *target = _mm256_blendv_pd(*target, nan, m);
        }
        r.refAt[v] = _mm256_blendv_pd(r.refAt[v], _mm256_set1_pd(std::numeric_limits<double>::infinity()), m);
        if constexpr (kSums) {
            for (__m256d* target : {&r.stripe[v], &r.tia[v], &r.prevModulus[v], &r.cAbs[v]}) {
                *target = _mm256_andnot_pd(m, *target);
            }
        }
    }

    // ---- the opening: the first 32 iterations ----------------------------------
    //
    // Most samples of a wide view escape within a few iterations. Refilling a
    // lane for each of them would cost more than their iterations, so the
    // first min(32, limit) iterations run in blocks of twelve samples (three
    // vectors, all lanes at the same i) taken from the queue the shortcut
    // leaves. Before i = 32 there is no periodicity test, and of Brent's
    // references only the one at i = 30 is ever compared against, so the
    // opening tests escapes only and keeps z at i = 30 as the reference.
    // A block ends when its last lane escapes; the samples still running at
    // i = 32 queue up, with their state, for the refilled lanes above (after
    // running on together while none of them finishes, if all twelve are).

    // The next sample to refill a lane with, or null when the row has none left.
    const Survivor* NextSurvivor() {
        while (survivorNext_ == survivorCount_) {
            if (scanned_ >= columns_) return nullptr;
            ScanColumns();
            survivorCount_ = survivorNext_ = 0;
            for (int k = 0; k < pendingCount_; k += kLanes) {
                RunOpening(pending_ + k, std::min(kLanes, pendingCount_ - k));
            }
        }
        return &survivors_[survivorNext_++];
    }

    // What the opening keeps of each lane: its iteration count and, from the
    // pass it escapes in, its squared modulus and sums. A lane counts the
    // passes it is still running after its test, so an escaped lane's count
    // is its escape index and a survivor's the opening's length. The values
    // are taken without a branch: `now` (the lanes escaping in this pass) is
    // all ones in exactly one pass of each escaping lane, so or-ing in the
    // masked values leaves each lane the ones of that pass. Escaped lanes
    // keep iterating (towards infinity, then NaN) but are no longer read.
    struct OpeningState {
        __m256i count[kVectors];
        __m256d p[kVectors], stripe[kVectors], tia[kVectors];
    };

    // Runs the opening for up to twelve columns; unused lanes iterate with a
    // real part of 0, but stay out of `running`, so nothing of them is
    // counted or read.
    void RunOpening(const int32_t* cols, int count) {
        Lanes g;
        OpeningState e;
        __m256d running[kVectors];
        const __m256d zero = _mm256_setzero_pd();
        const __m256d cy = _mm256_set1_pd(setup_.y);
        const __m256d step = _mm256_set1_pd(setup_.dx);
        const __m256d origin = _mm256_set1_pd(setup_.x0);
        for (int v = 0; v < kVectors; ++v) {
            running[v] = LaneBits(((1u << count) - 1) >> (4 * v) & 15);
            // x = col * dx + x0, fused as in kernel::SampleX. The columns
            // past `count` are whatever the queue holds there (it is padded
            // for this read); their real parts are cleared to 0.
            const __m128i col = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cols + 4 * v));
            g.cx[v] = _mm256_and_pd(_mm256_fmadd_pd(_mm256_cvtepi32_pd(col), step, origin), running[v]);
            g.zx[v] = g.zy[v] = g.refX[v] = g.refY[v] = zero;
            e.count[v] = _mm256_setzero_si256();
            e.p[v] = zero;
            if constexpr (kSums) {
                g.stripe[v] = g.tia[v] = g.prevModulus[v] = zero;
                e.stripe[v] = e.tia[v] = zero;
                // |c| with the same fused rounding as kernel::Modulus.
                g.cAbs[v] = _mm256_sqrt_pd(_mm256_fmadd_pd(g.cx[v], g.cx[v], _mm256_mul_pd(cy, cy)));
            }
        }
        // P > R^2 as an integer compare of the bits, as in the long run (a
        // lane's orbit may overflow after it escaped; it is out of `running`).
        const __m256i bailoutBits = _mm256_castpd_si256(_mm256_set1_pd(setup_.bailoutSquared));
        const int32_t length = std::min(kPeriodStart, static_cast<int64_t>(setup_.maxIterations));
        for (int32_t i = 0; i < length; ++i) {
            __m256d zy2[kVectors], p[kVectors];
            __m256d anyRunning = zero;
            for (int v = 0; v < kVectors; ++v) {
                zy2[v] = _mm256_mul_pd(g.zy[v], g.zy[v]);
                p[v] = _mm256_fmadd_pd(g.zx[v], g.zx[v], zy2[v]);
                const __m256d now = _mm256_and_pd(
                    _mm256_castsi256_pd(_mm256_cmpgt_epi64(_mm256_castpd_si256(p[v]), bailoutBits)), running[v]);
                running[v] = _mm256_xor_pd(running[v], now);
                e.count[v] = _mm256_sub_epi64(e.count[v], _mm256_castpd_si256(running[v]));
                e.p[v] = _mm256_or_pd(e.p[v], _mm256_and_pd(p[v], now));
                if constexpr (kSums) {
                    e.stripe[v] = _mm256_or_pd(e.stripe[v], _mm256_and_pd(g.stripe[v], now));
                    e.tia[v] = _mm256_or_pd(e.tia[v], _mm256_and_pd(g.tia[v], now));
                }
                anyRunning = _mm256_or_pd(anyRunning, running[v]);
            }
            if (_mm256_testz_pd(anyRunning, anyRunning)) break;
            if (i == kPeriodStart - 2) TakeBlockReferences(g);
            for (int v = 0; v < kVectors; ++v) {
                if constexpr (kSums) AddOrbitSums(g, v, p[v]);
                Step(g, v, zy2[v], cy);
            }
        }
        unsigned stillRunning = 0;
        for (int v = 0; v < kVectors; ++v) {
            stillRunning |= static_cast<unsigned>(_mm256_movemask_pd(running[v])) << (4 * v);
        }
        WriteOpeningEscapes(e, cols, count, stillRunning);
        if (stillRunning == 0) return;
        const bool extend = stillRunning == (1u << kLanes) - 1 && setup_.maxIterations > kPeriodStart;
        KeepOpeningSurvivors(g, cols, stillRunning, extend ? ExtendOpening(g) : length);
    }

    // A block whose lanes all run at i = 32 (most blocks of a deep view) goes
    // on in lockstep until one of its samples finishes: Brent's reference
    // points (62, 126, ...) are then one step for the whole block, where in
    // the refilled lanes each would be a stop of the loop for each sample.
    // The loop and its tests are those of the long run; at the first pass
    // whose tests fire, or at the limit, the lanes become survivors at that
    // i, where their arrival settles what fired. Returns that i.
    int32_t ExtendOpening(Lanes& g) const {
        const __m256d cy = _mm256_set1_pd(setup_.y);
        const __m256d bailout = _mm256_set1_pd(setup_.bailoutSquared);
        const __m256d nearSquared = _mm256_set1_pd(nearSquared_);
        int32_t i = kPeriodStart;
        for (int32_t reference = 2 * kPeriodStart - 2; i < setup_.maxIterations; ++i) {
            __m256d zy2[kVectors], p[kVectors];
            if (TestsFire(g, zy2, p, bailout, nearSquared)) break;
            if (i == reference) {
                TakeBlockReferences(g);
                reference = 2 * reference + 2;
            }
            for (int v = 0; v < kVectors; ++v) {
                if constexpr (kSums) AddOrbitSums(g, v, p[v]);
                Step(g, v, zy2[v], cy);
            }
        }
        return i;
    }

    // A block's lanes are all at the same i: at a reference point z becomes
    // the reference of every lane.
    static void TakeBlockReferences(Lanes& g) {
        for (int v = 0; v < kVectors; ++v) {
            g.refX[v] = g.zx[v];
            g.refY[v] = g.zy[v];
        }
    }

    // Writes the outputs of the lanes of the first `count` that escaped; their
    // smooth counts go to the queue, four lanes at a time, and a vector
    // without an escaped lane (all of them on a deep view) adds nothing.
    void WriteOpeningEscapes(const OpeningState& e, const int32_t* cols, int count, unsigned stillRunning) {
        const unsigned all = (1u << count) - 1;
        const unsigned escaped = all & ~stillRunning;
        if (escaped == 0) return;
        alignas(16) float stripe[kLanes] = {}, tia[kLanes] = {};
        const __m256d one = _mm256_set1_pd(1.0);
        // Counts are small non-negative integers: under the exponent of 2^52
        // they are the low bits of that double, which converts them exactly.
        const __m256i twoTo52 = _mm256_castpd_si256(_mm256_set1_pd(4503599627370496.0));
        __m256i total = _mm256_setzero_si256();
        for (int v = 0; v < kVectors; ++v) {
            const unsigned bits = escaped >> (4 * v) & 15;
            if (bits == 0) continue;
            const __m256d at = _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(e.count[v], twoTo52)),
                                             _mm256_castsi256_pd(twoTo52));
            escapes_.PushFour(cols + 4 * v, bits, at, e.p[v]);
            total = _mm256_add_epi64(total, _mm256_and_si256(e.count[v], _mm256_castpd_si256(LaneBits(bits))));
            if constexpr (kSums) {
                // The sums hold the i terms of iterates 0..i-1; the divisor is i + 1.
                const __m256d divisor = _mm256_add_pd(at, one);
                _mm_store_ps(stripe + 4 * v, _mm256_cvtpd_ps(_mm256_div_pd(e.stripe[v], divisor)));
                _mm_store_ps(tia + 4 * v, _mm256_cvtpd_ps(_mm256_div_pd(e.tia[v], divisor)));
            }
        }
        alignas(32) int64_t sum[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(sum), total);
        iterations_ += sum[0] + sum[1] + sum[2] + sum[3];
        if (count == kLanes && escaped == all && cols[kLanes - 1] - cols[0] == kLanes - 1) {
            for (int v = 0; v < kVectors; ++v) {
                _mm_storeu_ps(out_.stripeAvg + cols[0] + 4 * v, _mm_load_ps(stripe + 4 * v));
                _mm_storeu_ps(out_.tiaAvg + cols[0] + 4 * v, _mm_load_ps(tia + 4 * v));
            }
            return;
        }
        for (unsigned bits = escaped; bits != 0; bits &= bits - 1) {
            const int j = __builtin_ctz(bits);
            out_.stripeAvg[cols[j]] = stripe[j];
            out_.tiaAvg[cols[j]] = tia[j];
        }
    }

    // Lanes still running after the opening's `i` iterations: inside when
    // that is the limit, otherwise queued with their state at i = 32.
    void KeepOpeningSurvivors(const Lanes& g, const int32_t* cols, unsigned bits, int32_t i) {
        alignas(32) double zx[kLanes], zy[kLanes], refX[kLanes], refY[kLanes];
        alignas(32) double stripe[kLanes], tia[kLanes], prevModulus[kLanes];
        for (int v = 0; v < kVectors; ++v) {
            _mm256_store_pd(zx + 4 * v, g.zx[v]);
            _mm256_store_pd(zy + 4 * v, g.zy[v]);
            _mm256_store_pd(refX + 4 * v, g.refX[v]);
            _mm256_store_pd(refY + 4 * v, g.refY[v]);
            if constexpr (kSums) {
                _mm256_store_pd(stripe + 4 * v, g.stripe[v]);
                _mm256_store_pd(tia + 4 * v, g.tia[v]);
                _mm256_store_pd(prevModulus + 4 * v, g.prevModulus[v]);
            }
        }
        for (; bits != 0; bits &= bits - 1) {
            const int j = __builtin_ctz(bits);
            const double s = kSums ? stripe[j] : 0.0, t = kSums ? tia[j] : 0.0;
            if (i == setup_.maxIterations) {
                iterations_ += i;
                WriteInside(cols[j], s, t, i);
            } else {
                survivors_[survivorCount_++] = {cols[j], i, zx[j], zy[j], refX[j], refY[j], s, t,
                                                kSums ? prevModulus[j] : 0.0};
            }
        }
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
        pendingCount_ = 0;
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
    const double nearSquared_;
    EscapeQueue escapes_;
    int32_t col_[kLanes];
    // Per lane: the pass at which it was at i = 32 and the pass of its last
    // iteration (kNever when idle).
    int64_t start_[kLanes] = {};
    int64_t lastPass_[kLanes];
    int64_t pass_ = 0;
    int64_t refAt_ = kNever;    // the earliest reference point of any lane
    int64_t limitAt_ = kNever;  // no lane's last pass comes before it
    static constexpr int kPendingCapacity = 256;
    int32_t pending_[kPendingCapacity + kLanes] = {};  // padded for RunOpening's whole-vector reads
    int pendingCount_ = 0;
    Survivor survivors_[kPendingCapacity];
    int survivorCount_ = 0;
    int survivorNext_ = 0;
    int32_t scanned_ = 0;
    int active_ = 0;
    int64_t iterations_ = 0;
};

}  // namespace

int64_t IterateSampleRowWithPrefilter(const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                                      int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg,
                                      double nearSquared) {
    const kernel::SampleRowSetup setup =
        kernel::MakeSampleRowSetup(params, sampleRow, sampleCols, sampleRows);
    const kernel::SampleOutputs out{smoothIter, stripeAvg, tiaAvg};
    // Whole groups of four go through the vector loop, the rest one at a time.
    const int32_t vectorColumns = sampleCols - sampleCols % 4;
    int64_t iterations = setup.sums ? VectorRowKernel<true>(setup, vectorColumns, out, nearSquared).Run()
                                    : VectorRowKernel<false>(setup, vectorColumns, out, nearSquared).Run();
    for (int32_t col = vectorColumns; col < sampleCols; ++col) {
        iterations += kernel::IterateSample(setup, col, out);
    }
    return iterations;
}

int64_t IterateSampleRowCounted(const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                                int32_t sampleRows, float* smoothIter, float* stripeAvg,
                                float* tiaAvg) {
    return IterateSampleRowWithPrefilter(params, sampleRow, sampleCols, sampleRows, smoothIter, stripeAvg,
                                         tiaAvg, kNearSquared);
}

void IterateSampleRow(const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                      int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg) {
    IterateSampleRowCounted(params, sampleRow, sampleCols, sampleRows, smoothIter, stripeAvg, tiaAvg);
}

}  // namespace fractal
