#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace render_tool {

// The progress line of a flight: frames done, frames per second and the time
// left, rewritten in place a few times a second. Silent when disabled, which
// the tool does when stderr is not a terminal, so logs get no stray lines.
class FrameProgress {
public:
    using Clock = std::chrono::steady_clock;

    FrameProgress(int64_t totalFrames, std::FILE* stream, bool enabled, Clock::time_point start);
    void Update(int64_t framesDone, Clock::time_point now);
    // Ends the line if one was started.
    void Finish(Clock::time_point now);

private:
    void Print(int64_t framesDone, Clock::time_point now);

    int64_t totalFrames_;
    std::FILE* stream_;
    bool enabled_;
    Clock::time_point start_;
    Clock::time_point lastPrint_;
    bool shown_ = false;
};

}  // namespace render_tool
