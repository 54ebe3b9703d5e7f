/*
 * Checks the memory first, then runs the orbit through std::async and polls it until it is ready.
 * The two threads talk through the OrbitWatch: the polling loop reads its iteration count and sets
 * its stop flag. Each way out fills one ReferenceResult.
 */
#include "tools/render/reference_task.h"

#include <chrono>
#include <future>

#include "engine/run/stop_signal.h"
#include "fractal/deep/reference_memory.h"
#include "tools/render/available_memory.h"
#include "tools/render/progress_meter.h"

namespace render_tool {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

ReferenceResult Ended(ReferenceEnd end, std::string error) {
    ReferenceResult result;
    result.end = end;
    result.error = std::move(error);
    return result;
}

// Why the task cannot fit in this machine's memory; empty if it fits, or if
// the system does not say how much is free.
std::string MemoryShortfall(const ReferenceTask& task) {
    const std::optional<uint64_t> available = AvailablePhysicalMemory();
    if (!available) return {};
    return fractal::deep::ReferenceMemoryShortfall(task.maxIterations, task.viewHeight, *available);
}

}  // namespace

ReferenceResult RunReferenceTask(const ReferenceTask& task, std::FILE* progressStream) {
    if (std::string shortfall = MemoryShortfall(task); !shortfall.empty()) {
        return Ended(ReferenceEnd::TooLarge, std::move(shortfall));
    }
    fractal::deep::OrbitWatch watch;
    ProgressMeter progress(task.maxIterations, progressStream, ProgressMeter::Clock::now(), "reference orbit",
                           "iterations");
    // The launch policy must be async: a deferred task would never become ready, and the loop
    // below would not end. The lambda holds references, so `watch` is declared before the future
    // and outlives it.
    std::future<fractal::deep::ReferenceOrbit> orbit = std::async(std::launch::async, [&] {
        return fractal::deep::ComputeReferenceOrbit(task.re, task.im,
                                                    fractal::deep::ReferencePrecisionBits(task.viewHeight),
                                                    task.maxIterations, task.bailoutRadius, &watch, task.viewHeight);
    });
    while (orbit.wait_for(kPollInterval) != std::future_status::ready) {
        if (wsse::StopRequested()) watch.stop.store(true);
        progress.Update(watch.iterationsDone.load(), ProgressMeter::Clock::now());
    }
    ReferenceResult result;
    // get() waits no longer here, but rethrows whatever the computation threw.
    result.orbit = orbit.get();
    progress.Finish(ProgressMeter::Clock::now(), watch.iterationsDone.load());
    // Once a stop was passed on, the orbit is dropped even if it came out complete.
    if (watch.stop.load()) return Ended(ReferenceEnd::Interrupted, "interrupted while computing the reference orbit");
    result.end = ReferenceEnd::Computed;
    return result;
}

}  // namespace render_tool
