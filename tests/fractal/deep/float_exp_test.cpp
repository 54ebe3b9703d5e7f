/*
 * Checks a number type that pairs a double mantissa with an exponent far beyond a double's, and
 * the decimal parser that produces it. Values too small or large for a double are first brought
 * back into range by ratios. The arithmetic is then compared bit for bit with a plain model built
 * on frexp and ldexp, over every pair from a list of awkward values, with mismatches counted and
 * the first one reported. Parsed text is checked through its base-ten logarithm, since many of the
 * values have no double to compare with.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fractal/deep/decimal_text.h"
#include "fractal/deep/float_exp.h"

namespace {

using fractal::deep::FloatExp;
using fractal::deep::ParseDecimal;

TEST(FloatExp, ArithmeticPastTheDoubleRange) {
    // As a double this is zero, so the results below are divided by a value of like size: the
    // exponents cancel and an ordinary ratio is left, as in (1.5 - 0.5) / 1.5 = 2/3.
    const FloatExp tiny = FloatExp(1.5, -4000);  // about 1e-1204
    EXPECT_EQ(tiny.ToDouble(), 0.0);
    EXPECT_DOUBLE_EQ((tiny * FloatExp(2.0, 4000)).ToDouble(), 3.0);
    EXPECT_DOUBLE_EQ(((tiny + tiny) / tiny).ToDouble(), 2.0);
    EXPECT_DOUBLE_EQ(((tiny - FloatExp(0.5, -4000)) / tiny).ToDouble(), 2.0 / 3.0);
    // A term 2^-100 below the other leaves it unchanged; one of 2^-30 does not.
    EXPECT_DOUBLE_EQ(((tiny + FloatExp(1.0, -4100)) / tiny).ToDouble(), 1.0);
    EXPECT_GT(((tiny + FloatExp(1.5, -4030)) / tiny).ToDouble(), 1.0);
    EXPECT_DOUBLE_EQ((Sqrt(tiny * tiny) / tiny).ToDouble(), 1.0);
    // Halving the exponent needs care when it is odd: 2 * 2^-4001 is 0.5 * 2^-3999 with its
    // mantissa in [0.5, 1). The square in the line before is 0.5625 * 2^-7998, an even one.
    EXPECT_DOUBLE_EQ((Sqrt(FloatExp(2.0, -4001)) / FloatExp(1.0, -2000)).ToDouble(), 1.0);
    EXPECT_TRUE(FloatExp(1.0, -5000) < tiny);
    // Sign outranks exponent: -tiny has the larger magnitude but is still the smaller number.
    EXPECT_TRUE(-tiny < FloatExp(1.0, -5000));
    EXPECT_FALSE(tiny < tiny);
    EXPECT_TRUE((tiny - tiny).IsZero());
    EXPECT_EQ(FloatExp(1.0, 5000).ToDouble(), INFINITY);
}

// FloatExp as the C library's frexp and ldexp define it. Both are exact, so
// the bit operations must give the very same mantissa and exponent.
struct Exact {
    // After Normalised the magnitude of m is in [0.5, 1), or m is zero, infinite or NaN with e =
    // 0. AwkwardValues uses the same struct for raw pairs that do not keep this rule.
    double m;
    int64_t e;
};

Exact Normalised(double m, int64_t e) {
    // These have no meaningful exponent, and frexp leaves k unspecified for infinities and NaN.
    // Fixing it at 0 gives each a single form to compare; the sign of a zero is kept.
    if (m == 0.0 || !std::isfinite(m)) return {m, 0};
    int k = 0;
    // For example 3.0 splits into 0.75 and k = 2, so 3 * 2^e becomes 0.75 * 2^(e + 2).
    const double f = std::frexp(m, &k);
    return {f, e + k};
}

Exact Sum(const Exact& a, const Exact& b) {
    // Zeros must leave before the exponents are compared. A zero has exponent 0, so against a
    // value near 2^-4000 it would look like the far larger term and swallow it.
    if (a.m == 0.0) return b;
    if (b.m == 0.0) return a;
    const int64_t shift = a.e - b.e;
    // Mantissas have 53 bits, so a term more than 64 places down cannot change the rounded sum.
    // Returning early also keeps the shift small enough for the cast to int.
    if (shift > 64) return a;
    if (shift < -64) return b;
    // The smaller term is shifted to the larger exponent, then the sum is normalised again: 0.75 +
    // 0.75 = 1.5 becomes 0.75 * 2^1, and cancellation moves the exponent down.
    return shift >= 0 ? Normalised(a.m + std::ldexp(b.m, static_cast<int>(-shift)), a.e)
                      : Normalised(std::ldexp(a.m, static_cast<int>(shift)) + b.m, b.e);
}

double ExactToDouble(const Exact& a) {
    // Both cut-offs lie well outside the double range and keep the exponent within int. The
    // products keep the sign, giving infinity or zero of either sign; a zero mantissa has exponent
    // 0 and so never meets the infinity.
    if (a.e > 2000) return a.m * std::numeric_limits<double>::infinity();
    if (a.e < -2000) return 0.0 * a.m;
    return std::ldexp(a.m, static_cast<int>(a.e));
}

// Unlike ==, this tells 0.0 from -0.0 and lets a NaN match one with the same bits.
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// The first difference from the frexp and ldexp results, or nothing.
std::string Difference(const char* what, const FloatExp& got, const Exact& want) {
    if (SameBits(got.Mantissa(), want.m) && got.Exponent() == want.e) return {};
    return std::string(what) + ": " + std::to_string(got.Mantissa()) + " * 2^" + std::to_string(got.Exponent()) +
           " against " + std::to_string(want.m) + " * 2^" + std::to_string(want.e);
}

// Zero of both signs, powers of two, mantissas a unit from 0.5 and 1,
// subnormals and the largest double, at exponents that put pairs 64 and 65
// places apart, across the double range's ends and far past them.
std::vector<Exact> AwkwardValues() {
    const double mantissas[] = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.5,
                                0.75,
                                3.0,
                                -0.1,
                                3.141592653589793,
                                std::nextafter(1.0, 0.0),
                                -std::nextafter(1.0, 0.0),
                                std::nextafter(1.0, 2.0),
                                std::nextafter(0.5, 1.0),
                                std::numeric_limits<double>::denorm_min(),
                                -1.75 * 0x1p-1060,
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max()};
    // 2000 and 2001, of both signs, fall on either side of the cut-offs in ExactToDouble for a
    // mantissa already in [0.5, 1).
    const int64_t exponents[] = {0,     1,     -1,    63,    64,    65,    -64,   -65,    1021,   -1021,
                                 -1022, -1074, -1075, 2000,  -2000, 2001,  -2001, -4000, 100000, -100000};
    std::vector<Exact> values;
    for (double m : mantissas) {
        // The pairs are stored unnormalised, so the FloatExp constructor has to do that work
        // itself. 17 mantissas and 20 exponents make 340 values, or 115,600 ordered pairs.
        for (int64_t e : exponents) values.push_back({m, e});
    }
    return values;
}

TEST(FloatExp, BitOperationsGiveTheFrexpAndLdexpResults) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double special : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(SameBits(FloatExp(special).Mantissa(), special));
        EXPECT_EQ(FloatExp(special).Exponent(), 0);
    }
    const std::vector<Exact> values = AwkwardValues();
    std::vector<FloatExp> floatExps;
    std::vector<Exact> exacts;
    int32_t differences = 0;
    std::string first;
    // Counts every mismatch but keeps only the first text, so a broken operation gives one
    // readable failure instead of thousands.
    const auto check = [&](std::string difference) {
        if (difference.empty()) return;
        if (differences++ == 0) first = std::move(difference);
    };
    for (const Exact& v : values) {
        // The three lists grow in step: index i means the same value in values, floatExps and
        // exacts, which the pair loops rely on.
        floatExps.emplace_back(v.m, v.e);
        exacts.push_back(Normalised(v.m, v.e));
        check(Difference("m * 2^e", floatExps.back(), exacts.back()));
        const double toDouble = floatExps.back().ToDouble(), exactToDouble = ExactToDouble(exacts.back());
        if (!SameBits(toDouble, exactToDouble)) check("ToDouble of " + std::to_string(v.m) + " * 2^" + std::to_string(v.e));
    }
    for (std::size_t i = 0; i < floatExps.size(); ++i) {
        const FloatExp& a = floatExps[i];
        const Exact& x = exacts[i];
        for (std::size_t j = 0; j < floatExps.size(); ++j) {
            const FloatExp& b = floatExps[j];
            const Exact& y = exacts[j];
            check(Difference("a + b", a + b, Sum(x, y)));
            check(Difference("a - b", a - b, Sum(x, {-y.m, y.e})));
            check(Difference("a * b", a * b, Normalised(x.m * y.m, x.e + y.e)));
            // The double operand is the raw mantissa, so it can be subnormal or the largest
            // double, which a normalised one cannot.
            check(Difference("a * double", a * values[j].m, Normalised(x.m * values[j].m, x.e)));
            // A zero divisor of either sign is treated as +0.0, so 1 / -0 is expected to be
            // +infinity. The exponent is 0, as for other special values.
            const Exact quotient = y.m == 0.0 ? Normalised(x.m / 0.0, 0) : Normalised(x.m / y.m, x.e - y.e);
            check(Difference("a / b", a / b, quotient));
            // The expected order is the sign of the model's difference, so equal values, and zeros
            // of both signs, are not less than each other.
            if ((a < b) != (Sum(x, {-y.m, y.e}).m < 0.0)) {
                check("a < b for " + std::to_string(i) + ", " + std::to_string(j));
            }
        }
    }
    EXPECT_EQ(differences, 0) << first;
}

TEST(DecimalText, ReadsAnyExponentAndRejectsWhatIsNoNumber) {
    struct Case {
        std::string text;
        std::optional<double> log10;  // nothing: not a number, or out of range
    };
    // More zeros than the largest exponent accepted, so a long fraction can be out of range by
    // itself or be brought back by its exponent: 120000 zeros and a 1, times 1e120000, is 0.1.
    const std::string zeros(120000, '0');
    const Case cases[] = {
        {"1e-1000", -1000.0},
        {"2.5E+300", std::log10(2.5) + 300},
        {"-0.000125", std::log10(1.25) - 4},
        {"0.0000000000000000000000000000000000000000000000000000000000000001", -64.0},
        {"123456789012345678901234567890", std::log10(1.2345678901234568) + 29},
        {".5e-99999", std::log10(5.0) - 100000},
        {"1e-100001", std::nullopt},
        // The range holds for the value, however it is written.
        {"0.0001e-99996", -100000.0},
        {"0.001e-99998", std::nullopt},
        {"0." + zeros + "1", std::nullopt},
        {"0." + zeros + "1e120000", -1.0},
        {"0.000000000001e-99990", std::nullopt},
        {"1" + std::string(100000, '0'), 100000.0},
        {"10" + std::string(100000, '0'), std::nullopt},
        {"9.99e99999", std::log10(9.99) + 99999},
        {"1e-00000000000000000000000000099999", -99999.0},
        {"1e-99999999999999999999999999999999", std::nullopt},
        {"1e+99999999999999999999999999999999", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1e5 ", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<FloatExp> value = ParseDecimal(c.text);
        // Acceptance is checked first, so a wrongly rejected text fails here and is not
        // dereferenced below.
        EXPECT_EQ(value.has_value(), c.log10.has_value()) << c.text;
        if (value && c.log10) {
            EXPECT_NEAR(Log10(*value), *c.log10, 1e-12) << c.text;
        }
    }
    // The logarithms above say nothing of the sign, so a negative input is checked separately.
    EXPECT_LT(ParseDecimal("-0.000125")->Mantissa(), 0.0);
    EXPECT_TRUE(ParseDecimal("0.000")->IsZero());
    // Zero has no exponent to be out of range.
    EXPECT_TRUE(ParseDecimal("0e-99999999999999999999")->IsZero());
}

}  // namespace
