#pragma once
// The three single-precision lookup tables that stand in for cos, ln and exp
// in the shading (the interpolating lookups are in shading_math.h). Each
// table is built once, on first use, safely when several workers ask at once.
#include <array>

namespace fractal {

constexpr int kCosineTableSteps = 1024;  // entries 0..1024 cover one turn
constexpr int kLogTableSteps = 4096;     // entries 0..4096 cover counts 0..16384
constexpr int kExpTableSteps = 512;      // entries 0..512 cover exponents -4..0

using CosineTableData = std::array<float, kCosineTableSteps + 1>;
using LogTableData = std::array<float, kLogTableSteps + 1>;
using ExpTableData = std::array<float, kExpTableSteps + 1>;

CosineTableData BuildCosineTable();
LogTableData BuildLogTable();
ExpTableData BuildExpTable();

// Entry i: cos(i * 2pi/1024), ln(4i + 1), exp(i/128 - 4). Function-local
// statics: the language guarantees one initialisation even when several
// workers reach a table for the first time together, and after that the
// inlined check is one load.
inline const CosineTableData& CosineTable() {
    static const CosineTableData table = BuildCosineTable();
    return table;
}
inline const LogTableData& LogTable() {
    static const LogTableData table = BuildLogTable();
    return table;
}
inline const ExpTableData& ExpTable() {
    static const ExpTableData table = BuildExpTable();
    return table;
}

// Each table again as neighbours (entry k, entry k + 1) in one 64-bit word,
// for the vector lookups: one gathered element brings both values to
// interpolate between, so a lookup of eight values gathers eight words
// rather than sixteen floats.
template <std::size_t N>
using TablePairs = std::array<std::array<float, 2>, N - 1>;

template <std::size_t N>
TablePairs<N> MakeTablePairs(const std::array<float, N>& table) {
    TablePairs<N> pairs{};
    for (std::size_t k = 0; k + 1 < N; ++k) pairs[k] = {table[k], table[k + 1]};
    return pairs;
}

// Out of line, so that a file built for another instruction set (the
// AVX-512 shading) calls the one copy rather than emitting its own.
const TablePairs<kCosineTableSteps + 1>& CosinePairs();
const TablePairs<kLogTableSteps + 1>& LogPairs();
const TablePairs<kExpTableSteps + 1>& ExpPairs();

}  // namespace fractal
