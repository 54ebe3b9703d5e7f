// Deep views against the truth: every sample of a small picture iterated in
// full multiple precision. The views centre on minibrots near the tip c = i,
// found by Newton's method on the nucleus of their period (46, 136 and 533);
// each minibrot spans about a hundredth of its view, so the samples run from
// a few hundred iterations to the limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fractal/deep/decimal_text.h"
#include "fractal/deep/perturbation_renderer.h"
#include "fractal/shading/smooth_count.h"
#include "tests/fractal/deep/brute_force.h"

namespace {

using fractal::deep::DeepFrame;
using fractal::deep::FloatExp;
using fractal::deep::ParseDecimal;
using fractal::deep::PerturbationRenderer;
using fractal::deep::ReferenceOrbit;
using fractal::deep::SampleEnd;

struct DeepCase {
    const char* name;
    std::string re, im;
    const char* height;
    int32_t cols, rows, maxIterations;
    bool floatExp;  // below the double range of the deltas
};

std::vector<DeepCase> Cases() {
    return {
        {"period 46 at 1e-30", "0.00000000000000015200609467559407569035954486455407",
         "1.00000000000000035755844194774754648080342670642929", "1e-30", 64, 36, 20000, false},
        {"period 46 filling the view", "0.00000000000000015200609467559407569035954486455407",
         "1.00000000000000035755844194774754648080342670642929", "5e-32", 64, 36, 20000, false},
        {"period 136 at 1e-100",
         "0.00000000000000000000000000000000000000000000000000029841184986255038552524472823895706675992676009742217549367166162283384911",
         "1.00000000000000000000000000000000000000000000000000310500199216331821865264130428246821287368747707546729582291852305609421895",
         "1e-100", 64, 36, 20000, false},
        {"period 533 at 1e-400",
         "-8.78194574169310006646334142649533906593991626166422006460296216338769149866128968418999279897789262573109233699456709244408196666483582936008352834857805952389929420299300078474495094227772444446956436843719274476346859893612e-202",
         "0." + std::string(200, '9') + "706477990024391492881187398774126212494598610297292507132051955267541022874993573760809749067568863328557613290221378981530382849361650647801191227937446222676752751531158955338837208396152176479727056257087464211465230321605",
         "1e-400", 24, 14, 5000, true},
    };
}

struct Comparison {
    int32_t exact = 0, offByOne = 0, worse = 0;
    std::string firstWorse;
};

class DeepAgainstBruteForce : public testing::TestWithParam<DeepCase> {};

// The frame of a case, with or without the approximation table.
DeepFrame FrameOf(const DeepCase& c, const ReferenceOrbit& orbit, const FloatExp& height, bool approximate) {
    DeepFrame frame;
    frame.orbit = &orbit;
    frame.viewHeight = height;
    frame.aspectRatio = static_cast<float>(c.cols) / c.rows;
    frame.maxIterations = c.maxIterations;
    frame.useApproximation = approximate;
    return frame;
}

TEST_P(DeepAgainstBruteForce, IterationCountsMatchForAlmostEverySample) {
    const DeepCase& c = GetParam();
    const deep_test::DeepTestView view{c.re, c.im, *ParseDecimal(c.height), c.cols, c.rows, c.maxIterations};
    const int64_t bits = fractal::deep::ReferencePrecisionBits(view.height);
    const ReferenceOrbit orbit = fractal::deep::ComputeReferenceOrbit(c.re, c.im, bits, c.maxIterations, 256.0);
    const PerturbationRenderer approximated(FrameOf(c, orbit, view.height, true), c.cols, c.rows);
    const PerturbationRenderer single(FrameOf(c, orbit, view.height, false), c.cols, c.rows);
    ASSERT_EQ(approximated.UsesFloatExp(), c.floatExp);

    Comparison result[2];
    for (int32_t row = 0; row < c.rows; ++row) {
        for (int32_t col = 0; col < c.cols; ++col) {
            const int32_t truth = deep_test::BruteForceIterations(view, col, row, bits);
            for (int k = 0; k < 2; ++k) {
                const SampleEnd end = (k == 0 ? approximated : single).IterateSample(col, row);
                const int32_t off = std::abs(end.iterations - truth);
                if (off == 0) {
                    ++result[k].exact;
                } else if (off == 1) {
                    ++result[k].offByOne;
                } else if (result[k].worse++ == 0) {
                    result[k].firstWorse = "sample " + std::to_string(col) + "," + std::to_string(row) + ": " +
                                           std::to_string(end.iterations) + " against " + std::to_string(truth);
                }
            }
        }
    }
    const int32_t samples = c.cols * c.rows;
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "approximated steps" : "single steps");
        EXPECT_GE(result[k].exact, samples * 0.999) << result[k].offByOne << " off by one";
        EXPECT_EQ(result[k].worse, 0) << result[k].firstWorse;
    }
}

