#include "fractal/flight/random_source.h"

namespace fractal {

std::mt19937& RandomSource() {
    // A function-local static is created exactly once even when several threads
    // ask at the same time. One 32-bit seed, the engine's standard seeding.
    static std::mt19937 generator{static_cast<std::mt19937::result_type>(std::random_device{}())};
    return generator;
}

uint32_t NextValue(std::mt19937& generator) { return static_cast<uint32_t>(generator()); }

double UnitRealFrom(uint32_t first, uint32_t second) {
    constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
    uint64_t bits = (static_cast<uint64_t>(second) << 21) + (first >> 11);
    return static_cast<double>(bits) * kTwoToMinus53;
}

double UnitReal(std::mt19937& generator) {
    // Two statements, so the order of the two draws is fixed.
    uint32_t first = NextValue(generator);
    uint32_t second = NextValue(generator);
    return UnitRealFrom(first, second);
}

double UniformReal(std::mt19937& generator, double lo, double hi) { return lo + UnitReal(generator) * (hi - lo); }

}  // namespace fractal
