#pragma once
// Where a sample lies, the step z <- z^2 + c and the exact tests of an
// iterate, written once over the lanes (simd_scalar.h, simd_avx2.h, simd_avx512.h): every path rounds
// each of them alike, so every path gives each sample the same bits.
#include "fractal/kernel/kernel_shared.h"

namespace fractal::kernel {
namespace {  // instantiated per file, for the target that file is built for

// Real part of sample column(s) `col`, x0 + col * dx, fused.
template <class V>
typename V::Vec SampleX(const SampleRowSetup& setup, typename V::Vec col) {
    return V::MulAdd(col, V::Set1(setup.dx), V::Set1(setup.x0));
}

// |c| for the TIA term, fused and rounded as the term rounds |z|: at z1 = c the
// squares are the same bits, so |z1| - |c| is exactly 0 (the term's 0 / 0).
template <class V>
typename V::Vec Modulus(typename V::Vec x, double y) {
    return V::SqrtInFloat(V::MulAdd(x, x, V::Set1(y * y)));
}

// True when c = x + iy lies in the slightly shrunk main cardioid or period-2
// disc.
template <class V>
typename V::Mask IsInsideShortcut(typename V::Vec x, double y) {
    using Vec = typename V::Vec;
    const double y2 = y * y;
    const Vec xq = V::Sub(x, V::Set1(0.25));
    const Vec q = V::MulAdd(xq, xq, V::Set1(y2));
    const Vec xd = V::Add(x, V::Set1(1.0));
    return V::Or(V::Lt(V::Mul(q, V::Add(q, xq)), V::Set1(y2 / 4 - 0.0005)),
                 V::Lt(V::MulAdd(xd, xd, V::Set1(y2)), V::Set1(0.062)));
}

// P = |z|^2, fused as zx * zx + zy^2.
template <class V>
typename V::Vec SquaredModulus(typename V::Vec zx, typename V::Vec zy) {
    return V::MulAdd(zx, zx, V::Mul(zy, zy));
}

// True when z has come back to within the periodicity epsilon of its
// reference point (squared distance, fused). False for NaN.
template <class V>
typename V::Mask ClosesOrbit(typename V::Vec zx, typename V::Vec zy, typename V::Vec refX, typename V::Vec refY) {
    const typename V::Vec ex = V::Sub(zx, refX);
    const typename V::Vec ey = V::Sub(zy, refY);
    return V::Lt(V::MulAdd(ex, ex, V::Mul(ey, ey)), V::Set1(kPeriodEpsilon));
}

// True when P is past the bailout radius squared. False for NaN.
template <class V>
typename V::Mask Escapes(typename V::Vec p, typename V::Vec bailoutSquared) {
    return V::Gt(p, bailoutSquared);
}

// The orbit sums' terms, the colours' inputs. A colour needs no more than
// single precision, and in double a division or a square root would bound the
// loop by the divider.

// The stripe term 0.5 + 0.5 sin(2 arg z), with sin(2 arg z) = 2 zx zy / P,
// that is 0.5 + h with h = zx zy / P: no square root and no division. The
// bits of P subtracted from a constant as integers negate its exponent and
// give r0, within 5.1 % of 1/P for any positive normal P. One fused step,
// r1 = r0 (1 + e) with e = k - P r0, brings r1 within 1.31e-3 of 1/P: with
// k = 1 the step would leave r1 below 1/P by up to 2.55e-3, and k a little
// above 1 centres that error on 0. The term is then within 1.31e-3 |h|, at
// most a tenth of a colour level in a picture. Each operation is exact or
// correctly rounded, so every path gets the same bits. At z0 = 0, r1 is
// about 1.7e308, still finite, so the term is 0.5. (A P below the normal
// range, which the kernel's escaping orbits never reach, needs
// StripeTermOfAnyP.)
constexpr int64_t kReciprocalMagic = 0x7FDE623822FC16E6;
constexpr double kReciprocalStepCentre = 1.001309;

template <class V>
typename V::Vec StripeTerm(typename V::Vec zx, typename V::Vec zy, typename V::Vec p) {
    using Vec = typename V::Vec;
    const Vec r0 = V::SubtractBitsFrom(kReciprocalMagic, p);
    const Vec e = V::NegMulAdd(p, r0, V::Set1(kReciprocalStepCentre));
    const Vec r1 = V::MulAdd(r0, e, r0);
    return V::MulAdd(V::Mul(zx, zy), r1, V::Set1(0.5));
}

// The same for a P that may lie below the normal range, as the full orbit of a
// deep view can when it passes close to 0: P is held at 1e-300 at least, where
// the guess holds, and h = zx zy / P is then below 1e-8, as good as 0.
template <class V>
typename V::Vec StripeTermOfAnyP(typename V::Vec zx, typename V::Vec zy, typename V::Vec p) {
    return StripeTerm<V>(zx, zy, V::Max(p, V::Set1(1e-300)));
}

// The TIA term of an iterate with modulus |z|, given the previous iterate's
// modulus: (|z| - m) / (M - m) clamped to [0, 1], with m = ||z_prev| - |c||
// and M = |z_prev| + |c|. The moduli are single-precision square roots and
// the term is worked out in single precision from them: only the square of
// the iterate comes from double and only the term goes back, two conversions
// where a term of doubles rounded for its division needs five. M - m is 0
// where |z_prev| or |c| is 0 (the terms of z0 and z1) or rounds away beside
// the other: the quotient is then +-inf, or NaN for 0 / 0 (as at z1 = c), and
// the clamp makes them 1, 0 and 0, as a tiny positive divisor would, because
// the maximum's second operand wins over a NaN.
template <class V>
typename V::Vec TiaTerm(typename V::Floats modulus, typename V::Floats prevModulus, typename V::Floats cAbs) {
    using Floats = typename V::Floats;
    const Floats low = V::FloatAbs(V::FloatSub(prevModulus, cAbs));
    const Floats high = V::FloatAdd(prevModulus, cAbs);
    const Floats t = V::FloatDiv(V::FloatSub(modulus, low), V::FloatSub(high, low));
    return V::Widen(V::FloatMin(V::FloatMax(t, V::FloatSet1(0.0f)), V::FloatSet1(1.0f)));
}

// |z| for the TIA term: the single-precision square root of P.
template <class V>
typename V::Floats ModulusInFloat(typename V::Vec p) {
    return V::FloatSqrt(V::Narrow(p));
}

// z <- z^2 + c given zy^2: fused zx * zx - zy^2, then + cx; fused 2zy * zx + cy.
// (Returned by value: written through references, the vector kernel's lanes
// were kept in memory instead of registers.)
template <class V>
struct Point {
    typename V::Vec x, y;
};

template <class V>
Point<V> StepOrbit(typename V::Vec zx, typename V::Vec zy, typename V::Vec zy2, typename V::Vec cx,
                   typename V::Vec cy) {
    return {V::Add(V::MulSub(zx, zx, zy2), cx), V::MulAdd(V::Add(zy, zy), zx, cy)};
}

}  // namespace
}  // namespace fractal::kernel
