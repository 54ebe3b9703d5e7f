/*
 * Iterates a row of samples in twelve lanes and hands a lane the next unsettled column as soon as
 * its sample finishes, so lanes are at different steps and columns finish out of order. Run keeps
 * the lanes in registers. When a lane finishes, its vector is stored to the lane arrays, the
 * result is written, Refill replaces that lane's entries, and the vector is loaded back. The loop
 * ends when the row has run out and the last busy lane is done. Only the smooth count is computed;
 * there are no stripe or TIA sums.
 */
#include "bench/refill_loop_kernel.h"
#include "bench/sample_row_geometry.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace bench {
namespace {

// The unroll count in Run is written out as 3 as well; keep the two in step.
constexpr int kVectors = 3;
constexpr int kLanes = 4 * kVectors;

// The lanes in registers while the loop runs.
struct Vectors {
    // Lane `lane` of vector v is entry k = 4 * v + lane in the arrays. The step i is kept per
    // lane, as a double so that it can be compared and blended with the same masks as z. refAt is
    // the step at which the lane next takes its reference.
    __m256d cx[kVectors], zx[kVectors], zy[kVectors], refX[kVectors], refY[kVectors], i[kVectors],
        refAt[kVectors];
};

// Holds the state for one row and serves one Run: next_ and iterations_ are not reset afterwards.
// The limit is raised to at least 1, since it is only tested after a step.
class RefillLoop {
public:
    RefillLoop(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols, int32_t sampleRows,
               float* smoothIter, float* stripeAvg, float* tiaAvg)
        : cols_(sampleCols), maxIterations_(std::max(params.maxIterations, 1)),
          r2_(params.bailoutRadius * params.bailoutRadius), smooth_(smoothIter), stripe_(stripeAvg), tia_(tiaAvg) {
        const SampleRowGeometry row = RowGeometry(params, sampleRow, sampleCols, sampleRows);
        x0_ = row.x0;
        dx_ = row.dx;
        y_ = row.y;
        // Marks every lane as idle before the first Refill, which reads this to keep active_
        // right.
        std::fill(col_, col_ + kLanes, -1);
    }

    int64_t Run() {
        Vectors r;
        // Every lane array must be filled before the loads below. In a row with fewer than twelve
        // columns to iterate, the remaining lanes start idle.
        for (int k = 0; k < kLanes; ++k) Refill(k);
        for (int v = 0; v < kVectors; ++v) Load(r, v);
        const __m256d cy = _mm256_set1_pd(y_), r2 = _mm256_set1_pd(r2_), epsilon = _mm256_set1_pd(1e-28);
        const __m256d one = _mm256_set1_pd(1.0), two = _mm256_set1_pd(2.0), periodStart = _mm256_set1_pd(32.0);
        const __m256d limit = _mm256_set1_pd(maxIterations_);
        while (active_ > 0) {
#pragma GCC unroll 3
            for (int v = 0; v < kVectors; ++v) {
                const __m256d zy2 = _mm256_mul_pd(r.zy[v], r.zy[v]);
                const __m256d p = _mm256_fmadd_pd(r.zx[v], r.zx[v], zy2);
                const __m256d ex = _mm256_sub_pd(r.zx[v], r.refX[v]), ey = _mm256_sub_pd(r.zy[v], r.refY[v]);
                // Needed per lane, as a fresh lane has z equal to its reference and would
                // otherwise close at step 0.
                const __m256d closed =
                    _mm256_and_pd(_mm256_cmp_pd(r.i[v], periodStart, _CMP_GE_OQ),
                                  _mm256_cmp_pd(_mm256_fmadd_pd(ex, ex, _mm256_mul_pd(ey, ey)), epsilon, _CMP_LT_OQ));
                const __m256d escaped = _mm256_cmp_pd(p, r2, _CMP_GT_OQ);
                const int done = _mm256_movemask_pd(_mm256_or_pd(closed, escaped));
                if (done != 0) {
                    // The other lanes of this vector repeat this iteration's
                    // tests on the next pass, with the same result.
                    FinishTested(r, v, done, _mm256_movemask_pd(closed), p);
                    continue;
                }
                // Brent's reference per lane at i = 0, 2, 6, 14, ...
                const __m256d due = _mm256_cmp_pd(r.i[v], r.refAt[v], _CMP_EQ_OQ);
                r.refX[v] = _mm256_blendv_pd(r.refX[v], r.zx[v], due);
                r.refY[v] = _mm256_blendv_pd(r.refY[v], r.zy[v], due);
                // The next step is twice the last plus two: 0, 2, 6, 14. Each lane keeps its own
                // schedule because lanes start at different times.
                r.refAt[v] = _mm256_blendv_pd(r.refAt[v], _mm256_fmadd_pd(r.refAt[v], two, two), due);
                const __m256d nextX = _mm256_add_pd(_mm256_fmsub_pd(r.zx[v], r.zx[v], zy2), r.cx[v]);
                r.zy[v] = _mm256_fmadd_pd(_mm256_add_pd(r.zy[v], r.zy[v]), r.zx[v], cy);
                r.zx[v] = nextX;
                r.i[v] = _mm256_add_pd(r.i[v], one);
                // Tested after the step, so a lane that arrives here has run exactly
                // maxIterations_ steps and is not tested for escape again.
                const int atLimit = _mm256_movemask_pd(_mm256_cmp_pd(r.i[v], limit, _CMP_GE_OQ));
                if (atLimit != 0) FinishAtLimit(r, v, atLimit);
            }
        }
        return iterations_;
    }

private:
    // Lanes of vector v that closed their orbit or escaped at their i.
    [[gnu::always_inline]] void FinishTested(Vectors& r, int v, int done, int closed, __m256d p) {
        // Brings the arrays up to date for all four lanes. Refill changes only the finished ones,
        // and the Load at the end would otherwise put stale values into the lanes still running.
        Store(r, v);
        alignas(32) double moduli[4];
        _mm256_store_pd(moduli, p);
        for (int lane = 0; lane < 4; ++lane) {
            if (!(done >> lane & 1)) continue;
            const int k = 4 * v + lane;
            const double i = laneI_[k];
            // i steps were run before this test, so a sample that escapes at i = 7 adds 7.
            iterations_ += static_cast<int64_t>(i);
            // Closing takes precedence if both masks are set, the same order as in the other
            // loops.
            if (closed >> lane & 1) {
                Write(col_[k], static_cast<float>(maxIterations_));
            } else {
                const double smooth = i + 1 - std::log2(std::log2(moduli[lane]) / 2);
                Write(col_[k], static_cast<float>(std::min(std::max(smooth, 0.01), maxIterations_ - 1.0)));
            }
            Refill(k);
        }
        Load(r, v);
    }

