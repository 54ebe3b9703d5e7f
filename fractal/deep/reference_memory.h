#pragma once
// The memory the reference of a deep view takes: the orbit, and the
// approximation table built over it, both as long as the iteration limit.
// A limit of two billion asks for hundreds of gigabytes, so the tool weighs
// this against the memory free before it starts on the orbit.
#include <cstdint>
#include <string>

#include "fractal/deep/float_exp.h"

namespace fractal::deep {

// Bytes per iteration of the limit: one complex double of the orbit, and two
// steps of the table (its levels of n, n/2, n/4, ... steps hold under 2n),
// in the number type the renderer takes for views of this height.
uint64_t ReferenceBytesPerIteration(const FloatExp& viewHeight);

// Bytes of the orbit and its table for an orbit as long as maxIterations.
uint64_t ReferenceMemoryBytes(int32_t maxIterations, const FloatExp& viewHeight);

// Empty if the orbit and its table fit in availableBytes; otherwise why not,
// naming what they need, what there is, and how many iterations would fit.
std::string ReferenceMemoryShortfall(int32_t maxIterations, const FloatExp& viewHeight, uint64_t availableBytes);

}  // namespace fractal::deep
