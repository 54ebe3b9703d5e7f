#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "fractal/pixel_fade.h"
#include "fractal/render_row.h"
#include "fractal/render_strategy.h"

namespace fractal {
namespace {

TEST(RenderStrategyTest, WorkerCountLeavesAQuarterOfTheProcessors) {
    const std::pair<int32_t, int32_t> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 2},
                                                 {4, 3}, {8, 6}, {16, 12}, {6, 4}};
    for (auto [processors, workers] : cases) EXPECT_EQ(WorkerCountFor(processors), workers) << processors;
}

TEST(RenderStrategyTest, RowsAreClaimedFourAtATimeFromTheTop) {
    std::atomic<int32_t> next{0};
    const RowChunk first = ClaimRowChunk(next, 6);
    const RowChunk second = ClaimRowChunk(next, 6);
    EXPECT_EQ(first.first, 0);
    EXPECT_EQ(first.last, 4);
    EXPECT_EQ(second.first, 4);
    EXPECT_EQ(second.last, 6);  // cut short at the bottom
    // The counter overshoots; every later claim of the frame is empty.
    EXPECT_TRUE(ClaimRowChunk(next, 6).Empty());
    EXPECT_TRUE(ClaimRowChunk(next, 6).Empty());
    std::atomic<int32_t> none{0};
    EXPECT_TRUE(ClaimRowChunk(none, 0).Empty());
}

RenderParams SmallView(double x, double y, double height, int32_t maxIterations, int32_t width,
                       int32_t pictureHeight) {
    RenderParams p;
    p.centerX = x;
    p.centerY = y;
    p.viewHeight = height;
    p.maxIterations = maxIterations;
    p.colorStyle = 2;
    p.aspectRatio = static_cast<float>(width) / static_cast<float>(pictureHeight);
    return p;
}

std::vector<uint32_t> RowByRow(const RenderParams& p, int32_t width, int32_t height) {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        RenderRow(p, y, width, height, LogMaxIterations(p.maxIterations), pixels.data() + y * width);
    }
    return pixels;
}

void WaitForFrame(CPURenderStrategy& strategy) {
    while (!strategy.IsFrameReady()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(RenderStrategyTest, FramesMatchTheRowsRenderedOneByOne) {
    const int32_t width = 37, height = 23;
    const RenderParams views[] = {SmallView(-0.75, 0.0, 3.0, 300, width, height),
                                  SmallView(-0.7436, 0.1318, 0.001, 900, width, height)};
    for (int32_t threads : {1, 2, 3}) {
        CPURenderStrategy strategy;
        strategy.StartThreads(width, height, threads);
        EXPECT_EQ(strategy.ThreadCount(), threads);
        EXPECT_TRUE(strategy.IsFrameReady());  // no frame yet: 0 of 0 rows
        EXPECT_FALSE(strategy.IsRendering());
        std::vector<uint32_t> canvasPixels(width * height, 0x12345678u);
        wsse::PixelView canvas{canvasPixels.data(), width, height};
        for (const RenderParams& view : views) {  // the pool serves frame after frame
            strategy.StartFrame(view, canvas);
            EXPECT_TRUE(strategy.IsRendering());
            WaitForFrame(strategy);
            EXPECT_EQ(strategy.RowsDone(), height);
            strategy.FinishFrame(view, canvas);
            EXPECT_FALSE(strategy.IsRendering());
            EXPECT_EQ(canvasPixels, RowByRow(view, width, height)) << threads << " threads";
        }
    }
}

TEST(RenderStrategyTest, FinishFrameAppliesTheBrightnessAndFadesReuseTheFrame) {
    const int32_t width = 9, height = 6;
    RenderParams view = SmallView(-0.75, 0.0, 3.0, 100, width, height);
    CPURenderStrategy strategy;
    strategy.StartWorkers(width, height, 2);
    std::vector<uint32_t> canvasPixels(width * height);
    wsse::PixelView canvas{canvasPixels.data(), width, height};
    // Before any frame the buffer is zero: copied as is, or opaque black when faded.
    strategy.ApplyFade(1.0f, canvas);
    EXPECT_EQ(canvasPixels, std::vector<uint32_t>(width * height, 0u));
    strategy.ApplyFade(0.5f, canvas);
    EXPECT_EQ(canvasPixels, std::vector<uint32_t>(width * height, 0xFF000000u));

    view.brightness = 0.0f;
    strategy.StartFrame(view, canvas);
    WaitForFrame(strategy);
    strategy.FinishFrame(view, canvas);
    EXPECT_EQ(canvasPixels, std::vector<uint32_t>(width * height, 0xFF000000u));
    strategy.ApplyFade(1.0f, canvas);
    EXPECT_EQ(canvasPixels, RowByRow(view, width, height));

    // A canvas without pixels or of another size is left alone.
    wsse::PixelView empty{nullptr, width, height};
    strategy.ApplyFade(1.0f, empty);
    std::vector<uint32_t> small(4, 7u);
    wsse::PixelView wrongSize{small.data(), 2, 2};
    strategy.ApplyFade(1.0f, wrongSize);
    EXPECT_EQ(small, std::vector<uint32_t>(4, 7u));
}

TEST(RenderStrategyTest, DestroyingWithAFrameInFlightStopsTheWorkers) {
    // Near the cusp nothing is caught early: every sample runs to the limit,
    // so the frame is far from done when the strategy goes.
    const int32_t width = 16, height = 64;
    const RenderParams view = SmallView(-0.75, 0.0, 1e-9, 300000, width, height);
    std::vector<uint32_t> canvasPixels(width * height);
    wsse::PixelView canvas{canvasPixels.data(), width, height};
    for (int32_t threads : {1, 3}) {
        auto strategy = std::make_unique<CPURenderStrategy>();
        strategy->StartThreads(width, height, threads);
        strategy->StartFrame(view, canvas);
        EXPECT_FALSE(strategy->IsFrameReady());
        strategy.reset();  // joins after at most one row per worker
    }
}

// Abandoning a deep frame (every sample runs to the limit near the cusp) ends
// it after at most the chunk each worker holds: no further rows are handed out,
// and the next frame renders in full as if nothing had happened.
TEST(RenderStrategyTest, AnAbandonedFrameHandsOutNoMoreRowsAndTheNextRendersInFull) {
    const int32_t width = 8, height = 256;
    const RenderParams deep = SmallView(-0.75, 0.0, 1e-9, 100000, width, height);
    const RenderParams next = SmallView(-0.7436, 0.1318, 0.001, 900, width, height);
    const std::vector<uint32_t> expected = RowByRow(next, width, height);
    std::vector<uint32_t> canvasPixels(width * height);
    wsse::PixelView canvas{canvasPixels.data(), width, height};
    struct Case {
        int32_t threads;
        bool abandonTwice;
    };
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, true}}) {
        CPURenderStrategy strategy;
        strategy.StartThreads(width, height, c.threads);
        strategy.AbandonFrame();  // nothing in flight: nothing happens
        strategy.StartFrame(deep, canvas);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // let the workers claim their chunks
        strategy.AbandonFrame();
        if (c.abandonTwice) strategy.AbandonFrame();
        EXPECT_FALSE(strategy.IsRendering()) << c.threads;
        EXPECT_TRUE(strategy.IsFrameReady()) << c.threads;
        // The workers rest: nothing more is rendered into the buffer.
        std::vector<uint32_t> partly(width * height);
        wsse::PixelView partlyView{partly.data(), width, height};
        strategy.ApplyFade(1.0f, partlyView);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::vector<uint32_t> later(width * height);
        wsse::PixelView laterView{later.data(), width, height};
        strategy.ApplyFade(1.0f, laterView);
        EXPECT_EQ(partly, later) << c.threads;
        const auto rendered = std::count_if(partly.begin(), partly.end(), [](uint32_t p) { return p != 0; });
        EXPECT_LE(rendered, c.threads * 4 * width) << "at most one chunk per worker";

        strategy.StartFrame(next, canvas);
        WaitForFrame(strategy);
        EXPECT_EQ(strategy.RowsDone(), height);
        strategy.FinishFrame(next, canvas);
        EXPECT_EQ(canvasPixels, expected) << c.threads << " threads";
    }
}

