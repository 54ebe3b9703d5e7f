#pragma once
// How a minibrot search ends, and the stop every one of its long loops
// looks at, so that a screen saver can abandon the search at once.
#include <atomic>

namespace fractal::deep {

enum class SearchEnd {
    kFound,
    kEscaped,          // every point of the view escapes before any period shows
    kNoPeriodInBudget, // no period up to the largest one asked for
    kNoNucleus,        // Newton's method found no nucleus of the period near the view
    kStopped,
};

// The stop may be null: nobody will stop the search.
inline bool StopRequested(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

}  // namespace fractal::deep
