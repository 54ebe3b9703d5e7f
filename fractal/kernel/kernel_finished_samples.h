#pragma once
// Where the vector kernel's samples end: the outputs of a sample that closed
// its orbit, escaped or reached the limit, the iterations it ran, and the
// queue of smooth counts still to take. Every stage writes through this.
#include <cmath>
#include <cstdint>

#include "fractal/kernel/kernel_escape_queue.h"
#include "fractal/kernel/kernel_lanes.h"
#include "fractal/kernel/kernel_shared.h"
#include "fractal/kernel/orbit_math.h"
#include "fractal/simd/simd_scalar.h"

namespace fractal::kernel {
namespace {  // instantiated per file, for the target that file is built for

// How an iterated sample ended. An orbit that overflowed to NaN can neither
// escape nor close: the algorithm runs it to the limit.
enum class Ending { Closed, Escaped, Limit };

template <class V, OrbitSum kSum>
class FinishedSamples {
    static constexpr bool kSums = kSum != OrbitSum::None;

public:
    FinishedSamples(const SampleRowSetup& setup, const SampleOutputs& out)
        : setup_(setup), out_(out), escapes_(setup, out) {}

    const SampleOutputs& Outputs() const { return out_; }
    EscapeQueue<V>& Queue() { return escapes_; }
    void CountIterations(int64_t n) { iterations_ += n; }
    int64_t Iterations() const { return iterations_; }

    // Writes a sample that ended at iteration i (P: its squared modulus
    // there) and counts its iterations.
    void Write(Ending ending, int32_t col, int32_t i, double p, double stripe, double tia) {
        switch (ending) {
        case Ending::Closed:
            iterations_ += i;
            WriteInside(col, stripe, tia, i);
            break;
        case Ending::Limit:
            iterations_ += setup_.maxIterations;
            WriteInside(col, stripe, tia, setup_.maxIterations);
            break;
        case Ending::Escaped:
            WriteEscape(col, i, p, stripe, tia);
            break;
        }
    }

    // An iterated sample judged inside after `divisor` iterations.
    void WriteInside(int32_t col, double stripe, double tia, int32_t divisor) const {
        if constexpr (kSums) {
            out_.WriteInside(col, setup_.maxIterations, stripe, tia, divisor);
        } else {
            out_.Write(col, static_cast<float>(setup_.maxIterations), 0.0f, 0.0f);
        }
    }

    // A sample that is at its i (32 or more) before that iteration's tests,
    // settled if those tests finish it: the same exact tests as the lanes',
    // in the same order (a closed orbit wins over an escape).
    bool FinishesAt(const Survivor& s) {
        using simd::Scalar;
        const double p = SquaredModulus<Scalar>(s.zx, s.zy);
        Ending ending;
        if (ClosesOrbit<Scalar>(s.zx, s.zy, s.refX, s.refY)) {
            ending = Ending::Closed;
        } else if (Escapes<Scalar>(p, setup_.bailoutSquared)) {
            ending = Ending::Escaped;
        } else if (std::isnan(p)) {
            ending = Ending::Limit;
        } else {
            return false;
        }
        Write(ending, s.col, s.i, p, s.stripe, s.tia);
        return true;
    }

    void Flush() { escapes_.Flush(); }

private:
    // A sample escaped at iteration i with squared modulus p: the averages
    // now, the smooth count later in a batch.
    void WriteEscape(int32_t col, int32_t i, double p, double stripe, double tia) {
        iterations_ += i;
        // Without sums the averages are 0 / (i + 1): no division needed.
        if constexpr (kSums) {
            out_.WriteEscapedAverages(col, i, stripe, tia);
        } else {
            out_.stripeAvg[col] = out_.tiaAvg[col] = 0.0f;
        }
        escapes_.Push(col, i, p);
    }

    const SampleRowSetup setup_;
    const SampleOutputs out_;
    EscapeQueue<V> escapes_;
    int64_t iterations_ = 0;
};

}  // namespace
}  // namespace fractal::kernel
