/*
 * Implements complex arithmetic on pairs of MPFR numbers, rounding to nearest. Multiply, Square
 * and Divide build both parts in the workspace's temporaries, and Store then copies them out;
 * Modulus leaves MPFR for FloatExp, whose exponent still holds very small or large values.
 */
#include "fractal/deep/mpfr/mp_complex.h"

namespace fractal::deep {

void SetZero(MpComplex& z) {
    mpfr_set_zero(z.re.get(), 1);
    mpfr_set_zero(z.im.get(), 1);
}

void SetReal(MpComplex& z, long value) {
    mpfr_set_si(z.re.get(), value, MPFR_RNDN);
    mpfr_set_zero(z.im.get(), 1);
}

void Assign(MpComplex& to, const MpComplex& from) {
    mpfr_set(to.re.get(), from.re.get(), MPFR_RNDN);
    mpfr_set(to.im.get(), from.im.get(), MPFR_RNDN);
}

// mpfr_prec_round keeps the value while resizing, so Newton's method can go on from the nucleus it
// has at a higher precision.
void ChangePrecision(MpComplex& z, mpfr_prec_t bits) {
    mpfr_prec_round(z.re.get(), bits, MPFR_RNDN);
    mpfr_prec_round(z.im.get(), bits, MPFR_RNDN);
}

void Add(MpComplex& sum, const MpComplex& a, const MpComplex& b) {
    mpfr_add(sum.re.get(), a.re.get(), b.re.get(), MPFR_RNDN);
    mpfr_add(sum.im.get(), a.im.get(), b.im.get(), MPFR_RNDN);
}

void Subtract(MpComplex& difference, const MpComplex& a, const MpComplex& b) {
    mpfr_sub(difference.re.get(), a.re.get(), b.re.get(), MPFR_RNDN);
    mpfr_sub(difference.im.get(), a.im.get(), b.im.get(), MPFR_RNDN);
}

void Double(MpComplex& z) {
    mpfr_mul_2ui(z.re.get(), z.re.get(), 1, MPFR_RNDN);
    mpfr_mul_2ui(z.im.get(), z.im.get(), 1, MPFR_RNDN);
}

FloatExp ToFloatExp(mpfr_srcptr x) {
    long exponent = 0;
    // The mantissa comes back in [0.5, 1) with its exponent apart: 6 gives 0.75 and 3.
    const double mantissa = mpfr_get_d_2exp(&exponent, x, MPFR_RNDN);
    return FloatExp(mantissa, exponent);
}

FloatExp Modulus(const MpComplex& z) {
    const FloatExp re = ToFloatExp(z.re.get());
    const FloatExp im = ToFloatExp(z.im.get());
    return Sqrt(re * re + im * im);
}

// The products go to the workspace first, so the result may alias an operand.
void MpComplexWorkspace::Multiply(MpComplex& product, const MpComplex& a, const MpComplex& b) {
    // mpfr_fmms rounds once, after the subtraction, so two nearly equal products don't lose their
    // leading digits to cancellation.
    mpfr_fmms(first_.get(), a.re.get(), b.re.get(), a.im.get(), b.im.get(), MPFR_RNDN);
    mpfr_fmma(second_.get(), a.re.get(), b.im.get(), a.im.get(), b.re.get(), MPFR_RNDN);
    Store(product);
}

void MpComplexWorkspace::Square(MpComplex& square, const MpComplex& a) {
    mpfr_fmms(first_.get(), a.re.get(), a.re.get(), a.im.get(), a.im.get(), MPFR_RNDN);
    // Both cross terms are equal, so one product doubled is enough: 3 + 4i gives 12, then 24,
    // beside a real part of 9 - 16 = -7.
    mpfr_mul(second_.get(), a.re.get(), a.im.get(), MPFR_RNDN);
    mpfr_mul_2ui(second_.get(), second_.get(), 1, MPFR_RNDN);
    Store(square);
}

// a / b = a conj(b) / |b|^2.
void MpComplexWorkspace::Divide(MpComplex& quotient, const MpComplex& a, const MpComplex& b) {
    mpfr_fmma(norm_.get(), b.re.get(), b.re.get(), b.im.get(), b.im.get(), MPFR_RNDN);
    // Returning before Store is what keeps the quotient's former value.
    if (mpfr_zero_p(norm_.get())) return;
    mpfr_fmma(first_.get(), a.re.get(), b.re.get(), a.im.get(), b.im.get(), MPFR_RNDN);
    mpfr_fmms(second_.get(), a.im.get(), b.re.get(), a.re.get(), b.im.get(), MPFR_RNDN);
    mpfr_div(first_.get(), first_.get(), norm_.get(), MPFR_RNDN);
    mpfr_div(second_.get(), second_.get(), norm_.get(), MPFR_RNDN);
    Store(quotient);
}

// Rounds to the result's own precision, which may differ from the workspace's; the operands are no
// longer needed here.
void MpComplexWorkspace::Store(MpComplex& result) {
    mpfr_set(result.re.get(), first_.get(), MPFR_RNDN);
    mpfr_set(result.im.get(), second_.get(), MPFR_RNDN);
}

}  // namespace fractal::deep
