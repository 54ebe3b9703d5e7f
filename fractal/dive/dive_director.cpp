#include "fractal/dive/dive_director.h"

#include <atomic>
#include <cstdio>
#include <new>
#include <utility>

#include "fractal/deep/decimal_text.h"
#include "fractal/deep/perturbation_renderer.h"
#include "fractal/deep/view_precision.h"

namespace fractal {
namespace {

// The rows of one frame of a dive, by perturbation against the plan's orbit,
// which they keep alive while the frame renders.
class DiveRows final : public SampleRowSource {
public:
    DiveRows(std::shared_ptr<const deep::DivePlan> plan, const deep::DeepFrame& frame, int32_t sampleCols,
             int32_t sampleRows)
        : plan_(std::move(plan)), renderer_(WithOrbit(frame, *plan_), sampleCols, sampleRows) {}

    void IterateSampleRow(int32_t sampleRow, float* smoothIter, float* stripeAvg, float* tiaAvg) const override {
        renderer_.IterateSampleRow(sampleRow, smoothIter, stripeAvg, tiaAvg);
    }

private:
    static deep::DeepFrame WithOrbit(deep::DeepFrame frame, const deep::DivePlan& plan) {
        frame.orbit = &plan.orbit;
        return frame;
    }

    std::shared_ptr<const deep::DivePlan> plan_;
    deep::PerturbationRenderer renderer_;
};

std::string DoublesText(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g,%.17g", x, y);
    return text;
}

}  // namespace

// One search on a thread of its own. Its result is read only once Done
// answers true; destroying it stops the search and joins the thread, which
// takes at most one iteration of an orbit.
class DiveDirector::Search {
public:
    Search(const deep::DiveSearch& find, const deep::DiveRequest& request)
        : thread_([this, find, request] { Run(find, request); }) {}
    ~Search() {
        watch_.stop.store(true);
        thread_.join();
    }
    bool Done() const { return done_.load(std::memory_order_acquire); }
    std::optional<deep::DivePlan> TakeResult() { return std::move(result_); }

private:
    void Run(const deep::DiveSearch& find, const deep::DiveRequest& request) {
        try {
            result_ = find(request, watch_);
        } catch (const std::bad_alloc&) {
            result_.reset();  // a dive too large for the memory there is: none
        }
        done_.store(true, std::memory_order_release);
    }

    deep::OrbitWatch watch_;
    std::optional<deep::DivePlan> result_;
    std::atomic<bool> done_{false};
    std::thread thread_;  // last: it starts once the rest is in place
};

DiveDirector::DiveDirector(deep::DiveSearch search) : find_(std::move(search)) {}

DiveDirector::~DiveDirector() = default;

void DiveDirector::Steer(ZoomNavigator& navigator) {
    if (navigator.diveStage == DiveStage::Wanted) {
        search_.reset();
        navigator.diveStage = DiveStage::Searching;
        if (!find_) {
            navigator.DeclineDive();
            return;
        }
        StartSearch(navigator.diveQuestion);
        return;
    }
    if (!search_) return;
    // The route ended, or another began, before the search did: its answer is no longer wanted.
    if (navigator.diveStage != DiveStage::Searching) {
        search_.reset();
        return;
    }
    if (!search_->Done()) return;
    std::optional<deep::DivePlan> found = search_->TakeResult();
    search_.reset();
    if (!found) {
        navigator.DeclineDive();
        return;
    }
    plan_ = std::make_shared<const deep::DivePlan>(std::move(*found));
    navigator.AcceptDive({plan_->x, plan_->y, plan_->endHeight});
}

void DiveDirector::StartSearch(const DiveQuestion& question) {
    deep::DiveRequest request;
    request.x = question.x;
    request.y = question.y;
    request.startHeight = question.routeEndHeight;
    request.wantedHeight = kDiveWantedHeight;
    request.depthLimit = kDiveDepthLimit;
    request.maxPeriod = kDiveMaxPeriod;
    request.maxIterations = DiveIterationBudget(kDiveDepthLimit);
    request.bailoutRadius = RenderParams{}.bailoutRadius;
    search_ = std::make_unique<Search>(find_, request);
}

void DiveDirector::PrepareFrame(RenderParams& params, int32_t width, int32_t height) {
    params.sampleRows = nullptr;
    frameRows_.reset();
    if (params.diveId == 0 || !plan_ || width <= 0 || height <= 0) return;
    const deep::FloatExp viewHeight(params.viewHeight);
    if (deep::DoublesResolve(params.centerX, params.centerY, viewHeight, params.aspectRatio, 2 * height)) return;
    deep::DeepFrame frame;
    frame.referenceRe = plan_->x;
    frame.referenceIm = plan_->y;
    frame.offsetRe = deep::FloatExp(params.diveOffsetX);
    frame.offsetIm = deep::FloatExp(params.diveOffsetY);
    frame.viewHeight = viewHeight;
    frame.aspectRatio = params.aspectRatio;
    frame.maxIterations = params.maxIterations;
    frame.bailoutRadius = params.bailoutRadius;
    frame.colorStyle = params.colorStyle;
    frameRows_ = std::make_unique<DiveRows>(plan_, frame, 2 * width, 2 * height);
    params.sampleRows = frameRows_.get();
}

std::string DiveDirector::CentreText(const RenderParams& view) const {
    if (view.diveId == 0 || !plan_) return DoublesText(view.centerX, view.centerY);
    return deep::DecimalPlus(plan_->re, view.diveOffsetX) + "," + deep::DecimalPlus(plan_->im, view.diveOffsetY);
}

}  // namespace fractal
