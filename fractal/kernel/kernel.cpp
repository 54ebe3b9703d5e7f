// The kernel's entry points: a row on the vector path this process runs.
#include "fractal/kernel/kernel.h"

#include "fractal/kernel/kernel_shared.h"

namespace fractal {

int64_t IterateSampleRowOnPath(SimdPath path, const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                               int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg,
                               double nearSquared) {
    const kernel::SampleRowSetup setup = kernel::MakeSampleRowSetup(params, sampleRow, sampleCols, sampleRows);
    const kernel::SampleOutputs out{smoothIter, stripeAvg, tiaAvg};
    // A path this processor cannot run falls back to the baseline rather than
    // stopping on an unknown instruction.
    const bool wide = path == SimdPath::Avx512 && CanRunSimdPath(SimdPath::Avx512);
    return wide ? kernel::IterateRowAvx512(setup, sampleCols, out, nearSquared)
                : kernel::IterateRowAvx2(setup, sampleCols, out, nearSquared);
}

int64_t IterateSampleRowCounted(const RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                                int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg) {
    return IterateSampleRowOnPath(ActiveSimdPath(), params, sampleRow, sampleCols, sampleRows, smoothIter,
                                  stripeAvg, tiaAvg, kernel::kNearSquared);
}

void IterateSampleRow(const RenderParams& params, int32_t sampleRow, int32_t sampleCols, int32_t sampleRows,
                      float* smoothIter, float* stripeAvg, float* tiaAvg) {
    IterateSampleRowCounted(params, sampleRow, sampleCols, sampleRows, smoothIter, stripeAvg, tiaAvg);
}

}  // namespace fractal
