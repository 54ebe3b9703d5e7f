#include "engine/dialog/colour_contrast.h"

#include <gtest/gtest.h>

namespace wsse {
namespace {

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255};

TEST(ContrastRatio, SpansOneToTwentyOneWhicheverComesFirst) {
    EXPECT_NEAR(ContrastRatio(kBlack, kWhite), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(kWhite, kBlack), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Rgb{0, 102, 204}, Rgb{0, 102, 204}), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Rgb{119, 119, 119}, kWhite), 4.48, 0.01);  // the usual "just too light" grey
}

TEST(ReadableTextColour, KeepsTheHotLightColourOnlyWhereItCanBeRead) {
    // The fallback is the scheme's window text, readable on its window colour by design.
    struct Case { Rgb preferred, fallback, background, expected; };
    const Case cases[] = {
        {{0, 102, 204}, kBlack, kWhite, {0, 102, 204}},  // the usual link blue on white
        {{0, 102, 204}, kWhite, kBlack, kWhite},         // the same blue on a black scheme's window
        {{255, 255, 0}, kWhite, kBlack, {255, 255, 0}},  // a high-contrast scheme's own yellow
        {{180, 200, 255}, kBlack, kWhite, kBlack},       // a pale blue on white
    };
    for (const Case& c : cases) {
        const Rgb got = ReadableTextColour(c.preferred, c.fallback, c.background);
        EXPECT_TRUE(got.r == c.expected.r && got.g == c.expected.g && got.b == c.expected.b)
            << int(c.preferred.r) << "," << int(c.preferred.g) << "," << int(c.preferred.b);
    }
}

}  // namespace
}  // namespace wsse
