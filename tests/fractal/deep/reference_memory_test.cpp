// The reference of a deep view against the memory free: refused with the
// figures, and the iteration count the refusal offers does fit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fractal/deep/decimal_text.h"
#include "fractal/deep/reference_memory.h"

namespace {

using fractal::deep::FloatExp;
using fractal::deep::ReferenceMemoryBytes;
using fractal::deep::ReferenceMemoryShortfall;

// The figure that follows `before` in the message ("need 206.2 GB"), in bytes.
double GigabytesAfter(const std::string& message, const std::string& before) {
    // A missing phrase gives -1, which no expected figure comes near, so the checks fail.
    // Otherwise strtod stops by itself at the unit after the number.
    const std::size_t at = message.find(before);
    if (at == std::string::npos) return -1.0;
    return std::strtod(message.c_str() + at + before.size(), nullptr) * 1e9;
}

TEST(ReferenceMemory, TooLargeIsToldWithBothFiguresAndWhatWouldFit) {
    struct Case {
        int32_t iterations;
        const char* height;
        uint64_t available;
        bool fits;
    };
    // Decimal, not 2^30, to match the 1e9 that GigabytesAfter multiplies by.
    const uint64_t kGigabyte = 1000000000;
    // With 2000000000 iterations the orbit's complex doubles alone take 32 GB, more than the 22 on
    // offer. A million take only 16 MB, so in the case with 100 MB the rest of the reference tips
    // the balance.
    const Case cases[] = {
        {2147483647, "1e-20", 22 * kGigabyte, false},
        {2000000000, "1e-20", 22 * kGigabyte, false},
        {2147483647, "1e-2000", 22 * kGigabyte, false},  // the table in FloatExp
        {1000000, "1e-20", 22 * kGigabyte, true},
        {1000000, "1e-2000", 100000000, false},
        {100000000, "1e-99999", 64 * kGigabyte, true},
    };
    for (const Case& c : cases) {
        const FloatExp height = *fractal::deep::ParseDecimal(c.height);
        const std::string message = ReferenceMemoryShortfall(c.iterations, height, c.available);
        EXPECT_EQ(message.empty(), c.fits) << c.iterations << " at " << c.height << ": " << message;
        // A request that fits returns an empty message, which holds no figures to read.
        if (c.fits) continue;
        EXPECT_NE(message.find("for " + std::to_string(c.iterations) + " iterations"), std::string::npos) << message;
        const double needed = GigabytesAfter(message, "need ");
        // The message gives gigabytes to one decimal, so rounding may shift a figure by up to 0.05
        // GB.
        EXPECT_NEAR(needed, static_cast<double>(ReferenceMemoryBytes(c.iterations, height)), 0.05e9) << message;
        // At least the orbit's own complex doubles.
        EXPECT_GE(needed + 0.05e9, 16.0 * c.iterations) << message;
        EXPECT_NEAR(GigabytesAfter(message, "this machine has "), static_cast<double>(c.available), 0.05e9) << message;
        const std::size_t at = message.find("enough for about ");
        ASSERT_NE(at, std::string::npos) << message;
        // 17 is the length of "enough for about ", and atoi stops at the first character that is
        // no digit.
        const int32_t fitting = std::atoi(message.c_str() + at + 17);
        // The count offered must be the largest that fits: it passes with the same height and
        // memory, and one iteration more is refused.
        EXPECT_EQ(ReferenceMemoryShortfall(fitting, height, c.available), "") << message;
        EXPECT_NE(ReferenceMemoryShortfall(fitting + 1, height, c.available), "") << message;
    }
}

TEST(ReferenceMemory, DeltasPastDoublesMakeTheTableLarger) {
    // 1e-100 is well within the range of doubles, 1e-1000 far below their smallest value. The
    // iteration count is the same for both, so only the height can change the size.
    const FloatExp doubles = *fractal::deep::ParseDecimal("1e-100");
    const FloatExp floatExp = *fractal::deep::ParseDecimal("1e-1000");
    EXPECT_GT(ReferenceMemoryBytes(1000000, floatExp), ReferenceMemoryBytes(1000000, doubles));
    // Exactly the memory free is enough.
    const uint64_t needed = ReferenceMemoryBytes(1000000, doubles);
    EXPECT_EQ(ReferenceMemoryShortfall(1000000, doubles, needed), "");
    EXPECT_NE(ReferenceMemoryShortfall(1000000, doubles, needed - 1), "");
}

}  // namespace
