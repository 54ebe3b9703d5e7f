#pragma once
// A plain scalar implementation of the escape-time algorithm, written straight
// from its definition with no tricks (library log2, one sample at a time): the
// baseline that the benchmarks measure the kernel against, and the kernel
// tests' independent reference.
//
// Rounding. Every operation rounds on its own: the file is built with
// -ffp-contract=off, since g++ would otherwise fuse multiply-adds in C++ even
// under -std=c++20 (and which ones it fuses is its own choice). The library's
// kernel fuses the sample position, |z|^2 and the step, and takes log2 from
// its own series: a sample's c may differ in its last place, and its orbit
// picks up a last-place difference per step or so, which the orbit magnifies
// the more, the longer it lingers by the boundary.
// Measured against the library's scalar path on the kernel tests' views
// (grids of 301 x 41 samples, and 64 x 41):
//  - Views whose orbits are short, interior, or slow but not chaotic (the
//    whole set at limit 1000, the cusp, a mini set at limit 40, the
//    cardioid's tip at 5000, a period-3 bulb, limits 20 to 65): every
//    sample has the same verdict and the same iteration count. Escaped
//    samples' smooth counts agree within 2e-5 relative and their stripe
//    and TIA averages within 5e-5.
//    All but a handful are bit for bit equal; the worst, one sample of the
//    whole set and its mirror image, differ by 9.2e-6 relative (about 100
//    float ulps) in the smooth count and 2.6e-5 in the stripe average.
//  - Deep views along the boundary (the seahorse valley at 3e-5, the
//    elephant valley at 4e-3, the TIA view at 6.5e-4): chaotic orbits drift
//    apart after enough steps. The count differs on up to 0.4 % of the samples
//    (0.65 % on the narrower grid), and the count or a value falls outside
//    the bounds above on up to 1.1 % (1.5 %); the others agree within them.
// The averages of samples judged inside after iterating are not bounded:
// the shading never reads them, and over thousands of slow steps they drift
// (by up to 2.2e-3 at the cardioid's tip, 1.2e-2 on the TIA view).
#include <cstdint>

#include "fractal/frame/render_params.h"

namespace bench {

// The outputs of one sample and the iterations (z <- z^2 + c steps) it ran.
struct PlainSample {
    float smoothIter, stripeAvg, tiaAvg;
    int32_t iterations;
};

// The same outputs as fractal::IterateSampleRow within the rounding above;
// returns the iterations it ran.
int64_t PlainScalarSampleRow(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                             int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg);

// One sample of the same grid: column `sampleCol` of row `sampleRow`.
PlainSample PlainScalarSample(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCol,
                              int32_t sampleCols, int32_t sampleRows);

}  // namespace bench