// Rows of single steps in doubles run four samples at a time; every sample
// ends as it does alone, in every style.
TEST_P(DeepAgainstBruteForce, LanesEndEverySampleAsItEndsAlone) {
    const DeepCase& c = GetParam();
    if (c.floatExp) GTEST_SKIP() << "below the double range the samples run one by one";
    const FloatExp height = *ParseDecimal(c.height);
    const ReferenceOrbit orbit = fractal::deep::ComputeReferenceOrbit(
        c.re, c.im, fractal::deep::ReferencePrecisionBits(height), c.maxIterations, 256.0);
    for (int32_t style : {0, 2, 3}) {
        DeepFrame frame = FrameOf(c, orbit, height, false);
        frame.colorStyle = style;
        const PerturbationRenderer single(frame, c.cols, c.rows);
        std::vector<float> smooth(c.cols), stripe(c.cols), tia(c.cols);
        int32_t differing = 0;
        float worst = 0.0f;
        for (int32_t row = 0; row < c.rows; ++row) {
            single.IterateSampleRow(row, smooth.data(), stripe.data(), tia.data());
            for (int32_t col = 0; col < c.cols; ++col) {
                const SampleEnd end = single.IterateSample(col, row);
                const float alone = end.inside ? static_cast<float>(c.maxIterations)
                                               : fractal::kernel::SmoothCount(end.iterations, end.modulusSquared,
                                                                              c.maxIterations);
                const float off = std::abs(smooth[col] - alone);
                differing += off > 1e-3f;
                worst = std::max(worst, off);
            }
        }
        EXPECT_LE(differing, c.cols * c.rows / 1000) << "style " << style;
        EXPECT_LE(worst, 1.0f) << "style " << style;
    }
}

INSTANTIATE_TEST_SUITE_P(Views, DeepAgainstBruteForce, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<DeepCase>& info) {
                             std::string name;
                             for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Samples inside the minibrot that fills the view stop once their orbits
// are drawn into its cycle, long before the limit (the comparison with the
// brute force above holds every escaping sample to its escape index, so none
// of those stops). Those near the minibrot's edge converge slowly, so at
// this limit only most of them stop before half of it.
TEST(PerturbationRenderer, InsideSamplesStopOnceTheirOrbitsAreAttracted) {
    const DeepCase c = Cases()[1];
    const FloatExp height = *ParseDecimal(c.height);
    const ReferenceOrbit orbit = fractal::deep::ComputeReferenceOrbit(
        c.re, c.im, fractal::deep::ReferencePrecisionBits(height), c.maxIterations, 256.0);
    for (bool approximate : {true, false}) {
        SCOPED_TRACE(approximate ? "approximated steps" : "single steps");
        const PerturbationRenderer renderer(FrameOf(c, orbit, height, approximate), c.cols, c.rows);
        int32_t inside = 0, stoppedEarly = 0;
        for (int32_t row = 0; row < c.rows; ++row) {
            for (int32_t col = 0; col < c.cols; ++col) {
                const SampleEnd end = renderer.IterateSample(col, row);
                inside += end.inside;
                stoppedEarly += end.inside && end.stoppedAt > 0 && end.stoppedAt < c.maxIterations / 2;
            }
        }
        EXPECT_GT(inside, c.cols * c.rows / 20);
        EXPECT_GE(stoppedEarly, inside * 3 / 4);
    }
}

// The approximation only skips steps: in every style, the outputs are those
// of single perturbation steps but for a rounding in a thousandth of the
// samples, and inside samples stay inside.
TEST(PerturbationRenderer, ApproximatedStepsGiveTheSingleStepsOutputs) {
    const DeepCase c = Cases()[1];
    const FloatExp height = *ParseDecimal(c.height);
    const ReferenceOrbit orbit = fractal::deep::ComputeReferenceOrbit(
        c.re, c.im, fractal::deep::ReferencePrecisionBits(height), c.maxIterations, 256.0);
    for (int32_t style = 0; style < 5; ++style) {
        DeepFrame frame;
        frame.orbit = &orbit;
        frame.viewHeight = height;
        frame.aspectRatio = static_cast<float>(c.cols) / c.rows;
        frame.maxIterations = c.maxIterations;
        frame.colorStyle = style;
        const PerturbationRenderer approximated(frame, c.cols, c.rows);
        frame.useApproximation = false;
        const PerturbationRenderer single(frame, c.cols, c.rows);
        std::vector<float> a(3 * c.cols), b(3 * c.cols);
        int32_t differing = 0, inside = 0;
        float worst = 0.0f;
        for (int32_t row = 0; row < c.rows; ++row) {
            approximated.IterateSampleRow(row, a.data(), a.data() + c.cols, a.data() + 2 * c.cols);
            single.IterateSampleRow(row, b.data(), b.data() + c.cols, b.data() + 2 * c.cols);
            for (int32_t i = 0; i < 3 * c.cols; ++i) {
                differing += std::abs(a[i] - b[i]) > 1e-3f;
                worst = std::max(worst, std::abs(a[i] - b[i]));
            }
            for (int32_t i = 0; i < c.cols; ++i) inside += a[i] == static_cast<float>(c.maxIterations);
        }
        EXPECT_LE(differing, c.cols * c.rows / 1000) << "style " << style;
        EXPECT_LE(worst, 1.0f) << "style " << style;
        EXPECT_GT(inside, 0) << "style " << style << ": the minibrot is in the view";
    }
}

}  // namespace
