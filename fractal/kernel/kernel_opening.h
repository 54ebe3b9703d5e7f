#pragma once
// The second stage of the vector kernel: the first 32 iterations in blocks.
//
// Most samples of a wide view escape within a few iterations. Refilling a
// lane for each of them would cost more than their iterations, so the first
// min(32, limit) iterations run in blocks of kVectors vectors of samples, all
// lanes at the same i, taken from the queue the shortcut scan leaves. Before
// i = 32 there is no periodicity test, and of Brent's references only the one
// at i = 30 is ever compared against, so a block tests escapes only and keeps
// z at i = 30 as the reference. A block ends when its last lane escapes; the
// samples still running at i = 32 queue up, with their state, for the
// refilled lanes (after running on in lockstep while none of them finishes,
// if all of them are).
#include <algorithm>
#include <cstdint>

#include "fractal/kernel/kernel_finished_samples.h"
#include "fractal/kernel/kernel_lanes.h"
#include "fractal/kernel/kernel_lockstep.h"
#include "fractal/kernel/kernel_shared.h"
#include "fractal/kernel/orbit_math.h"

namespace fractal::kernel {
namespace {  // instantiated per file, for the target that file is built for

template <class V, OrbitSum kSum>
class OpeningBlocks {
    static constexpr bool kSums = kSum != OrbitSum::None;
    using Vec = typename V::Vec;
    using Mask = typename V::Mask;

    static constexpr int kVectors = Lanes<V, kSum>::kVectors;

public:
    static constexpr int kLanes = Lanes<V, kSum>::kCount;

    OpeningBlocks(const SampleRowSetup& setup, double nearSquared, FinishedSamples<V, kSum>& finished)
        : setup_(setup), nearSquared_(nearSquared), finished_(finished) {}

    // Runs one block for the first `count` (at most kLanes) of `cols`, which
    // must be readable for kLanes columns. Samples that go on past the
    // opening are appended to `survivors`; returns how many were.
    int Run(const int32_t* cols, int count, Survivor* survivors) {
        Lanes<V, kSum> g;
        Escape e;
        Mask running[kVectors];
        Start(g, e, running, cols, count);
        const int32_t length = std::min(kPeriodStart, setup_.maxIterations);
        const Vec cy = V::Set1(setup_.y);
        for (int32_t i = 0; i < length; ++i) {
            Vec zy2[kVectors], p[kVectors];
            if (!TestEscapes(g, e, running, zy2, p)) break;
            if (i == kPeriodStart - 2) TakeBlockReferences(g);
            StepLanes<V, kSum>(g, zy2, p, cy);
        }
        unsigned stillRunning = 0;
        for (int v = 0; v < kVectors; ++v) stillRunning |= V::Bits(running[v]) << (V::kWidth * v);
        WriteEscapes(e, cols, count, stillRunning);
        if (stillRunning == 0) return 0;
        const bool lockstep = stillRunning == FirstLanes(kLanes) && setup_.maxIterations > kPeriodStart;
        const int32_t i = lockstep ? RunLockstep<V, kSum>(g, setup_, nearSquared_) : length;
        return KeepSurvivors(g, cols, stillRunning, i, survivors);
    }

private:
    // What a block keeps of each lane: its iteration count and, from the
    // pass it escapes in, its squared modulus and sums. A lane counts the
    // passes it is still running after its test, so an escaped lane's count
    // is its escape index and a survivor's the opening's length. The values
    // are taken without a branch: `now` (the lanes escaping in this pass) is
    // set in exactly one pass of each escaping lane, so laying the values
    // over the zeros under it leaves each lane the ones of that pass. Escaped lanes keep
    // iterating (towards infinity, then NaN) but are no longer read.
    struct Escape {
        typename V::Count count[kVectors];
        Vec p[kVectors], stripe[kVectors], tia[kVectors];
    };

    // Unused lanes iterate with a real part of 0, but stay out of `running`,
    // so nothing of them is counted or read.
    void Start(Lanes<V, kSum>& g, Escape& e, Mask* running, const int32_t* cols, int count) const {
        const Vec zero = V::Zero();
        for (int v = 0; v < kVectors; ++v) {
            running[v] = V::FromBits(FirstLanes(count) >> (V::kWidth * v) & V::kAllLanes);
            // The columns past `count` are whatever the queue holds there
            // (it is padded for this read); their real parts are cleared.
            g.cx[v] = V::ZeroUnless(running[v], SampleX<V>(setup_, V::LoadColumns(cols + V::kWidth * v)));
            g.zx[v] = g.zy[v] = g.refX[v] = g.refY[v] = zero;
            e.count[v] = V::CountZero();
            e.p[v] = zero;
            if constexpr (kSums) {
                g.stripe[v] = g.tia[v] = zero;
                g.prevModulus[v] = V::Narrow(zero);
                e.stripe[v] = e.tia[v] = zero;
                g.cAbs[v] = V::Narrow(Modulus<V>(g.cx[v], setup_.y));
            }
        }
    }

