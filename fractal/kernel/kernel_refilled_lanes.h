#pragma once
// The fourth stage of the vector kernel: the long run. The samples still
// going when their block ends continue in lanes that are refilled as they
// finish, so no lane idles while a slow neighbour runs to the limit.
//
// All lanes step once per pass, so a lane's i is pass_ - start + 32: the
// vectors carry no counter. The only per-lane bookkeeping left, Brent's
// reference points (taken on the first pass of the periodicity stride on or
// after i = 62, 126, 254, ...) and the iteration limit, falls on passes known
// in advance: each pass compares its number with one scalar (the earlier of
// the next reference pass and the earliest last pass of any lane), and the
// work for them runs only on those rare passes. Passes off the stride test
// escapes alone.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

#include "fractal/kernel/kernel_finished_samples.h"
#include "fractal/kernel/kernel_lanes.h"
#include "fractal/kernel/kernel_shared.h"
#include "fractal/kernel/orbit_math.h"

namespace fractal::kernel {
namespace {  // instantiated per file, for the target that file is built for

// `Source` hands out the survivors of the opening: `const Survivor* Next()`,
// null when the row has none left.
template <class V, OrbitSum kSum, class Source>
class RefilledLanes {
    static constexpr bool kSums = kSum != OrbitSum::None;
    using Vec = typename V::Vec;
    using Mask = typename V::Mask;
    static constexpr int kVectors = Lanes<V, kSum>::kVectors;
    static constexpr int kLanes = Lanes<V, kSum>::kCount;

public:
    RefilledLanes(const SampleRowSetup& setup, double nearSquared, FinishedSamples<V, kSum>& finished,
                  Source& source)
        : setup_(setup), nearSquared_(nearSquared), finished_(finished), source_(source) {
        std::fill(std::begin(col_), std::end(col_), -1);
        std::fill(std::begin(lastPass_), std::end(lastPass_), kNever);
    }

    // Runs until the source and all lanes are empty.
    void Run() {
        Lanes<V, kSum> r;
        for (int v = 0; v < kVectors; ++v) {
            SetIdle(r, v, V::FromBits(V::kAllLanes));
            for (int lane = 0; lane < V::kWidth; ++lane) Refill(r, v, lane);
        }
        while (active_ > 0) {
            if (RunUntilStop(r)) {
                FinishAtLimit(r);
            } else {
                SettlePass(r);
            }
        }
    }

private:
    // The pass of an idle lane's events: never.
    static constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

    // Per lane of all vectors, what a finishing sample needs from them.
    struct alignas(64) LaneValues {
        double p[kLanes], stripe[kLanes], tia[kLanes];
    };

    // Runs passes until a lane may have escaped or closed its orbit (returns
    // false, with that pass's step left undone for all lanes), or until the
    // pass `limitAt_`, some lane's last, has passed its tests and taken its
    // references (returns true, its step left undone). References are taken
    // inside the loop, on the rare pass that is some lane's reference point.
    bool RunUntilStop(Lanes<V, kSum>& r) {
        const Vec cy = V::Set1(setup_.y);
        const Vec bailout = V::Set1(setup_.bailoutSquared);
        const Vec nearSquared = V::Set1(nearSquared_);
        int64_t nextEvent = NextEvent(pass_);
        for (int64_t pass = pass_;; ++pass) {
            Vec zy2[kVectors], p[kVectors];
            const bool fired = OnPeriodStride(pass) ? TestsFire(r, zy2, p, bailout, nearSquared)
                                                    : EscapesFire(r, zy2, p, bailout);
            if (fired) {
                pass_ = pass;
                return false;
            }
            if (pass == nextEvent) {
                if (ReferencesDue(pass)) TakeReferences(r, pass);
                if (pass == limitAt_) {
                    pass_ = pass;
                    return true;
                }
                nextEvent = NextEvent(pass + 1);
            }
            StepLanes<V, kSum>(r, zy2, p, cy);
        }
    }

    // References are taken on the first pass of the stride on or after the
    // earliest reference point of any lane (see kPeriodStride), from `pass` on.
    int64_t ReferencePass(int64_t pass) const {
        if (refAt_ == kNever) return kNever;
        const int64_t from = std::max(refAt_, pass);
        return (from + kPeriodStride - 1) / kPeriodStride * kPeriodStride;
    }
    bool ReferencesDue(int64_t pass) const { return pass >= refAt_ && OnPeriodStride(pass); }
    // The next pass from `pass` on at which the loop must look up from the step.
    int64_t NextEvent(int64_t pass) const { return std::min(ReferencePass(pass), limitAt_); }

