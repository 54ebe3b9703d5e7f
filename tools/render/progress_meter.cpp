#include "tools/render/progress_meter.h"

#include <cmath>
#include <string>

namespace render_tool {
namespace {

// A still that takes longer than this gets the bar.
constexpr auto kQuietTime = std::chrono::seconds(2);
constexpr int kBarWidth = 30;
constexpr auto kPrintInterval = std::chrono::milliseconds(250);

double Seconds(ProgressMeter::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

ProgressMeter::ProgressMeter(int32_t totalRows, std::FILE* stream, Clock::time_point start)
    : totalRows_(totalRows), stream_(stream), start_(start), lastPrint_(start) {}

void ProgressMeter::Update(int32_t rowsDone, Clock::time_point now) {
    if (now - start_ < kQuietTime || now - lastPrint_ < kPrintInterval) return;
    lastPrint_ = now;
    shown_ = true;
    const double share = totalRows_ > 0 ? static_cast<double>(rowsDone) / totalRows_ : 1.0;
    const int filled = static_cast<int>(share * kBarWidth);
    const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
    const double elapsed = Seconds(now - start_);
    // Rows take about the same time on average, so the rows left at the rate
    // so far are the time left.
    const long long left = rowsDone > 0 ? std::llround(elapsed * (totalRows_ - rowsDone) / rowsDone) : -1;
    const std::string leftText =
        left < 0 ? "--:--" : std::to_string(left / 60) + ":" + (left % 60 < 10 ? "0" : "") + std::to_string(left % 60);
    // Trailing spaces wipe what a longer earlier line left behind.
    std::fprintf(stream_, "\rrendering [%s] %5.1f%%, %s left   ", bar.c_str(), 100.0 * share, leftText.c_str());
    std::fflush(stream_);
}

void ProgressMeter::Finish(Clock::time_point now) {
    if (!shown_) return;
    std::fprintf(stream_, "\rrendering [%s] 100.0%%, %d rows in %.1f s\n", std::string(kBarWidth, '#').c_str(),
                 totalRows_, Seconds(now - start_));
    std::fflush(stream_);
}

}  // namespace render_tool
