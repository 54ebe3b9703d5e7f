/*
 * Hands out raw counter ticks and converts only their differences to seconds, so the subtraction
 * is exact integer arithmetic.
 */
#pragma once
#include <windows.h>

#include <cstdint>

namespace wsse {

// Seconds from the performance counter.
class PerformanceClock {
public:
    PerformanceClock() {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        frequency_ = static_cast<double>(frequency.QuadPart);
    }
    int64_t Now() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return now.QuadPart;
    }
    // With a frequency of 10,000,000, a difference of 25,000,000 ticks gives 2.5; it is negative
    // when to precedes from.
    double Seconds(int64_t from, int64_t to) const { return static_cast<double>(to - from) / frequency_; }
    double Since(int64_t from) const { return Seconds(from, Now()); }

private:
    double frequency_;
};

}  // namespace wsse
