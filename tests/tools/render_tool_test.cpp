// Runs the built orbelle-render and checks what it writes against the same
// view rendered in-process through the worker pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fractal/render/render_strategy.h"
#include "tests/tools/tool_test_support.h"

namespace {

using namespace render_tool::testing_support;

using RenderToolTest = ToolTest;

// Gives the reference picture. The canvas only points into the vector, so the vector has to stay
// alive and keep its size until FinishFrame has returned. The order is fixed: threads, StartFrame,
// wait until ready, FinishFrame.
std::vector<uint32_t> RenderInProcess(const fractal::RenderParams& params, int32_t width, int32_t height) {
    // The cast comes first so that the product is computed in std::size_t and not in 32 bits.
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
    wsse::PixelView canvas{pixels.data(), width, height};
    fractal::CPURenderStrategy strategy;
    strategy.StartThreads(width, height, 2);
    strategy.StartFrame(params, canvas);
    // Spins without sleeping, which is fine for the tiny pictures used here; a frame that never
    // got ready would hang the test.
    while (!strategy.IsFrameReady()) {
    }
    strategy.FinishFrame(params, canvas);
    return pixels;
}

// Sets neither hue nor phase; a test that passes these to the tool must set them on the result as
// well.
fractal::RenderParams View(double x, double y, double height, int32_t iterations, int32_t style,
                           int32_t width, int32_t pictureHeight) {
    fractal::RenderParams p;
    p.centerX = x;
    p.centerY = y;
    p.viewHeight = height;
    p.maxIterations = iterations;
    p.colorStyle = style;
    p.aspectRatio = static_cast<float>(width) / static_cast<float>(pictureHeight);
    return p;
}

TEST_F(RenderToolTest, WholeSetPngAndRawMatchTheRenderer) {
    const ToolRun run = Run("--center -0.5,0 --height 3 --size 96x54 --out " + PathOf("set.png") +
                            " --raw " + PathOf("set.raw"));
    ASSERT_EQ(run.exitCode, 0) << run.errorText;
    // The 1000 iterations and style 0 are the tool's defaults, repeated here because the command
    // line leaves them out.
    const std::vector<uint32_t> expected = RenderInProcess(View(-0.5, 0.0, 3.0, 1000, 0, 96, 54), 96, 54);
    EXPECT_EQ(ReadRaw(PathOf("set.raw")), expected);
    int32_t width = 0, height = 0;
    // ReadPng returns words with full alpha, the same form as the renderer's pixels, so the two
    // compare directly.
    EXPECT_EQ(ReadPng(PathOf("set.png"), width, height), expected);
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 54);
    // The set is in the middle, escaped points at the corners.
    EXPECT_EQ(expected[27 * 96 + 48], 0xFF000000u);
    // The view is 3 high and 3 * 96 / 54 = 5.33 wide, so a corner lies more than 2 from the origin
    // and must escape.
    EXPECT_NE(expected[0], 0xFF000000u);
}

TEST_F(RenderToolTest, DeepViewsKeepTheCentreToFullPrecision) {
    // Rows are about 3e-9 / 17 = 1.8e-10 apart, far finer than a float can resolve near 0.74, so a
    // centre cut to float would change the picture. The tool runs one thread against two in
    // process: the thread count must not show in the pixels.
    const ToolRun run = Run(
        "--center -0.743643887037151,0.131825904205312 --height 3e-9 --iterations 3000 "
        "--style stripe --hue 2 --phase 0.5 --threads 1 --size 33x17 --raw " + PathOf("deep.raw"));
    ASSERT_EQ(run.exitCode, 0) << run.errorText;
    fractal::RenderParams p = View(-0.743643887037151, 0.131825904205312, 3e-9, 3000, 2, 33, 17);
    p.hueIndex = 2;
    p.colorPhase = 0.5f;
    EXPECT_EQ(ReadRaw(PathOf("deep.raw")), RenderInProcess(p, 33, 17));
}

