#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "engine/win32/graphics/canvas.h"
#include "fractal/frame/render_params.h"
#include "fractal/render/render_strategy.h"

namespace fractal {

// The renderer of one content: its size, the canvas the engine shows, the
// params of the frame in flight (the workers read them until FinishFrame) and
// the strategy. The strategy is declared after the canvas, so its workers are
// joined before the canvas goes.
struct RenderContext {
    int32_t width = 0;
    int32_t height = 0;
    wsse::Canvas canvas;
    RenderParams params;
    std::unique_ptr<RenderStrategy> strategy;
    int32_t workerLimit = 0;  // 0: every worker; handed to each new strategy

    // New canvas and a new strategy with started workers for the size. The old
    // strategy is destroyed only once the new one is in place; if a worker cannot
    // be started the error passes on and the old strategy stays (the size and the
    // canvas are already the new ones).
    void SetSize(int32_t newWidth, int32_t newHeight);

    // Copies the canvas to dc: 1:1 when the sizes match, else a HALFTONE stretch.
    void Draw(HDC dc, int targetWidth, int targetHeight) const;

    // The strategy's operations on this context's params and canvas.
    void StartFrame(const RenderParams& view);
    bool IsFrameReady() const { return !strategy || strategy->IsFrameReady(); }
    bool IsRendering() const { return strategy && strategy->IsRendering(); }
    void FinishFrame();  // copies the frame at full brightness
    void AbandonFrame() const {
        if (strategy) strategy->AbandonFrame();
    }
    void ApplyFade(float level);
    // The workers a strategy for this machine has, and the limit on those that render.
    int32_t WorkerCount() const;
    void LimitWorkers(int32_t count);
};

// The view a content starts from, for a render size.
RenderParams DefaultViewFor(int width, int height);

// Logical processors of the machine, as the native system reports them (at least 1).
int32_t LogicalProcessorCount();

}  // namespace fractal
