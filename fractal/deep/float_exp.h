#pragma once
// A double mantissa with an exponent of its own: the number type of deltas
// below the double range (view heights under about 1e-290), where a double
// would underflow to zero. Several times slower than a double, so the deep
// renderer takes it only where doubles cannot hold the deltas.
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
        return std::ldexp(m_, static_cast<int>(e_));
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
        // Past 64 binary places the smaller cannot change the larger's mantissa.
        const int64_t shift = a.e_ - b.e_;
        if (shift > 64) return a;
        if (shift < -64) return b;
        return shift >= 0 ? FloatExp(a.m_ + std::ldexp(b.m_, static_cast<int>(-shift)), a.e_)
                          : FloatExp(std::ldexp(a.m_, static_cast<int>(shift)) + b.m_, b.e_);
    }
    friend FloatExp operator-(const FloatExp& a, const FloatExp& b) { return a + (-b); }
    FloatExp& operator+=(const FloatExp& b) { return *this = *this + b; }

    // Order of values (both finite).
    friend bool operator<(const FloatExp& a, const FloatExp& b) { return (a - b).m_ < 0.0; }
    friend bool operator>(const FloatExp& a, const FloatExp& b) { return b < a; }

    friend FloatExp Abs(const FloatExp& a) { return Raw(std::fabs(a.m_), a.e_); }
    friend FloatExp Sqrt(const FloatExp& a) {
        // An even exponent halves exactly.
        const bool odd = (a.e_ & 1) != 0;
        return FloatExp(std::sqrt(odd ? 2.0 * a.m_ : a.m_), (odd ? a.e_ - 1 : a.e_) / 2);
    }

private:
    static FloatExp Raw(double m, int64_t e) {
        FloatExp x;
        x.m_ = m;
        x.e_ = e;
        return x;
    }
    void Set(double m, int64_t e) {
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