    // One pass's escape test: lanes past the radius leave `running` with
    // their values kept in `e`. Returns false when no lane runs any more.
    // P > R^2 is compared as integers (see GtBits): a lane's orbit may
    // overflow to NaN after it escaped, but it is out of `running` then.
    bool TestEscapes(const Lanes<V, kSum>& g, Escape& e, Mask* running, Vec* zy2, Vec* p) const {
        const Vec bailout = V::Set1(setup_.bailoutSquared);
        Mask anyRunning = V::NoLanes();
        for (int v = 0; v < kVectors; ++v) {
            zy2[v] = V::Mul(g.zy[v], g.zy[v]);
            p[v] = V::MulAdd(g.zx[v], g.zx[v], zy2[v]);
            const Mask now = V::And(V::GtBits(p[v], bailout), running[v]);
            running[v] = V::AndNot(now, running[v]);
            e.count[v] = V::CountWhere(e.count[v], running[v]);
            e.p[v] = V::Overlay(now, p[v], e.p[v]);
            if constexpr (kSums) {
                e.stripe[v] = V::Overlay(now, g.stripe[v], e.stripe[v]);
                e.tia[v] = V::Overlay(now, g.tia[v], e.tia[v]);
            }
            anyRunning = V::Or(anyRunning, running[v]);
        }
        return !V::None(anyRunning);
    }

    // Writes the outputs of the lanes of the first `count` that escaped; their
    // smooth counts go to the queue a vector at a time, and a vector without
    // an escaped lane (all of them on a deep view) adds nothing. A block of
    // neighbouring columns that all escaped (most blocks of a wide view)
    // stores its averages straight to the row.
    void WriteEscapes(const Escape& e, const int32_t* cols, int count, unsigned stillRunning) {
        const unsigned all = FirstLanes(count);
        const unsigned escaped = all & ~stillRunning;
        if (escaped == 0) return;
        const SampleOutputs& out = finished_.Outputs();
        const bool neighbours = count == kLanes && escaped == all && cols[kLanes - 1] - cols[0] == kLanes - 1;
        alignas(64) float stripe[kLanes], tia[kLanes];
        float* const stripeTo = neighbours ? out.stripeAvg + cols[0] : stripe;
        float* const tiaTo = neighbours ? out.tiaAvg + cols[0] : tia;
        typename V::Count total = V::CountZero();
        for (int v = 0; v < kVectors; ++v) {
            const unsigned bits = escaped >> (V::kWidth * v) & V::kAllLanes;
            if (bits == 0) continue;
            const Vec at = V::CountToDouble(e.count[v]);
            finished_.Queue().PushVector(cols + V::kWidth * v, bits, at, e.p[v]);
            total = V::CountAdd(total, V::CountZeroUnless(V::FromBits(bits), e.count[v]));
            // The sums hold the i terms of iterates 0..i-1; the divisor is
            // i + 1. Without sums the averages are 0.
            const Vec divisor = V::Add(at, V::Set1(1.0));
            V::StoreFloats(stripeTo + V::kWidth * v, kSums ? V::Div(e.stripe[v], divisor) : V::Zero());
            V::StoreFloats(tiaTo + V::kWidth * v, kSums ? V::Div(e.tia[v], divisor) : V::Zero());
        }
        finished_.CountIterations(V::CountTotal(total));
        if (neighbours) return;
        for (unsigned bits = escaped; bits != 0; bits &= bits - 1) {
            const int j = __builtin_ctz(bits);
            out.stripeAvg[cols[j]] = stripe[j];
            out.tiaAvg[cols[j]] = tia[j];
        }
    }

    // Lanes still running after the opening's `i` iterations: inside when
    // that is the limit, otherwise survivors with their state at i.
    int KeepSurvivors(const Lanes<V, kSum>& g, const int32_t* cols, unsigned bits, int32_t i, Survivor* survivors) {
        alignas(64) double zx[kLanes], zy[kLanes], refX[kLanes], refY[kLanes];
        alignas(64) double stripe[kLanes], tia[kLanes], prevModulus[kLanes];
        for (int v = 0; v < kVectors; ++v) {
            const int at = V::kWidth * v;
            V::Store(zx + at, g.zx[v]);
            V::Store(zy + at, g.zy[v]);
            V::Store(refX + at, g.refX[v]);
            V::Store(refY + at, g.refY[v]);
            if constexpr (kSums) {
                V::Store(stripe + at, g.stripe[v]);
                V::Store(tia + at, g.tia[v]);
                V::Store(prevModulus + at, V::Widen(g.prevModulus[v]));
            }
        }
        int kept = 0;
        for (; bits != 0; bits &= bits - 1) {
            const int j = __builtin_ctz(bits);
            const double s = kSums ? stripe[j] : 0.0, t = kSums ? tia[j] : 0.0;
            if (i == setup_.maxIterations) {
                finished_.CountIterations(i);
                finished_.WriteInside(cols[j], s, t, i);
            } else {
                survivors[kept++] = {cols[j], i, zx[j], zy[j], refX[j], refY[j], s, t, kSums ? prevModulus[j] : 0.0};
            }
        }
        return kept;
    }

    const SampleRowSetup setup_;
    const double nearSquared_;
    FinishedSamples<V, kSum>& finished_;
};

}  // namespace
}  // namespace fractal::kernel
