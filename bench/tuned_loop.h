#pragma once
// The tuned escape loop of bench/tuned_loop_kernel.h, written once over a
// small set of raw intrinsics per vector width and compiled once per width
// (tuned_loop_kernel.cpp for AVX2, tuned_loop_kernel_avx512.cpp for AVX-512).
// Everything is in an unnamed namespace, so each file keeps its own copy.
//
// What makes it fast, and what the kernel's long run is held against:
//  - the lanes live in registers while the passes run; a finished lane is
//    refilled by blending the new sample's values into its lane. Where the
//    registers hold all the lanes and the step's temporaries (AVX-512's 32),
//    the refill happens inside the hot loop and the vectors never leave
//    registers: on the seahorse view about 1.25x as fast as leaving the loop
//    at each escape. AVX2's 16 do not: there the compiler would keep the
//    lanes in memory throughout, so an escape leaves the loop instead, and
//    the vectors go out and back in whole, so no reload ever waits on a
//    narrower store into them;
//  - four vectors in flight: the step's chain is about seven cycles long,
//    and four independent chains keep both widths' units busier than three
//    (measured: about a fifth more iterations per second where few samples
//    escape), though AVX2 then keeps one of them in memory;
//  - the hot loop has one branch per pass for all vectors and no counter in
//    the lanes: a lane's i is the pass less the pass it started at;
//  - the iteration limit is one scalar compare per pass. Lanes start at i = 0
//    in the order they are refilled, so their last passes come in that order
//    too: a queue of them in refill order gives the next one without a scan
//    of every lane. Lanes that escaped leave stale entries, skipped when they
//    reach the front.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "bench/sample_row_geometry.h"
#include "fractal/frame/render_params.h"

namespace bench {
namespace {  // instantiated per file, for the target that file is built for

// Ops: Vec, Mask, kWidth, Set1, Mul, Add, MulAdd, MulSub, Gt (a mask),
// AnyOf(Mask), Or(Mask, Mask), NoMask(), Bits(Mask), Put(Vec, lane, double).
template <class Ops, int kVectors, bool kRefillInLoop>
class TunedLoop {
    using Vec = typename Ops::Vec;
    using Mask = typename Ops::Mask;
    static constexpr int kLanes = Ops::kWidth * kVectors;
    static constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

public:
    TunedLoop(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols, int32_t sampleRows,
              float* smoothIter, float* stripeAvg, float* tiaAvg)
        : cols_(sampleCols), maxIterations_(std::max(params.maxIterations, 1)),
          r2_(params.bailoutRadius * params.bailoutRadius), smooth_(smoothIter), stripe_(stripeAvg), tia_(tiaAvg) {
        const SampleRowGeometry row = RowGeometry(params, sampleRow, sampleCols, sampleRows);
        x0_ = row.x0;
        dx_ = row.dx;
        y_ = row.y;
        std::fill(col_, col_ + kLanes, -1);
        queue_.resize(static_cast<size_t>(std::max(sampleCols, 0)));
    }

    int64_t Run() { return kRefillInLoop ? RunWithRefillsInLoop() : RunWithEvents(); }

private:
    // One pass's escape tests of all vectors, with zy^2 kept for the step;
    // true when some lane escaped.
    [[gnu::always_inline]] static bool TestEscapes(const Vec* zx, const Vec* zy, Vec* zy2, Mask* escaped, Vec r2) {
        Mask any = Ops::NoMask();
#pragma GCC unroll 4
        for (int v = 0; v < kVectors; ++v) {
            zy2[v] = Ops::Mul(zy[v], zy[v]);
            escaped[v] = Ops::Gt(Ops::MulAdd(zx[v], zx[v], zy2[v]), r2);
            any = Ops::Or(any, escaped[v]);
        }
        return Ops::AnyOf(any);
    }

    // z <- z^2 + c for all vectors, with the kernel's rounding.
    [[gnu::always_inline]] static void Step(Vec* zx, Vec* zy, const Vec* zy2, const Vec* cx, Vec cy) {
#pragma GCC unroll 4
        for (int v = 0; v < kVectors; ++v) {
            const Vec nextX = Ops::Add(Ops::MulSub(zx[v], zx[v], zy2[v]), cx[v]);
            zy[v] = Ops::MulAdd(Ops::Add(zy[v], zy[v]), zx[v], cy);
            zx[v] = nextX;
        }
    }