    // Lanes whose reference point has come (this pass is on the stride) take
    // z as their reference (a select under the mask of those lanes) and move
    // refAt to the next point: after i = 2^n - 2 comes 2i + 2, that is
    // 2 refAt - start + 34 in passes, counted from the point and not from
    // this pass, so the windows keep doubling. refAt_ becomes the earliest
    // refAt of all lanes.
    void TakeReferences(Lanes<V, kSum>& r, int64_t pass) {
        const Vec after = V::Set1(static_cast<double>(pass + 1));
        const Vec step = V::Set1(34.0);
        Vec earliest = V::Set1(kInfinity);
        for (int v = 0; v < kVectors; ++v) {
            const Mask due = V::Lt(r.refAt[v], after);
            r.refX[v] = V::Select(due, r.zx[v], r.refX[v]);
            r.refY[v] = V::Select(due, r.zy[v], r.refY[v]);
            const Vec next = V::Add(V::Sub(V::Add(r.refAt[v], r.refAt[v]), r.start[v]), step);
            r.refAt[v] = V::Select(due, next, r.refAt[v]);
            earliest = V::Min(earliest, r.refAt[v]);
        }
        const double at = V::ReduceMin(earliest);
        refAt_ = at < 9e18 ? static_cast<int64_t>(at) : kNever;
    }

    // Pass limitAt_ has passed its tests and taken its references: every lane
    // steps, and lanes that have now reached the limit are inside with their
    // sums over all iterations. limitAt_ is a lower bound (a lane that
    // finishes early does not raise it), so there may be none.
    void FinishAtLimit(Lanes<V, kSum>& r) {
        StepAll(r);
        const int64_t last = pass_++;
        for (int v = 0; v < kVectors; ++v) {
            alignas(64) double stripe[V::kWidth], tia[V::kWidth];
            if constexpr (kSums) {
                V::Store(stripe, r.stripe[v]);
                V::Store(tia, r.tia[v]);
            }
            for (int lane = 0; lane < V::kWidth; ++lane) {
                const int k = V::kWidth * v + lane;
                if (lastPass_[k] != last) continue;
                finished_.Write(Ending::Limit, col_[k], setup_.maxIterations, 0.0, kSums ? stripe[lane] : 0.0,
                                kSums ? tia[lane] : 0.0);
                Refill(r, v, lane);
            }
        }
        limitAt_ = *std::min_element(std::begin(lastPass_), std::end(lastPass_));
    }

    // The loop stopped at pass_ because some lane may have finished: the exact
    // tests decide. Finished lanes are written and refilled (a sample joins a
    // lane only if it goes on past this pass); then the pass completes (its
    // references, the limit, the step) and the fast loop goes on.
    void SettlePass(Lanes<V, kSum>& r) {
        FinishLanes(r);
        if (ReferencesDue(pass_)) TakeReferences(r, pass_);
        if (pass_ == limitAt_) {
            FinishAtLimit(r);
            return;
        }
        StepAll(r);
        ++pass_;
    }

    // The update of a pass outside the fast loop.
    void StepAll(Lanes<V, kSum>& r) const {
        Vec zy2[kVectors], p[kVectors];
        for (int v = 0; v < kVectors; ++v) {
            zy2[v] = V::Mul(r.zy[v], r.zy[v]);
            p[v] = V::MulAdd(r.zx[v], r.zx[v], zy2[v]);
        }
        StepLanes<V, kSum>(r, zy2, p, V::Set1(setup_.y));
    }

    // Writes and refills the lanes that finish at pass_ by the exact tests
    // (the periodicity test only on the stride). The tests of all vectors are
    // gathered into bit masks first, so only the finished lanes are visited,
    // with no branch per vector.
    void FinishLanes(Lanes<V, kSum>& r) {
        LaneValues values;
        unsigned periodic = 0, escaped = 0, broken = 0;
        const Vec bailout = V::Set1(setup_.bailoutSquared);
        const bool onStride = OnPeriodStride(pass_);
        for (int v = 0; v < kVectors; ++v) {
            const Vec p = SquaredModulus<V>(r.zx[v], r.zy[v]);
            const int at = V::kWidth * v;
            if (onStride) periodic |= V::Bits(ClosesOrbit<V>(r.zx[v], r.zy[v], r.refX[v], r.refY[v])) << at;
            escaped |= V::Bits(Escapes<V>(p, bailout)) << at;
            broken |= V::Bits(V::IsNaN(p)) << at;
            V::Store(values.p + at, p);
            if constexpr (kSums) {
                V::Store(values.stripe + at, r.stripe[v]);
                V::Store(values.tia + at, r.tia[v]);
            }
        }
        for (unsigned bits = periodic | escaped | broken; bits != 0; bits &= bits - 1) {
            const int k = __builtin_ctz(bits);
            if (col_[k] < 0) continue;  // idle lanes are NaN
            FinishLane(r, k, values, periodic >> k & 1, escaped >> k & 1);
        }
    }

