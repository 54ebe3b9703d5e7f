#include "engine/run/stop_signal.h"

#include <atomic>
#include <csignal>

namespace wsse {
namespace {

// A lock-free atomic is one of the few things a signal handler may touch.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnStopSignal(int) { stopRequested.store(true); }

}  // namespace

void CatchStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

bool StopRequested() { return stopRequested.load(); }

}  // namespace wsse
