// Deep views against the truth: every sample of a small picture iterated in
// full multiple precision, at twice the precision the renderer's reference
// takes. Most views centre on minibrots near the tip c = i, found by
// Newton's method on the nucleus of their period (46, 136 and 316); at 1e-30
// the period-46 minibrot spans about a hundredth of the view, at 5e-32 it
// fills it. One view lies beside that minibrot, so its reference (the
// centre) escapes long before many samples do; others centre on the
// Misiurewicz point c = i itself, whose neighbourhood is all escaping,
// chaotic orbits, down through the last double views to FloatExp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fractal/deep/decimal_text.h"
#include "fractal/deep/perturbation_renderer.h"
#include "fractal/kernel/kernel.h"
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
        {"period 46 filling the view, limit 100000", "0.00000000000000015200609467559407569035954486455407",
         "1.00000000000000035755844194774754648080342670642929", "5e-32", 16, 9, 100000, false},
        {"period 136 at 1e-100",
         "0.00000000000000000000000000000000000000000000000000029841184986255038552524472823895706675992676009742217549367166162283384911",
         "1.00000000000000000000000000000000000000000000000000310500199216331821865264130428246821287368747707546729582291852305609421895",
         "1e-100", 64, 36, 20000, false},
        // About 7e-201 from a nucleus of period 533: every sample escapes
        // around iteration 539, all through FloatExp.
        {"beside a period 533 nucleus at 1e-400",
         "-8.78194574169310006646334142649533906593991626166422006460296216338769149866128968418999279897789262573109233699456709244408196666483582936008352834857805952389929420299300078474495094227772444446956436843719274476346859893612e-202",
         "0." + std::string(200, '9') + "706477990024391492881187398774126212494598610297292507132051955267541022874993573760809749067568863328557613290221378981530382849361650647801191227937446222676752751531158955338837208396152176479727056257087464211465230321605",
         "1e-400", 24, 14, 5000, true},
        {"period 316 at 5e-237, in doubles",
         "0." + std::string(118, '0') + "5758546243614438256593064320246025671507067911203656585011408651327706909606536422504606985551312437549380609767062401141080539064502391852256226048396503564916",
         "0." + std::string(119, '9') + "4465644655259083839868031775514229270591695705815693137240015957632049031238075941576706467722385798066165263372769249974249075392395190910389000520947561241665",
         "5e-237", 32, 18, 20000, false},
        {"beside the period 46 minibrot at 1e-30", "0.00000000000000015200609467559409569035954486455407",
         "1.00000000000000035755844194774754648080342670642929", "1e-30", 64, 36, 20000, false},
        {"Misiurewicz point i at 1e-60", "0", "1", "1e-60", 64, 36, 5000, false},
        {"Misiurewicz point i at 1e-270", "0", "1", "1e-270", 64, 36, 5000, false},
        {"Misiurewicz point i at 1e-400", "0", "1", "1e-400", 32, 18, 5000, true},
    };
}

DeepCase CaseNamed(const std::string& name) {
    for (const DeepCase& c : Cases()) {
        if (c.name == name) return c;
    }
    ADD_FAILURE() << "no case " << name;
    return Cases().front();
}

