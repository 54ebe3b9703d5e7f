#pragma once
// The minibrot to dive into from a view: the lowest period of a nucleus in
// the disc around the view's centre, that nucleus found by Newton's method
// in multiple precision, and the minibrot's size, so that a dive can go on
// until the minibrot fills a chosen share of the view.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fractal/deep/float_exp.h"
#include "fractal/deep/mpfr/search_end.h"

namespace fractal::deep {

struct Minibrot {
    std::string re, im;  // the nucleus, every digit its precision holds
    int32_t period = 0;
    FloatExp size;       // the whole set's is 1: the minibrot spans about 2.5 size
    int64_t bits = 0;    // the precision the nucleus was found at
};

struct MinibrotSearch {
    SearchEnd end = SearchEnd::kNoPeriodInBudget;
    std::optional<Minibrot> minibrot;  // when end is kFound
};

// A nucleus lies at most this many view radii from the view's centre.
constexpr double kNucleusReachInRadii = 4.0;

// The view is the disc of a positive `radius` around re + i im (decimal texts,
// IsDecimalNumber); periods up to maxPeriod are looked for. The stop may be
// null; once set, the search ends within one iteration of an orbit.
MinibrotSearch FindMinibrot(std::string_view re, std::string_view im, const FloatExp& radius,
                            int32_t maxPeriod, const std::atomic<bool>* stop = nullptr);

}  // namespace fractal::deep