    // Writes and refills lane k (of all vectors), which finished in this
    // pass. The periodicity test comes before the escape test, so it wins a
    // tie. A lane that neither exact test finishes here has an orbit that
    // overflowed to NaN (possible only with absurd bailout radii or
    // coordinates), settled now as the limit it would run to.
    void FinishLane(Lanes<V, kSum>& r, int k, const LaneValues& values, bool periodic, bool escaped) {
        const int32_t i = static_cast<int32_t>(pass_ - start_[k] + kPeriodStart);
        const Ending ending = periodic ? Ending::Closed : escaped ? Ending::Escaped : Ending::Limit;
        finished_.Write(ending, col_[k], i, values.p[k], kSums ? values.stripe[k] : 0.0,
                        kSums ? values.tia[k] : 0.0);
        Refill(r, k / V::kWidth, k % V::kWidth);
    }

    // Puts the next survivor into lane `lane` of vector v, at its i with its
    // state, or parks the lane as idle when the row has none left. Only that
    // lane of each vector changes. A survivor that finishes at the i it would
    // join at is settled on arrival, so the lanes only ever hold samples that
    // this pass's tests pass.
    void Refill(Lanes<V, kSum>& r, int v, int lane) {
        const Survivor* s = source_.Next();
        while (s != nullptr && finished_.FinishesAt(*s)) s = source_.Next();
        const int k = V::kWidth * v + lane;
        const int32_t col = s != nullptr ? s->col : -1;
        const bool wasActive = col_[k] >= 0;
        col_[k] = col;
        active_ += (col >= 0) - wasActive;
        const Mask m = V::LaneMask(lane);
        if (col < 0) {
            SetIdle(r, v, m);
            lastPass_[k] = kNever;
            return;
        }
        const auto put = [m](Vec& target, double value) { target = V::Select(m, V::Set1(value), target); };
        const double x = SampleX<simd::Scalar>(setup_, col);
        put(r.cx[v], x);
        put(r.zx[v], s->zx);
        put(r.zy[v], s->zy);
        put(r.refX[v], s->refX);
        put(r.refY[v], s->refY);
        // At iteration s->i now (the lane's i is pass - start + 32); the
        // next reference point 2^n - 2 is at or after it (one the survivor
        // passed off the stride is skipped: its window is longer, no more),
        // the last pass at i = maxIterations - 1. A refill never moves
        // limitAt_ later than a lane already running, but its reference may
        // come first.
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
            // Through double and back, which is exact for single-precision values.
            const auto putFloat = [m](typename V::Floats& target, double value) {
                target = V::Narrow(V::Select(m, V::Set1(value), V::Widen(target)));
            };
            putFloat(r.prevModulus[v], s->prevModulus);
            putFloat(r.cAbs[v], Modulus<simd::Scalar>(x, setup_.y));
        }
    }

    // Brent's reference points are i = 2^n - 2; the first at or after i.
    static int64_t NextReferencePoint(int32_t i) {
        int64_t point = 2 * kPeriodStart - 2;
        while (point < i) point = 2 * point + 2;
        return point;
    }

    // Idle lanes hold NaN, which fails every test: they never finish. Their
    // sums stay finite but are never read.
    static void SetIdle(Lanes<V, kSum>& r, int v, Mask m) {
        const Vec nan = V::Set1(kNaN);
        for (Vec* target : {&r.zx[v], &r.zy[v], &r.cx[v], &r.refX[v], &r.refY[v], &r.start[v]}) {
            *target = V::Select(m, nan, *target);
        }
        r.refAt[v] = V::Select(m, V::Set1(kInfinity), r.refAt[v]);
        if constexpr (kSums) {
            for (Vec* target : {&r.stripe[v], &r.tia[v]}) *target = V::ZeroWhere(m, *target);
            for (typename V::Floats* target : {&r.prevModulus[v], &r.cAbs[v]}) {
                *target = V::Narrow(V::ZeroWhere(m, V::Widen(*target)));
            }
        }
    }

    const SampleRowSetup setup_;
    const double nearSquared_;
    FinishedSamples<V, kSum>& finished_;
    Source& source_;
    int32_t col_[kLanes];
    // Per lane: the pass at which it was at i = 32 and the pass of its last
    // iteration (kNever when idle).
    int64_t start_[kLanes] = {};
    int64_t lastPass_[kLanes];
    int64_t pass_ = 0;
    int64_t refAt_ = kNever;    // the earliest reference point of any lane
    int64_t limitAt_ = kNever;  // no lane's last pass comes before it
    int active_ = 0;
};

}  // namespace
}  // namespace fractal::kernel
