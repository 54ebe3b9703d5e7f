#include "fractal/content/flight_content.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "fractal/compose/composition.h"
#include "fractal/content/status_text.h"
#include "fractal/flight/view_log.h"

namespace fractal {
namespace {

constexpr double kSaverFrameSeconds = 1.0 / 30;  // the full-screen loop's shortest frame interval

}  // namespace

FlightContent::FlightContent(int32_t width, int32_t height, const FlightContentSetup& setup)
    : setup_(setup),
      width_(width),
      height_(height),
      seeded_(setup.seed.value_or(0)),
      navigator_(setup.seed ? seeded_ : RandomSource()),
      dives_(setup.diveSearch) {
    navigator_.forcedRoute = setup.forcedRoute;
    navigator_.deepDives = setup.deepDives;
    navigator_.Reset(setup.zoomSpeed, setup.colorStyleMode);
    // Stepping by frames, the flight takes orbelle-render's pace: its fastest smooth flight.
    if (setup.frameStepRate > 0) frameSeconds_ = kSaverFrameSeconds;
    view_.aspectRatio = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    navigator_.Advance(0, view_);
    renderingView_ = view_;
    StartWorkers();
}

void FlightContent::StartWorkers() {
    canvas_.assign(static_cast<size_t>(width_) * height_, 0xFF000000u);
    auto next = std::make_unique<CPURenderStrategy>();
    if (setup_.threads > 0) {
        next->StartThreads(width_, height_, setup_.threads);
    } else {
        next->StartWorkers(width_, height_, std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency())));
    }
    strategy_ = std::move(next);
}

void FlightContent::Resize(int32_t width, int32_t height) {
    if (strategy_) strategy_->AbandonFrame();
    strategy_.reset();  // joins the workers before their buffer is resized
    width_ = width;
    height_ = height;
    // The flight goes on; the shown frame is stretched to the new size until the next one completes.
    view_.aspectRatio = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    StartWorkers();
}

void FlightContent::StartFrame(double now) {
    renderingView_ = view_;
    renderParams_ = view_;
    renderParams_.brightness = 1.0f;
    dives_.PrepareFrame(renderParams_, width_, height_);
    frameStartTime_ = now;
    navigator_.frameSeconds = frameSeconds_;
    wsse::PixelView canvas{canvas_.data(), width_, height_};
    strategy_->StartFrame(renderParams_, canvas);
}

bool FlightContent::IsFrameReady() { return strategy_->IsFrameReady(); }

void FlightContent::FinishFrame(double now) {
    wsse::PixelView canvas{canvas_.data(), width_, height_};
    strategy_->FinishFrame(renderParams_, canvas);
    if (setup_.frameStepRate > 0) {
        stepDue_ = true;
    } else {
        frameSeconds_ = SmoothedFrameSeconds(frameSeconds_, now - frameStartTime_);
    }
    KeepShownFrame();
    if (setup_.viewLog) {
        WriteViewLine(setup_.viewLog, framesCompleted_, renderingView_, composer_.RipplePhase(),
                      dives_.CentreText(renderingView_));
        std::fflush(setup_.viewLog);
    }
    ++framesCompleted_;
}

void FlightContent::AbandonFrame() { strategy_->AbandonFrame(); }

// Copies the completed frame aside, so Draw can keep moving it while the next renders.
void FlightContent::KeepShownFrame() {
    shown_.resize(canvas_.size());
    CopyColoursOnly(canvas_.data(), shown_.data(), canvas_.size());
    shownWidth_ = width_;
    shownHeight_ = height_;
    shownView_ = renderingView_;
    haveShown_ = true;
}

// Following the clock, the whole elapsed time. Stepping by frames, one step per
// completed frame, and during fades (which render nothing) one step per Update.
double FlightContent::AnimationStep(double elapsedSeconds) {
    if (setup_.frameStepRate <= 0) return elapsedSeconds;
    if (view_.brightness >= 1 && !std::exchange(stepDue_, false)) return 0;
    return 1.0 / setup_.frameStepRate;
}

void FlightContent::Update(double elapsedSeconds) {
    if (setup_.holdAfterSeconds > 0 && flownSeconds_ >= setup_.holdAfterSeconds) return;
    if (setup_.holdBelowHeight > 0 && view_.viewHeight < setup_.holdBelowHeight) return;
    elapsedSeconds = AnimationStep(elapsedSeconds);
    flownSeconds_ += elapsedSeconds;
    // Fading in, every Draw composes anew; fading out, Draw keeps dimming the
    // last picture composed at full brightness.
    if (view_.brightness < 1 && navigator_.state != FlightState::FadeOut) composer_.ForgetFullLevelPicture();
    navigator_.Advance(elapsedSeconds, view_);
    dives_.Steer(navigator_);
    composer_.AdvanceRipple(setup_.zoomSpeed, elapsedSeconds);
}

void FlightContent::Draw(const wsse::PixelView& target) {
    if (!haveShown_) {
        std::fill(target.pixels, target.pixels + static_cast<size_t>(target.width) * target.height, 0xFF000000u);
        return;
    }
    const wsse::PixelView shown{shown_.data(), shownWidth_, shownHeight_};
    composer_.Draw(target, shown, shownView_, view_, navigator_.routesStarted);
}

void FlightContent::FormatStatusText(wchar_t* buffer, int capacity, double fps) const {
    fractal::FormatStatusText(buffer, capacity, fps, view_, navigator_.frameSeconds, navigator_.zoomFactor);
}

}  // namespace fractal
