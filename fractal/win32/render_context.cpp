/*
 * Ties one rendering strategy to one canvas and takes a frame through both. SetSize has to come
 * first: until it has made a strategy, the frame calls do nothing and a worker limit is only
 * remembered. After that StartFrame gives the strategy a view of the canvas pixels, FinishFrame
 * has it deliver the frame there, and Draw brings the canvas to a device context.
 */
#include "fractal/win32/render_context.h"

#include <algorithm>
#include <utility>

namespace fractal {

int32_t LogicalProcessorCount() {
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    return std::max<int32_t>(1, static_cast<int32_t>(info.dwNumberOfProcessors));
}

RenderParams DefaultViewFor(int width, int height) {
    RenderParams view;
    // A height of 0 gives the ratio 1 instead of a division by zero; 1920 x 1080 gives about 1.78.
    view.aspectRatio = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    return view;
}

void RenderContext::SetSize(int32_t newWidth, int32_t newHeight) {
    width = newWidth;
    height = newHeight;
    canvas.CreateCanvas(newWidth, newHeight);  // a failed canvas leaves it without pixels; rendering goes on unseen
    auto next = std::make_unique<CPURenderStrategy>();
    next->StartWorkers(newWidth, newHeight, LogicalProcessorCount());  // on throw, `next` joins what it started
    next->LimitWorkers(workerLimit);
    std::unique_ptr<RenderStrategy> old = std::exchange(strategy, std::move(next));
    // `old` joins its workers here, after the new strategy is in place.
}

void RenderContext::Draw(HDC dc, int targetWidth, int targetHeight) const {
    if (targetWidth == width && targetHeight == height) {
        BitBlt(dc, 0, 0, width, height, canvas.Dc(), 0, 0, SRCCOPY);
        return;
    }
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, 0, 0, targetWidth, targetHeight, canvas.Dc(), 0, 0, width, height, SRCCOPY);
}

void RenderContext::StartFrame(const RenderParams& view) {
    if (!strategy) return;
    // The frame renders from this context's own copy, so the caller may move its view on
    // meanwhile.
    params = view;
    wsse::PixelView target = canvas.View();
    strategy->StartFrame(params, target);
}

void RenderContext::FinishFrame() {
    if (!strategy) return;
    RenderParams full = params;
    full.brightness = 1.0f;
    wsse::PixelView target = canvas.View();
    strategy->FinishFrame(full, target);
}

void RenderContext::ApplyFade(float level) {
    if (!strategy) return;
    wsse::PixelView target = canvas.View();
    strategy->ApplyFade(level, target);
}

int32_t RenderContext::WorkerCount() const {
    // Before the first SetSize the count is worked out from the same processor count that SetSize
    // passes on.
    return strategy ? strategy->WorkerCount() : WorkerCountFor(LogicalProcessorCount());
}

void RenderContext::LimitWorkers(int32_t count) {
    workerLimit = count;
    if (strategy) strategy->LimitWorkers(count);
}

}  // namespace fractal
