#pragma once
// A complex number over double or FloatExp, with the few operations the
// perturbation loop and the approximation table need.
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

}  // namespace fractal::deep
