#pragma once
// The lanes of the deep rows (perturbation_lanes.h), written once over the
// lane operations of simd_avx2.h / simd_avx512.h and instantiated by one file
// per width. Everything here is in an unnamed namespace, so each of those
// files keeps its own copy, compiled for its own target; the one piece that
// is not vector code, the runs of approximated steps, is called across files.
#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "fractal/deep/deep_complex.h"
#include "fractal/deep/perturbation_lanes.h"
#include "fractal/kernel/kernel_escape_queue.h"
#include "fractal/kernel/orbit_math.h"
#include "fractal/simd/simd_scalar.h"

namespace fractal::deep {
namespace {  // instantiated per file, for the target that file is built for

// The state of the lanes: the registers of the loop, and the columns and
// sums that change only when a lane takes a new sample.
//
// Each lane also carries its orbit's derivative dz(n)/dz(1) (see
// orbit_derivative.h) in plain doubles, with the full iterate it steps from.
// Doubles suffice here: the full iterates are doubles, and a product that
// overflows to infinity (a long escaping orbit) or to NaN never shows
// attraction, so an overflow can only keep a sample running, never stop one.
// A new sample's "previous iterate" is 1/2, so its first step (from
// z(0) = 0, which is not a factor) multiplies by 1.
//
// In rows of FloatExp deltas (T = FloatExp) a lane holds w = z 2^K and
// c 2^K in zr, zi, cr, ci, with K (`exponent`) its own: chosen so that
// c 2^K, and later w, is near 1. The step
//     w <- (2 Z + w 2^-K) w + c 2^K
// is z's step scaled by 2^K, which is exact wherever w 2^-K is a normal
// double, so the lanes follow the same arithmetic as in doubles; below that,
// z is more than 2^900 times smaller than any Z(m) it is added to and drops
// out as it does in FloatExp. Where |w| grows past 2^500 the lane takes a
// smaller K, and a rebase fits K to the full iterate it starts again from
// (ScaleAfterPass); K = 0 is z itself.
template <class V, class T>
struct DeepLanes {
    using Vec = typename V::Vec;
    static constexpr bool kScaled = std::is_same_v<T, FloatExp>;
    Vec zr = V::Zero(), zi = V::Zero(), cr = V::Zero(), ci = V::Zero();
    Vec dr = V::Zero(), di = V::Zero(), fromRe = V::Zero(), fromIm = V::Zero();
    // Z(m), and Z(m + 1) gathered a pass ahead (see RunPass).
    Vec referenceRe = V::Zero(), referenceIm = V::Zero(), aheadRe = V::Zero(), aheadIm = V::Zero();
    // Scaled rows only: 2^-K (0 where that is below the doubles), and
    // 2^(450 - K), by which w's square is ScaledNorm's of z.
    Vec unscale = V::Set1(1.0), normScale = V::Set1(kDeltaScale);
    typename V::Count m = V::CountZero(), n = V::CountZero();
    Vec stripe = V::Zero(), tia = V::Zero();
    typename V::Floats prevModulus = V::FloatSet1(0.0f), cAbs = V::FloatSet1(0.0f);
    typename V::Mask active = V::NoLanes();
    // Per lane, kept apart from the registers (see IterateLanes).
    int32_t* cols = nullptr;
    int64_t* exponent = nullptr;  // K
};

template <class V>
double LaneOf(typename V::Vec v, int lane) {
    alignas(64) double values[V::kWidth];
    V::Store(values, v);
    return values[lane];
}

template <class V>
int64_t LaneOf(typename V::Count v, int lane) {
    alignas(64) int64_t values[V::kWidth];
    V::CountStore(values, v);
    return values[lane];
}

// ScaledNorm of the lanes.
template <class V>
typename V::Vec ScaledNormOf(typename V::Vec re, typename V::Vec im, typename V::Vec scale) {
    const typename V::Vec x = V::Mul(re, scale), y = V::Mul(im, scale);
    return V::Add(V::Mul(x, x), V::Mul(y, y));
}

// Single-precision lanes laid over others under a mask, through double and
// back, which is exact for them.
template <class V>
typename V::Floats SelectFloats(typename V::Mask m, typename V::Floats yes, typename V::Floats no) {
    return V::Narrow(V::Select(m, V::Widen(yes), V::Widen(no)));
}

// Z(1) = C, where a sample starts and a rebased one starts again (an orbit
// stopped before its first step has none: 0, never read).
inline Complex<double> FirstIterate(const ReferenceOrbit& orbit) {
    return orbit.Length() >= 1 ? Complex<double>{orbit.re[1], orbit.im[1]} : Complex<double>{0.0, 0.0};
}

// Lane `lane`'s value of v replaced by x.
template <class V>
typename V::Vec WithLane(typename V::Vec v, int lane, double x) {
    return V::Select(V::LaneMask(lane), V::Set1(x), v);
}

// The sample's delta c, in a scaled row.
inline Complex<FloatExp> DeltaOf(const LaneRow<FloatExp>& row, int32_t col) {
    return {row.deltaRe[col], row.deltaIm};
}

// Scaled rows: lane `lane` holds z (its delta) as w = z 2^K (ScaleDelta).
template <class V>
[[gnu::always_inline]] inline void ScaleLane(DeepLanes<V, FloatExp>& lanes, int lane, const Complex<FloatExp>& z,
                                             const LaneRow<FloatExp>& row) {
    const ScaledDelta scaled = ScaleDelta(z, DeltaOf(row, lanes.cols[lane]));
    lanes.exponent[lane] = scaled.exponent;
    lanes.zr = WithLane<V>(lanes.zr, lane, scaled.w.re);
    lanes.zi = WithLane<V>(lanes.zi, lane, scaled.w.im);
    lanes.cr = WithLane<V>(lanes.cr, lane, scaled.c.re);
    lanes.ci = WithLane<V>(lanes.ci, lane, scaled.c.im);
    lanes.unscale = WithLane<V>(lanes.unscale, lane, scaled.unscale);
    lanes.normScale = WithLane<V>(lanes.normScale, lane, scaled.normScale);
}

// A scaled lane's z, out of w.
template <class V>
[[gnu::always_inline]] inline Complex<FloatExp> DeltaInLane(const DeepLanes<V, FloatExp>& lanes, int lane) {
    return UnscaleDelta({LaneOf<V>(lanes.zr, lane), LaneOf<V>(lanes.zi, lane)}, lanes.exponent[lane]);
}

// Lane `lane` starts column `col` from z = 0, with the sums holding the
// term of z(0), as the scalar path starts a sample.
template <class V, class T>
[[gnu::always_inline]] inline void StartSample(DeepLanes<V, T>& lanes, int lane, int32_t col, const LaneRow<T>& row) {
    using simd::Scalar;
    const typename V::Mask at = V::LaneMask(lane);
    const Complex<double> c = NearestDoubles(Complex<T>{row.deltaRe[col], row.deltaIm});
    const float cAbs = Scalar::Narrow(kernel::Modulus<Scalar>(row.referenceRe + c.re, row.referenceIm + c.im));
    // Only the sum the style shows is kept; the other stays 0.
    const double stripe = row.sum == kernel::OrbitSum::Stripe ? kernel::StripeTerm<Scalar>(0.0, 0.0, 0.0) : 0.0;
    const double tia = row.sum == kernel::OrbitSum::Tia ? kernel::TiaTerm<Scalar>(0.0f, 0.0f, cAbs) : 0.0;
    const Complex<double> first = FirstIterate(*row.orbit);
    lanes.cols[lane] = col;
    if constexpr (DeepLanes<V, T>::kScaled) {
        ScaleLane<V>(lanes, lane, {FloatExp(), FloatExp()}, row);  // z = 0
    } else {
        lanes.zr = V::ZeroWhere(at, lanes.zr);
        lanes.zi = V::ZeroWhere(at, lanes.zi);
        lanes.cr = WithLane<V>(lanes.cr, lane, c.re);
        lanes.ci = WithLane<V>(lanes.ci, lane, c.im);
    }
    lanes.dr = WithLane<V>(lanes.dr, lane, 1.0);
    lanes.di = V::ZeroWhere(at, lanes.di);
    lanes.fromRe = WithLane<V>(lanes.fromRe, lane, 0.5);
    lanes.fromIm = V::ZeroWhere(at, lanes.fromIm);
    lanes.referenceRe = V::ZeroWhere(at, lanes.referenceRe);  // Z(0) = 0
    lanes.referenceIm = V::ZeroWhere(at, lanes.referenceIm);
    lanes.aheadRe = WithLane<V>(lanes.aheadRe, lane, first.re);
    lanes.aheadIm = WithLane<V>(lanes.aheadIm, lane, first.im);
    lanes.m = V::CountSelect(at, V::CountZero(), lanes.m);
    lanes.n = V::CountSelect(at, V::CountZero(), lanes.n);
    lanes.stripe = WithLane<V>(lanes.stripe, lane, stripe);
    lanes.tia = WithLane<V>(lanes.tia, lane, tia);
    lanes.prevModulus = SelectFloats<V>(at, V::FloatSet1(0.0f), lanes.prevModulus);
    lanes.cAbs = SelectFloats<V>(at, V::FloatSet1(cAbs), lanes.cAbs);
}

// The lanes after this pass's step: z (as the lanes hold it), the
// derivative, the iterations the step spans and Z at the new index. The
// single step's values, with those of the lanes that took a run of
// approximated steps instead blended in.
template <class V>
struct LaneStep {
    typename V::Vec zr, zi, dr, di, nextRe, nextIm;
    typename V::Count advance;
};

// One lane's run of approximated steps (RunApproximatedSteps), from the
// values the lanes held before this pass's single step, into `step`.
// Returns the steps it took.
template <class V, class T>
[[gnu::always_inline]] inline int64_t ApproximateLane(DeepLanes<V, T>& lanes, int lane, const LaneRow<T>& row,
                                                      LaneStep<V>& step) {
    const int64_t n = LaneOf<V>(lanes.n, lane);
    ApproximatedRun<T> run;
    if constexpr (DeepLanes<V, T>::kScaled) {
        run.z = DeltaInLane<V>(lanes, lane);
        run.c = DeltaOf(row, lanes.cols[lane]);
    } else {
        run.z = {LaneOf<V>(lanes.zr, lane), LaneOf<V>(lanes.zi, lane)};
        run.c = {LaneOf<V>(lanes.cr, lane), LaneOf<V>(lanes.ci, lane)};
    }
    run.d = {LaneOf<V>(lanes.dr, lane), LaneOf<V>(lanes.di, lane)};
    run.m = LaneOf<V>(lanes.m, lane);
    run.n = n;
    RunApproximatedSteps(run, row);
    if (run.steps == 0) return 0;
    Complex<double> held;
    if constexpr (DeepLanes<V, T>::kScaled) {
        ScaleLane<V>(lanes, lane, run.z, row);
        held = {LaneOf<V>(lanes.zr, lane), LaneOf<V>(lanes.zi, lane)};
    } else {
        held = run.z;
    }
    step.zr = WithLane<V>(step.zr, lane, held.re);
    step.zi = WithLane<V>(step.zi, lane, held.im);
    step.dr = WithLane<V>(step.dr, lane, run.d.re);
    step.di = WithLane<V>(step.di, lane, run.d.im);
    step.advance = V::CountSelect(V::LaneMask(lane), V::CountSet1(run.n - n), step.advance);
    step.nextRe = WithLane<V>(step.nextRe, lane, row.orbit->re[run.m]);
    step.nextIm = WithLane<V>(step.nextIm, lane, row.orbit->im[run.m]);
    return run.steps;
}

// Where the lanes' |z| is within the radius of the one-step approximation
// from their index (m > 0), there is an approximated step: those lanes take a
// run of them (ApproximateLane) instead of the single step in `step`.
// Returns the steps past the first. That radius is kEpsilon |2 Z(m)|, worked
// out here from the Z(m) the single step gathered: reading it from the table
// would miss the cache on every pass, as its one-step level is the largest.
// A hair wider than the table's own, so that Find, which decides, sees every
// lane it would take.
template <class V, class T>
[[gnu::always_inline]] inline int64_t TakeApproximatedSteps(DeepLanes<V, T>& lanes, const LaneRow<T>& row,
                                                            typename V::Vec referenceRe, typename V::Vec referenceIm,
                                                            LaneStep<V>& step) {
    using Vec = typename V::Vec;
    constexpr double kRadiusScale = 2.0 * BlaTable<double>::kEpsilon * kDeltaScale * (1.0 + 0x1p-40);
    const typename V::Mask inOrbit = V::CountGt(lanes.m, V::CountZero());
    const Vec radiusNorm = V::Mul(V::Add(V::Mul(referenceRe, referenceRe), V::Mul(referenceIm, referenceIm)),
                                  V::Set1(kRadiusScale * kRadiusScale));
    const Vec zNorm = ScaledNormOf<V>(lanes.zr, lanes.zi, lanes.normScale);
    const unsigned candidates = V::Bits(V::And(V::And(lanes.active, inOrbit), V::Lt(zNorm, radiusNorm)));
    int64_t extraSteps = 0;
    for (unsigned bits = candidates; bits != 0; bits &= bits - 1) {
        const int64_t steps = ApproximateLane(lanes, __builtin_ctz(bits), row, step);
        if (steps > 0) extraSteps += steps - 1;
    }
    return extraSteps;
}

// What every pass of a row shares.
template <class V>
struct RowConstants {
    typename V::Count length, limitAt;
    typename V::Vec two, bailout, attracted, scale, rescaleAbove;
    typename V::Vec firstRe, firstIm;  // Z(1)
    bool stripe, tia;

