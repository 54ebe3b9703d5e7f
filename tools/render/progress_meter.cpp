#include "tools/render/progress_meter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace render_tool {
namespace {

// A task that takes longer than this gets the bar.
constexpr auto kQuietTime = std::chrono::seconds(2);
constexpr int kBarWidth = 30;
constexpr auto kPrintInterval = std::chrono::milliseconds(250);

double Seconds(ProgressMeter::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

ProgressMeter::ProgressMeter(int32_t total, std::FILE* stream, Clock::time_point start, const char* task,
                             const char* unit)
    : total_(total), stream_(stream), start_(start), lastPrint_(start), task_(task), unit_(unit) {}

void ProgressMeter::Update(int32_t done, Clock::time_point now) {
    if (now - start_ < kQuietTime || now - lastPrint_ < kPrintInterval) return;
    lastPrint_ = now;
    shown_ = true;
    const double elapsed = Seconds(now - start_);
    // Rows (or iterations) take about the same time on average, so the work
    // left at the rate so far is the time left.
    const long long left = done > 0 ? std::llround(elapsed * (total_ - done) / done) : -1;
    const std::string leftText =
        left < 0 ? "--:--" : std::to_string(left / 60) + ":" + (left % 60 < 10 ? "0" : "") + std::to_string(left % 60);
    // Trailing spaces wipe what a longer earlier line left behind.
    std::fprintf(stream_, "\r%s %s, %s left   ", task_, Bar(done).c_str(), leftText.c_str());
    std::fflush(stream_);
}

void ProgressMeter::Finish(Clock::time_point now, int32_t done) {
    if (!shown_) return;
    std::fprintf(stream_, "\r%s %s, %d %s in %.1f s   \n", task_, Bar(done).c_str(), done, unit_,
                 Seconds(now - start_));
    std::fflush(stream_);
}

std::string ProgressMeter::Bar(int32_t done) const {
    const double share = total_ > 0 ? static_cast<double>(done) / total_ : 1.0;
    const int filled = std::min(static_cast<int>(share * kBarWidth), kBarWidth);
    char text[kBarWidth + 16];
    std::snprintf(text, sizeof text, "[%s%s] %5.1f%%", std::string(filled, '#').c_str(),
                  std::string(kBarWidth - filled, '.').c_str(), 100.0 * share);
    return text;
}

}  // namespace render_tool