    // Refills inside the hot loop: the vectors never leave registers.
    int64_t RunWithRefillsInLoop() {
        Vec cx[kVectors], zx[kVectors], zy[kVectors];
        const Vec nan = Ops::Set1(std::numeric_limits<double>::quiet_NaN());
#pragma GCC unroll 4
        for (int v = 0; v < kVectors; ++v) {
            cx[v] = zx[v] = zy[v] = nan;
            for (int lane = 0; lane < Ops::kWidth; ++lane) RefillLane(v, lane, cx[v], zx[v], zy[v]);
        }
        const Vec cy = Ops::Set1(y_), r2 = Ops::Set1(r2_);
        int64_t limitAt = NextDeadline();
        for (int64_t pass = 0; active_ > 0; ++pass) {
            Vec zy2[kVectors];
            Mask escaped[kVectors];
            const bool any = TestEscapes(zx, zy, zy2, escaped, r2);
            if (any || pass == limitAt) [[unlikely]] {
                pass_ = pass;
                unsigned ended[kVectors];
#pragma GCC unroll 4
                for (int v = 0; v < kVectors; ++v) {
                    ended[v] = Ops::Bits(escaped[v]);
                    for (unsigned bits = ended[v]; bits != 0; bits &= bits - 1) {
                        const int k = Ops::kWidth * v + __builtin_ctz(bits);
                        Finish(k, static_cast<int32_t>(pass - start_[k]));
                    }
                }
                if (pass == limitAt) EndLanesAtLimit(ended);
#pragma GCC unroll 4
                for (int v = 0; v < kVectors; ++v) {
                    for (unsigned bits = ended[v]; bits != 0; bits &= bits - 1) {
                        RefillLane(v, __builtin_ctz(bits), cx[v], zx[v], zy[v]);
                    }
                }
                limitAt = NextDeadline();
                --pass;
                continue;
            }
            Step(zx, zy, zy2, cx, cy);
        }
        return iterations_;
    }

    [[gnu::always_inline]] inline void RefillLane(int v, int lane, Vec& cx, Vec& zx, Vec& zy) {
        const double x = Refill(Ops::kWidth * v + lane);
        const double z = x == x ? 0.0 : x;  // an idle lane is NaN throughout
        cx = Ops::Put(cx, lane, x);
        zx = Ops::Put(zx, lane, z);
        zy = Ops::Put(zy, lane, z);
    }

    // Events leave the hot loop: its vectors are its own locals, and go
    // whole in and out of `Lanes` around it.
    int64_t RunWithEvents() {
        Lanes lanes;
        const Vec nan = Ops::Set1(std::numeric_limits<double>::quiet_NaN());
        unsigned ended[kVectors];
        for (int v = 0; v < kVectors; ++v) {
            lanes.cx[v] = lanes.zx[v] = lanes.zy[v] = nan;
            ended[v] = (1u << Ops::kWidth) - 1;
        }
        for (;;) {
            RefillLanes(lanes, ended);
            if (active_ == 0) return iterations_;
            Mask escaped[kVectors];
            pass_ = RunPasses(lanes, escaped, pass_, NextDeadline());
            // Lanes that escaped at this pass, then lanes at their last pass,
            // end; their new samples start at i = 0 on this pass.
            for (int v = 0; v < kVectors; ++v) {
                ended[v] = Ops::Bits(escaped[v]);
                for (unsigned bits = ended[v]; bits != 0; bits &= bits - 1) {
                    const int k = Ops::kWidth * v + __builtin_ctz(bits);
                    Finish(k, static_cast<int32_t>(pass_ - start_[k]));
                }
            }
            EndLanesAtLimit(ended);
        }
    }

    // The lanes between runs of the hot loop. Whole vectors go in and out of
    // it, so the loop's loads never wait on a narrower store.
    struct Lanes {
        Vec cx[kVectors], zx[kVectors], zy[kVectors];
    };

