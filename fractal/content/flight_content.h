#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/pixels/pixel_content.h"
#include "fractal/compose/pixel_composer.h"
#include "fractal/deep/dive_plan.h"
#include "fractal/dive/dive_director.h"
#include "fractal/frame/render_params.h"
#include "fractal/render/render_strategy.h"
#include "fractal/flight/zoom_navigator.h"

namespace fractal {

// What a run of the flight is asked for.
struct FlightContentSetup {
    int32_t zoomSpeed = 8;          // the ZoomSpeed setting
    int32_t colorStyleMode = 0;     // the ColorStyleMode setting
    int32_t forcedRoute = 0;        // as /route:N; 0 = the shuffled routes
    std::optional<uint32_t> seed;   // none: the process's random source
    int32_t threads = 0;            // render workers; 0 = WorkerCountFor(the logical processors)
    double holdAfterSeconds = 0;    // above 0: the flight stands still from then on (tests)
    double holdBelowHeight = 0;     // above 0: the flight stands still once its view is less high (tests)
    int32_t frameStepRate = 0;      // above 0: the flight steps 1/rate s per frame, as orbelle-render
                                    // --flight does, instead of following the clock (benchmarks)
    std::FILE* viewLog = nullptr;   // a line per completed frame (WriteViewLine); null: none
    bool deepDives = false;         // routes may end in a deep dive
    deep::DiveSearch diveSearch;    // how a dive's minibrot is found; empty: dives never start
};

// The full-screen content's frame cycle in plain pixels, for front ends
// without GDI: the navigator moves the view on every Update, frames of that
// view render on the worker pool, and Draw composes the last completed frame
// (stretched toward the current view) over the animated background with the
// fades, through the PixelComposer that the videos of a flight use too.
class FlightContent final : public wsse::IPixelContent {
public:
    FlightContent(int32_t width, int32_t height, const FlightContentSetup& setup);

    void Resize(int32_t width, int32_t height) override;
    void StartFrame(double now) override;
    bool IsFrameReady() override;
    void FinishFrame(double now) override;
    void AbandonFrame() override;
    void Update(double elapsedSeconds) override;
    void Draw(const wsse::PixelView& target) override;
    float GetFadeLevel() const override { return view_.brightness; }
    bool CanApplyFade() const override { return true; }
    void FormatStatusText(wchar_t* buffer, int capacity, double fps) const override;

    const RenderParams& View() const { return view_; }

private:
    void StartWorkers();
    void KeepShownFrame();
    // The animation time an Update of elapsedSeconds stands for.
    double AnimationStep(double elapsedSeconds);

    FlightContentSetup setup_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::mt19937 seeded_;       // the flight's generator when a seed is given
    ZoomNavigator navigator_;
    RenderParams view_;
    RenderParams renderingView_;  // the view of the frame in flight
    RenderParams renderParams_;   // the same at full brightness, which the workers read: Draw applies the fade
    RenderParams shownView_;
    std::vector<uint32_t> canvas_;  // the strategy's target
    std::vector<uint32_t> shown_;   // copy of the last completed frame, alpha cleared (black is the colour key)
    int32_t shownWidth_ = 0;
    int32_t shownHeight_ = 0;
    bool haveShown_ = false;
    double frameStartTime_ = 0;
    double frameSeconds_ = 0.033;  // smoothed seconds per rendered frame
    double flownSeconds_ = 0;
    int64_t framesCompleted_ = 0;
    bool stepDue_ = false;  // frame steps: a completed frame asks for the next view
    PixelComposer composer_;
    DiveDirector dives_;  // before the strategy: a frame's rows are the director's
    std::unique_ptr<CPURenderStrategy> strategy_;  // last: its workers stop before the buffers go
};

}  // namespace fractal
