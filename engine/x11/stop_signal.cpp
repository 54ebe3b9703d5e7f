#include "engine/x11/stop_signal.h"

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
    struct sigaction action{};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopRequested() { return stopRequested.load(); }

}  // namespace wsse
