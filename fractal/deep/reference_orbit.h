#pragma once
// The one orbit that a deep view computes in multiple precision: the orbit of
// the reference point C, Z(m+1) = Z(m)^2 + C from Z(0) = 0, kept rounded to
// doubles. Every sample of the view follows it as a small delta.
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fractal/deep/float_exp.h"

namespace fractal::deep {

struct ReferenceOrbit {
    std::vector<double> re, im;  // Z(0) .. Z(Length())
    bool escaped = false;        // Z(Length()) is past the bailout radius
    int32_t period = 0;          // Z came back to 0 here (C is a nucleus of this period) and stops; 0: it did not

    // The index of the last iterate kept: the escape, or the iteration limit.
    int32_t Length() const { return static_cast<int32_t>(re.size()) - 1; }
};

// How another thread follows a reference orbit while it is computed, and
// stops it. Both are looked at every kWatchInterval iterations.
struct OrbitWatch {
    static constexpr int32_t kWatchInterval = 1024;
    std::atomic<bool> stop{false};
    std::atomic<int32_t> iterationsDone{0};
};

// Binary digits enough for a view of this height: about log10(1 / height) + 20
// decimal digits, and never fewer than a double's.
int64_t ReferencePrecisionBits(const FloatExp& viewHeight);

// Iterates C = re + i im (decimal texts, IsDecimalNumber) with `bits` of
// precision until Z escapes the bailout radius or maxIterations is reached.
// Returns an orbit of Z(0) alone when the watch's stop is set on the way.
//
// With `deepestView`, the height of the deepest view the orbit serves, it
// also stops where Z comes back to 0 (C is the nucleus of a minibrot, as a
// deep view's centre often is): once |Z(n)| is below a millionth of how far
// that view's samples stray from it there (the height times |dZ(n)/dC|), n is
// the period, and the orbit ends at it. The samples then rebase at n, where
// their full iterate is their own small delta, and go round again: the
// orbit, its table and their memory are the period's, not the limit's. A
// zero height never stops it so.
ReferenceOrbit ComputeReferenceOrbit(std::string_view re, std::string_view im, int64_t bits,
                                     int32_t maxIterations, double bailoutRadius, OrbitWatch* watch = nullptr,
                                     const FloatExp& deepestView = FloatExp());

}  // namespace fractal::deep
