#pragma once
// The vector path of the escape-time kernel, written once over the lane
// operations of a vector width (simd_avx2.h, simd_avx512.h) and compiled once
// per width, each in a file built for its instruction set (kernel_avx2.cpp,
// kernel_avx512.cpp). Everything here is in unnamed namespaces: each of those
// files keeps its own copy, so no function compiled for AVX-512 can stand in
// for one that an AVX2 processor runs.
//
// Each lane carries one sample, and kVectors vectors are in flight at once,
// so that independent steps fill the latency of each z <- z^2 + c chain. The
// samples of a row flow through the stages in this order:
//
//   shortcut scan     (kernel_shortcut_scan.h)  the cardioid and disc test
//   opening blocks    (kernel_opening.h)        the first 32 iterations
//   lockstep blocks   (kernel_lockstep.h)       blocks that all run on
//   refilled lanes    (kernel_refilled_lanes.h) the long run
//   smooth counts     (kernel_escape_queue.h)   the escaped, in batches
//
// Each sample gets exactly the values the scalar reference defines, except
// for what never shows: how long a sample found inside ran, and with it its
// averages (see kPeriodStride).
#include <algorithm>
#include <cstdint>

#include "fractal/kernel/kernel_escape_queue.h"
#include "fractal/kernel/kernel_finished_samples.h"
#include "fractal/kernel/kernel_lanes.h"
#include "fractal/kernel/kernel_opening.h"
#include "fractal/kernel/kernel_refilled_lanes.h"
#include "fractal/kernel/kernel_shared.h"
#include "fractal/kernel/kernel_shortcut_scan.h"

namespace fractal::kernel {
namespace {  // instantiated per file, for the target that file is built for

template <class V, OrbitSum kSum>
class VectorRowKernel {
    static constexpr int kLanes = Lanes<V, kSum>::kCount;

public:
    // `columns` is a whole number of vectors.
    VectorRowKernel(const SampleRowSetup& setup, int32_t columns, const SampleOutputs& out, double nearSquared)
        : finished_(setup, out), scan_(setup, columns, out), opening_(setup, nearSquared, finished_),
          lanes_(setup, nearSquared, finished_, *this) {}

    // Returns the iterations run by all samples of the columns.
    int64_t Run() {
        lanes_.Run();
        finished_.Flush();
        return finished_.Iterations();
    }

    // The next sample for the refilled lanes, or null when the row has none
    // left: the survivors of the opening blocks, which run over the columns
    // the shortcut scan leaves, one stretch of the row at a time.
    const Survivor* Next() {
        while (survivorNext_ == survivorCount_) {
            if (scan_.Done()) return nullptr;
            const int pending = scan_.Next(pending_, kPendingCapacity);
            survivorCount_ = survivorNext_ = 0;
            for (int k = 0; k < pending; k += kLanes) {
                survivorCount_ += opening_.Run(pending_ + k, std::min(kLanes, pending - k), survivors_ + survivorCount_);
            }
        }
        return &survivors_[survivorNext_++];
    }

private:
    static constexpr int kPendingCapacity = 256;
    FinishedSamples<V, kSum> finished_;
    ShortcutScan<V> scan_;
    OpeningBlocks<V, kSum> opening_;
    RefilledLanes<V, kSum, VectorRowKernel> lanes_;
    int32_t pending_[kPendingCapacity + kLanes] = {};  // padded for the blocks' whole-vector reads
    Survivor survivors_[kPendingCapacity];
    int survivorCount_ = 0;
    int survivorNext_ = 0;
};

// One sample row: whole vectors of columns through the vector path, the one
// to kWidth - 1 columns left at the end through the scalar path.
template <class V>
int64_t IterateVectorRow(const SampleRowSetup& setup, int32_t sampleCols, const SampleOutputs& out,
                         double nearSquared) {
    const int32_t vectorColumns = sampleCols - sampleCols % V::kWidth;
    int64_t iterations = 0;
    switch (setup.sum) {
    case OrbitSum::None:
        iterations = VectorRowKernel<V, OrbitSum::None>(setup, vectorColumns, out, nearSquared).Run();
        break;
    case OrbitSum::Stripe:
        iterations = VectorRowKernel<V, OrbitSum::Stripe>(setup, vectorColumns, out, nearSquared).Run();
        break;
    case OrbitSum::Tia:
        iterations = VectorRowKernel<V, OrbitSum::Tia>(setup, vectorColumns, out, nearSquared).Run();
        break;
    }
    for (int32_t col = vectorColumns; col < sampleCols; ++col) iterations += IterateSample(setup, col, out);
    return iterations;
}

}  // namespace
}  // namespace fractal::kernel
