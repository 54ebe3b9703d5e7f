/*
 * Each Newton step reruns the orbit from z = 0 at the current c, so a search costs up to maxSteps
 * times period iterations. The new c is tested first for its distance from the start, then for a
 * small step. c is updated in place and keeps its last value however the search ends.
 */
#include "fractal/deep/mpfr/nucleus_newton.h"

namespace fractal::deep {
namespace {

// z(p) and z'(p) at c; false when stopped on the way.
bool IterateWithDerivative(const MpComplex& c, int32_t period, MpComplex& z, MpComplex& derivative,
                           MpComplexWorkspace& workspace, const std::atomic<bool>* stop) {
    SetZero(z);
    SetZero(derivative);
    for (int32_t n = 0; n < period; ++n) {
        if (StopRequested(stop)) return false;
        // The derivative goes first because it needs z(n); squaring z before it would feed in
        // z(n+1).
        workspace.Multiply(derivative, z, derivative);
        Double(derivative);
        mpfr_add_ui(derivative.re.get(), derivative.re.get(), 1, MPFR_RNDN);
        workspace.Square(z, z);
        Add(z, z, c);
    }
    return true;
}

bool IsZero(const MpComplex& z) { return mpfr_zero_p(z.re.get()) && mpfr_zero_p(z.im.get()); }

}  // namespace

SearchEnd NewtonToNucleus(MpComplex& c, int32_t period, const NewtonLimits& limits,
                          const std::atomic<bool>* stop) {
    const mpfr_prec_t bits = mpfr_get_prec(c.re.get());
    MpComplexWorkspace workspace(bits);
    MpComplex start(bits), z(bits), derivative(bits), step(bits), offset(bits);
    Assign(start, c);
    for (int32_t s = 0; s < limits.maxSteps; ++s) {
        if (!IterateWithDerivative(c, period, z, derivative, workspace, stop)) return SearchEnd::kStopped;
        if (IsZero(derivative)) return SearchEnd::kNoNucleus;
        // For period 2, c = -0.9 gives z = -0.09 and derivative -0.8, so the step is 0.1125 and c
        // becomes -1.0125, nearer to -1.
        workspace.Divide(step, z, derivative);
        Subtract(c, c, step);
        Subtract(offset, c, start);
        if (Modulus(offset) > limits.wander) return SearchEnd::kNoNucleus;
        if (!(Modulus(step) > limits.tolerance)) return SearchEnd::kFound;
    }
    return SearchEnd::kNoNucleus;
}

}  // namespace fractal::deep
