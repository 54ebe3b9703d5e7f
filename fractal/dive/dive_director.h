#pragma once
// Serves a flight's deep dives: searches for the minibrot each route wants to
// dive toward on a thread of its own, hands what it finds to the navigator,
// and gives the frames of a dive that doubles cannot resolve their rows,
// computed against the nucleus's reference orbit. Every call comes from the
// thread that drives the content; a search in progress is stopped, never
// waited for to the end, when the flight no longer needs it or the director
// goes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "fractal/deep/dive_plan.h"
#include "fractal/flight/zoom_navigator.h"
#include "fractal/frame/render_params.h"

namespace fractal {

class DiveDirector {
public:
    // An empty search finds nothing: every route ends as without dives.
    explicit DiveDirector(deep::DiveSearch search = {});
    ~DiveDirector();
    DiveDirector(const DiveDirector&) = delete;
    DiveDirector& operator=(const DiveDirector&) = delete;

    // Starts the search the navigator wants, answers it once the search is
    // done, and stops a search whose route has ended. Call on every Update.
    void Steer(ZoomNavigator& navigator);

    // For a frame of `params` on width x height pixels: when it is a dive's
    // view past what doubles resolve, sets params.sampleRows to the dive's
    // rows for it (valid until the next call); otherwise clears it. Call
    // only while no frame is in flight.
    void PrepareFrame(RenderParams& params, int32_t width, int32_t height);

    // The view's centre with every digit: the nucleus plus the offset during
    // a dive, or the doubles otherwise, as "re,im".
    std::string CentreText(const RenderParams& view) const;

    // The plan found last, which the dive under way (if any) follows; null when none.
    const deep::DivePlan* Plan() const { return plan_.get(); }
    bool Searching() const { return search_ != nullptr; }

private:
    class Search;
    void StartSearch(const DiveQuestion& question);

    deep::DiveSearch find_;
    std::shared_ptr<const deep::DivePlan> plan_;  // shared with the rows of a frame that follows it
    std::unique_ptr<SampleRowSource> frameRows_;
    std::unique_ptr<Search> search_;  // in progress, or done and not yet answered; last: it stops first
};

// The longest period a dive's search looks for: its cost grows with the
// period, and a search must end before the route does.
constexpr int32_t kDiveMaxPeriod = 10000;

}  // namespace fractal
