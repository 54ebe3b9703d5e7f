#pragma once
// A complex number over double or FloatExp, with the few operations the
// perturbation loop and the approximation table need.
#include <cmath>

#include "fractal/deep/float_exp.h"

namespace fractal::deep {

template <class T>
struct Complex {
    T re, im;

    T NormSquared() const { return re * re + im * im; }
    friend Complex operator+(const Complex& a, const Complex& b) { return {a.re + b.re, a.im + b.im}; }
    friend Complex operator*(const Complex& a, const Complex& b) {
        return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
    }
};

// |z| without squaring: a double delta of 1e-200 has a square below the
// double range, and an approximation coefficient of 1e200 one above it.
inline double Modulus(const Complex<double>& z) { return std::hypot(z.re, z.im); }
inline FloatExp Modulus(const Complex<FloatExp>& z) { return Sqrt(z.NormSquared()); }

// Squared moduli of deltas as the perturbation loop compares them. In double
// they are taken of the values scaled by 2^450: deltas down to about 1e-289
// keep normal squares, and full iterates within the bailout (2^9) stay far
// below overflow (2^918). FloatExp squares never leave its range.
constexpr double kDeltaScale = 0x1p450;
inline double ScaledNorm(double re, double im) {
    const double x = re * kDeltaScale, y = im * kDeltaScale;
    return x * x + y * y;
}
inline double ScaledNorm(const Complex<double>& z) { return ScaledNorm(z.re, z.im); }
inline FloatExp ScaledNorm(const Complex<FloatExp>& z) { return z.NormSquared(); }
inline double ScaledSquare(double r) { return (r * kDeltaScale) * (r * kDeltaScale); }
inline FloatExp ScaledSquare(const FloatExp& r) { return r * r; }

}  // namespace fractal::deep