    [[gnu::always_inline]] void FinishAtLimit(Vectors& r, int v, int atLimit) {
        Store(r, v);
        for (int lane = 0; lane < 4; ++lane) {
            if (!(atLimit >> lane & 1)) continue;
            const int k = 4 * v + lane;
            iterations_ += maxIterations_;
            Write(col_[k], static_cast<float>(maxIterations_));
            Refill(k);
        }
        Load(r, v);
    }

    void Write(int32_t col, float smooth) {
        smooth_[col] = smooth;
        // Iterated samples get 0 here, while those settled by the shortcut get 0.5 in Refill.
        stripe_[col] = tia_[col] = 0.0f;
    }

    // Lane k takes the next column that the shortcut does not settle, or
    // idles (z NaN fails every test, i = -inf never reaches the limit).
    void Refill(int k) {
        const bool wasActive = col_[k] >= 0;
        col_[k] = -1;
        // The increment also runs after a column is taken, so next_ already points past it and no
        // column is handed out twice. Columns that the shortcut settles are written on the way and
        // never occupy a lane.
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
        // Changes by +1 when an idle lane gets a column, by 0 when a busy lane gets another, and
        // by -1 when the row has run out.
        active_ += (col_[k] >= 0) - wasActive;
        const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
        const bool idle = col_[k] < 0;
        laneCx_[k] = idle ? nan : x0_ + col_[k] * dx_;
        laneZx_[k] = laneZy_[k] = laneRefX_[k] = laneRefY_[k] = idle ? nan : 0.0;
        // Adding 1 to -inf leaves -inf, so an idle lane stays idle however long the others run,
        // and it never equals its refAt of +inf.
        laneI_[k] = idle ? -inf : 0.0;
        laneRefAt_[k] = idle ? inf : 0.0;
    }

    [[gnu::always_inline]] void Store(const Vectors& r, int v) {
        _mm256_store_pd(laneCx_ + 4 * v, r.cx[v]);
        _mm256_store_pd(laneZx_ + 4 * v, r.zx[v]);
        _mm256_store_pd(laneZy_ + 4 * v, r.zy[v]);
        _mm256_store_pd(laneRefX_ + 4 * v, r.refX[v]);
        _mm256_store_pd(laneRefY_ + 4 * v, r.refY[v]);
        _mm256_store_pd(laneI_ + 4 * v, r.i[v]);
        _mm256_store_pd(laneRefAt_ + 4 * v, r.refAt[v]);
    }

    [[gnu::always_inline]] void Load(Vectors& r, int v) {
        r.cx[v] = _mm256_load_pd(laneCx_ + 4 * v);
        r.zx[v] = _mm256_load_pd(laneZx_ + 4 * v);
        r.zy[v] = _mm256_load_pd(laneZy_ + 4 * v);
        r.refX[v] = _mm256_load_pd(laneRefX_ + 4 * v);
        r.refY[v] = _mm256_load_pd(laneRefY_ + 4 * v);
        r.i[v] = _mm256_load_pd(laneI_ + 4 * v);
        r.refAt[v] = _mm256_load_pd(laneRefAt_ + 4 * v);
    }

    const int32_t cols_, maxIterations_;
    const double r2_;
    float* const smooth_;
    float* const stripe_;
    float* const tia_;
    double x0_ = 0.0, dx_ = 0.0, y_ = 0.0;
    int32_t next_ = 0;
    int active_ = 0;
    int64_t iterations_ = 0;
    // The column each lane is working on, or -1 when idle; results are written through it, since
    // lanes do not finish in column order.
    int32_t col_[kLanes];
    // The aligned loads and stores need 32-byte boundaries. Each array is 12 doubles, 96 bytes, so
    // offsets of 4 * v stay aligned.
    alignas(32) double laneCx_[kLanes], laneZx_[kLanes], laneZy_[kLanes], laneRefX_[kLanes], laneRefY_[kLanes],
        laneI_[kLanes], laneRefAt_[kLanes];
};

}  // namespace

int64_t RefillLoopSampleRow(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                            int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg) {
    RefillLoop loop(params, sampleRow, sampleCols, sampleRows, smoothIter, stripeAvg, tiaAvg);
    return loop.Run();
}

}  // namespace bench
