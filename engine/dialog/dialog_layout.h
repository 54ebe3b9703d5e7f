#pragma once
#include <span>
#include <vector>

namespace wsse {

// The rule by which a dialog designed for English texts makes room for longer
// ones: measured widths in, rectangles out. The dialog is a stack of bands
// (rows of controls, top to bottom). In a band, an optional column of texts
// (labels on the left, a button on the right) widens to its widest text, and
// the controls beside it give way, keeping their far edge. When a control
// would get narrower than it may, the whole dialog grows wider; a text beside
// the column may take two lines, and its band grows taller when they do not
// fit. A hidden band gives its room back. Every number is in pixels of the
// dialog's client area; the platform side measures and moves the controls.

struct LayoutBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const LayoutBox&) const = default;
};

// How a control answers to the texts and to a wider dialog.
enum class CellRole {
    Column,     // holds a text: widens to minWidth away from the band's column side, all of the column alike
    Giving,     // its near edge follows the column, its right edge the dialog's right edge
    Following,  // keeps its size and moves with the dialog's right edge
};

enum class ColumnSide { Left, Right };

struct LayoutCell {
    LayoutBox box;  // where the template puts it
    CellRole role = CellRole::Giving;
    int minWidth = 0;      // Column: the width its text needs; Giving: the narrowest it may become
    int oneLineWidth = 0;  // a Giving text that wraps: its width on one line; narrower, it takes two lines
    int lineHeight = 0;    // with oneLineWidth: the height of one line of its text
};

struct LayoutBand {
    int top = 0, bottom = 0;  // the room the band owns in the template
    bool hidden = false;      // gives its room back; its cells stay as they are
    ColumnSide columnSide = ColumnSide::Left;
    std::vector<LayoutCell> cells;
};

struct DialogLayout {
    std::vector<std::vector<LayoutBox>> boxes;  // per band, per cell
    std::vector<int> shifts;                    // how far each band moved down (negative: up)
    int growth = 0;                             // how much wider the dialog becomes
    int heightChange = 0;                       // how much taller it becomes (negative: shorter)
};

// Lays out the bands, given top to bottom. The dialog grows by at least
// minGrowth (room another party already took).
DialogLayout FitDialogLayout(std::span<const LayoutBand> bands, int minGrowth = 0);

}  // namespace wsse
