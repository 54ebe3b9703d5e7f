/*
 * Follows a nucleus's orbit once through its period, gathering the minibrot's size and the two
 * step lengths that show whether the period is right. The orbit runs at the nucleus's own
 * precision, the derivative, product and sum beside it at kEstimateBits.
 */
#include "fractal/deep/mpfr/minibrot_size.h"

#include <limits>

#include "fractal/deep/mpfr/search_end.h"

namespace fractal::deep {
namespace {

// The derivative and the size's sums only need their order of magnitude and
// a few digits; MPFR keeps their exponents, which pass the double range in
// deep views.
constexpr mpfr_prec_t kEstimateBits = 64;

}  // namespace

std::optional<NucleusOrbit> MeasureNucleusOrbit(const MpComplex& nucleus, int32_t period,
                                                const std::atomic<bool>* stop) {
    const mpfr_prec_t bits = mpfr_get_prec(nucleus.re.get());
    MpComplexWorkspace orbitWorkspace(bits), estimateWorkspace(kEstimateBits);
    MpComplex z(bits), derivative(kEstimateBits), product(kEstimateBits), sum(kEstimateBits);
    MpComplex one(kEstimateBits), reciprocal(kEstimateBits);
    SetZero(z);
    SetZero(derivative);
    SetReal(product, 1);
    SetReal(sum, 1);
    SetReal(one, 1);
    // With period 1 no lower step is measured, so this stays huge and passes any tolerance.
    FloatExp nearestLowerZero(std::numeric_limits<double>::max());
    for (int32_t k = 1; k <= period; ++k) {
        if (StopRequested(stop)) return std::nullopt;
        // z'(k) = 2 z(k-1) z'(k-1) + 1 needs the previous z, so this comes before the squaring; at
        // k = 1 it gives 1.
        estimateWorkspace.Multiply(derivative, z, derivative);
        Double(derivative);
        mpfr_add_ui(derivative.re.get(), derivative.re.get(), 1, MPFR_RNDN);
        orbitWorkspace.Square(z, z);
        Add(z, z, nucleus);
        // z(p) is nearly 0 and would ruin the product and sum. With period 1 both stay 1, so the
        // size is 1.
        if (k == period) break;
        const FloatExp zeroStep = Modulus(z) / Modulus(derivative);
        if (zeroStep < nearestLowerZero) nearestLowerZero = zeroStep;
        estimateWorkspace.Multiply(product, z, product);
        Double(product);
        estimateWorkspace.Divide(reciprocal, one, product);
        Add(sum, sum, reciprocal);
    }
    const FloatExp productModulus = Modulus(product);
    NucleusOrbit orbit;
    orbit.size = FloatExp(1.0) / (Modulus(sum) * productModulus * productModulus);
    orbit.remainingStep = Modulus(z) / Modulus(derivative);
    orbit.nearestLowerZero = nearestLowerZero;
    return orbit;
}

}  // namespace fractal::deep
