#pragma once
// The smooth-count batches of the vector kernel: escaped samples wait here
// for their smooth count. The count's two logarithms form a long chain of
// dependent operations; taken right as samples escape, each would stall the
// loop around it, while a queue of them taken together keeps the core busy
// with independent groups of four (smooth_count.h).
#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "fractal/kernel/kernel_shared.h"
#include "fractal/shading/smooth_count.h"

namespace fractal::kernel {
namespace {  // instantiated per file, for the target that file is built for

template <class V>
class EscapeQueue {
public:
    EscapeQueue(const SampleRowSetup& setup, const SampleOutputs& out)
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

    // One vector of lanes at the columns `cols`, of which those in the mask
    // `lanes` are samples; the others are not written. It starts a group.
    void PushVector(const int32_t* cols, unsigned lanes, typename V::Vec i, typename V::Vec p) {
        count_ = (count_ + 3) & ~3;
        if (count_ + V::kWidth > kCapacity) Flush();
        std::copy(cols, cols + V::kWidth, col_ + count_);
        V::StoreUnaligned(i_ + count_, i);
        V::StoreUnaligned(p_ + count_, p);
        for (int group = 0; group < V::kWidth / 4; ++group, lanes >>= 4, cols += 4) {
            // Columns of the opening's queue ascend, so a span of three is
            // four neighbours, which take one store.
            const bool neighbours = (lanes & 15) == 15 && cols[3] - cols[0] == 3;
            lanes_[count_ / 4] = (lanes & 15) | (neighbours ? kNeighbours : 0u);
            count_ += 4;
        }
    }

    void Flush() {
        alignas(16) float counts[4];
        for (int k = 0; k < count_; k += 4) {
            const unsigned lanes = lanes_[k / 4] & 15;
            const bool neighbours = (lanes_[k / 4] & kNeighbours) != 0;
            lanes_[k / 4] = 0;
            if (lanes == 0) continue;
            const __m128 smooth = SmoothCountsOfGroup(k, lanes);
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
    // Lanes without a sample get a harmless i = 0 and the filler P.
    __m128 SmoothCountsOfGroup(int k, unsigned lanes) const {
        const __m256i bit = _mm256_setr_epi64x(1, 2, 4, 8);
        const __m256d real = _mm256_castsi256_pd(
            _mm256_cmpeq_epi64(_mm256_and_si256(_mm256_set1_epi64x(lanes), bit), bit));
        const __m256d i = _mm256_and_pd(_mm256_loadu_pd(i_ + k), real);
        const __m256d p = _mm256_blendv_pd(_mm256_set1_pd(kFillerModulus), _mm256_loadu_pd(p_ + k), real);
        return SmoothCounts(i, p, maxIterations_);
    }

    static constexpr int kCapacity = 64;
    static constexpr unsigned kNeighbours = 16;  // beside the four lane bits
    const int32_t maxIterations_;
    const SampleOutputs out_;
    int count_ = 0;
    int32_t col_[kCapacity];
    unsigned lanes_[kCapacity / 4] = {};
    // Cleared, so that the unused lanes of a group read defined values
    // (which Flush then replaces).
    alignas(64) double i_[kCapacity] = {};
    alignas(64) double p_[kCapacity] = {};
};

}  // namespace
}  // namespace fractal::kernel
