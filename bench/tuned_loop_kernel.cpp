#include "bench/tuned_loop_kernel.h"

#include <immintrin.h>

#include <algorithm>
#include <limits>

namespace bench {
namespace {

constexpr int kVectors = 3;
constexpr int kLanes = 4 * kVectors;
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

class TunedLoop {
public:
    TunedLoop(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols, int32_t sampleRows,
              float* smoothIter, float* stripeAvg, float* tiaAvg)
        : cols_(sampleCols), maxIterations_(std::max(params.maxIterations, 1)),
          r2_(params.bailoutRadius * params.bailoutRadius), smooth_(smoothIter), stripe_(stripeAvg), tia_(tiaAvg) {
        const double width = static_cast<double>(params.aspectRatio) * params.viewHeight;
        x0_ = params.centerX + width * (0.5 / sampleCols - 0.5);
        dx_ = width / sampleCols;
        y_ = params.centerY + params.viewHeight * ((sampleRow + 0.5) / sampleRows - 0.5);
        std::fill(col_, col_ + kLanes, -1);
        std::fill(lastPass_, lastPass_ + kLanes, kNever);
    }

    int64_t Run() {
        for (int k = 0; k < kLanes; ++k) Refill(k);
        __m256d cx[kVectors], zx[kVectors], zy[kVectors];
        for (int v = 0; v < kVectors; ++v) Load(v, cx[v], zx[v], zy[v]);
        const __m256d cy = _mm256_set1_pd(y_), r2 = _mm256_set1_pd(r2_);
        while (active_ > 0) {
            // The hot loop: one branch per pass for all three vectors, and no
            // counter in the lanes (a lane's i is the pass less its start);
            // the limit is a pass known in advance, compared as one scalar.
            __m256d escaped[kVectors];
            for (;; ++pass_) {
                __m256d any = _mm256_setzero_pd(), zy2[kVectors];
#pragma GCC unroll 3
                for (int v = 0; v < kVectors; ++v) {
                    zy2[v] = _mm256_mul_pd(zy[v], zy[v]);
                    escaped[v] = _mm256_cmp_pd(_mm256_fmadd_pd(zx[v], zx[v], zy2[v]), r2, _CMP_GT_OQ);
                    any = _mm256_or_pd(any, escaped[v]);
                }
                if (!_mm256_testz_pd(any, any) || pass_ == limitAt_) break;
#pragma GCC unroll 3
                for (int v = 0; v < kVectors; ++v) {
                    const __m256d nextX = _mm256_add_pd(_mm256_fmsub_pd(zx[v], zx[v], zy2[v]), cx[v]);
                    zy[v] = _mm256_fmadd_pd(_mm256_add_pd(zy[v], zy[v]), zx[v], cy);
                    zx[v] = nextX;
                }
            }
            // Lanes that escaped at this pass, or reached the limit before
            // it, take new samples, which start at i = 0 on this pass.
            for (int v = 0; v < kVectors; ++v) {
                const int bits = _mm256_movemask_pd(escaped[v]);
                bool changed = false;
                for (int lane = 0; lane < 4; ++lane) {
                    const int k = 4 * v + lane;
                    if (bits >> lane & 1) {
                        Finish(k, static_cast<int32_t>(pass_ - start_[k]));
                    } else if (lastPass_[k] == pass_) {
                        Finish(k, maxIterations_);
                    } else {
                        continue;
                    }
                    if (!changed) Store(v, zx[v], zy[v]);
                    changed = true;
                    Refill(k);
                }
                if (changed) Load(v, cx[v], zx[v], zy[v]);
            }
            limitAt_ = *std::min_element(lastPass_, lastPass_ + kLanes);
        }
        return iterations_;
    }

private:
    void Finish(int k, int32_t i) {
        iterations_ += i;
        smooth_[col_[k]] = static_cast<float>(i);
        stripe_[col_[k]] = tia_[col_[k]] = 0.0f;
    }

    // Lane k takes the next column that the shortcut does not settle, at
    // z = 0 on this pass, or idles with z NaN, which never escapes.
    void Refill(int k) {
        const bool wasActive = col_[k] >= 0;
        col_[k] = -1;
        for (; next_ < cols_ && col_[k] < 0; ++next_) {
            const double x = x0_ + next_ * dx_;
            const double xq = x - 0.25, q = xq * xq + y_ * y_;
            if (q * (q + xq) < y_ * y_ / 4 - 0.0005 || (x + 1) * (x + 1) + y_ * y_ < 0.062) {
                smooth_[next_] = static_cast<float>(maxIterations_);
                stripe_[next_] = tia_[next_] = 0.5f;
            } else {
                col_[k] = next_;
            }
        }
        const bool idle = col_[k] < 0;
        active_ += !idle - wasActive;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        laneCx_[k] = idle ? nan : x0_ + col_[k] * dx_;
        laneZx_[k] = laneZy_[k] = idle ? nan : 0.0;
        start_[k] = pass_;
        lastPass_[k] = idle ? kNever : pass_ + maxIterations_;
        limitAt_ = std::min(limitAt_, lastPass_[k]);
    }

    void Store(int v, __m256d zx, __m256d zy) {
        _mm256_store_pd(laneZx_ + 4 * v, zx);
        _mm256_store_pd(laneZy_ + 4 * v, zy);
    }

    void Load(int v, __m256d& cx, __m256d& zx, __m256d& zy) const {
        cx = _mm256_load_pd(laneCx_ + 4 * v);
        zx = _mm256_load_pd(laneZx_ + 4 * v);
        zy = _mm256_load_pd(laneZy_ + 4 * v);
    }

    const int32_t cols_, maxIterations_;
    const double r2_;
    float* const smooth_;
    float* const stripe_;
    float* const tia_;
    double x0_ = 0.0, dx_ = 0.0, y_ = 0.0;
    int32_t next_ = 0;
    int active_ = 0;
    int64_t pass_ = 0;
    int64_t limitAt_ = kNever;
    int64_t iterations_ = 0;
    int32_t col_[kLanes];
    int64_t start_[kLanes] = {};
    int64_t lastPass_[kLanes];
    alignas(32) double laneCx_[kLanes], laneZx_[kLanes], laneZy_[kLanes];
};

}  // namespace

int64_t TunedLoopSampleRow(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                           int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg) {
    TunedLoop loop(params, sampleRow, sampleCols, sampleRows, smoothIter, stripeAvg, tiaAvg);
    return loop.Run();
}

}  // namespace bench
