#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace render_tool {

// Shows how far a long still has come, as a bar with the time left on one
// line of stderr. Quick renders print nothing: the bar appears only once a
// render has run for two seconds.
class ProgressMeter {
public:
    using Clock = std::chrono::steady_clock;

    ProgressMeter(int32_t totalRows, std::FILE* stream, Clock::time_point start);
    // Called while waiting; prints at most a few times a second.
    void Update(int32_t rowsDone, Clock::time_point now);
    // Ends the line if one was started.
    void Finish(Clock::time_point now);

private:
    int32_t totalRows_;
    std::FILE* stream_;
    Clock::time_point start_;
    Clock::time_point lastPrint_;
    bool shown_ = false;
};

}  // namespace render_tool
