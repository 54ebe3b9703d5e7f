#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace render_tool {

// Shows how far a long task has come (the rows of a still, the iterations of
// a reference orbit), as a bar with the time left on one line of stderr.
// Quick tasks print nothing: the bar appears only once a task has run for two
// seconds.
class ProgressMeter {
public:
    using Clock = std::chrono::steady_clock;

    // `task` leads the line ("rendering"), `unit` counts the work ("rows").
    ProgressMeter(int32_t total, std::FILE* stream, Clock::time_point start, const char* task = "rendering",
                  const char* unit = "rows");
    // Called while waiting; prints at most a few times a second.
    void Update(int32_t done, Clock::time_point now);
    // Ends the line if one was started, with the work done: all of it, or
    // less when the task ended early (an orbit that escaped, or was stopped).
    void Finish(Clock::time_point now) { Finish(now, total_); }
    void Finish(Clock::time_point now, int32_t done);

private:
    // "[####......]  40.0%"
    std::string Bar(int32_t done) const;

    int32_t total_;
    std::FILE* stream_;
    Clock::time_point start_;
    Clock::time_point lastPrint_;
    const char* task_;
    const char* unit_;
    bool shown_ = false;
};

}  // namespace render_tool
