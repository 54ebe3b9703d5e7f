#pragma once
// One double as a lane: the operations of simd_avx2.h for a single sample,
// so that code written once over the lanes (orbit_math.h) serves the scalar
// path too, with the same rounding.
#include <bit>
#include <cmath>
#include <cstdint>

namespace fractal::simd {
namespace {  // each file compiles its own copy, for the target it is built for

struct Scalar {
    using Vec = double;
    using Mask = bool;
    using Floats = float;

    static Vec Set1(double x) { return x; }
    static Vec Add(Vec a, Vec b) { return a + b; }
    static Vec Sub(Vec a, Vec b) { return a - b; }
    static Vec Mul(Vec a, Vec b) { return a * b; }
    static Vec MulAdd(Vec a, Vec b, Vec c) { return std::fma(a, b, c); }
    static Vec MulSub(Vec a, Vec b, Vec c) { return std::fma(a, b, -c); }
    static Vec NegMulAdd(Vec a, Vec b, Vec c) { return std::fma(-a, b, c); }
    // Unsigned, so that any bits wrap as the vector lanes' do.
    static Vec SubtractBitsFrom(int64_t magic, Vec a) {
        return std::bit_cast<double>(static_cast<uint64_t>(magic) - std::bit_cast<uint64_t>(a));
    }
    static Vec Sqrt(Vec a) { return std::sqrt(a); }
    static Vec Zero() { return 0.0; }
    // The NaN rule of the vector forms: the second operand wins.
    static Vec Min(Vec a, Vec b) { return a < b ? a : b; }
    static Vec Max(Vec a, Vec b) { return a > b ? a : b; }
    static Vec Abs(Vec a) { return std::abs(a); }
    static Vec SqrtInFloat(Vec a) { return std::sqrt(static_cast<float>(a)); }
    static Floats Narrow(Vec a) { return static_cast<float>(a); }
    static Vec Widen(Floats a) { return a; }
    static Floats FloatSet1(float x) { return x; }
    static Floats FloatAdd(Floats a, Floats b) { return a + b; }
    static Floats FloatSub(Floats a, Floats b) { return a - b; }
    static Floats FloatDiv(Floats a, Floats b) { return a / b; }
    static Floats FloatSqrt(Floats a) { return std::sqrt(a); }
    static Floats FloatAbs(Floats a) { return std::abs(a); }
    static Floats FloatMin(Floats a, Floats b) { return a < b ? a : b; }
    static Floats FloatMax(Floats a, Floats b) { return a > b ? a : b; }
    static Mask Lt(Vec a, Vec b) { return a < b; }
    static Mask Gt(Vec a, Vec b) { return a > b; }
    static Mask Or(Mask a, Mask b) { return a || b; }
};

}  // namespace
}  // namespace fractal::simd
