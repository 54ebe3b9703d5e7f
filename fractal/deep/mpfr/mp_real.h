#pragma once
// An MPFR number that frees itself: the multiple-precision values of the
// reference orbit and of the tests' brute-force reference.
#include <mpfr.h>

namespace fractal::deep {

class MpReal {
public:
    explicit MpReal(mpfr_prec_t bits) { mpfr_init2(value_, bits); }
    ~MpReal() { mpfr_clear(value_); }
    MpReal(const MpReal&) = delete;
    MpReal& operator=(const MpReal&) = delete;

    mpfr_ptr get() { return value_; }
    mpfr_srcptr get() const { return value_; }

private:
    mpfr_t value_;
};

}  // namespace fractal::deep
