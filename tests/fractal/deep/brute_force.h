#pragma once
// The truth that deep renders are checked against: every sample iterated in
// full multiple precision, no deltas, no approximation.
#include <cstdint>
#include <string>

#include "fractal/deep/float_exp.h"
#include "fractal/deep/mpfr/mp_real.h"

namespace deep_test {

// The view of a test: a centre with all its digits and the sample grid.
struct DeepTestView {
    std::string re, im;
    fractal::deep::FloatExp height;
    int32_t cols = 64, rows = 36;
    int32_t maxIterations = 1000;
};

// x * 2^e into an MPFR number.
inline void SetFloatExp(mpfr_ptr target, const fractal::deep::FloatExp& x) {
    mpfr_set_d(target, x.Mantissa(), MPFR_RNDN);
    mpfr_mul_2si(target, target, static_cast<long>(x.Exponent()), MPFR_RNDN);
}

// How the sample's orbit ended: the escape index, or maxIterations inside,
// and |z|^2 of the iterate that escaped.
struct BruteForceEnd {
    int32_t iterations = 0;
    double modulusSquared = 0.0;
};

// The sample at (col, row) with the kernel's rules: z(n) is judged for n
// below the limit, past radius 256. Callers pass twice the precision the
// renderer's reference takes, so the truth does not share its margins.
inline BruteForceEnd BruteForceSample(const DeepTestView& view, int32_t col, int32_t row, int64_t bits) {
    using fractal::deep::FloatExp;
    using fractal::deep::MpReal;
    const mpfr_prec_t precision = static_cast<mpfr_prec_t>(bits);
    MpReal cx(precision), cy(precision), delta(precision), zx(precision), zy(precision);
    MpReal zx2(precision), zy2(precision), product(precision), norm(precision);
    const FloatExp width = view.height * static_cast<double>(static_cast<float>(view.cols) / view.rows);
    mpfr_set_str(cx.get(), view.re.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(cy.get(), view.im.c_str(), 10, MPFR_RNDN);
    SetFloatExp(delta.get(), width * ((col + 0.5) / view.cols - 0.5));
    mpfr_add(cx.get(), cx.get(), delta.get(), MPFR_RNDN);
    SetFloatExp(delta.get(), view.height * ((row + 0.5) / view.rows - 0.5));
    mpfr_add(cy.get(), cy.get(), delta.get(), MPFR_RNDN);
    mpfr_set_zero(zx.get(), 1);
    mpfr_set_zero(zy.get(), 1);
    for (int32_t n = 1; n < view.maxIterations; ++n) {
        mpfr_sqr(zx2.get(), zx.get(), MPFR_RNDN);
        mpfr_sqr(zy2.get(), zy.get(), MPFR_RNDN);
        mpfr_mul(product.get(), zx.get(), zy.get(), MPFR_RNDN);
        mpfr_sub(zx.get(), zx2.get(), zy2.get(), MPFR_RNDN);
        mpfr_add(zx.get(), zx.get(), cx.get(), MPFR_RNDN);
        mpfr_mul_2ui(zy.get(), product.get(), 1, MPFR_RNDN);
        mpfr_add(zy.get(), zy.get(), cy.get(), MPFR_RNDN);
        mpfr_sqr(zx2.get(), zx.get(), MPFR_RNDN);
        mpfr_sqr(zy2.get(), zy.get(), MPFR_RNDN);
        mpfr_add(norm.get(), zx2.get(), zy2.get(), MPFR_RNDN);
        if (mpfr_cmp_ui(norm.get(), 256 * 256) > 0) return {n, mpfr_get_d(norm.get(), MPFR_RNDN)};
    }
    return {view.maxIterations, 0.0};
}

}  // namespace deep_test
