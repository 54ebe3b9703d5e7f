#include "engine/dialog/dialog_layout.h"

#include <algorithm>
#include <climits>

namespace wsse {

namespace {

// How far the column's edge moves so that its widest text fits; every cell of the column moves alike,
// so labels stay aligned and the controls beside them start at one edge.
int ColumnWidening(const LayoutBand& band) {
    int widening = 0;
    for (const LayoutCell& cell : band.cells)
        if (cell.role == CellRole::Column) widening = std::max(widening, cell.minWidth - cell.box.Width());
    return widening;
}

// How much wider the dialog must be so that no giving control of the band gets narrower than it may.
int NeededGrowth(const LayoutBand& band) {
    if (band.hidden) return 0;
    const int widening = ColumnWidening(band);
    int growth = 0;
    for (const LayoutCell& cell : band.cells)
        if (cell.role == CellRole::Giving) growth = std::max(growth, cell.minWidth - (cell.box.Width() - widening));
    return growth;
}

LayoutBox PlaceAcross(const LayoutCell& cell, ColumnSide side, int widening, int growth) {
    LayoutBox box = cell.box;
    switch (cell.role) {
    case CellRole::Column:
        if (side == ColumnSide::Left) {
            box.right += widening;
        } else {
            box.left += growth - widening;
            box.right += growth;
        }
        break;
    case CellRole::Giving:
        if (side == ColumnSide::Left) box.left += widening;
        else box.right -= widening;
        box.right += growth;
        break;
    case CellRole::Following:
        box.left += growth;
        box.right += growth;
        break;
    }
    return box;
}

// A wrapping text too narrow for one line takes two, centred where its one line was, but never above the
// band's first row.
void PlaceDown(const LayoutCell& cell, int bandCellsTop, LayoutBox& box) {
    if (cell.oneLineWidth <= box.Width() || cell.lineHeight <= 0) return;
    const int height = 2 * cell.lineHeight;
    const int centre = (cell.box.top + cell.box.bottom) / 2;
    box.top = std::max(bandCellsTop, centre - height / 2);
    box.bottom = box.top + height;
}

// Places a visible band's cells where the template has them; answers how much taller the band becomes.
int PlaceBand(const LayoutBand& band, int growth, std::vector<LayoutBox>& boxes) {
    const int widening = ColumnWidening(band);
    int cellsTop = INT_MAX, templateBottom = INT_MIN, placedBottom = INT_MIN;
    for (const LayoutCell& cell : band.cells) cellsTop = std::min(cellsTop, cell.box.top);
    for (const LayoutCell& cell : band.cells) {
        LayoutBox box = PlaceAcross(cell, band.columnSide, widening, growth);
        PlaceDown(cell, cellsTop, box);
        templateBottom = std::max(templateBottom, cell.box.bottom);
        placedBottom = std::max(placedBottom, box.bottom);
        boxes.push_back(box);
    }
    return band.cells.empty() ? 0 : std::max(0, placedBottom - templateBottom);
}

void MoveDown(std::vector<LayoutBox>& boxes, int shift) {
    for (LayoutBox& box : boxes) {
        box.top += shift;
        box.bottom += shift;
    }
}

}  // namespace

DialogLayout FitDialogLayout(std::span<const LayoutBand> bands, int minGrowth) {
    DialogLayout layout;
    layout.growth = std::max(0, minGrowth);
    for (const LayoutBand& band : bands) layout.growth = std::max(layout.growth, NeededGrowth(band));

    int shift = 0;
    for (const LayoutBand& band : bands) {
        std::vector<LayoutBox>& boxes = layout.boxes.emplace_back();
        layout.shifts.push_back(shift);
        if (band.hidden) {
            for (const LayoutCell& cell : band.cells) boxes.push_back(cell.box);
            shift -= band.bottom - band.top;
            continue;
        }
        const int taller = PlaceBand(band, layout.growth, boxes);
        MoveDown(boxes, shift);
        shift += taller;
    }
    layout.heightChange = shift;
    return layout;
}

}  // namespace wsse
