#pragma once
// A double mantissa with an exponent of its own: the number type of deltas
// below the double range (view heights under about 1e-290), where a double
// would underflow to zero. It normalises and aligns by writing the double's
// exponent field, so its operations cost a few double operations each; the
// deep renderer still takes it only where doubles cannot hold the deltas.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace fractal::deep {

class FloatExp {
public:
    constexpr FloatExp() = default;
    // The value x exactly.
    FloatExp(double x) { Set(x, 0); }  // NOLINT: converts like a double does
    // m * 2^e.
    FloatExp(double m, int64_t e) { Set(m, e); }

    double Mantissa() const { return m_; }  // 0, or |m| in [0.5, 1)
    int64_t Exponent() const { return e_; }
    bool IsZero() const { return m_ == 0.0; }

    // The nearest double: 0 below the double range, infinite above it.
    double ToDouble() const {
        if (e_ > 2000) return m_ * std::numeric_limits<double>::infinity();
        if (e_ < -2000) return 0.0 * m_;
        // The first half of the exponent leaves m normal, so only the second
        // product rounds, once, as a shift of m by e would.
        const int64_t half = e_ / 2;
        return m_ * PowerOfTwo(half) * PowerOfTwo(e_ - half);
    }

    friend FloatExp operator*(const FloatExp& a, const FloatExp& b) { return {a.m_ * b.m_, a.e_ + b.e_}; }
    friend FloatExp operator*(const FloatExp& a, double b) { return FloatExp(a.m_ * b, a.e_); }
    friend FloatExp operator*(double a, const FloatExp& b) { return b * a; }
    friend FloatExp operator/(const FloatExp& a, const FloatExp& b) {
        return b.IsZero() ? FloatExp(a.m_ / 0.0, 0) : FloatExp(a.m_ / b.m_, a.e_ - b.e_);
    }
    friend FloatExp operator-(const FloatExp& a) { return Raw(-a.m_, a.e_); }
    friend FloatExp operator+(const FloatExp& a, const FloatExp& b) {
        if (a.IsZero()) return b;
        if (b.IsZero()) return a;
        // The larger exponent picked by selects, not a branch: which term is
        // the larger follows the data, and a missed guess costs more than
        // the whole sum.
        const bool aLarger = a.e_ >= b.e_;
        const FloatExp& larger = aLarger ? a : b;
        const double smaller = aLarger ? b.m_ : a.m_;
        const int64_t shift = aLarger ? a.e_ - b.e_ : b.e_ - a.e_;
        // Past 64 binary places the smaller cannot change the larger's mantissa.
        // Within them the scale is a normal double and the scaled mantissa
        // stays normal, so the alignment is exact.
        if (shift > 64) return larger;
        return FloatExp(larger.m_ + smaller * PowerOfTwo(-shift), larger.e_);
    }
    friend FloatExp operator-(const FloatExp& a, const FloatExp& b) { return a + (-b); }
    FloatExp& operator+=(const FloatExp& b) { return *this = *this + b; }

    // Order of values (both finite): by sign, then by exponent, then by
    // mantissa. Zero has no exponent to compare, and -0 equals +0.
    friend bool operator<(const FloatExp& a, const FloatExp& b) {
        const bool aNegative = a.m_ < 0.0;
        if (aNegative != (b.m_ < 0.0)) return aNegative;
        if (a.e_ == b.e_ || a.IsZero() || b.IsZero()) return a.m_ < b.m_;
        return (a.e_ < b.e_) != aNegative;
    }
    friend bool operator>(const FloatExp& a, const FloatExp& b) { return b < a; }

    friend FloatExp Abs(const FloatExp& a) { return Raw(std::fabs(a.m_), a.e_); }
    friend FloatExp Sqrt(const FloatExp& a) {
        // An even exponent halves exactly.
        const bool odd = (a.e_ & 1) != 0;
        return FloatExp(std::sqrt(odd ? 2.0 * a.m_ : a.m_), (odd ? a.e_ - 1 : a.e_) / 2);
    }

private:
    static constexpr int kFieldShift = 52;
    static constexpr uint64_t kFieldMask = uint64_t{0x7ff} << kFieldShift;
    static constexpr int64_t kHalfField = 1022;  // the exponent field of [0.5, 1)

    static FloatExp Raw(double m, int64_t e) {
        FloatExp x;
        x.m_ = m;
        x.e_ = e;
        return x;
    }
    // 2^e for e in [-1022, 1023], the exponents of normal doubles.
    static double PowerOfTwo(int64_t e) {
        return std::bit_cast<double>(static_cast<uint64_t>(e + kHalfField + 1) << kFieldShift);
    }
    // m * 2^e with m in [0.5, 1): a normal m takes the field of [0.5, 1) and
    // gives its own field, less that one, to the exponent.
    void Set(double m, int64_t e) {
        const uint64_t bits = std::bit_cast<uint64_t>(m);
        const int64_t field = static_cast<int64_t>((bits & kFieldMask) >> kFieldShift);
        if (field == 0 || field == 0x7ff) {
            SetRare(m, e);
            return;
        }
        m_ = std::bit_cast<double>((bits & ~kFieldMask) | (static_cast<uint64_t>(kHalfField) << kFieldShift));
        e_ = e + field - kHalfField;
    }
    // Zero, a subnormal, or not finite: out of the hot path.
    [[gnu::noinline, gnu::cold]] void SetRare(double m, int64_t e) {
        if (m == 0.0 || !std::isfinite(m)) {
            m_ = m;
            e_ = 0;
            return;
        }
        int k = 0;
        m_ = std::frexp(m, &k);
        e_ = e + k;
    }

    double m_ = 0.0;
    int64_t e_ = 0;
};

// The same names for plain doubles, so that one template serves both types.
inline double ToDouble(double x) { return x; }
inline double ToDouble(const FloatExp& x) { return x.ToDouble(); }
inline double Abs(double x) { return std::fabs(x); }
inline double Sqrt(double x) { return std::sqrt(x); }

// log10 |x| of a non-zero FloatExp, whatever its exponent.
inline double Log10(const FloatExp& x) {
    return std::log10(std::fabs(x.Mantissa())) + static_cast<double>(x.Exponent()) * 0.30102999566398120;
}

}  // namespace fractal::deep
