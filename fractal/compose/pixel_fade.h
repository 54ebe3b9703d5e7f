#pragma once
#include <cstddef>
#include <cstdint>

namespace fractal {

// Copies `count` pixels at brightness `level` (0..1). From 0.999 on the bytes
// are copied unchanged, alpha included; below, each colour channel becomes
// (channel * s) >> 8 with s = trunc(level * 256 + 0.5) and alpha is 255.
void CopyPixelsAtLevel(const uint32_t* source, uint32_t* target, std::size_t count, float level);

}  // namespace fractal
