/*
 * Samples cos, ln and exp at evenly spaced arguments into tables, then repeats each table as
 * neighbour pairs on first request, building the plain table first if needed.
 */
#include "fractal/shading/color_tables.h"

#include <cmath>

namespace fractal {
namespace {

template <class Table, class Entry>
Table BuildTable(Entry entry) {
    Table table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = entry(static_cast<int>(i));
    return table;
}

}  // namespace

// Single-precision library functions, as the tables are defined.
CosineTableData BuildCosineTable() {
    return BuildTable<CosineTableData>([](int i) { return std::cos(static_cast<float>(i) * 0.0061359233f); });
}

LogTableData BuildLogTable() {
    // A count c lies at position c / 4: count 10 falls at 2.5, halfway between ln(9) and ln(13).
    return BuildTable<LogTableData>([](int i) { return std::log(static_cast<float>(4 * i + 1)); });
}

ExpTableData BuildExpTable() {
    return BuildTable<ExpTableData>([](int i) { return std::exp(static_cast<float>(i) / 128.0f - 4.0f); });
}

const TablePairs<kCosineTableSteps + 1>& CosinePairs() {
    static const TablePairs<kCosineTableSteps + 1> pairs = MakeTablePairs(CosineTable());
    return pairs;
}
const TablePairs<kLogTableSteps + 1>& LogPairs() {
    static const TablePairs<kLogTableSteps + 1> pairs = MakeTablePairs(LogTable());
    return pairs;
}
const TablePairs<kExpTableSteps + 1>& ExpPairs() {
    // The 513 entries make 512 pairs; the last, pair 511, ends at exp(0) = 1.
    static const TablePairs<kExpTableSteps + 1> pairs = MakeTablePairs(ExpTable());
    return pairs;
}

}  // namespace fractal