    template <class T>
    explicit RowConstants(const LaneRow<T>& row)
        : length(V::CountSet1(row.orbit->Length())), limitAt(V::CountSet1(row.maxIterations)),
          two(V::Set1(2.0)), bailout(V::Set1(row.bailoutSquared)), attracted(V::Set1(row.attractedNormSquared)),
          scale(V::Set1(kDeltaScale)), rescaleAbove(V::Set1(0x1p1000)),
          firstRe(V::Set1(FirstIterate(*row.orbit).re)), firstIm(V::Set1(FirstIterate(*row.orbit).im)),
          stripe(row.sum == kernel::OrbitSum::Stripe), tia(row.sum == kernel::OrbitSum::Tia) {}
};

// Scaled rows: a lane that rebased holds the full iterate itself (K = 0)
// and one whose w grew past 2^500 (`grown`) holds it too large: both take
// the K that brings w near 1.
template <class V>
[[gnu::always_inline]] inline void ScaleAfterPass(DeepLanes<V, FloatExp>& lanes, typename V::Mask rebase,
                                                  unsigned grown, const LaneRow<FloatExp>& row) {
    unsigned rescale = grown;
    for (unsigned bits = V::Bits(rebase); bits != 0; bits &= bits - 1) {
        const int lane = __builtin_ctz(bits);
        if (lanes.exponent[lane] != 0) rescale |= 1u << lane;
    }
    for (unsigned bits = rescale; bits != 0; bits &= bits - 1) {
        const int lane = __builtin_ctz(bits);
        if ((V::Bits(rebase) >> lane & 1) != 0) lanes.exponent[lane] = 0;  // w holds the full iterate
        ScaleLane<V>(lanes, lane, DeltaInLane<V>(lanes, lane), row);
    }
}

// One pass of one group of lanes: the step (single, or a run of approximated
// ones), the checks, and the samples that end written and replaced by the
// row's next (`nextCol`). Returns the steps taken.
template <class V, class T>
[[gnu::always_inline]] inline int64_t RunPass(DeepLanes<V, T>& lanes, const LaneRow<T>& row,
                                              const RowConstants<V>& k, const kernel::SampleOutputs& out,
                                              kernel::EscapeQueue<V>& escapes, int32_t& nextCol) {
    using Vec = typename V::Vec;
    using Mask = typename V::Mask;
    constexpr bool kScaled = DeepLanes<V, T>::kScaled;
    const ReferenceOrbit& orbit = *row.orbit;
    int64_t steps = __builtin_popcount(V::Bits(lanes.active));
    // z <- (2 Z + z) z + c, as the scalar step (scaled: see DeepLanes).
    const Vec referenceRe = lanes.referenceRe, referenceIm = lanes.referenceIm;
    Vec tr, ti;
    if constexpr (kScaled) {
        tr = V::MulAdd(lanes.zr, lanes.unscale, V::Mul(k.two, referenceRe));
        ti = V::MulAdd(lanes.zi, lanes.unscale, V::Mul(k.two, referenceIm));
    } else {
        tr = V::Add(V::Mul(k.two, referenceRe), lanes.zr);
        ti = V::Add(V::Mul(k.two, referenceIm), lanes.zi);
    }
    // D <- 2 z D for the full iterate z the step went from.
    const Vec fr = V::Mul(k.two, lanes.fromRe), fi = V::Mul(k.two, lanes.fromIm);
    LaneStep<V> step{V::Add(V::Sub(V::Mul(tr, lanes.zr), V::Mul(ti, lanes.zi)), lanes.cr),
                     V::Add(V::Add(V::Mul(tr, lanes.zi), V::Mul(ti, lanes.zr)), lanes.ci),
                     V::Sub(V::Mul(fr, lanes.dr), V::Mul(fi, lanes.di)),
                     V::Add(V::Mul(fr, lanes.di), V::Mul(fi, lanes.dr)),
                     // Z at the index after the step: gathered a pass ahead for
                     // a single step, read by the lanes that took approximated ones.
                     lanes.aheadRe, lanes.aheadIm, V::CountSet1(1)};
    if (row.table != nullptr) steps += TakeApproximatedSteps<V>(lanes, row, referenceRe, referenceIm, step);
    lanes.zr = step.zr;
    lanes.zi = step.zi;
    lanes.dr = step.dr;
    lanes.di = step.di;
    // Lanes without a sample stay at index 0, so their gathers stay in the
    // orbit.
    lanes.m = V::CountZeroUnless(lanes.active, V::CountAdd(lanes.m, step.advance));
    lanes.n = V::CountAdd(lanes.n, step.advance);
    // The next pass's Z(m + 1), gathered now: its index does not wait on this
    // pass's checks, so the gather's latency is off the chain from one pass
    // to the next. (A lane at the orbit's end rebases; it reads index 0.)
    const typename V::Mask atEnd = V::CountEq(lanes.m, k.length);
    const typename V::Count aheadIndex = V::CountSelect(atEnd, V::CountZero(), V::CountAdd(lanes.m, V::CountSet1(1)));
    const Vec aheadRe = V::Gather(orbit.re.data(), aheadIndex), aheadIm = V::Gather(orbit.im.data(), aheadIndex);

    Vec fullRe, fullIm;
    if constexpr (kScaled) {
        fullRe = V::MulAdd(step.zr, lanes.unscale, step.nextRe);
        fullIm = V::MulAdd(step.zi, lanes.unscale, step.nextIm);
    } else {
        fullRe = V::Add(step.nextRe, step.zr);
        fullIm = V::Add(step.nextIm, step.zi);
    }
    const Vec p = V::Add(V::Mul(fullRe, fullRe), V::Mul(fullIm, fullIm));
    const Mask limit = V::CountEq(lanes.n, k.limitAt);
    const Mask escaped = V::AndNot(limit, V::Gt(p, k.bailout));
    const Vec dNorm = V::Add(V::Mul(lanes.dr, lanes.dr), V::Mul(lanes.di, lanes.di));
    const Mask inside = V::Or(limit, V::AndNot(escaped, V::Lt(dNorm, k.attracted)));
    const Mask finished = V::And(lanes.active, V::Or(inside, escaped));
    const Mask going = V::AndNot(finished, lanes.active);
    if (k.stripe) {
        lanes.stripe = V::Add(lanes.stripe, V::ZeroUnless(going, kernel::StripeTermOfAnyP<V>(fullRe, fullIm, p)));
    } else if (k.tia) {
        const typename V::Floats modulus = kernel::ModulusInFloat<V>(p);
        lanes.tia = V::Add(lanes.tia, V::ZeroUnless(going, kernel::TiaTerm<V>(modulus, lanes.prevModulus, lanes.cAbs)));
        lanes.prevModulus = SelectFloats<V>(going, modulus, lanes.prevModulus);
    }
    // Rebase as DueRebase does; z's scaled norm is w's by normScale.
    const Mask closer =
        V::Lt(ScaledNormOf<V>(fullRe, fullIm, k.scale), ScaledNormOf<V>(step.zr, step.zi, lanes.normScale));
    const Mask rebase = V::And(going, V::Or(atEnd, closer));
    unsigned grown = 0;
    if constexpr (kScaled) {
        const Vec wNorm = V::Add(V::Mul(step.zr, step.zr), V::Mul(step.zi, step.zi));
        grown = V::Bits(V::And(going, V::Gt(wNorm, k.rescaleAbove)));
    }
    lanes.fromRe = fullRe;
    lanes.fromIm = fullIm;
    lanes.referenceRe = step.nextRe;
    lanes.referenceIm = step.nextIm;
    lanes.aheadRe = aheadRe;
    lanes.aheadIm = aheadIm;
    // Most passes end here. The rebase and the end of a sample are taken
    // behind a branch rather than by selects: the branch is predicted, so
    // the next pass's step need not wait for this pass's checks, which
    // selects on z and m would make it do.
    if (V::None(V::Or(rebase, finished)) && grown == 0) [[likely]] return steps;

    lanes.zr = V::Select(rebase, fullRe, lanes.zr);
    lanes.zi = V::Select(rebase, fullIm, lanes.zi);
    if constexpr (kScaled) ScaleAfterPass<V>(lanes, rebase, grown, row);
    // A lane that starts again at 0 steps from Z(0) = 0.
    const Mask stays = V::AndNot(rebase, going);
    lanes.m = V::CountZeroUnless(stays, lanes.m);
    lanes.referenceRe = V::ZeroUnless(stays, step.nextRe);
    lanes.referenceIm = V::ZeroUnless(stays, step.nextIm);
    lanes.aheadRe = V::Select(stays, aheadRe, k.firstRe);
    lanes.aheadIm = V::Select(stays, aheadIm, k.firstIm);

    for (unsigned bits = V::Bits(finished); bits != 0; bits &= bits - 1) {
        const int lane = __builtin_ctz(bits);
        const int32_t col = lanes.cols[lane];
        const int32_t n = static_cast<int32_t>(LaneOf<V>(lanes.n, lane));
        const double stripeSum = LaneOf<V>(lanes.stripe, lane), tiaSum = LaneOf<V>(lanes.tia, lane);
        if (V::Bits(escaped) >> lane & 1) {
            escapes.Push(col, n, LaneOf<V>(p, lane));
            out.WriteEscapedAverages(col, n, stripeSum, tiaSum);
        } else {
            out.WriteInside(col, row.maxIterations, stripeSum, tiaSum, row.maxIterations);
        }
        if (nextCol < row.cols) {
            StartSample<V>(lanes, lane, nextCol++, row);
        } else {
            lanes.active = V::AndNot(V::LaneMask(lane), lanes.active);
            lanes.cols[lane] = -1;
        }
    }
    return steps;
}

// A row in two groups of lanes, each pass stepping both: a lane's step
// waits on the gather of its reference iterate, and the other group's work
// fills that wait. Measured at c = i, 1e-60: one group took 1.7x (AVX2) and
// 1.6x (AVX-512) the time per step, three no less than two. Each sample's
// outputs depend on its own c alone, so how the columns fall to lanes
// changes none. The smooth counts of escaped samples wait in the kernel's
// queue, which takes their logarithms four at a time.
template <class V, class T>
int64_t IterateLanes(const LaneRow<T>& row, const kernel::SampleOutputs& out) {
    constexpr int kGroups = 2;
    const RowConstants<V> constants(row);
    kernel::SampleRowSetup setup;
    setup.maxIterations = row.maxIterations;
    kernel::EscapeQueue<V> escapes(setup, out);
    // Two groups as two objects, not an array, and every function on them
    // inlined: the compiler then keeps more of their vectors in registers
    // from one pass to the next rather than storing them all back each pass.
    DeepLanes<V, T> first, second;
    struct PerLane {
        int32_t cols[V::kWidth];
        int64_t exponent[V::kWidth] = {};
    } perLane[kGroups];
    int32_t nextCol = 0;
    int group = 0;
    for (DeepLanes<V, T>* lanes : {&first, &second}) {
        PerLane& own = perLane[group++];
        std::fill(std::begin(own.cols), std::end(own.cols), -1);
        lanes->cols = own.cols;
        lanes->exponent = own.exponent;
        int lane = 0;
        for (; lane < V::kWidth && nextCol < row.cols; ++lane) StartSample<V>(*lanes, lane, nextCol++, row);
        lanes->active = V::FromBits((1u << lane) - 1);
    }
    int64_t steps = 0;
    while (!V::None(V::Or(first.active, second.active))) {
        steps += RunPass<V>(first, row, constants, out, escapes, nextCol);
        steps += RunPass<V>(second, row, constants, out, escapes, nextCol);
    }
    escapes.Flush();
    return steps;
}

}  // namespace
}  // namespace fractal::deep
