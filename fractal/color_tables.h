#pragma once
// The three single-precision lookup tables that stand in for cos, ln and exp
// in the shading, and the interpolating lookups over them. Each table is
// built once, on first use, safely when several workers ask at the same time.
#include <array>
#include <cmath>

namespace fractal {

constexpr int kCosineTableSteps = 1024;  // entries 0..1024 cover one turn
constexpr int kLogTableSteps = 4096;     // entries 0..4096 cover counts 0..16384
constexpr int kExpTableSteps = 512;      // entries 0..512 cover exponents -4..0

using CosineTableData = std::array<float, kCosineTableSteps + 1>;
using LogTableData = std::array<float, kLogTableSteps + 1>;
using ExpTableData = std::array<float, kExpTableSteps + 1>;

// Entry i: cos(i * 2pi/1024), ln(4i + 1), exp(i/128 - 4).
const CosineTableData& CosineTable();
const LogTableData& LogTable();
const ExpTableData& ExpTable();

// Linear interpolation at position s >= 0 of a table; the index is kept below
// the last entry so that a position that rounds onto the end stays inside.
template <std::size_t N>
inline float InterpolateTable(const std::array<float, N>& table, float s) {
    int k = static_cast<int>(s);
    if (k > static_cast<int>(N) - 2) k = static_cast<int>(N) - 2;
    const float w = s - static_cast<float>(k);
    return table[k] + w * (table[k + 1] - table[k]);
}

// cos(2pi t) for any t; the fraction of a negative t is wrapped into [0, 1).
inline float CosLookup(float t) {
    float f = t - std::trunc(t);
    if (f < 0.0f) f += 1.0f;
    return InterpolateTable(CosineTable(), f * kCosineTableSteps);
}

// ln(c + 1): 0 for c <= 0, the library above the table.
inline float LogLookup(float c) {
    if (c <= 0.0f) return 0.0f;
    if (c >= 16384.0f) return std::log(c + 1.0f);
    return InterpolateTable(LogTable(), c * 0.25f);
}

// exp(v) for v < 0: 1 for v >= 0, the library at or below -4.
inline float ExpLookup(float v) {
    if (v >= 0.0f) return 1.0f;
    if (v <= -4.0f) return std::exp(v);
    return InterpolateTable(ExpTable(), (v + 4.0f) * 128.0f);
}

}  // namespace fractal
