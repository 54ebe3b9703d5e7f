#include "fractal/color_tables.h"

namespace fractal {
namespace {

template <class Table, class Entry>
Table BuildTable(Entry entry) {
    Table table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = entry(static_cast<int>(i));
    return table;
}

}  // namespace

// Function-local statics: the language guarantees one initialisation even
// when several workers reach a table for the first time together.
const CosineTableData& CosineTable() {
    static const CosineTableData table = BuildTable<CosineTableData>(
        [](int i) { return std::cos(static_cast<float>(i) * 0.0061359233f); });
    return table;
}

const LogTableData& LogTable() {
    static const LogTableData table = BuildTable<LogTableData>(
        [](int i) { return std::log(static_cast<float>(4 * i + 1)); });
    return table;
}

const ExpTableData& ExpTable() {
    static const ExpTableData table = BuildTable<ExpTableData>(
        [](int i) { return std::exp(static_cast<float>(i) / 128.0f - 4.0f); });
    return table;
}

}  // namespace fractal
