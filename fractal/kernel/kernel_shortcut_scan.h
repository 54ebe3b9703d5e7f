#pragma once
// The first stage of the vector kernel: the interior shortcut over stretches
// of the row, one vector of columns at a time. Settled columns are written at
// once; the others queue up for the opening blocks.
#include <cstdint>

#include "fractal/kernel/kernel_shared.h"
#include "fractal/kernel/orbit_math.h"

namespace fractal::kernel {
namespace {  // instantiated per file, for the target that file is built for

template <class V>
class ShortcutScan {
public:
    // `columns` is a whole number of vectors.
    ShortcutScan(const SampleRowSetup& setup, int32_t columns, const SampleOutputs& out)
        : setup_(setup), columns_(columns), out_(out) {}

    bool Done() const { return scanned_ >= columns_; }

    // Scans on until `capacity` columns (at least a vector's width) wait in
    // `pending` or the row ends; returns how many wait.
    int Next(int32_t* pending, int capacity) {
        int count = 0;
        for (; scanned_ < columns_ && count + V::kWidth <= capacity; scanned_ += V::kWidth) {
            const typename V::Vec x = SampleX<V>(setup_, V::Add(V::Set1(scanned_), V::Iota()));
            const unsigned inside = V::Bits(IsInsideShortcut<V>(x, setup_.y));
            for (int lane = 0; lane < V::kWidth; ++lane) {
                if (inside >> lane & 1) {
                    out_.WriteShortcut(scanned_ + lane, setup_.maxIterations);
                } else {
                    pending[count++] = scanned_ + lane;
                }
            }
        }
        return count;
    }

private:
    const SampleRowSetup setup_;
    const int32_t columns_;
    const SampleOutputs out_;
    int32_t scanned_ = 0;
};

}  // namespace
}  // namespace fractal::kernel
