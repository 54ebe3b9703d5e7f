#pragma once
// The lanes of the deep rows (perturbation_lanes.h), written once over the
// lane operations of simd_avx2.h / simd_avx512.h and instantiated by one file
// per width. Everything here is in an unnamed namespace, so each of those
// files keeps its own copy, compiled for its own target; the one piece that
// is not vector code, the runs of approximated steps, is called across files.
#include <algorithm>
#include <cstdint>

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
// Doubles suffice here: these rows run only where the view's deltas are
// doubles, and a product that overflows to infinity (a long escaping orbit)
// or to NaN never shows attraction, so an overflow can only keep a sample
// running, never stop one. A new sample's "previous iterate" is 1/2, so its
// first step (from z(0) = 0, which is not a factor) multiplies by 1.
template <class V>
struct DeepLanes {
    using Vec = typename V::Vec;
    Vec zr = V::Zero(), zi = V::Zero(), cr = V::Zero(), ci = V::Zero();
    Vec dr = V::Zero(), di = V::Zero(), fromRe = V::Zero(), fromIm = V::Zero();
    // Z(m), and Z(m + 1) gathered a pass ahead (see RunPass).
    Vec referenceRe = V::Zero(), referenceIm = V::Zero(), aheadRe = V::Zero(), aheadIm = V::Zero();
    typename V::Count m = V::CountZero(), n = V::CountZero();
    Vec stripe = V::Zero(), tia = V::Zero();
    typename V::Floats prevModulus = V::FloatSet1(0.0f), cAbs = V::FloatSet1(0.0f);
    typename V::Mask active = V::NoLanes();
    int32_t cols[V::kWidth];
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
inline Complex<double> FirstIterate(const LaneRow& row) {
    const ReferenceOrbit& orbit = *row.orbit;
    return orbit.Length() >= 1 ? Complex<double>{orbit.re[1], orbit.im[1]} : Complex<double>{0.0, 0.0};
}

// Lane `lane` starts column `col` from z = 0, with the sums holding the
// term of z(0), as the scalar path starts a sample.
template <class V>
void StartSample(DeepLanes<V>& lanes, int lane, int32_t col, const LaneRow& row) {
    using simd::Scalar;
    const typename V::Mask at = V::LaneMask(lane);
    const double cr = row.deltaRe[col];
    const float cAbs = Scalar::Narrow(kernel::Modulus<Scalar>(row.referenceRe + cr, row.referenceIm + row.deltaIm));
    // Only the sum the style shows is kept; the other stays 0.
    const double stripe = row.sum == kernel::OrbitSum::Stripe ? kernel::StripeTerm<Scalar>(0.0, 0.0, 0.0) : 0.0;
    const double tia = row.sum == kernel::OrbitSum::Tia ? kernel::TiaTerm<Scalar>(0.0f, 0.0f, cAbs) : 0.0;
    lanes.zr = V::ZeroWhere(at, lanes.zr);
    lanes.zi = V::ZeroWhere(at, lanes.zi);
    lanes.dr = V::Select(at, V::Set1(1.0), lanes.dr);
    lanes.di = V::ZeroWhere(at, lanes.di);
    lanes.fromRe = V::Select(at, V::Set1(0.5), lanes.fromRe);
    lanes.fromIm = V::ZeroWhere(at, lanes.fromIm);
    lanes.referenceRe = V::ZeroWhere(at, lanes.referenceRe);  // Z(0) = 0
    lanes.referenceIm = V::ZeroWhere(at, lanes.referenceIm);
    lanes.aheadRe = V::Select(at, V::Set1(FirstIterate(row).re), lanes.aheadRe);
    lanes.aheadIm = V::Select(at, V::Set1(FirstIterate(row).im), lanes.aheadIm);
    lanes.m = V::CountSelect(at, V::CountZero(), lanes.m);
    lanes.n = V::CountSelect(at, V::CountZero(), lanes.n);
    lanes.cr = V::Select(at, V::Set1(cr), lanes.cr);
    lanes.ci = V::Select(at, V::Set1(row.deltaIm), lanes.ci);
    lanes.stripe = V::Select(at, V::Set1(stripe), lanes.stripe);
    lanes.tia = V::Select(at, V::Set1(tia), lanes.tia);
    lanes.prevModulus = SelectFloats<V>(at, V::FloatSet1(0.0f), lanes.prevModulus);
    lanes.cAbs = SelectFloats<V>(at, V::FloatSet1(cAbs), lanes.cAbs);
    lanes.cols[lane] = col;
}

// Where the lanes' |z| is within the radius of the one-step approximation
// from their index (m > 0), there is an approximated step: those lanes take a
// run of them (RunApproximatedSteps) instead of the single step, in zr, zi
// (their z after it), dr, di (their derivative) and advance (the iterations
// it spans) and nextRe, nextIm (Z at their new index); returns the steps
// past the first. The others keep the single step's values. That radius is kEpsilon |2 Z(m)|, worked out here from the
// Z(m) the single step gathered: reading it from the table would miss the
// cache on every pass, as its one-step level is the largest. A hair wider
// than the table's own, so that Find, which decides, sees every lane it would
// take.
template <class V>
int64_t TakeApproximatedSteps(const DeepLanes<V>& lanes, const LaneRow& row, typename V::Vec referenceRe,
                              typename V::Vec referenceIm, typename V::Vec scale, typename V::Vec& zr,
                              typename V::Vec& zi, typename V::Vec& dr, typename V::Vec& di,
                              typename V::Count& advance, typename V::Vec& nextRe, typename V::Vec& nextIm) {
    using Vec = typename V::Vec;
    constexpr double kRadiusScale = 2.0 * BlaTable<double>::kEpsilon * kDeltaScale * (1.0 + 0x1p-40);
    const typename V::Mask inOrbit = V::CountGt(lanes.m, V::CountZero());
    const Vec radiusNorm = V::Mul(V::Add(V::Mul(referenceRe, referenceRe), V::Mul(referenceIm, referenceIm)),
                                  V::Set1(kRadiusScale * kRadiusScale));
    const Vec zNorm = ScaledNormOf<V>(lanes.zr, lanes.zi, scale);
    const unsigned candidates = V::Bits(V::And(V::And(lanes.active, inOrbit), V::Lt(zNorm, radiusNorm)));
    if (candidates == 0) return 0;

    // The lanes' values go out once; each lane's result is blended back in
    // registers (loading vectors over scalar stores would stall).
    alignas(64) double zRe[V::kWidth], zIm[V::kWidth], dRe[V::kWidth], dIm[V::kWidth], cRe[V::kWidth],
        cIm[V::kWidth];
    alignas(64) int64_t m[V::kWidth], n[V::kWidth];
    V::Store(zRe, lanes.zr);
    V::Store(zIm, lanes.zi);
    V::Store(dRe, lanes.dr);
    V::Store(dIm, lanes.di);
    V::Store(cRe, lanes.cr);
    V::Store(cIm, lanes.ci);
    V::CountStore(m, lanes.m);
    V::CountStore(n, lanes.n);
    int64_t extraSteps = 0;
    for (unsigned bits = candidates; bits != 0; bits &= bits - 1) {
        const int k = __builtin_ctz(bits);
        ApproximatedRun run{{zRe[k], zIm[k]}, {cRe[k], cIm[k]}, {dRe[k], dIm[k]}, m[k], n[k]};
        RunApproximatedSteps(run, row);
        if (run.steps == 0) continue;
        extraSteps += run.steps - 1;
        const typename V::Mask at = V::LaneMask(k);
        zr = V::Select(at, V::Set1(run.z.re), zr);
        zi = V::Select(at, V::Set1(run.z.im), zi);
        dr = V::Select(at, V::Set1(run.d.re), dr);
        di = V::Select(at, V::Set1(run.d.im), di);
        advance = V::CountSelect(at, V::CountSet1(run.n - n[k]), advance);
        nextRe = V::Select(at, V::Set1(row.orbit->re[run.m]), nextRe);
        nextIm = V::Select(at, V::Set1(row.orbit->im[run.m]), nextIm);
    }
    return extraSteps;
}

// What every pass of a row shares.
template <class V>
struct RowConstants {
    typename V::Count length, limitAt;
    typename V::Vec two, bailout, attracted, scale;
    typename V::Vec firstRe, firstIm;  // Z(1)
    bool stripe, tia;

