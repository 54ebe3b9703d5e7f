#include "fractal/render/render_strategy.h"

#include <algorithm>

#include "fractal/compose/pixel_fade.h"
#include "fractal/render/render_row.h"

namespace fractal {

namespace {
constexpr int32_t kRowsPerClaim = 4;
}  // namespace

int32_t WorkerCountFor(int32_t logicalProcessors) {
    const int32_t n = std::max(logicalProcessors, 1);
    return std::max(1, 3 * n / 4);
}

RowChunk ClaimRowChunk(std::atomic<int32_t>& nextRow, const std::atomic<int32_t>& rowCount) {
    const int32_t first = nextRow.fetch_add(kRowsPerClaim);
    return {first, std::min(first + kRowsPerClaim, rowCount.load())};
}

CPURenderStrategy::~CPURenderStrategy() { StopWorkers(); }

void CPURenderStrategy::StartWorkers(int32_t width, int32_t height, int32_t logicalProcessors) {
    StartThreads(width, height, WorkerCountFor(logicalProcessors));
}

void CPURenderStrategy::StartThreads(int32_t width, int32_t height, int32_t threadCount) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0u);
    threadCount_ = std::max(threadCount, 1);
    activeWorkers_ = threadCount_;
    running_ = true;
    workers_.reserve(threadCount_);
    for (int32_t i = 0; i < threadCount_; ++i) workers_.emplace_back([this, i] { WorkerLoop(i); });
}

void CPURenderStrategy::LimitWorkers(int32_t count) {
    {
        std::lock_guard lock(mutex_);
        activeWorkers_ = count <= 0 ? threadCount_ : std::min(count, threadCount_);
    }
    // Workers let in by a raised limit join a frame that still has rows.
    workReady_.notify_all();
}

void CPURenderStrategy::StartFrame(const RenderParams& params, wsse::PixelView&) {
    {
        std::lock_guard lock(mutex_);
        params_ = &params;
        logMaxIter_ = LogMaxIterations(params.maxIterations);
        rowsDone_ = 0;
        rowCount_ = height_;
        // Last: a worker that claims a row through this counter without passing
        // the mutex still sees the frame set up above.
        nextRow_ = 0;
        frameActive_ = true;
    }
    workReady_.notify_all();
}

bool CPURenderStrategy::IsFrameReady() { return rowsDone_.load() >= rowCount_.load(); }

void CPURenderStrategy::FinishFrame(const RenderParams& params, wsse::PixelView& canvas) {
    CopyToCanvas(params.brightness, canvas);
    frameActive_ = false;
    params_ = nullptr;
}

bool CPURenderStrategy::IsRendering() { return frameActive_; }

bool CPURenderStrategy::CanApplyFade() { return true; }

void CPURenderStrategy::ApplyFade(float level, wsse::PixelView& canvas) { CopyToCanvas(level, canvas); }

void CPURenderStrategy::AbandonFrame() {
    std::unique_lock lock(mutex_);
    // Every claim from now on comes back empty, and a worker reads the count
    // again before each row of its chunk: it finishes only the row it is
    // rendering, so the buffer is free once none is busy.
    rowCount_ = 0;
    workersIdle_.wait(lock, [this] { return busyWorkers_ == 0; });
    rowsDone_ = 0;
    frameActive_ = false;
    params_ = nullptr;
}

void CPURenderStrategy::CopyToCanvas(float level, wsse::PixelView& canvas) const {
    // A canvas without pixels (its bitmap could not be made) or of another
    // size has no room for this frame; it keeps what it shows.
    if (canvas.pixels == nullptr || canvas.width != width_ || canvas.height != height_) return;
    CopyPixelsAtLevel(pixels_.data(), canvas.pixels, pixels_.size(), level);
}

void CPURenderStrategy::WorkerLoop(int32_t index) {
    while (WaitForWork(index)) {
        const bool finished = RenderClaimedChunks();
        WorkDone();
        if (!finished) return;
    }
}

bool CPURenderStrategy::RenderClaimedChunks() {
    for (RowChunk chunk = ClaimRowChunk(nextRow_, rowCount_); !chunk.Empty();
         chunk = ClaimRowChunk(nextRow_, rowCount_)) {
        RenderRows(chunk);
        if (!running_) return false;
    }
    return true;
}

bool CPURenderStrategy::WaitForWork(int32_t index) {
    std::unique_lock lock(mutex_);
    // nextRow overshoots rowCount once a frame is handed out, which sends the
    // workers back here until the next StartFrame.
    workReady_.wait(lock, [this, index] { return !running_ || (index < activeWorkers_ && nextRow_ < rowCount_); });
    if (!running_) return false;
    ++busyWorkers_;
    return true;
}

void CPURenderStrategy::WorkDone() {
    {
        std::lock_guard lock(mutex_);
        --busyWorkers_;
    }
    workersIdle_.notify_all();
}

void CPURenderStrategy::RenderRows(RowChunk chunk) {
    for (int32_t row = chunk.first; row < chunk.last && running_ && row < rowCount_.load(); ++row) {
        renderRow_(*params_, row, width_, height_, logMaxIter_, pixels_.data() + static_cast<std::size_t>(row) * width_);
        // Publishes the row to the thread that sees rowsDone reach rowCount.
        rowsDone_.fetch_add(1);
    }
}

void CPURenderStrategy::StopWorkers() {
    {
        // Under the mutex, so that no worker checks `running` and then misses
        // the wake-up below.
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    workReady_.notify_all();
    for (std::thread& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
    workers_.clear();
}

}  // namespace fractal