struct Comparison {
    int32_t close = 0, worse = 0;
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

// Every sample's smooth count within 0.01 of the truth's but for a tenth of a
// percent (a rounding that moves an escape by one), and no sample's escape
// index off by more than one: in particular no escaping sample stops as
// inside, and no inside one escapes.
TEST_P(DeepAgainstBruteForce, SmoothCountsMatchForAlmostEverySample) {
    const DeepCase& c = GetParam();
    const deep_test::DeepTestView view{c.re, c.im, *ParseDecimal(c.height), c.cols, c.rows, c.maxIterations};
    const int64_t bits = fractal::deep::ReferencePrecisionBits(view.height);
    // As the tool computes it: at a nucleus it ends at the period.
    const ReferenceOrbit orbit =
        fractal::deep::ComputeReferenceOrbit(c.re, c.im, bits, c.maxIterations, 256.0, nullptr, view.height);
    const PerturbationRenderer approximated(FrameOf(c, orbit, view.height, true), c.cols, c.rows);
    const PerturbationRenderer single(FrameOf(c, orbit, view.height, false), c.cols, c.rows);
    ASSERT_EQ(approximated.UsesFloatExp(), c.floatExp);

    const auto smooth = [&](int32_t iterations, double modulusSquared) {
        return iterations >= c.maxIterations ? static_cast<float>(c.maxIterations)
                                             : fractal::kernel::SmoothCount(iterations, modulusSquared, c.maxIterations);
    };
    Comparison result[2];
    for (int32_t row = 0; row < c.rows; ++row) {
        for (int32_t col = 0; col < c.cols; ++col) {
            const deep_test::BruteForceEnd truth = deep_test::BruteForceSample(view, col, row, 2 * bits);
            const float truthSmooth = smooth(truth.iterations, truth.modulusSquared);
            for (int k = 0; k < 2; ++k) {
                const SampleEnd end = (k == 0 ? approximated : single).IterateSample(col, row);
                result[k].close += std::abs(smooth(end.iterations, end.modulusSquared) - truthSmooth) <= 0.01f;
                if (std::abs(end.iterations - truth.iterations) > 1 && result[k].worse++ == 0) {
                    result[k].firstWorse = "sample " + std::to_string(col) + "," + std::to_string(row) + ": " +
                                           std::to_string(end.iterations) + " against " +
                                           std::to_string(truth.iterations);
                }
            }
        }
    }
    const int32_t samples = c.cols * c.rows;
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "approximated steps" : "single steps");
        EXPECT_GE(result[k].close, samples * 0.999);
        EXPECT_EQ(result[k].worse, 0) << result[k].firstWorse;
    }
}

