#include "fractal/deep/perturbation_lanes.h"

#include <immintrin.h>

#include <algorithm>

#include "fractal/deep/orbit_derivative.h"
#include "fractal/kernel/orbit_math.h"
#include "fractal/simd/simd_avx2.h"
#include "fractal/simd/simd_scalar.h"

namespace fractal::deep {
namespace {

using V = simd::Avx2;
using simd::Scalar;
using Vec = V::Vec;
using Mask = V::Mask;

// The reference's iterates at each lane's index.
Vec Gather(const double* values, __m256i index) { return _mm256_i64gather_pd(values, index, 8); }

Mask IndexEquals(__m256i index, int64_t value) {
    return _mm256_castsi256_pd(_mm256_cmpeq_epi64(index, _mm256_set1_epi64x(value)));
}

// The state of the four lanes: the registers of the loop, and the columns
// and sums that change only when a lane takes a new sample.
//
// Each lane also carries its orbit's derivative dz(n)/dz(1) (see
// orbit_derivative.h) in plain doubles, with the full iterate it steps from.
// Doubles suffice here: these rows run only where the view's deltas are
// doubles, and a product that overflows to infinity (a long escaping orbit)
// or to NaN never shows attraction, so an overflow can only keep a sample
// running, never stop one. A new sample's "previous iterate" is 1/2, so its
// first step (from z(0) = 0, which is not a factor) multiplies by 1.
struct Lanes {
    Vec zr = V::Zero(), zi = V::Zero(), cr = V::Zero(), ci = V::Zero();
    Vec dr = V::Zero(), di = V::Zero(), fromRe = V::Zero(), fromIm = V::Zero();
    __m256i m = _mm256_setzero_si256(), n = _mm256_setzero_si256();
    Vec stripe = V::Zero(), tia = V::Zero();
    V::Floats prevModulus = V::FloatSet1(0.0f), cAbs = V::FloatSet1(0.0f);
    Mask active = V::NoLanes();
    int32_t cols[4] = {-1, -1, -1, -1};
};

double Lane(Vec v, int lane) {
    alignas(32) double values[4];
    V::Store(values, v);
    return values[lane];
}

int64_t Lane(__m256i v, int lane) {
    alignas(32) int64_t values[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(values), v);
    return values[lane];
}

// The four 64-bit lanes of a mask as the four 32-bit lanes of the floats.
__m128 FloatLanes(Mask m) {
    return _mm256_castps256_ps128(_mm256_permutevar8x32_ps(_mm256_castpd_ps(m), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
}

Vec ScaledNormOf(Vec re, Vec im, Vec scale) {
    const Vec x = V::Mul(re, scale), y = V::Mul(im, scale);
    return V::Add(V::Mul(x, x), V::Mul(y, y));
}

// Lane `lane` starts column `col` from z = 0, with the sums holding the
// term of z(0), as the scalar path starts a sample.
void StartSample(Lanes& lanes, int lane, int32_t col, const LaneRow& row) {
    const Mask at = V::LaneMask(lane);
    const __m256i atIndex = _mm256_castpd_si256(at);
    const __m128 atFloat = FloatLanes(at);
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
    lanes.m = _mm256_andnot_si256(atIndex, lanes.m);
    lanes.n = _mm256_andnot_si256(atIndex, lanes.n);
    lanes.cr = V::Select(at, V::Set1(cr), lanes.cr);
    lanes.ci = V::Select(at, V::Set1(row.deltaIm), lanes.ci);
    lanes.stripe = V::Select(at, V::Set1(stripe), lanes.stripe);
    lanes.tia = V::Select(at, V::Set1(tia), lanes.tia);
    lanes.prevModulus = _mm_andnot_ps(atFloat, lanes.prevModulus);
    lanes.cAbs = _mm_blendv_ps(lanes.cAbs, _mm_set1_ps(cAbs), atFloat);
    lanes.cols[lane] = col;
}

// One lane's sample, out of the vectors for a run of approximated steps.
struct ApproximatedRun {
    Complex<double> z, c, d;  // z, the sample's delta c and its orbit's derivative
    int64_t m = 0, n = 0;
    int64_t steps = 0;
};

// Takes approximated steps one after another while the table has one and
// nothing that a pass checks happens in between: the sample escapes, reaches
// the limit, shows attraction or is due a rebase. The iterate it stops at is
// left to the pass's own checks. Following one sample along the orbit keeps
// the table's entries in the cache, as the scalar path does; four lanes'
// lookups interleaved pass by pass kept missing it.
void RunApproximatedSteps(ApproximatedRun& run, const LaneRow& row, double attracted) {
    const ReferenceOrbit& orbit = *row.orbit;
    for (;;) {
        int32_t length = 1;
        const BlaStep<double>* step =
            row.table->Find(static_cast<int32_t>(run.m), ScaledNorm(run.z), row.maxIterations - run.n, length);
        if (step == nullptr) return;
        run.z = step->a * run.z + step->b * run.c;
        run.d = step->a * run.d;
        run.m += length;
        run.n += length;
        ++run.steps;
        if (run.n >= row.maxIterations) return;
        const double fullRe = orbit.re[run.m] + run.z.re, fullIm = orbit.im[run.m] + run.z.im;
        if (fullRe * fullRe + fullIm * fullIm > row.bailoutSquared || run.d.NormSquared() < attracted ||
            run.m == orbit.Length() || ScaledNorm(fullRe, fullIm) < ScaledNorm(run.z)) {
            return;
        }
    }
}

// Where the lanes' |z| is within the radius of the one-step approximation
// from their index (m > 0), there is an approximated step: those lanes take a
// run of them (RunApproximatedSteps) instead of the single step, in zr, zi
// (their z after it), dr, di (their derivative) and advance (the iterations
// it spans); returns the steps past the first. The others keep the single
// step's values. That radius is kEpsilon |2 Z(m)|, worked out here from the
// Z(m) the single step gathered: reading it from the table would miss the
// cache on every pass, as its one-step level is the largest. A hair wider
// than the table's own, so that Find, which decides, sees every lane it would
// take.
int64_t TakeApproximatedSteps(const Lanes& lanes, const LaneRow& row, Vec referenceRe, Vec referenceIm, Vec scale,
                              double attracted, Vec& zr, Vec& zi, Vec& dr, Vec& di, __m256i& advance) {
    constexpr double kRadiusScale = 2.0 * BlaTable<double>::kEpsilon * kDeltaScale * (1.0 + 0x1p-40);
    const Mask inOrbit = _mm256_castsi256_pd(_mm256_cmpgt_epi64(lanes.m, _mm256_setzero_si256()));
    const Vec radiusNorm = V::Mul(V::Add(V::Mul(referenceRe, referenceRe), V::Mul(referenceIm, referenceIm)),
                                  V::Set1(kRadiusScale * kRadiusScale));
    const Vec zNorm = ScaledNormOf(lanes.zr, lanes.zi, scale);
    const unsigned candidates = V::Bits(V::And(V::And(lanes.active, inOrbit), V::Lt(zNorm, radiusNorm)));
    if (candidates == 0) return 0;

    // The lanes' values go out once; each lane's result is blended back in
    // registers (loading vectors over scalar stores would stall).
    alignas(32) double zRe[4], zIm[4], dRe[4], dIm[4], cRe[4], cIm[4];
    alignas(32) int64_t m[4], n[4];
    V::Store(zRe, lanes.zr);
    V::Store(zIm, lanes.zi);
    V::Store(dRe, lanes.dr);
    V::Store(dIm, lanes.di);
    V::Store(cRe, lanes.cr);
    V::Store(cIm, lanes.ci);
    _mm256_store_si256(reinterpret_cast<__m256i*>(m), lanes.m);
    _mm256_store_si256(reinterpret_cast<__m256i*>(n), lanes.n);
    int64_t extraSteps = 0;
    for (unsigned bits = candidates; bits != 0; bits &= bits - 1) {
        const int k = __builtin_ctz(bits);
        ApproximatedRun run{{zRe[k], zIm[k]}, {cRe[k], cIm[k]}, {dRe[k], dIm[k]}, m[k], n[k]};
        RunApproximatedSteps(run, row, attracted);
        if (run.steps == 0) continue;
        extraSteps += run.steps - 1;
        const Mask at = V::LaneMask(k);
        zr = V::Select(at, V::Set1(run.z.re), zr);
        zi = V::Select(at, V::Set1(run.z.im), zi);
        dr = V::Select(at, V::Set1(run.d.re), dr);
        di = V::Select(at, V::Set1(run.d.im), di);
        advance = _mm256_castpd_si256(V::Select(at, _mm256_castsi256_pd(_mm256_set1_epi64x(run.n - n[k])),
                                                _mm256_castsi256_pd(advance)));
    }
    return extraSteps;
}

}  // namespace

int64_t IterateRowInLanes(const LaneRow& row, const kernel::SampleOutputs& out) {
    const ReferenceOrbit& orbit = *row.orbit;
    const int64_t length = orbit.Length();
    const Vec two = V::Set1(2.0), bailout = V::Set1(row.bailoutSquared);
    const double attractedNorm = OrbitDerivative::AttractedNormSquared(row.maxIterations);
    const Vec attracted = V::Set1(attractedNorm);
    const Vec scale = V::Set1(kDeltaScale);
    const bool stripe = row.sum == kernel::OrbitSum::Stripe, tiaStyle = row.sum == kernel::OrbitSum::Tia;
    Lanes lanes;
    int32_t nextCol = 0;
    for (int lane = 0; lane < 4 && nextCol < row.cols; ++lane) StartSample(lanes, lane, nextCol++, row);
    lanes.active = V::FromBits((1u << std::min(row.cols, 4)) - 1);
    int64_t steps = 0;

    while (!V::None(lanes.active)) {
        steps += __builtin_popcount(V::Bits(lanes.active));
        // z <- (2 Z + z) z + c, as the scalar step.
        const Vec referenceRe = Gather(orbit.re.data(), lanes.m), referenceIm = Gather(orbit.im.data(), lanes.m);
        const Vec tr = V::Add(V::Mul(two, referenceRe), lanes.zr);
        const Vec ti = V::Add(V::Mul(two, referenceIm), lanes.zi);
        Vec zr = V::Add(V::Sub(V::Mul(tr, lanes.zr), V::Mul(ti, lanes.zi)), lanes.cr);
        Vec zi = V::Add(V::Add(V::Mul(tr, lanes.zi), V::Mul(ti, lanes.zr)), lanes.ci);
        // D <- 2 z D for the full iterate z the step went from.
        const Vec fr = V::Mul(two, lanes.fromRe), fi = V::Mul(two, lanes.fromIm);
        Vec dr = V::Sub(V::Mul(fr, lanes.dr), V::Mul(fi, lanes.di));
        Vec di = V::Add(V::Mul(fr, lanes.di), V::Mul(fi, lanes.dr));
        __m256i advance = _mm256_set1_epi64x(1);
        if (row.table != nullptr) {
            steps += TakeApproximatedSteps(lanes, row, referenceRe, referenceIm, scale, attractedNorm, zr, zi, dr, di,
                                           advance);
        }
        lanes.zr = zr;
        lanes.zi = zi;
        lanes.dr = dr;
        lanes.di = di;
        lanes.m = _mm256_add_epi64(lanes.m, advance);
        lanes.n = _mm256_add_epi64(lanes.n, advance);

        const Vec fullRe = V::Add(Gather(orbit.re.data(), lanes.m), zr);
        const Vec fullIm = V::Add(Gather(orbit.im.data(), lanes.m), zi);
        const Vec p = V::Add(V::Mul(fullRe, fullRe), V::Mul(fullIm, fullIm));
        const Mask limit = IndexEquals(lanes.n, row.maxIterations);
        const Mask escaped = V::AndNot(limit, V::Gt(p, bailout));
        const Vec dNorm = V::Add(V::Mul(lanes.dr, lanes.dr), V::Mul(lanes.di, lanes.di));
        const Mask inside = V::Or(limit, V::AndNot(escaped, V::Lt(dNorm, attracted)));
        const Mask finished = V::And(lanes.active, V::Or(inside, escaped));
        const Mask going = V::AndNot(finished, lanes.active);
        if (stripe) {
            lanes.stripe = V::Add(lanes.stripe, V::ZeroUnless(going, kernel::StripeTermOfAnyP<V>(fullRe, fullIm, p)));
        } else if (tiaStyle) {
            const V::Floats modulus = kernel::ModulusInFloat<V>(p);
            lanes.tia = V::Add(lanes.tia, V::ZeroUnless(going, kernel::TiaTerm<V>(modulus, lanes.prevModulus, lanes.cAbs)));
            lanes.prevModulus = _mm_blendv_ps(lanes.prevModulus, modulus, FloatLanes(going));
        }
        // Rebase where the orbit came closer to 0 than to the reference, or
        // the reference has no further iterate.
        // Both moduli scaled as ScaledNorm scales them, so that deltas far
        // below 1e-154 keep their squares.
        const Mask closer = V::Lt(ScaledNormOf(fullRe, fullIm, scale), ScaledNormOf(zr, zi, scale));
        const Mask rebase = V::And(going, V::Or(IndexEquals(lanes.m, length), closer));
        lanes.zr = V::Select(rebase, fullRe, lanes.zr);
        lanes.zi = V::Select(rebase, fullIm, lanes.zi);
        lanes.fromRe = fullRe;
        lanes.fromIm = fullIm;
        // Lanes without a sample stay at index 0, so their gathers stay in the orbit.
        lanes.m = _mm256_and_si256(_mm256_andnot_si256(_mm256_castpd_si256(rebase), lanes.m),
                                   _mm256_castpd_si256(going));

        if (V::None(finished)) continue;
        const unsigned done = V::Bits(finished);
        for (int lane = 0; lane < 4; ++lane) {
            if (!(done & (1u << lane))) continue;
            const int32_t col = lanes.cols[lane];
            const int32_t n = static_cast<int32_t>(Lane(lanes.n, lane));
            if (V::Bits(escaped) & (1u << lane)) {
                out.WriteEscaped(col, n, Lane(p, lane), row.maxIterations, Lane(lanes.stripe, lane), Lane(lanes.tia, lane));
            } else {
                out.WriteInside(col, row.maxIterations, Lane(lanes.stripe, lane), Lane(lanes.tia, lane), row.maxIterations);
            }
            if (nextCol < row.cols) {
                StartSample(lanes, lane, nextCol++, row);
            } else {
                lanes.active = V::AndNot(V::LaneMask(lane), lanes.active);
                lanes.cols[lane] = -1;
            }
        }
    }
    return steps;
}

}  // namespace fractal::deep
