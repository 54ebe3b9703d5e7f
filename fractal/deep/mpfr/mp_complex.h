#pragma once
// A complex number in MPFR and the few operations the minibrot search
// iterates with. Products and quotients go through a workspace whose
// temporaries are made once, so an orbit of any length allocates nothing.
#include <mpfr.h>

#include "fractal/deep/float_exp.h"
#include "fractal/deep/mpfr/mp_real.h"

namespace fractal::deep {

struct MpComplex {
    explicit MpComplex(mpfr_prec_t bits) : re(bits), im(bits) {}
    MpReal re, im;
};

void SetZero(MpComplex& z);
void SetReal(MpComplex& z, long value);
void Assign(MpComplex& to, const MpComplex& from);
// Rounds to `bits`, keeping the value as far as the new precision holds it.
void ChangePrecision(MpComplex& z, mpfr_prec_t bits);

// Each result may be one of the operands.
void Add(MpComplex& sum, const MpComplex& a, const MpComplex& b);
void Subtract(MpComplex& difference, const MpComplex& a, const MpComplex& b);
void Double(MpComplex& z);

// x as m * 2^e: MPFR's exponent range is far wider than a double's.
FloatExp ToFloatExp(mpfr_srcptr x);
FloatExp Modulus(const MpComplex& z);

class MpComplexWorkspace {
public:
    explicit MpComplexWorkspace(mpfr_prec_t bits) : first_(bits), second_(bits), norm_(bits) {}

    void Multiply(MpComplex& product, const MpComplex& a, const MpComplex& b);
    void Square(MpComplex& square, const MpComplex& a);
    // Leaves the quotient alone when b is zero.
    void Divide(MpComplex& quotient, const MpComplex& a, const MpComplex& b);

private:
    void Store(MpComplex& result);

    MpReal first_, second_, norm_;
};

}  // namespace fractal::deep
