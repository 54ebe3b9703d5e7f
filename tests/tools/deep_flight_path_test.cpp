/*
 * Checks how a deep flight's views run from the whole set down to a target point. FlightOf builds
 * one setup, and the tests ask DeepFlightViewAt for single frames of it, so no state passes from
 * frame to frame. Depths are compared as base-10 logarithms.
 */
#include "tools/render/deep_flight_path.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fractal/deep/decimal_text.h"

namespace render_tool {
namespace {

using fractal::deep::FloatExp;
using fractal::deep::Log10;

DeepFlightSetup FlightOf(int64_t frames) {
    DeepFlightSetup setup;
    setup.targetRe = "-0.1011";
    setup.targetIm = "0.9563";
    setup.targetX = -0.1011;
    setup.targetY = 0.9563;
    // The optional is dereferenced without a check, so the literal must parse.
    setup.depth = *fractal::deep::ParseDecimal("1e-300");
    setup.finalIterations = 50000;
    setup.frameCount = frames;
    return setup;
}

TEST(DeepFlightPath, FromTheWholeSetToThePointAtAConstantRate) {
    const DeepFlightSetup setup = FlightOf(101);
    const DeepFlightView first = DeepFlightViewAt(setup, 0);
    EXPECT_DOUBLE_EQ(first.height.ToDouble(), 3.0);
    EXPECT_NEAR(first.centerX, -0.75, 1e-12);
    EXPECT_NEAR(first.centerY, 0.0, 1e-12);
    EXPECT_EQ(first.maxIterations, 1000);

    const DeepFlightView last = DeepFlightViewAt(setup, 100);
    EXPECT_NEAR(Log10(last.height), -300.0, 1e-9);
    EXPECT_TRUE(last.offsetRe.IsZero());
    EXPECT_TRUE(last.offsetIm.IsZero());
    EXPECT_EQ(last.maxIterations, 50000);

    // Each frame is the same factor deeper than the one before.
    const double step = Log10(DeepFlightViewAt(setup, 1).height) - Log10(first.height);
    // With 101 frames the logarithm goes from 0.4771 (height 3) to -300 in 100 steps, about
    // -3.0048 a frame.
    for (int64_t i = 1; i <= 100; ++i) {
        const DeepFlightView view = DeepFlightViewAt(setup, i);
        EXPECT_NEAR(Log10(view.height) - Log10(DeepFlightViewAt(setup, i - 1).height), step, 1e-9) << i;
        EXPECT_GE(view.maxIterations, DeepFlightViewAt(setup, i - 1).maxIterations);
    }
    // The point never moves away from the centre on the screen, and sits in
    // it once the glide is over.
    double previous = 1e9;
    for (int64_t i = 0; i <= 100; ++i) {
        const DeepFlightView view = DeepFlightViewAt(setup, i);
        // The division is done in FloatExp, so only the ratio, the distance in view heights, has
        // to fit a double.
        const double off = std::hypot((view.offsetRe / view.height).ToDouble(), (view.offsetIm / view.height).ToDouble());
        EXPECT_LE(off, previous + 1e-12) << i;
        previous = off;
        if (i >= 30) {
            EXPECT_EQ(off, 0.0) << i;
        }
    }
}

TEST(DeepFlightPath, DefaultIterationsGrowWithTheDepth) {
    EXPECT_EQ(DeepFlightIterations(FloatExp(3.0)), 1000);
    // 50 decades below 3.0 add 20000 iterations, 400 a decade. At that rate 1e-5000 would get
    // about two million, so the next line pins a ceiling of 1000000.
    EXPECT_EQ(DeepFlightIterations(*fractal::deep::ParseDecimal("3e-50")), 21000);
    EXPECT_EQ(DeepFlightIterations(*fractal::deep::ParseDecimal("1e-5000")), 1000000);
    EXPECT_EQ(DeepFlightViewAt(FlightOf(1), 0).maxIterations, 50000);  // one frame: the last
}

}  // namespace
}  // namespace render_tool
