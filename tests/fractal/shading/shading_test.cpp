#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>

#include "fractal/frame/color_style.h"
#include "fractal/shading/shading_math.h"
#include "fractal/shading/shading.h"
#include "tests/fractal/shading/shading_reference.h"

namespace fractal {
namespace {

constexpr float kMinOutside = 0.003921569f;

Rgb Shade(float smooth, int32_t style, uint32_t hue = 0, float phase = 0.0f, int32_t max = 1000,
          float stripe = 0.5f, float tia = 0.5f) {
    return ShadeSample(smooth, max, phase, style, std::log(max + 1.0f), stripe, tia, hue);
}

void ExpectRgbNear(const Rgb& actual, const Rgb& expected, float tolerance = 2e-4f) {
    EXPECT_NEAR(actual.red, expected.red, tolerance);
    EXPECT_NEAR(actual.green, expected.green, tolerance);
    EXPECT_NEAR(actual.blue, expected.blue, tolerance);
}

void ExpectRgbEq(const Rgb& actual, const Rgb& expected) {
    EXPECT_EQ(actual.red, expected.red);
    EXPECT_EQ(actual.green, expected.green);
    EXPECT_EQ(actual.blue, expected.blue);
}

TEST(ColorTablesTest, LookupsFollowTheFunctionsTheyReplace) {
    const double twoPi = 2.0 * std::numbers::pi;
    for (float t : {0.0f, 0.1f, 0.25f, 0.3333f, 0.5f, 0.9999f, 1.75f, 12.3f, -0.2f}) {
        EXPECT_NEAR(CosLookup(t), std::cos(twoPi * t), 2e-5) << t;
    }
    // The log table holds every fourth count: exact there, close between
    // once the curve flattens, the library from 16384 on.
    for (float c : {4.0f, 8.0f, 400.0f, 16380.0f}) EXPECT_EQ(LogLookup(c), std::log(c + 1.0f)) << c;
    for (float c : {101.0f, 999.0f, 16383.9f, 16384.0f, 1e6f}) {
        EXPECT_NEAR(LogLookup(c), std::log1p(c), 1e-4 * std::log1p(c)) << c;
    }
    EXPECT_EQ(LogLookup(0.0f), 0.0f);
    EXPECT_EQ(LogLookup(-3.0f), 0.0f);
    for (float v : {-0.001f, -1.0f, -3.99f, -4.0f, -9.0f}) {
        EXPECT_NEAR(ExpLookup(v), std::exp(v), 2e-5) << v;
    }
    EXPECT_EQ(ExpLookup(0.0f), 1.0f);
    EXPECT_EQ(ExpLookup(2.0f), 1.0f);
}

TEST(ColorTablesTest, PositionsThatRoundOntoTheEndStayInsideTheTables) {
    // -1e-9 wraps to a fraction that rounds to 1.0f; -1e-9 + 4 rounds to 4.0f.
    EXPECT_NEAR(CosLookup(-1e-9f), 1.0f, 1e-6);
    EXPECT_NEAR(ExpLookup(-1e-9f), 1.0f, 1e-6);
}

TEST(ShadingTest, InsideIsBlackAndTheLargestEscapedCountIsNot) {
    for (int32_t style = 0; style <= 4; ++style) {
        ExpectRgbEq(Shade(1000.0f, style), Rgb{});
        const Rgb edge = Shade(999.0f, style);
        EXPECT_GT(edge.red + edge.green + edge.blue, 0.0f) << style;
    }
}

// Hand-worked values at smoothIter 0, where every cosine is at its peak.
struct KnownColorCase {
    const char* name;
    int32_t style;
    uint32_t hue;
    Rgb expected;
};

const KnownColorCase kKnownColors[] = {
    // Glow 1, hue 5 tint (1, 0.75, 0), Smooth boost 1.12, clamped.
    {"smooth_orange", Smooth, 5, {1.0f, 0.84f, 0.0f}},
    // Contour: band 1, mod 1, plus the band's highlight (0.08, 0.048, 0.024).
    {"contour_blue", Contour, 2, {0.08f, 0.048f, 1.0f}},
    // Stripe with average 0.5: factor 1 - 1 * (0.3 - 0) = 0.7.
    {"stripe_green", Stripe, 1, {0.0f, 0.7f, 0.0f}},
    {"tia_cyan", TIA, 3, {0.0f, 0.7f, 0.7f}},
    // Classic: 0.5 + 0.5 cos(2pi (0, 0.1, 0.2)), no tint at all.
    {"classic", Classic, 0, {1.0f, 0.904508f, 0.654508f}},
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const KnownColorCase& c, std::ostream* os) { *os << c.name; }

class ShadingKnownColorTest : public ::testing::TestWithParam<KnownColorCase> {};

TEST_P(ShadingKnownColorTest, MatchesHandWorkedValue) {
    const KnownColorCase& c = GetParam();
    ExpectRgbNear(Shade(0.0f, c.style, c.hue), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Styles, ShadingKnownColorTest, ::testing::ValuesIn(kKnownColors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShadingTest, BlackOutsideTheSetIsLiftedToTheFaintestRed) {
    // An average far below 0 drives the Stripe factor under zero.
    ExpectRgbEq(Shade(10.0f, Stripe, 2, 0.0f, 1000, -10.0f), Rgb{kMinOutside, 0.0f, 0.0f});
}

TEST(ShadingTest, FarFromTheSetOnlyClassicFollowsThePhase) {
    for (float smooth : {1.0f, 57.3f, 400.0f, 800.0f}) {
        for (int32_t style : {Smooth, Contour, Stripe, TIA}) {
            for (uint32_t hue = 0; hue < 6; ++hue) {
                ExpectRgbEq(Shade(smooth, style, hue, 0.0f), Shade(smooth, style, hue, 0.37f));
            }
        }
        const Rgb a = Shade(smooth, Classic, 0, 0.0f), b = Shade(smooth, Classic, 0, 0.37f);
        EXPECT_NE(a.red, b.red);
    }
    // Near the set the palette, and with it the phase, takes over.
    const Rgb near0 = Shade(960.0f, Smooth, 0, 0.0f), near1 = Shade(960.0f, Smooth, 0, 0.37f);
    EXPECT_NE(near0.green, near1.green);
}

TEST(ShadingTest, FarFromTheSetTheColourIsTheHuesTint) {
    // Scale the tint pattern of each hue and compare channel ratios.
    for (uint32_t hue = 0; hue < 6; ++hue) {
        const Rgb pattern = HueTint(hue, 1.0f);
        const Rgb c = Shade(123.4f, Smooth, hue);
        const float scale = c.red + c.green + c.blue;
        const float patternSum = pattern.red + pattern.green + pattern.blue;
        ExpectRgbNear(c, {pattern.red * scale / patternSum, pattern.green * scale / patternSum,
                          pattern.blue * scale / patternSum},
                      1e-5f);
    }
}

TEST(ShadingTest, UnknownHuesAndStylesFallBack) {
    for (float smooth : {3.0f, 500.0f, 950.0f}) {
        ExpectRgbEq(Shade(smooth, Smooth, 6), Shade(smooth, Smooth, 5));
        ExpectRgbEq(Shade(smooth, Contour, 4000000000u), Shade(smooth, Contour, 5));
        ExpectRgbEq(Shade(smooth, 7, 2), Shade(smooth, Smooth, 2));
        ExpectRgbEq(Shade(smooth, -1, 2), Shade(smooth, Smooth, 2));
    }
}

TEST(ShadingTest, PaletteRepeatsEveryTurn) {
    for (uint32_t hue = 0; hue < 6; ++hue) {
        for (float t : {0.0f, 0.2f, 0.61f, 3.9f}) {
            ExpectRgbNear(PaletteColor(t, hue), PaletteColor(t + 1.0f, hue), 1e-5f);
        }
    }
    // Hue 0 at t = 0: red 0.55 + 0.45 = 1, green 0.3 + 0.25 cos(0.15 turn), blue 0.15 + 0.12 cos(0.4 turn).
    ExpectRgbNear(PaletteColor(0.0f, 0), {1.0f, 0.44695f, 0.05292f});
}

// ---- against the formulas ----------------------------------------------------
// How far ShadeSample may stray from the reference at smooth count c, from the
// accuracy of its tables (ColorTablesTest) carried through the formulas:
//  - each cosine lookup is within 2e-5 (the exponential's too), and a channel
//    weighs its lookups by less than 2.5 in all;
//  - the log table holds ln(c + 1) at every fourth count and is linear
//    between: between nodes a and a + 4 the chord is below ln by at most
//    (c - a)(a + 4 - c) / (2 (a + 1)^2), ln's curvature being below
//    1/(a + 1)^2 there; an error in ln moves a channel by less than twice as
//    much (the glow turns by 0.4714 and weighs 0.35, the palette turns by
//    0.5 and weighs up to 0.45: 2pi times either is below 1.5);
//  - the phases reach the cosine table as floats, off by about 1e-7 of their
//    size (the rounded constant and product); the Contour bands turn at
//    0.1 c and 0.35 c and move a channel by at most 0.81 and 0.19 per turn
//    of error, which comes to under 2e-8 c.
double ShadingTolerance(double c) {
    const double node = 4.0 * std::floor(c / 4.0);
    const double logError = c >= 16384.0 ? 0.0 : (c - node) * (node + 4.0 - c) / (2.0 * (node + 1.0) * (node + 1.0));
    return 5e-5 + 2.0 * logError + 2e-8 * c;
}

struct ShadingInput {
    float smooth, stripe, tia, phase;
    int32_t maxIterations, style;
    uint32_t hue;
};

// ShadeSample against the reference at one input: the largest channel error
// as a share of the tolerance, and what to report if it is over.
struct ShadingComparison {
    double share;
    std::string text;
};

ShadingComparison CompareWithReference(const ShadingInput& in) {
    const float logMax = std::log(in.maxIterations + 1.0f);
    const Rgb got = ShadeSample(in.smooth, in.maxIterations, in.phase, in.style, logMax, in.stripe, in.tia, in.hue);
    const testing_support::ReferenceColor want = testing_support::ReferenceShade(
        in.smooth, in.maxIterations, in.phase, in.style, logMax, in.stripe, in.tia, in.hue);
    const double error =
        std::max({std::abs(got.red - want.red), std::abs(got.green - want.green), std::abs(got.blue - want.blue)});
    char text[300];
    std::snprintf(text, sizeof text,
                  "smooth %.7g of %d, style %d, hue %u, phase %g, averages %g %g: got %.6f %.6f %.6f, "
                  "formulas give %.6f %.6f %.6f",
                  in.smooth, in.maxIterations, in.style, in.hue, in.phase, in.stripe, in.tia, got.red, got.green,
                  got.blue, want.red, want.green, want.blue);
    return {error / ShadingTolerance(in.smooth), text};
}

// Every style (and an unknown one), every hue (and one past the last), a few
// phases, at random smooth counts: anywhere below the limit, on the log
// table's nodes, and in the last fifth where the palette takes over.
TEST(ShadingTest, ShadeSampleFollowsTheFormulas) {
    std::mt19937 random(23);
    std::uniform_real_distribution<float> average(0.0f, 1.0f);
    double worst = 0.0;
    for (int32_t max : {100, 1000, 5000, 20000}) {
        const float top = static_cast<float>(max - 1);
        std::uniform_real_distribution<float> anywhere(0.01f, top), nearSet(0.8f * max, top);
        std::uniform_int_distribution<int32_t> node(0, (max - 1) / 4);
        for (int32_t style : {0, 1, 2, 3, 4, 7}) {  // the five styles and an unknown one
            for (uint32_t hue = 0; hue <= 6; ++hue) {
                for (float phase : {0.0f, 0.37f, 5.5f}) {
                    for (int k = 0; k < 40; ++k) {
                        const float smooth = k % 4 == 0   ? 4.0f * static_cast<float>(node(random))
                                             : k % 4 == 1 ? nearSet(random)
                                                          : anywhere(random);
                        const ShadingComparison c = CompareWithReference(
                            {std::max(smooth, 0.01f), average(random), average(random), phase, max, style, hue});
                        ASSERT_LE(c.share, 1.0) << c.text;
                        worst = std::max(worst, c.share);
                    }
                }
            }
        }
    }
    // The ends: the smallest and the largest escaped count, inside, and
    // averages so low that the colour would be black but for the lift.
    const ShadingInput kEnds[] = {
        {0.01f, 0.5f, 0.5f, 0.0f, 1000, Smooth, 0},   {999.0f, 0.2f, 0.9f, 0.37f, 1000, Contour, 3},
        {1000.0f, 0.5f, 0.5f, 0.0f, 1000, Classic, 1}, {10.0f, -10.0f, 0.5f, 0.0f, 1000, Stripe, 2},
        {10.0f, 0.5f, -10.0f, 0.0f, 1000, TIA, 4},
    };
    for (const ShadingInput& in : kEnds) {
        const ShadingComparison c = CompareWithReference(in);
        ASSERT_LE(c.share, 1.0) << c.text;
        worst = std::max(worst, c.share);
    }
    std::printf("[ note ] largest error against the formulas: %.2f of the tolerance\n", worst);
}

// PaletteColor, which the content tints its background with, against the
// hue waves: within the cosine table's 2e-5 times the amplitude, plus the
// rounding of the float phase.
TEST(ShadingTest, PaletteFollowsTheHueWaves) {
    for (uint32_t hue = 0; hue <= 6; ++hue) {
        for (float t = 0.0f; t < 10.0f; t += 0.0137f) {
            const Rgb got = PaletteColor(t, hue);
            const testing_support::ReferenceColor want = testing_support::ReferencePalette(t, hue);
            EXPECT_NEAR(got.red, want.red, 2e-5) << hue << " " << t;
            EXPECT_NEAR(got.green, want.green, 2e-5) << hue << " " << t;
            EXPECT_NEAR(got.blue, want.blue, 2e-5) << hue << " " << t;
        }
    }
}

// Eight samples through the row shading, each lane against ShadeSample for
// its own sample, bit for bit.
void ExpectLanesMatchShadeSample(const float* smooth, const float* stripe, const float* tia,
                                 const shading::FrameShading& frame) {
    const shading::Color<shading::Float8> wide = shading::ShadeEight(smooth, stripe, tia, frame);
    for (int i = 0; i < 8; ++i) {
        const Rgb one = ShadeSample(smooth[i], frame.maxIterations, frame.colorPhase, frame.colorStyle,
                                    frame.logMaxIter, stripe[i], tia[i], frame.hueIndex);
        const std::string where = "style " + std::to_string(frame.colorStyle) + ", hue " +
                                  std::to_string(frame.hueIndex) + ", max " + std::to_string(frame.maxIterations) +
                                  ", lane " + std::to_string(i) + ": smooth " + std::to_string(smooth[i]) +
                                  ", averages " + std::to_string(stripe[i]) + " " + std::to_string(tia[i]);
        ASSERT_EQ(wide.red[i], one.red) << where;
        ASSERT_EQ(wide.green[i], one.green) << where;
        ASSERT_EQ(wide.blue[i], one.blue) << where;
    }
}

// The row shading runs the same algorithm eight samples at a time; every lane
// must give exactly what ShadeSample gives for that sample, whatever its
// neighbours hold (a lane mixed up in a table lookup shows here).
TEST(ShadingTest, EightWideShadingMatchesShadeSampleExactly) {
    std::mt19937 random(11);
    for (int32_t max : {100, 1000, 20000}) {
        std::uniform_real_distribution<float> smooth(0.01f, static_cast<float>(max - 1));
        std::uniform_real_distribution<float> average(0.0f, 1.0f);
        const float logMax = std::log(max + 1.0f);
        for (int32_t style : {0, 1, 2, 3, 4, 7}) {
            for (uint32_t hue : {0u, 3u, 5u, 9u}) {
                for (float phase : {0.0f, 0.37f, 5.5f}) {
                    for (int round = 0; round < 8; ++round) {
                        float c[8], s[8], t[8];
                        for (int i = 0; i < 8; ++i) {
                            c[i] = smooth(random);
                            s[i] = average(random);
                            t[i] = average(random);
                        }
                        c[0] = static_cast<float>(max);  // inside
                        c[1] = 0.01f;
                        if (max > 16384) c[2] = 16500.0f;  // past the log table
                        s[3] = -10.0f;                      // lifted out of black
                        ExpectLanesMatchShadeSample(c, s, t, {max, phase, style, logMax, hue});
                    }
                }
            }
        }
    }
}

// The same at the ends of every input's range, each value meeting every
// other in some lane: counts at 0 and below, on both sides of the inside
// threshold, at the ends of the log table and far past the limit; averages
// far outside [0, 1]; phases far from 0.
TEST(ShadingTest, EightWideShadingMatchesShadeSampleAtTheEnds) {
    for (int32_t max : {1, 100, 20000, 1000000}) {
        const float limit = static_cast<float>(max);
        const float threshold = limit - 0.5f;
        const float counts[] = {0.0f, -0.0f, -3.0f, 0.01f, 1.0f, std::nextafter(threshold, 0.0f), threshold,
                                limit, limit - 1.0f, 16383.99f, 16384.0f, 4e5f, 3e38f, 0.8f * limit};
        const float averages[] = {0.0f, -0.0f, 1.0f, 0.5f, -1e30f, 1e30f, -10.0f, 1e-30f};
        constexpr int kCounts = std::size(counts), kAverages = std::size(averages);
        const float logMax = std::log(max + 1.0f);
        for (int32_t style : {0, 1, 2, 3, 4, 7}) {
            for (uint32_t hue : {0u, 1u, 2u, 3u, 4u, 5u, 6u}) {
                for (float phase : {0.0f, -7.25f, 1e6f}) {
                    // Lane i of group g takes count g + i and the averages a
                    // step apart, so each count meets each pair of averages.
                    for (int g = 0; g < kCounts * kAverages; ++g) {
                        float c[8], s[8], t[8];
                        for (int i = 0; i < 8; ++i) {
                            c[i] = counts[(g + i) % kCounts];
                            s[i] = averages[(g / kCounts + i) % kAverages];
                            t[i] = averages[(g / kCounts + 3 * i + 1) % kAverages];
                        }
                        ExpectLanesMatchShadeSample(c, s, t, {max, phase, style, logMax, hue});
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace fractal
