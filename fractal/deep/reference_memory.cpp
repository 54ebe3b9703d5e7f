/*
 * Estimates the memory of a reference orbit and its table from the iteration limit, and words a
 * message when that exceeds what is available. The total and the fitting count both rest on the
 * same cost per iteration, so they agree.
 */
#include "fractal/deep/reference_memory.h"

#include <cstdio>

#include "fractal/deep/bla_table.h"
#include "fractal/deep/perturbation_renderer.h"

namespace fractal::deep {
namespace {

// Decimal gigabytes with one digit after the point, as memory is sold.
std::string Gigabytes(uint64_t bytes) {
    // Even the largest uint64_t prints as 18446744073.7 GB, 16 characters, so the text fits.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

}  // namespace

uint64_t ReferenceBytesPerIteration(const FloatExp& viewHeight) {
    constexpr uint64_t kOrbit = 2 * sizeof(double);
    // Must use the same threshold as the renderer's constructor, or the estimate would count the
    // wrong step type.
    const uint64_t step = viewHeight < kFloatExpBelowHeight ? sizeof(BlaStep<FloatExp>) : sizeof(BlaStep<double>);
    return kOrbit + 2 * step;
}

uint64_t ReferenceMemoryBytes(int32_t maxIterations, const FloatExp& viewHeight) {
    return static_cast<uint64_t>(maxIterations) * ReferenceBytesPerIteration(viewHeight);
}

std::string ReferenceMemoryShortfall(int32_t maxIterations, const FloatExp& viewHeight, uint64_t availableBytes) {
    const uint64_t needed = ReferenceMemoryBytes(maxIterations, viewHeight);
    if (needed <= availableBytes) return {};
    // Rounds down, so the count named does fit: 1000 bytes at 96 each give 10. The divisor
    // includes the orbit's bytes and is never zero.
    const uint64_t fitting = availableBytes / ReferenceBytesPerIteration(viewHeight);
    return "the reference orbit and its table need " + Gigabytes(needed) + " for " + std::to_string(maxIterations) +
           " iterations; this machine has " + Gigabytes(availableBytes) + " available, enough for about " +
           std::to_string(fitting) + " iterations";
}

}  // namespace fractal::deep
