// MPFR numbers as decimal texts: the nucleus of a deep minibrot leaves the
// search as text, and must read back to the very number it was.
#include <gtest/gtest.h>

#include <string>

#include "fractal/deep/decimal_text.h"
#include "fractal/deep/mpfr/mp_decimal_text.h"
#include "fractal/deep/mpfr/mp_real.h"

namespace {

using fractal::deep::IsDecimalNumber;
using fractal::deep::MpReal;
using fractal::deep::ToDecimalText;

// The decimal is rounded to `bits` binary digits first, so the text is that of the stored number,
// not of the string passed in.
std::string TextAt(const std::string& value, mpfr_prec_t bits) {
    MpReal x(bits);
    mpfr_set_str(x.get(), value.c_str(), 10, MPFR_RNDN);
    return ToDecimalText(x.get());
}

TEST(MpDecimalText, WritesThePointAfterTheFirstDigitAndDropsTrailingZeros) {
    struct Case {
        const char* value;
        const char* text;
    };
    // Every value is exact in 200 bits, so no rounding digits can show: -0.0625 is -2^-4 and gives
    // -6.25e-2, while 9.75 needs no exponent.
    for (const Case& c : {Case{"0", "0"}, Case{"1", "1"}, Case{"-2.5", "-2.5"}, Case{"1024", "1.024e3"},
                          Case{"-0.0625", "-6.25e-2"}, Case{"9.75", "9.75"}}) {
        EXPECT_EQ(TextAt(c.value, 200), c.text) << c.value;
    }
}

TEST(MpDecimalText, ReadsBackToTheSameNumber) {
    struct Case {
        std::string value;
        mpfr_prec_t bits;
    };
    // The row of 329 nines is about 1.5e-330 short of 1. Some 1096 bits are needed to tell it from
    // 1, and 1200 leave about 100 for the digits behind.
    const Case cases[] = {
        {"0.1", 53},
        {"-1.7548776662466927600495088963585286918946066177727931439892839706460806551280810907382270928422503036", 300},
        {"0." + std::string(329, '9') + "85000430843833961037747773884092125785421922877828500438", 1200},
        {"-3.14159265358979323846264338327950288419716939937510e-99999", 400},
    };
    for (const Case& c : cases) {
        // Both have the same precision: only then must a text with enough digits round back to the
        // identical number.
        MpReal x(c.bits), back(c.bits);
        mpfr_set_str(x.get(), c.value.c_str(), 10, MPFR_RNDN);
        const std::string text = ToDecimalText(x.get());
        EXPECT_TRUE(IsDecimalNumber(text)) << text;
        ASSERT_EQ(mpfr_set_str(back.get(), text.c_str(), 10, MPFR_RNDN), 0) << text;
        EXPECT_TRUE(mpfr_equal_p(x.get(), back.get())) << c.value << " came back from " << text;
    }
}

}  // namespace
