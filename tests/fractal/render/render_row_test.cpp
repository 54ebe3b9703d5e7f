#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "fractal/frame/color_style.h"
#include "fractal/kernel/kernel.h"
#include "fractal/render/render_row.h"
#include "fractal/shading/shading.h"

namespace fractal {
namespace {

struct SumCase {
    Rgb sum;
    uint32_t pixel;
};

TEST(RenderRowTest, PixelIsTheRoundedMeanOfItsFourSamples) {
    const SumCase cases[] = {
        {{0.0f, 0.0f, 0.0f}, 0xFF000000u},
        {{2.0f, 2.0f, 2.0f}, 0xFF808080u},  // two inside, two white: 2 * 63.75 + 0.5 -> 128
        {{4.0f, 4.0f, 4.0f}, 0xFFFFFFFFu},
        {{1.0f, 0.0f, 0.0078f}, 0xFF400000u},  // 64.25 -> 64; 0.997 -> 0
        {{5.0f, -1.0f, 2.0f}, 0xFFFF0080u},    // out of range sums are clamped
    };
    for (const SumCase& c : cases) EXPECT_EQ(PixelFromSampleSum(c.sum), c.pixel);
}

RenderParams View(double x, double y, double height, int32_t maxIterations, int32_t style,
                  int32_t width, int32_t pictureHeight) {
    RenderParams p;
    p.centerX = x;
    p.centerY = y;
    p.viewHeight = height;
    p.maxIterations = maxIterations;
    p.colorStyle = style;
    p.hueIndex = 3;
    p.colorPhase = 0.3f;
    p.aspectRatio = static_cast<float>(width) / static_cast<float>(pictureHeight);
    return p;
}

std::vector<uint32_t> RenderOneRow(const RenderParams& p, int32_t y, int32_t width, int32_t height) {
    std::vector<uint32_t> row(width, 0xDEADBEEFu);
    RenderRow(p, y, width, height, LogMaxIterations(p.maxIterations), row.data());
    return row;
}

// The row as the scalar kernel alone would give it.
std::vector<uint32_t> ScalarReferenceRow(const RenderParams& p, int32_t y, int32_t width,
                                         int32_t height) {
    const int32_t cols = 2 * width;
    std::vector<float> smooth(2 * cols), stripe(2 * cols), tia(2 * cols);
    for (int32_t half = 0; half < 2; ++half) {
        IterateSampleRowScalar(p, 2 * y + half, cols, 2 * height, smooth.data() + half * cols,
                               stripe.data() + half * cols, tia.data() + half * cols);
    }
    std::vector<uint32_t> row(width);
    for (int32_t x = 0; x < width; ++x) {
        Rgb sum;
        for (int32_t s : {2 * x, 2 * x + 1, cols + 2 * x, cols + 2 * x + 1}) {
            const Rgb c = ShadeSample(smooth[s], p.maxIterations, p.colorPhase, p.colorStyle,
                                      LogMaxIterations(p.maxIterations), stripe[s], tia[s], p.hueIndex);
            sum.red += c.red;
            sum.green += c.green;
            sum.blue += c.blue;
        }
        row[x] = PixelFromSampleSum(sum);
    }
    return row;
}

struct RowViewCase {
    const char* name;
    double x, y, height;
    int32_t maxIterations;
    int32_t style;
};

const RowViewCase kRowViews[] = {
    {"whole_set_smooth", -0.75, 0.0, 3.0, 1000, Smooth},
    {"seahorse_stripe", -0.743643887037151, 0.131825904205312, 3e-5, 2000, Stripe},
    {"cusp_tia", -0.75, 0.0, 0.02, 800, TIA},
    {"spiral_contour", -0.7453, 0.1127, 6.5e-4, 600, Contour},
    {"bulb_classic", -0.122, 0.745, 0.1, 500, Classic},
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const RowViewCase& c, std::ostream* os) { *os << c.name; }

class RenderRowViewTest : public ::testing::TestWithParam<RowViewCase> {};

// Widths 1 and 3 leave two samples per sample row to the kernel's scalar tail,
// width 2 none, the odd widths two at the end: all must match the scalar kernel.
TEST_P(RenderRowViewTest, MatchesTheScalarKernelAtEveryWidth) {
    const RowViewCase& c = GetParam();
    for (int32_t width : {1, 2, 3, 5, 6, 7, 64, 99}) {
        const int32_t height = 9;
        const RenderParams p = View(c.x, c.y, c.height, c.maxIterations, c.style, width, height);
        for (int32_t y : {0, 4, 8}) {
            EXPECT_EQ(RenderOneRow(p, y, width, height), ScalarReferenceRow(p, y, width, height))
                << "width " << width << " row " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Views, RenderRowViewTest, ::testing::ValuesIn(kRowViews),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderRowTest, PixelsInsideTheSetAreOpaqueBlack) {
    const RenderParams p = View(-0.1, 0.05, 0.1, 500, Smooth, 70, 10);
    for (uint32_t pixel : RenderOneRow(p, 5, 70, 10)) ASSERT_EQ(pixel, 0xFF000000u);
}

TEST(RenderRowTest, PixelsOutsideTheSetAreNeverBlack) {
    // Far outside every sample escapes at once, where the darkest styles live.
    for (int32_t style = 0; style <= 4; ++style) {
        const RenderParams p = View(30.0, 30.0, 2.0, 1000, style, 65, 4);
        for (uint32_t pixel : RenderOneRow(p, 1, 65, 4)) {
            ASSERT_EQ(pixel >> 24, 0xFFu);
            ASSERT_NE(pixel, 0xFF000000u) << "style " << style;
        }
    }
}

// The AVX-512 path shades sixteen samples of each row at a time with its own
// build of the algorithm; its pixels must be the AVX2 path's, bit for bit, in
// every style and hue, on ordinary counts and on the ends of every range
// (counts at 0, around the inside threshold, past the log table, far past
// the limit; averages far outside [0, 1]). The row is 8k + 5 pixels wide, so
// the pixels past the last whole eight take the narrower path after it.
TEST(RenderRowTest, SixteenWideShadingGivesTheEightWidePixels) {
    if (!CanRunSimdPath(SimdPath::Avx512)) GTEST_SKIP() << "this processor has no AVX-512";
    constexpr int32_t kWidth = 8 * 6 + 5;
    std::mt19937 random(5);
    for (int32_t max : {1, 100, 1000, 20000}) {
        const float limit = static_cast<float>(max), threshold = limit - 0.5f;
        const float ends[] = {0.0f, -0.0f, -3.0f, 0.01f, 1.0f, std::nextafter(threshold, 0.0f), threshold, limit,
                              limit - 1.0f, 16383.99f, 16384.0f, 4e5f, 3e38f, 0.8f * limit, 0.9f * limit};
        const float averages[] = {0.0f, 1.0f, 0.5f, -1e30f, 1e30f, -10.0f, 0.25f};
        std::uniform_real_distribution<float> count(0.01f, std::max(limit - 1.0f, 0.01f)), average(0.0f, 1.0f);
        std::vector<float> smooth(4 * kWidth), stripe(4 * kWidth), tia(4 * kWidth);
        for (std::size_t k = 0; k < smooth.size(); ++k) {
            // Every other stretch of sixteen from the ends, the rest ordinary.
            const bool atEnds = k / 16 % 2 == 1;
            smooth[k] = atEnds ? ends[k % std::size(ends)] : count(random);
            stripe[k] = atEnds ? averages[k % std::size(averages)] : average(random);
            tia[k] = atEnds ? averages[(3 * k + 1) % std::size(averages)] : average(random);
        }
        for (int32_t style : {0, 1, 2, 3, 4, 7}) {  // the five styles and an unknown one
            for (uint32_t hue : {0u, 2u, 5u, 9u}) {
                RenderParams params;
                params.maxIterations = max;
                params.colorStyle = style;
                params.hueIndex = hue;
                params.colorPhase = hue == 5u ? 1e6f : 0.37f;
                const float logMax = LogMaxIterations(max);
                std::vector<uint32_t> narrow(kWidth), wide(kWidth);
                ShadeSampleRowsOnPath(SimdPath::Avx2, params, kWidth, logMax, smooth.data(), stripe.data(),
                                      tia.data(), narrow.data());
                ShadeSampleRowsOnPath(SimdPath::Avx512, params, kWidth, logMax, smooth.data(), stripe.data(),
                                      tia.data(), wide.data());
                ASSERT_EQ(wide, narrow) << "max " << max << " style " << style << " hue " << hue;
            }
        }
    }
}

}  // namespace
}  // namespace fractal
