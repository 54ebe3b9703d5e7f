#pragma once
#include <algorithm>
#include <cstdint>
#include <random>

namespace fractal {

// The one generator of the process, created and seeded from the operating
// system's random source on first use; creation is thread-safe, drawing is not
// (only the thread that drives the content draws).
std::mt19937& RandomSource();

// The next 32-bit output.
uint32_t NextValue(std::mt19937& generator);

// A double in [0, 1) from two successive outputs: the first supplies the low 21
// bits (its top 21 bits), the second the high 32.
double UnitRealFrom(uint32_t first, uint32_t second);
double UnitReal(std::mt19937& generator);

// lo + UnitReal * (hi - lo).
double UniformReal(std::mt19937& generator, double lo, double hi);

// A uniformly random permutation of the whole sequence.
template <class Container>
void Shuffle(Container& items, std::mt19937& generator) {
    std::shuffle(items.begin(), items.end(), generator);
}

}  // namespace fractal
