#include "tools/render/progress_meter.h"

namespace render_tool {
namespace {

constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kPrintInterval = std::chrono::milliseconds(250);

double Seconds(ProgressMeter::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

ProgressMeter::ProgressMeter(int32_t totalRows, std::FILE* stream, Clock::time_point start)
    : totalRows_(totalRows), stream_(stream), start_(start), lastPrint_(start) {}

void ProgressMeter::Update(int32_t rowsDone, Clock::time_point now) {
    if (now - start_ < kQuietTime || now - lastPrint_ < kPrintInterval) return;
    lastPrint_ = now;
    shown_ = true;
    const double share = totalRows_ > 0 ? 100.0 * rowsDone / totalRows_ : 100.0;
    std::fprintf(stream_, "\rrendering: %5.1f%% (%d of %d rows, %.0f s)", share, rowsDone, totalRows_,
                 Seconds(now - start_));
    std::fflush(stream_);
}

void ProgressMeter::Finish(Clock::time_point now) {
    if (!shown_) return;
    std::fprintf(stream_, "\rrendering: 100.0%% (%d of %d rows, %.1f s)\n", totalRows_, totalRows_,
                 Seconds(now - start_));
    std::fflush(stream_);
}

}  // namespace render_tool
