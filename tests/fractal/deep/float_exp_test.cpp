#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "fractal/deep/decimal_text.h"
#include "fractal/deep/float_exp.h"

namespace {

using fractal::deep::FloatExp;
using fractal::deep::ParseDecimal;

TEST(FloatExp, ArithmeticPastTheDoubleRange) {
    const FloatExp tiny = FloatExp(1.5, -4000);  // about 1e-1204
    EXPECT_EQ(tiny.ToDouble(), 0.0);
    EXPECT_DOUBLE_EQ((tiny * FloatExp(2.0, 4000)).ToDouble(), 3.0);
    EXPECT_DOUBLE_EQ(((tiny + tiny) / tiny).ToDouble(), 2.0);
    EXPECT_DOUBLE_EQ(((tiny - FloatExp(0.5, -4000)) / tiny).ToDouble(), 2.0 / 3.0);
    // A term 2^-100 below the other leaves it unchanged; one of 2^-30 does not.
    EXPECT_DOUBLE_EQ(((tiny + FloatExp(1.0, -4100)) / tiny).ToDouble(), 1.0);
    EXPECT_GT(((tiny + FloatExp(1.5, -4030)) / tiny).ToDouble(), 1.0);
    EXPECT_DOUBLE_EQ((Sqrt(tiny * tiny) / tiny).ToDouble(), 1.0);
    EXPECT_DOUBLE_EQ((Sqrt(FloatExp(2.0, -4001)) / FloatExp(1.0, -2000)).ToDouble(), 1.0);
    EXPECT_TRUE(FloatExp(1.0, -5000) < tiny);
    EXPECT_TRUE(-tiny < FloatExp(1.0, -5000));
    EXPECT_FALSE(tiny < tiny);
    EXPECT_TRUE((tiny - tiny).IsZero());
    EXPECT_EQ(FloatExp(1.0, 5000).ToDouble(), INFINITY);
}

TEST(DecimalText, ReadsAnyExponentAndRejectsWhatIsNoNumber) {
    struct Case {
        std::string text;
        std::optional<double> log10;  // nothing: not a number, or out of range
    };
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
        EXPECT_EQ(value.has_value(), c.log10.has_value()) << c.text;
        if (value && c.log10) {
            EXPECT_NEAR(Log10(*value), *c.log10, 1e-12) << c.text;
        }
    }
    EXPECT_LT(ParseDecimal("-0.000125")->Mantissa(), 0.0);
    EXPECT_TRUE(ParseDecimal("0.000")->IsZero());
    // Zero has no exponent to be out of range.
    EXPECT_TRUE(ParseDecimal("0e-99999999999999999999")->IsZero());
}

}  // namespace
