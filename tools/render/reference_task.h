#pragma once
// The reference orbit of a deep view as the tool computes it: refused at once
// if it and its table would not fit in the memory free, then computed on a
// thread of its own while this one shows its progress after two seconds and
// passes Ctrl+C on to it.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "fractal/deep/reference_orbit.h"

namespace render_tool {

struct ReferenceTask {
    std::string re, im;                   // the reference point, every digit kept
    fractal::deep::FloatExp viewHeight;   // the deepest view the orbit serves
    int32_t maxIterations = 0;
    double bailoutRadius = 0.0;
};

enum class ReferenceEnd {
    Computed,
    TooLarge,     // the orbit and its table need more memory than is free
    Interrupted,  // the stop signal arrived
};

struct ReferenceResult {
    ReferenceEnd end = ReferenceEnd::Computed;
    std::optional<fractal::deep::ReferenceOrbit> orbit;  // when Computed
    std::string error;                                   // otherwise, why not
};

// Computes the task's orbit, with the progress line on `progressStream`.
ReferenceResult RunReferenceTask(const ReferenceTask& task, std::FILE* progressStream);

}  // namespace render_tool