uint32_t ScaledReference(uint32_t pixel, uint32_t s) {
    const uint32_t r = ((pixel >> 16 & 0xFF) * s) >> 8, g = ((pixel >> 8 & 0xFF) * s) >> 8,
                   b = ((pixel & 0xFF) * s) >> 8;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

TEST(PixelFadeTest, ScalesEachChannelAndKeepsAlphaOpaque) {
    const uint32_t pixel = 0x00C8640Au;  // red 200, green 100, blue 10, alpha 0
    const struct {
        float level;
        uint32_t expected;
    } cases[] = {
        {1.0f, 0x00C8640Au},    // copied bit for bit, alpha included
        {0.999f, 0x00C8640Au},
        {0.5f, 0xFF643205u},    // s = 128
        {0.0f, 0xFF000000u},
        {-0.5f, 0xFF000000u},
    };
    for (const auto& c : cases) {
        // 19 pixels: two vector steps of eight and a tail of three.
        std::vector<uint32_t> source(19, pixel), target(19, 0u);
        CopyPixelsAtLevel(source.data(), target.data(), source.size(), c.level);
        EXPECT_EQ(target, std::vector<uint32_t>(19, c.expected)) << c.level;
    }
}

TEST(PixelFadeTest, VectorStepsAndTailAgreeWithThePerPixelRule) {
    std::mt19937 random(7);
    std::vector<uint32_t> source(203);
    for (uint32_t& p : source) p = random();
    for (float level : {0.1f, 0.3f, 0.5f, 0.77f, 0.998f}) {
        const uint32_t s = static_cast<uint32_t>(level * 256.0f + 0.5f);
        for (std::size_t count : {std::size_t{1}, std::size_t{8}, std::size_t{13}, source.size()}) {
            std::vector<uint32_t> target(count);
            CopyPixelsAtLevel(source.data(), target.data(), count, level);
            for (std::size_t i = 0; i < count; ++i) {
                ASSERT_EQ(target[i], ScaledReference(source[i], s)) << level << " at " << i;
            }
        }
    }
}

}  // namespace
}  // namespace fractal
