/*
 * Keeps one status line up to date with the frames done, the average rate since the start and an
 * estimate of the time left. Update drops a call that comes too soon after the last print, and
 * Finish ends the line only if Print has ever started one.
 */
#include "tools/render/frame_progress.h"

namespace render_tool {
namespace {

constexpr auto kPrintInterval = std::chrono::milliseconds(250);

double Seconds(FrameProgress::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

FrameProgress::FrameProgress(int64_t totalFrames, std::FILE* stream, bool enabled, Clock::time_point start)
    : totalFrames_(totalFrames), stream_(stream), enabled_(enabled), start_(start), lastPrint_(start) {}

void FrameProgress::Update(int64_t framesDone, Clock::time_point now) {
    if (!enabled_ || now - lastPrint_ < kPrintInterval) return;
    lastPrint_ = now;
    Print(framesDone, now);
}

void FrameProgress::Finish(Clock::time_point now) {
    if (!shown_) return;
    Print(totalFrames_, now);
    std::fputc('\n', stream_);
    std::fflush(stream_);
}

void FrameProgress::Print(int64_t framesDone, Clock::time_point now) {
    shown_ = true;
    const double elapsed = Seconds(now - start_);
    const double rate = elapsed > 0 ? framesDone / elapsed : 0.0;
    // Adding 0.5 rounds to whole seconds: 100 of 400 frames in 50 s is 2 frames/s, so 300 / 2 =
    // 150 s, shown as 2:30.
    const long long left = rate > 0 ? static_cast<long long>((totalFrames_ - framesDone) / rate + 0.5) : 0;
    // Trailing spaces wipe what a longer earlier line left behind.
    std::fprintf(stream_, "\rframes %lld of %lld, %.2f frames/s, %lld:%02lld left   ",
                 static_cast<long long>(framesDone), static_cast<long long>(totalFrames_), rate, left / 60,
                 left % 60);
    std::fflush(stream_);
}

}  // namespace render_tool
