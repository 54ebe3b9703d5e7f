#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "fractal/compose/pixel_fade.h"
#include "fractal/render/render_row.h"
#include "fractal/render/render_strategy.h"

namespace fractal {
namespace {

TEST(RenderStrategyTest, WorkerCountLeavesAQuarterOfTheProcessors) {
    const std::pair<int32_t, int32_t> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 2},
                                                 {4, 3}, {8, 6}, {16, 12}, {6, 4}};
    for (auto [processors, workers] : cases) EXPECT_EQ(WorkerCountFor(processors), workers) << processors;
}

TEST(RenderStrategyTest, RowsAreClaimedFourAtATimeFromTheTop) {
    std::atomic<int32_t> next{0};
    const std::atomic<int32_t> six{6};
    const RowChunk first = ClaimRowChunk(next, six);
    const RowChunk second = ClaimRowChunk(next, six);
    EXPECT_EQ(first.first, 0);
    EXPECT_EQ(first.last, 4);
    EXPECT_EQ(second.first, 4);
    EXPECT_EQ(second.last, 6);  // cut short at the bottom
    // The counter overshoots; every later claim of the frame is empty.
    EXPECT_TRUE(ClaimRowChunk(next, six).Empty());
    EXPECT_TRUE(ClaimRowChunk(next, six).Empty());
    std::atomic<int32_t> none{0};
    const std::atomic<int32_t> zero{0};
    EXPECT_TRUE(ClaimRowChunk(none, zero).Empty());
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

// A stand-in row renderer that the test holds at a gate. Each row counts
// itself as started; the first `free` rows pass, every later one waits until
// the gate opens. A finished row holds its frame's mark and its number, so the
// buffer tells which rows of which frame were written.
struct RowGate {
    std::mutex mutex;
    std::condition_variable changed;
    int32_t free = 0;
    bool open = false;
    int32_t started = 0;

    void Reset(int32_t freeRows) {
        std::lock_guard lock(mutex);
        free = freeRows;
        open = false;
        started = 0;
    }
    void Open() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
    int32_t Started() {
        std::lock_guard lock(mutex);
        return started;
    }
    void WaitForStarted(int32_t rows) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started >= rows; });
    }
} rowGate;

uint32_t RowMark(const RenderParams& params, int32_t y) {
    return 0xFF000000u | static_cast<uint32_t>(params.maxIterations) << 12 | static_cast<uint32_t>(y);
}

void GatedRow(const RenderParams& params, int32_t y, int32_t width, int32_t, float, uint32_t* outRow) {
    {
        std::unique_lock lock(rowGate.mutex);
        const bool passes = rowGate.started < rowGate.free;
        ++rowGate.started;
        rowGate.changed.notify_all();
        if (!passes) rowGate.changed.wait(lock, [] { return rowGate.open; });
    }
    std::fill_n(outRow, width, RowMark(params, y));
}

// Rows of the buffer written by the frame of `params`.
int32_t RowsWrittenBy(CPURenderStrategy& strategy, const RenderParams& params, int32_t width, int32_t height) {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
    wsse::PixelView view{pixels.data(), width, height};
    strategy.ApplyFade(1.0f, view);
    int32_t rows = 0;
    for (int32_t y = 0; y < height; ++y) rows += pixels[static_cast<std::size_t>(y) * width] == RowMark(params, y);
    return rows;
}