    explicit RowConstants(const LaneRow& row)
        : length(V::CountSet1(row.orbit->Length())), limitAt(V::CountSet1(row.maxIterations)),
          two(V::Set1(2.0)), bailout(V::Set1(row.bailoutSquared)), attracted(V::Set1(row.attractedNormSquared)),
          scale(V::Set1(kDeltaScale)), firstRe(V::Set1(FirstIterate(row).re)),
          firstIm(V::Set1(FirstIterate(row).im)), stripe(row.sum == kernel::OrbitSum::Stripe),
          tia(row.sum == kernel::OrbitSum::Tia) {}
};

// One pass of one group of lanes: the step (single, or a run of approximated
// ones), the checks, and the samples that end written and replaced by the
// row's next (`nextCol`). Returns the steps taken.
template <class V>
[[gnu::always_inline]] inline int64_t RunPass(DeepLanes<V>& lanes, const LaneRow& row, const RowConstants<V>& k,
                                              const kernel::SampleOutputs& out, kernel::EscapeQueue<V>& escapes,
                                              int32_t& nextCol) {
    using Vec = typename V::Vec;
    using Mask = typename V::Mask;
    const ReferenceOrbit& orbit = *row.orbit;
    int64_t steps = __builtin_popcount(V::Bits(lanes.active));
    // z <- (2 Z + z) z + c, as the scalar step.
    const Vec referenceRe = lanes.referenceRe, referenceIm = lanes.referenceIm;
    const Vec tr = V::Add(V::Mul(k.two, referenceRe), lanes.zr);
    const Vec ti = V::Add(V::Mul(k.two, referenceIm), lanes.zi);
    Vec zr = V::Add(V::Sub(V::Mul(tr, lanes.zr), V::Mul(ti, lanes.zi)), lanes.cr);
    Vec zi = V::Add(V::Add(V::Mul(tr, lanes.zi), V::Mul(ti, lanes.zr)), lanes.ci);
    // D <- 2 z D for the full iterate z the step went from.
    const Vec fr = V::Mul(k.two, lanes.fromRe), fi = V::Mul(k.two, lanes.fromIm);
    Vec dr = V::Sub(V::Mul(fr, lanes.dr), V::Mul(fi, lanes.di));
    Vec di = V::Add(V::Mul(fr, lanes.di), V::Mul(fi, lanes.dr));
    typename V::Count advance = V::CountSet1(1);
    // Z at the index after the step: gathered a pass ahead for a single
    // step, read by the lanes that took approximated ones.
    Vec nextRe = lanes.aheadRe, nextIm = lanes.aheadIm;
    if (row.table != nullptr) {
        steps += TakeApproximatedSteps<V>(lanes, row, referenceRe, referenceIm, k.scale, zr, zi, dr, di, advance,
                                          nextRe, nextIm);
    }
    lanes.zr = zr;
    lanes.zi = zi;
    lanes.dr = dr;
    lanes.di = di;
    lanes.m = V::CountAdd(lanes.m, advance);
    lanes.n = V::CountAdd(lanes.n, advance);
    // The next pass's Z(m + 1), gathered now: its index does not wait on this
    // pass's checks, so the gather's latency is off the chain from one pass
    // to the next. (A lane at the orbit's end rebases; it reads index 0.)
    const typename V::Count aheadIndex =
        V::CountSelect(V::CountEq(lanes.m, k.length), V::CountZero(), V::CountAdd(lanes.m, V::CountSet1(1)));
    const Vec aheadRe = V::Gather(orbit.re.data(), aheadIndex), aheadIm = V::Gather(orbit.im.data(), aheadIndex);

    const Vec fullRe = V::Add(nextRe, zr), fullIm = V::Add(nextIm, zi);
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
    // Rebase where the orbit came closer to 0 than to the reference, or the
    // reference has no further iterate. Both moduli scaled as ScaledNorm
    // scales them, so that deltas far below 1e-154 keep their squares.
    const Mask closer = V::Lt(ScaledNormOf<V>(fullRe, fullIm, k.scale), ScaledNormOf<V>(zr, zi, k.scale));
    const Mask rebase = V::And(going, V::Or(V::CountEq(lanes.m, k.length), closer));
    lanes.zr = V::Select(rebase, fullRe, lanes.zr);
    lanes.zi = V::Select(rebase, fullIm, lanes.zi);
    lanes.fromRe = fullRe;
    lanes.fromIm = fullIm;
    // Lanes without a sample stay at index 0, so their gathers stay in the
    // orbit. A lane that starts again at 0 steps from Z(0) = 0.
    const Mask stays = V::AndNot(rebase, going);
    lanes.m = V::CountZeroUnless(stays, lanes.m);
    lanes.referenceRe = V::ZeroUnless(stays, nextRe);
    lanes.referenceIm = V::ZeroUnless(stays, nextIm);
    lanes.aheadRe = V::Select(stays, aheadRe, k.firstRe);
    lanes.aheadIm = V::Select(stays, aheadIm, k.firstIm);

    if (V::None(finished)) [[likely]] return steps;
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
template <class V>
int64_t IterateLanes(const LaneRow& row, const kernel::SampleOutputs& out) {
    constexpr int kGroups = 2;
    const RowConstants<V> constants(row);
    kernel::SampleRowSetup setup;
    setup.maxIterations = row.maxIterations;
    kernel::EscapeQueue<V> escapes(setup, out);
    DeepLanes<V> groups[kGroups];
    int32_t nextCol = 0;
    for (DeepLanes<V>& lanes : groups) {
        std::fill(std::begin(lanes.cols), std::end(lanes.cols), -1);
        int lane = 0;
        for (; lane < V::kWidth && nextCol < row.cols; ++lane) StartSample<V>(lanes, lane, nextCol++, row);
        lanes.active = V::FromBits((1u << lane) - 1);
    }
    int64_t steps = 0;
    const auto anyActive = [&] {
        typename V::Mask any = V::NoLanes();
        for (const DeepLanes<V>& lanes : groups) any = V::Or(any, lanes.active);
        return !V::None(any);
    };
    while (anyActive()) {
        for (DeepLanes<V>& lanes : groups) steps += RunPass<V>(lanes, row, constants, out, escapes, nextCol);
    }
    escapes.Flush();
    return steps;
}

}  // namespace
}  // namespace fractal::deep
