#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/pixels/pixel_view.h"
#include "fractal/frame/render_params.h"
#include "fractal/render/render_row.h"

namespace fractal {

// How the content renders frames. A frame is asynchronous: StartFrame returns
// at once, the caller polls IsFrameReady and then collects the frame with
// FinishFrame. All calls come from the one thread that drives the content.
class RenderStrategy {
public:
    virtual ~RenderStrategy() = default;
    // Begins a frame of `params`, which must stay unchanged until FinishFrame.
    virtual void StartFrame(const RenderParams& params, wsse::PixelView& canvas) = 0;
    virtual bool IsFrameReady() = 0;
    // Copies the finished frame into the canvas at params.brightness.
    virtual void FinishFrame(const RenderParams& params, wsse::PixelView& canvas) = 0;
    virtual bool IsRendering() = 0;
    virtual bool CanApplyFade() = 0;
    // Copies the last rendered pixels into the canvas scaled by `level`.
    virtual void ApplyFade(float level, wsse::PixelView& canvas) = 0;
    // Gives up the frame in flight: no further row is started, and the call
    // returns once each worker has finished the row it is rendering. The frame
    // is then no longer in flight and is never collected; the buffer holds it
    // partly rendered.
    virtual void AbandonFrame() = 0;
    // The workers of the pool, and how many of them take rows: count between 1
    // and WorkerCount(); 0 or more than the pool means all of them. A frame
    // already in flight keeps the workers it has.
    virtual int32_t WorkerCount() const = 0;
    virtual void LimitWorkers(int32_t count) = 0;
};

// Workers for n logical processors: max(1, 3n/4), leaving a quarter free.
int32_t WorkerCountFor(int32_t logicalProcessors);

// Rows [first, last) claimed by one worker; empty once the frame is handed out.
struct RowChunk {
    int32_t first = 0;
    int32_t last = 0;
    bool Empty() const { return first >= last; }
};

// Claims the next four rows (fewer at the bottom) of a frame of rowCount rows.
// The rows are taken first and the count read after, so a count lowered in
// between (an abandoned frame) already cuts the claim. The counter runs past
// rowCount at the end of a frame, so every later claim comes back empty until
// the counter is reset for the next frame.
RowChunk ClaimRowChunk(std::atomic<int32_t>& nextRow, const std::atomic<int32_t>& rowCount);

// Renders one pixel row of a frame; RenderRow, or a stand-in in tests.
using RowRenderer = void (*)(const RenderParams& params, int32_t y, int32_t width, int32_t height, float logMaxIter,
                             uint32_t* outRow);

// Renders frames on a pool of worker threads into a buffer of its own. The
// workers claim rows four at a time from an atomic counter and sleep on a
// condition variable between frames.
class CPURenderStrategy final : public RenderStrategy {
public:
    explicit CPURenderStrategy(RowRenderer renderRow = RenderRow) : renderRow_(renderRow) {}
    // Stops and joins the workers; a frame in flight is abandoned after at
    // most the row each worker is rendering.
    ~CPURenderStrategy() override;
    CPURenderStrategy(const CPURenderStrategy&) = delete;
    CPURenderStrategy& operator=(const CPURenderStrategy&) = delete;

    // Sizes the buffer and starts WorkerCountFor(logicalProcessors) workers.
    // Call once. Throws std::system_error if a thread cannot be started; the
    // destructor then joins the workers that did start.
    void StartWorkers(int32_t width, int32_t height, int32_t logicalProcessors);
    // The same with an exact number of workers (at least one).
    void StartThreads(int32_t width, int32_t height, int32_t threadCount);

    void StartFrame(const RenderParams& params, wsse::PixelView& canvas) override;
    bool IsFrameReady() override;
    void FinishFrame(const RenderParams& params, wsse::PixelView& canvas) override;
    bool IsRendering() override;
    bool CanApplyFade() override;
    void ApplyFade(float level, wsse::PixelView& canvas) override;
    void AbandonFrame() override;
    int32_t WorkerCount() const override { return threadCount_; }
    void LimitWorkers(int32_t count) override;

    int32_t ThreadCount() const { return threadCount_; }
    // Rows of the current frame finished so far, for progress displays.
    // Counted row by row, as each is written.
    int32_t RowsDone() const { return rowsDone_.load(); }

private:
    void WorkerLoop(int32_t index);
    // Waits for a frame with rows left to hand out, while the worker's index is
    // within the limit; false once stopping. A worker counts as busy from
    // leaving this wait until it calls WorkDone.
    bool WaitForWork(int32_t index);
    void WorkDone();
    // Renders chunks until the frame has none left; false if stopped in between.
    bool RenderClaimedChunks();
    // Renders the chunk's rows while the frame and the pool last.
    void RenderRows(RowChunk chunk);
    void CopyToCanvas(float level, wsse::PixelView& canvas) const;
    void StopWorkers();

    RowRenderer renderRow_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t threadCount_ = 1;
    std::vector<uint32_t> pixels_;
    std::vector<std::thread> workers_;
    std::atomic<bool> running_{false};
    bool frameActive_ = false;
    std::atomic<int32_t> nextRow_{0};
    std::atomic<int32_t> rowCount_{0};
    std::atomic<int32_t> rowsDone_{0};
    std::mutex mutex_;
    std::condition_variable workReady_;
    int32_t busyWorkers_ = 0;  // guarded by mutex_
    int32_t activeWorkers_ = 0;  // guarded by mutex_; workers with a lower index take rows
    std::condition_variable workersIdle_;
    const RenderParams* params_ = nullptr;
    float logMaxIter_ = 0.0f;
};

}  // namespace fractal
