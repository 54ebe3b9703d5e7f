#include <gtest/gtest.h>

#include <cmath>
#include <optional>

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
        const char* text;
        std::optional<double> log10;  // nothing: not a number
    };
    const Case cases[] = {
        {"1e-1000", -1000.0},
        {"2.5E+300", std::log10(2.5) + 300},
        {"-0.000125", std::log10(1.25) - 4},
        {"0.0000000000000000000000000000000000000000000000000000000000000001", -64.0},
        {"123456789012345678901234567890", std::log10(1.2345678901234568) + 29},
        {".5e-99999", std::log10(5.0) - 100000},
        {"1e-100001", std::nullopt},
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
}

}  // namespace