// Rows run several samples at a time (in scaled doubles below the double
// range), with and without the approximation; every sample ends as it does
// alone, in every style.
TEST_P(DeepAgainstBruteForce, LanesEndEverySampleAsItEndsAlone) {
    const DeepCase& c = GetParam();
    const FloatExp height = *ParseDecimal(c.height);
    const ReferenceOrbit orbit = fractal::deep::ComputeReferenceOrbit(
        c.re, c.im, fractal::deep::ReferencePrecisionBits(height), c.maxIterations, 256.0);
    for (const auto& [style, approximate] : {std::pair{0, true}, std::pair{0, false}, std::pair{2, false},
                                             std::pair{3, false}}) {
        SCOPED_TRACE(approximate ? "approximated steps" : "single steps");
        DeepFrame frame = FrameOf(c, orbit, height, approximate);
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

// The scaled doubles of rows below the double range follow the arithmetic
// of doubles wherever the deltas are normal doubles: the same rows forced to
// FloatExp deltas end as the rows in doubles do, with the interior test,
// rebases, the approximation (from the FloatExp table) and the orbit sums.
TEST(PerturbationRenderer, ScaledLanesFollowTheDoubleLanes) {
    for (const DeepCase& c : Cases()) {
        if (c.floatExp) continue;  // doubles cannot hold these deltas
        SCOPED_TRACE(c.name);
        const FloatExp height = *ParseDecimal(c.height);
        const ReferenceOrbit orbit = fractal::deep::ComputeReferenceOrbit(
            c.re, c.im, fractal::deep::ReferencePrecisionBits(height), c.maxIterations, 256.0, nullptr, height);
        for (const auto& [style, approximate] : {std::pair{0, true}, std::pair{0, false}, std::pair{2, false}}) {
            SCOPED_TRACE(approximate ? "approximated steps" : "single steps");
            DeepFrame frame = FrameOf(c, orbit, height, approximate);
            frame.colorStyle = style;
            const PerturbationRenderer inDoubles(frame, c.cols, c.rows);
            frame.floatExpDeltas = true;
            const PerturbationRenderer scaled(frame, c.cols, c.rows);
            ASSERT_TRUE(scaled.UsesFloatExp());
            std::vector<float> a(3 * c.cols), b(3 * c.cols);
            int32_t differing = 0;
            for (int32_t row = 0; row < c.rows; ++row) {
                inDoubles.IterateSampleRow(row, a.data(), a.data() + c.cols, a.data() + 2 * c.cols);
                scaled.IterateSampleRow(row, b.data(), b.data() + c.cols, b.data() + 2 * c.cols);
                for (int32_t i = 0; i < 3 * c.cols; ++i) differing += std::abs(a[i] - b[i]) > 0.01f;
            }
            EXPECT_LE(differing, c.cols * c.rows / 1000) << "style " << style;
        }
    }
}

// Samples inside the minibrot that fills the view stop once their orbits
// are drawn into its cycle, long before the limit (the comparison with the
// brute force above holds every escaping sample to its escape index, so none
// of those stops). Those near the minibrot's edge converge slowly, and the
// threshold falls with the limit, so at this limit about two thirds stop
// before half of it.
TEST(PerturbationRenderer, InsideSamplesStopOnceTheirOrbitsAreAttracted) {
    const DeepCase c = CaseNamed("period 46 filling the view");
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
        EXPECT_GE(stoppedEarly, inside * 3 / 5) << inside;
    }
}

// Samples just outside the main cardioid's cusp (c = 1/4 + 1e-8) crawl past
// z = 1/2 for about 31,000 iterations before they escape, and their orbit's
// derivative falls to about 1.1e-7 meanwhile (a fixed threshold of 2^-20
// would stop them): they must still escape, at the double kernel's index.
TEST(PerturbationRenderer, SamplesCrawlingPastTheCuspStillEscape) {
    const int32_t limit = 40000;
    const FloatExp height(1e-12);
    const ReferenceOrbit orbit = fractal::deep::ComputeReferenceOrbit(
        "0.25000001", "0", fractal::deep::ReferencePrecisionBits(height), limit, 256.0);
    DeepFrame frame;
    frame.orbit = &orbit;
    frame.referenceRe = 0.25000001;
    frame.viewHeight = height;
    frame.aspectRatio = 2.0f;
    frame.maxIterations = limit;
    fractal::RenderParams params;
    params.centerX = 0.25000001;
    params.centerY = 0.0;
    params.viewHeight = 1e-12;
    params.aspectRatio = 2.0f;
    params.maxIterations = limit;
    const int32_t cols = 8, rows = 4;
    std::vector<float> kernel(3 * cols);
    for (int32_t style : {0, 2}) {
        SCOPED_TRACE(style);
        frame.colorStyle = params.colorStyle = style;
        const PerturbationRenderer renderer(frame, cols, rows);
        for (int32_t row = 0; row < rows; ++row) {
            fractal::IterateSampleRow(params, row, cols, rows, kernel.data(), kernel.data() + cols,
                                      kernel.data() + 2 * cols);
            for (int32_t col = 0; col < cols; ++col) {
                const SampleEnd end = renderer.IterateSample(col, row);
                ASSERT_FALSE(end.inside) << col << "," << row;
                EXPECT_GT(end.iterations, 30000);
                EXPECT_NEAR(fractal::kernel::SmoothCount(end.iterations, end.modulusSquared, limit), kernel[col],
                            0.01f);
            }
        }
    }
}

// The stripe and TIA sums of the deep rows against the double kernel's, on a
// view both render: the deep path takes every iterate as Z + z and sums in
// lanes, the kernel sums its own orbit, so the same averages from both say
// the terms are the kernel's. The view near the seahorse valley is placed on
// powers of two, so that both paths place every sample at the very same c;
// their orbits still round differently, which moves the escape of a few
// samples on chaotic orbits near the boundary.
TEST(PerturbationRenderer, StripeAndTiaSumsAreTheKernels) {
    const char* re = "-0.74365234375";  // -761.5 / 1024
    const char* im = "0.1318359375";     // 135 / 1024
    const int32_t cols = 64, rows = 64, limit = 1000;
    const FloatExp height(0x1p-12);
    const ReferenceOrbit orbit =
        fractal::deep::ComputeReferenceOrbit(re, im, fractal::deep::ReferencePrecisionBits(height), limit, 256.0);
    DeepFrame frame;
    frame.orbit = &orbit;
    frame.referenceRe = std::stod(re);
    frame.referenceIm = std::stod(im);
    frame.viewHeight = height;
    frame.aspectRatio = static_cast<float>(cols) / rows;
    frame.maxIterations = limit;
    fractal::RenderParams params;
    params.centerX = frame.referenceRe;
    params.centerY = frame.referenceIm;
    params.viewHeight = 0x1p-12;
    params.aspectRatio = frame.aspectRatio;
    params.maxIterations = limit;
    for (int32_t style : {2, 3}) {
        SCOPED_TRACE(style);
        frame.colorStyle = params.colorStyle = style;
        const PerturbationRenderer renderer(frame, cols, rows);
        std::vector<float> deep(3 * cols), kernel(3 * cols);
        int32_t movedEscapes = 0, differingSums = 0, escaped = 0;
        for (int32_t row = 0; row < rows; ++row) {
            renderer.IterateSampleRow(row, deep.data(), deep.data() + cols, deep.data() + 2 * cols);
            fractal::IterateSampleRow(params, row, cols, rows, kernel.data(), kernel.data() + cols,
                                      kernel.data() + 2 * cols);
            for (int32_t col = 0; col < cols; ++col) {
                escaped += kernel[col] < static_cast<float>(limit);
                if (std::abs(deep[col] - kernel[col]) > 0.01f) {
                    ++movedEscapes;
                    continue;
                }
                const float sum = style == 2 ? deep[cols + col] - kernel[cols + col]
                                             : deep[2 * cols + col] - kernel[2 * cols + col];
                differingSums += std::abs(sum) > 1e-3f;
            }
        }
        EXPECT_GT(escaped, cols * rows / 2);
        EXPECT_LE(movedEscapes, cols * rows / 50) << "of " << cols * rows;
        EXPECT_LE(differingSums, cols * rows / 1000);
    }
}

// Near the end of the double range the deltas stay doubles and the
// approximation still takes long steps: its radii are kept as moduli and
// compared as scaled squares, where the deltas' own squares (about 1e-480
// here) would be 0 and coefficients of 1e237 would overflow theirs.
TEST(PerturbationRenderer, ApproximationSkipsStepsDownToTheEndOfTheDoubleRange) {
    const DeepCase c = CaseNamed("period 316 at 5e-237, in doubles");
    const FloatExp height = *ParseDecimal(c.height);
    const ReferenceOrbit orbit = fractal::deep::ComputeReferenceOrbit(
        c.re, c.im, fractal::deep::ReferencePrecisionBits(height), c.maxIterations, 256.0);
    const PerturbationRenderer approximated(FrameOf(c, orbit, height, true), c.cols, c.rows);
    const PerturbationRenderer single(FrameOf(c, orbit, height, false), c.cols, c.rows);
    ASSERT_FALSE(approximated.UsesFloatExp());
    std::vector<float> outputs(3 * c.cols);
    int64_t approximatedSteps = 0, singleSteps = 0;
    for (int32_t row = 0; row < c.rows; ++row) {
        approximatedSteps += approximated.IterateSampleRow(row, outputs.data(), outputs.data() + c.cols,
                                                           outputs.data() + 2 * c.cols);
        singleSteps += single.IterateSampleRow(row, outputs.data(), outputs.data() + c.cols,
                                               outputs.data() + 2 * c.cols);
    }
    EXPECT_LT(approximatedSteps * 5, singleSteps);
}

// The approximation only skips steps: in the styles that use it, the
// outputs are those of single perturbation steps but for a rounding that
// moves a smooth count by more than 0.01 in a thousandth of the samples (the
// bound the brute force holds both to), and inside samples stay inside.
TEST(PerturbationRenderer, ApproximatedStepsGiveTheSingleStepsOutputs) {
    const DeepCase c = CaseNamed("period 46 filling the view");
    const FloatExp height = *ParseDecimal(c.height);
    const ReferenceOrbit orbit = fractal::deep::ComputeReferenceOrbit(
        c.re, c.im, fractal::deep::ReferencePrecisionBits(height), c.maxIterations, 256.0);
    for (int32_t style : {0, 1, 4}) {  // the stripe and TIA styles take single steps only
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
                differing += std::abs(a[i] - b[i]) > 0.01f;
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