TEST_F(RenderToolTest, RouteViewShowsDetail) {
    const ToolRun run = Run("--route 28 --zoom 1000 --size 64x36 --raw " + PathOf("route.raw"));
    ASSERT_EQ(run.exitCode, 0) << run.errorText;
    // Four bytes a pixel and no header: 9216 bytes.
    EXPECT_EQ(fs::file_size(PathOf("route.raw")), 64u * 36u * 4u);
    const std::vector<uint32_t> pixels = ReadRaw(PathOf("route.raw"));
    // Must hold before pixels[0] is read below.
    ASSERT_EQ(pixels.size(), 64u * 36u);
    // A view that missed the boundary would be one flat colour.
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), pixels[0]), std::ptrdiff_t{64 * 36});
}

TEST_F(RenderToolTest, BadArgumentsExitWithCodeTwoAndOneLine) {
    const std::string cases[] = {
        "--size 0x10 --out " + PathOf("a.png"),
        "--size 64x64",
        "--style fancy --raw " + PathOf("a.raw"),
        "--route 3 --center 0,0 --raw " + PathOf("a.raw"),
        "--route 0 --raw " + PathOf("a.raw"),
    };
    for (const std::string& args : cases) {
        // Code 2 stands for refused arguments; a failed write ends with 1, as the next test shows.
        const ToolRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        // An empty text would pass the next check, since find gives npos and size() - 1 wraps
        // around to the same value.
        ASSERT_FALSE(run.errorText.empty()) << args;
        // The first line break is also the last character, so there is exactly one line.
        EXPECT_EQ(run.errorText.find('\n'), run.errorText.size() - 1) << run.errorText;
        EXPECT_EQ(run.errorText.rfind("orbelle-render: ", 0), 0u) << run.errorText;
    }
    // The refusal must come before an output file is created.
    EXPECT_FALSE(fs::exists(PathOf("a.png")));
    EXPECT_FALSE(fs::exists(PathOf("a.raw")));
}

TEST_F(RenderToolTest, UnwritableOutputIsAFailure) {
    // The arguments are valid but the folder does not exist, so the run fails only when writing.
    const ToolRun run = Run("--size 8x8 --out " + PathOf("missing/dir/a.png"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errorText.find("cannot write PNG file"), std::string::npos) << run.errorText;
}

}  // namespace

// The AVX-512 path (where the processor has it) and the AVX2 path forced by
// ORBELLE_SIMD=avx2 write the same bytes, on the benchmark views and a route still.
TEST_F(RenderToolTest, VectorPathsWriteTheSameBytes) {
    const std::pair<const char*, std::string> views[] = {
        {"whole_set", "--center -0.75,0 --height 3 --iterations 1000"},
        {"seahorse", "--center -0.743643887037151,0.131825904205312 --height 3e-5 --iterations 2000"},
        {"deep", "--center -0.743643887037151,0.131825904205312 --height 2e-10 --iterations 6000"},
        {"interior", "--center -0.122,0.745 --height 0.15 --iterations 3000"},
        {"stripe", "--center -0.743643887037151,0.131825904205312 --height 3e-5 --iterations 2000 --style stripe"},
        {"tia", "--center -0.7453,0.1127 --height 6.5e-4 --iterations 1000 --style tia"},
        {"route28", "--route 28 --zoom 1000"},
    };
    for (const auto& [name, view] : views) {
        SCOPED_TRACE(name);
        const std::string best = PathOf(std::string(name) + "_best.raw");
        const std::string avx2 = PathOf(std::string(name) + "_avx2.raw");
        const ToolRun bestRun = Run(view + " --size 120x67 --raw " + best);
        // The variable stands before the command on the shell line and so affects this run alone.
        const ToolRun avx2Run = Run(view + " --size 120x67 --raw " + avx2, "ORBELLE_SIMD=avx2");
        ASSERT_EQ(bestRun.exitCode, 0) << bestRun.errorText;
        ASSERT_EQ(avx2Run.exitCode, 0) << avx2Run.errorText;
        const std::vector<uint32_t> pixels = ReadRaw(best);
        // A missing file reads as an empty vector, and two of those would compare equal; the size
        // check rules that out.
        ASSERT_EQ(pixels.size(), size_t{120 * 67});
        EXPECT_EQ(pixels, ReadRaw(avx2));
    }
}