// Abandoning a frame in flight lets each worker finish the row it is rendering
// and starts no other: the rows written are those done before the abandon plus
// at most one per worker, and the call waits for that row. The next frame then
// renders in full as if nothing had happened. Abandoning with nothing in
// flight, twice, or after the frame completed changes nothing.
TEST(RenderStrategyTest, AnAbandonedFrameStartsNoFurtherRowAndTheNextRendersInFull) {
    const int32_t width = 8, height = 64;
    const RenderParams abandoned = SmallView(-0.75, 0.0, 1.0, 1, width, height);
    const RenderParams next = SmallView(-0.75, 0.0, 1.0, 2, width, height);
    std::vector<uint32_t> canvasPixels(width * height);
    wsse::PixelView canvas{canvasPixels.data(), width, height};
    struct Case {
        const char* name;
        int32_t threads;
        int32_t rowsBefore;  // rows that finish before the abandon
        bool abandonTwice;
        bool afterCompletion;
    };
    const Case cases[] = {
        {"one worker, at its first row", 1, 0, false, false},
        {"one worker, inside its second chunk", 1, 5, false, false},
        {"two workers, mid-chunk", 2, 3, false, false},
        {"three workers, abandoned twice", 3, 9, true, false},
        {"abandon after the frame completed", 2, height, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rowGate.Reset(c.rowsBefore);
        CPURenderStrategy strategy(GatedRow);
        strategy.StartThreads(width, height, c.threads);
        strategy.AbandonFrame();  // nothing in flight: nothing happens
        strategy.StartFrame(abandoned, canvas);
        if (c.afterCompletion) {
            WaitForFrame(strategy);
        } else {
            // Every worker is now held inside a row, the free rows written.
            rowGate.WaitForStarted(c.rowsBefore + c.threads);
        }
        const int32_t rowsBefore = strategy.RowsDone();
        EXPECT_EQ(rowsBefore, c.rowsBefore);

        auto abandoning = std::async(std::launch::async, [&] {
            strategy.AbandonFrame();
            if (c.abandonTwice) strategy.AbandonFrame();
        });
        if (!c.afterCompletion) {
            EXPECT_EQ(abandoning.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
                << "returned while the workers were still writing their rows";
        }
        rowGate.Open();
        abandoning.get();
        EXPECT_FALSE(strategy.IsRendering());
        EXPECT_TRUE(strategy.IsFrameReady());
        const int32_t started = rowGate.Started();
        const int32_t written = RowsWrittenBy(strategy, abandoned, width, height);
        EXPECT_EQ(written, started) << "a row still being written after the abandon returned";
        EXPECT_LE(written, rowsBefore + (c.afterCompletion ? 0 : c.threads)) << "a row started after the abandon";

        strategy.StartFrame(next, canvas);
        WaitForFrame(strategy);
        EXPECT_EQ(strategy.RowsDone(), height);
        strategy.FinishFrame(next, canvas);
        EXPECT_EQ(RowsWrittenBy(strategy, next, width, height), height);
        EXPECT_EQ(rowGate.Started(), started + height);
    }
}

// The threads that rendered rows through GatedThreadRow.
struct RowThreads {
    std::mutex mutex;
    std::vector<std::thread::id> ids;
    std::size_t Distinct() {
        std::lock_guard lock(mutex);
        std::vector<std::thread::id> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        return static_cast<std::size_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    }
} rowThreads;

void GatedThreadRow(const RenderParams& params, int32_t y, int32_t width, int32_t height, float logMaxIter,
                    uint32_t* outRow) {
    {
        std::lock_guard lock(rowThreads.mutex);
        rowThreads.ids.push_back(std::this_thread::get_id());
    }
    GatedRow(params, y, width, height, logMaxIter, outRow);
}

// A limit lets exactly that many workers of the pool take rows: with the gate
// shut, each held worker holds one row, so the number of rows started while
// shut is the number of workers let in. A limit of 0 (or above the pool)
// lets every worker in again.
TEST(RenderStrategyTest, LimitedWorkersAreTheOnlyOnesTakingRows) {
    const int32_t width = 8, height = 64, threads = 4;
    const RenderParams view = SmallView(-0.75, 0.0, 1.0, 1, width, height);
    std::vector<uint32_t> canvasPixels(width * height);
    wsse::PixelView canvas{canvasPixels.data(), width, height};
    CPURenderStrategy strategy(GatedThreadRow);
    strategy.StartThreads(width, height, threads);
    EXPECT_EQ(strategy.WorkerCount(), threads);
    for (int32_t limit : {1, 2, 0, 9, 3}) {
        SCOPED_TRACE(limit);
        const int32_t expected = limit <= 0 || limit > threads ? threads : limit;
        {
            std::lock_guard lock(rowThreads.mutex);
            rowThreads.ids.clear();
        }
        rowGate.Reset(0);
        strategy.LimitWorkers(limit);
        strategy.StartFrame(view, canvas);
        rowGate.WaitForStarted(expected);  // every worker let in is held inside its first row
        rowGate.Open();
        WaitForFrame(strategy);
        strategy.FinishFrame(view, canvas);
        EXPECT_EQ(rowThreads.Distinct(), static_cast<std::size_t>(expected));
        EXPECT_EQ(rowGate.Started(), height);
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