    // The hot loop, from `pass` until some lane escapes or the pass
    // `limitAt`, whose escape tests it leaves in `escaped`; returns the pass
    // it stopped at, whose step is not done. Not inlined, so that the lanes
    // are its own locals, in registers throughout.
    [[gnu::noinline]] int64_t RunPasses(Lanes& lanes, Mask* escaped, int64_t pass, int64_t limitAt) const {
        Vec cx[kVectors], zx[kVectors], zy[kVectors];
#pragma GCC unroll 4
        for (int v = 0; v < kVectors; ++v) {
            cx[v] = lanes.cx[v];
            zx[v] = lanes.zx[v];
            zy[v] = lanes.zy[v];
        }
        const Vec cy = Ops::Set1(y_), r2 = Ops::Set1(r2_);
        for (;; ++pass) {
            Vec zy2[kVectors];
            const bool any = TestEscapes(zx, zy, zy2, escaped, r2);
            if (any || pass == limitAt) break;
            Step(zx, zy, zy2, cx, cy);
        }
#pragma GCC unroll 4
        for (int v = 0; v < kVectors; ++v) {
            lanes.zx[v] = zx[v];
            lanes.zy[v] = zy[v];
        }
        return pass;
    }

    // Every lane whose sample ended takes the next one, blended into its
    // lane in registers.
    void RefillLanes(Lanes& lanes, const unsigned* ended) {
        for (int v = 0; v < kVectors; ++v) {
            if (ended[v] == 0) continue;
            Vec cx = lanes.cx[v], zx = lanes.zx[v], zy = lanes.zy[v];
            for (unsigned bits = ended[v]; bits != 0; bits &= bits - 1) {
                const int lane = __builtin_ctz(bits);
                const double x = Refill(Ops::kWidth * v + lane);
                const double z = x == x ? 0.0 : x;  // an idle lane is NaN throughout
                cx = Ops::Put(cx, lane, x);
                zx = Ops::Put(zx, lane, z);
                zy = Ops::Put(zy, lane, z);
            }
            lanes.cx[v] = cx;
            lanes.zx[v] = zx;
            lanes.zy[v] = zy;
        }
    }

    struct Deadline {
        int64_t pass;
        int lane;
        int32_t col;  // the sample it belongs to
    };

    // The first deadline of a sample still running; stale ones (samples that
    // escaped before it) are dropped on the way.
    [[gnu::always_inline]] inline int64_t NextDeadline() {
        while (head_ < tail_ && col_[queue_[head_].lane] != queue_[head_].col) ++head_;
        return head_ < tail_ ? queue_[head_].pass : kNever;
    }

    // The samples whose last pass this is reach the limit.
    [[gnu::always_inline]] inline void EndLanesAtLimit(unsigned* ended) {
        for (int64_t at = NextDeadline(); at == pass_; at = NextDeadline()) {
            const int k = queue_[head_++].lane;
            Finish(k, maxIterations_);
            ended[k / Ops::kWidth] |= 1u << (k % Ops::kWidth);
        }
    }

    [[gnu::always_inline]] inline void Finish(int k, int32_t i) {
        iterations_ += i;
        smooth_[col_[k]] = static_cast<float>(i);
        stripe_[col_[k]] = tia_[col_[k]] = 0.0f;
        col_[k] = -1;
        --active_;
    }

    // Lane k takes the next column that the shortcut does not settle, at
    // z = 0 on this pass; returns its real part, or NaN (which never escapes)
    // when the row has none left and the lane idles.
    [[gnu::always_inline]] inline double Refill(int k) {
        for (; next_ < cols_; ++next_) {
            const double x = x0_ + next_ * dx_;
            const double xq = x - 0.25, q = xq * xq + y_ * y_;
            if (q * (q + xq) < y_ * y_ / 4 - 0.0005 || (x + 1) * (x + 1) + y_ * y_ < 0.062) {
                smooth_[next_] = static_cast<float>(maxIterations_);
                stripe_[next_] = tia_[next_] = 0.5f;
                continue;
            }
            col_[k] = next_++;
            ++active_;
            start_[k] = pass_;
            queue_[tail_++] = {pass_ + maxIterations_, k, col_[k]};
            return x;
        }
        return std::numeric_limits<double>::quiet_NaN();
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
    int64_t iterations_ = 0;
    int32_t col_[kLanes];
    int64_t start_[kLanes] = {};
    std::vector<Deadline> queue_;  // one entry per sample, in the order they start
    size_t head_ = 0, tail_ = 0;
};

}  // namespace
}  // namespace bench
