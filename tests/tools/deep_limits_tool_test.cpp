// orbelle-render at the limits of the deep path: a reference orbit too large
// for the machine is refused before it starts, and Ctrl+C stops the orbit,
// and a deep frame between its rows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "fractal/deep/decimal_text.h"
#include "fractal/deep/reference_memory.h"
#include "tests/tools/tool_test_support.h"

namespace {

using namespace render_tool::testing_support;

using DeepLimitsToolTest = ToolTest;

uint64_t PhysicalMemory() {
    return static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

TEST_F(DeepLimitsToolTest, ReferencesTooLargeForTheMachineAreRefusedWithTheFigure) {
    struct Case {
        std::string args;
        int32_t iterations;
        const char* height;
    };
    const Case cases[] = {
        {"--center -0.1,0 --height 1e-200 --counts " + PathOf("a.counts"), 2147483647, "1e-200"},
        {"--center -0.1,0 --height 1e-20 --out " + PathOf("a.png"), 2000000000, "1e-20"},
        {"--flight-to -0.1,0 --depth 1e-20 --seconds 1 --out " + PathOf("zoom") + "/", 2000000000, "1e-20"},
    };
    for (const Case& c : cases) {
        // A machine with that much memory would compute the orbit, for hours.
        if (fractal::deep::ReferenceMemoryBytes(c.iterations, *fractal::deep::ParseDecimal(c.height)) <=
            PhysicalMemory()) {
            continue;
        }
        const ToolRun run = Run(c.args + " --iterations " + std::to_string(c.iterations) + " --size 64x36");
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.errorText.find("the reference orbit and its table need "), std::string::npos) << run.errorText;
        EXPECT_NE(run.errorText.find(" GB for " + std::to_string(c.iterations) + " iterations; this machine has "),
                  std::string::npos)
            << run.errorText;
        EXPECT_NE(run.errorText.find(" GB available"), std::string::npos) << run.errorText;
    }
    EXPECT_FALSE(fs::exists(PathOf("a.counts")));
    EXPECT_FALSE(fs::exists(PathOf("a.png")));
    EXPECT_FALSE(fs::exists(PathOf("zoom/frame_00000.png")));
}

// At 1e-99999 each iteration of the orbit takes about a millisecond: its
// progress line shows, and Ctrl+C ends it long before its 100000 iterations.
TEST_F(DeepLimitsToolTest, CtrlCStopsTheReferenceOrbitWhoseProgressShows) {
    const std::string errorFile = PathOf("orbit.err");
    RunningTool tool("--flight-to -0.1,0 --depth 1e-99999 --iterations 100000 --seconds 0.1 --fps 10 --size 8x4 --out " +
                         PathOf("zoom") + "/",
                     PathOf("orbit.out"), errorFile);
    ASSERT_TRUE(tool.WaitUntil([&] { return ReadText(errorFile).find("reference orbit [") != std::string::npos; }))
        << ReadText(errorFile);
    tool.Interrupt();
    EXPECT_EQ(tool.Wait(), 130);
    EXPECT_NE(ReadText(errorFile).find("interrupted while computing the reference orbit"), std::string::npos)
        << ReadText(errorFile);
    EXPECT_FALSE(fs::exists(PathOf("zoom/frame_00000.png")));
}

// The second frame of this flight is just outside the main cardioid's cusp,
// where every sample crawls past z = 1/2 for about 310000 single steps (the
// stripe style takes no approximation) before it escapes: many seconds in
// all, a fraction of one a row. Ctrl+C during it leaves it unwritten.
TEST_F(DeepLimitsToolTest, CtrlCStopsADeepFlightBetweenTheRowsOfAFrame) {
    const std::string errorFile = PathOf("flight.err");
    const std::string firstFrame = PathOf("zoom/frame_00000.png");
    RunningTool tool("--flight-to 0.2500000001,0 --depth 1e-20 --iterations 400000 --style stripe --seconds 0.2 --fps 10 "
                     "--size 64x36 --threads 2 --out " + PathOf("zoom") + "/",
                     PathOf("flight.out"), errorFile);
    ASSERT_TRUE(tool.WaitUntil([&] { return fs::exists(firstFrame); })) << ReadText(errorFile);
    tool.Interrupt();
    EXPECT_EQ(tool.Wait(), 130);
    EXPECT_NE(ReadText(errorFile).find("interrupted"), std::string::npos) << ReadText(errorFile);
    EXPECT_FALSE(fs::exists(PathOf("zoom/frame_00001.png")));
}

}  // namespace
