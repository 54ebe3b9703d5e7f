#pragma once
#include <cstdint>

namespace fractal {

// Where a frame's samples come from when the double kernel cannot place
// them: a deep view's rows, computed against a reference orbit. The rows
// render from many workers at once, so IterateSampleRow must be safe to call
// concurrently; it fills the three outputs of one sample row as the kernel's
// IterateSampleRow does.
class SampleRowSource {
public:
    virtual ~SampleRowSource() = default;
    virtual void IterateSampleRow(int32_t sampleRow, float* smoothIter, float* stripeAvg, float* tiaAvg) const = 0;
};

}  // namespace fractal
