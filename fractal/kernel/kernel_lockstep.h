#pragma once
// The third stage of the vector kernel: a block of the opening whose lanes
// all run at i = 32 (most blocks of a deep view) goes on in lockstep until
// one of its samples finishes. Brent's reference points (62, 126, ...) are
// then one step for the whole block, where in the refilled lanes each would
// be a stop of the loop for each sample. The periodicity stride is counted
// by i here, since all lanes share it.
#include <cstdint>

#include "fractal/kernel/kernel_lanes.h"
#include "fractal/kernel/kernel_shared.h"

namespace fractal::kernel {
namespace {  // instantiated per file, for the target that file is built for

// Runs the block `g`, all of whose lanes are at i = 32, with the loop and the
// tests of the refilled lanes (the periodicity test and references on the
// stride, by i: the block's lanes share it); stops before the update of the first pass
// whose tests fire, or at the limit. The lanes then leave as survivors at
// that i, where their arrival settles what fired. Returns that i.
template <class V, OrbitSum kSum>
int32_t RunLockstep(Lanes<V, kSum>& g, const SampleRowSetup& setup, double nearSquared) {
    const typename V::Vec cy = V::Set1(setup.y);
    const typename V::Vec bailout = V::Set1(setup.bailoutSquared);
    const typename V::Vec near = V::Set1(nearSquared);
    int32_t i = kPeriodStart;
    for (int64_t reference = 2 * kPeriodStart - 2; i < setup.maxIterations; ++i) {
        typename V::Vec zy2[Lanes<V, kSum>::kVectors], p[Lanes<V, kSum>::kVectors];
        const bool onStride = OnPeriodStride(i);
        if (onStride ? TestsFire(g, zy2, p, bailout, near) : EscapesFire(g, zy2, p, bailout)) break;
        if (onStride && i >= reference) {
            TakeBlockReferences(g);
            reference = 2 * reference + 2;
        }
        StepLanes<V, kSum>(g, zy2, p, cy);
    }
    return i;
}

}  // namespace
}  // namespace fractal::kernel
