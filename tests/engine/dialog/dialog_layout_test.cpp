/*
 * Checks FitDialogLayout on plain numbers, with no window involved. Each test builds bands of
 * cells, passes them in and compares the boxes, growth, shifts and height change that come back.
 * Results are indexed in the order of the input, so reordering the cells in a helper means
 * changing the indices in the tests that use it. Text widths are given outright, which keeps the
 * expected edges free of fonts.
 */
#include "engine/dialog/dialog_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace wsse {
namespace {

using enum CellRole;

// A section like the settings dialog's content: two labels in a column, a slider with its value, a list.
constexpr LayoutBox kSpeedLabel{25, 147, 75, 157}, kSlider{78, 144, 208, 164}, kValue{213, 147, 233, 157},
    kStyleLabel{25, 166, 75, 176}, kList{78, 164, 208, 178};

// Cells 0 and 3 are the labels, 1 the slider, 2 its value and 4 the list. The slider needs a width
// of 60 and the list 80, so the list is the first to run short when the labels widen.
LayoutBand LabelledSection(int speedLabelWidth, int styleLabelWidth) {
    return {140, 184, false, ColumnSide::Left,
            {{kSpeedLabel, Column, speedLabelWidth}, {kSlider, Giving, 60}, {kValue, Following},
             {kStyleLabel, Column, styleLabelWidth}, {kList, Giving, 80}}};
}

TEST(DialogLayout, TheLabelColumnWidensToItsLongestLabel) {
    struct Case {
        const char* what;
        int speedLabel, styleLabel;
        int columnRight, growth;
    };
    // In the last case the label ends at 25 + 150 = 175 and the list starts 3 further on, at 178.
    // Its 80 then reach to 258, which is 50 past the template's 208. In the second case the list
    // still has 208 - 118 = 90, so nothing grows.
    const Case cases[] = {
        {"short labels keep the template", 40, 30, 75, 0},
        {"the longer label sets the column for both", 62, 90, 115, 0},
        {"a label that leaves the list too narrow widens the dialog", 150, 40, 175, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LayoutBand bands[] = {LabelledSection(c.speedLabel, c.styleLabel)};
        const DialogLayout layout = FitDialogLayout(bands);
        ASSERT_EQ(layout.boxes.size(), 1u);
        const std::vector<LayoutBox>& boxes = layout.boxes[0];
        EXPECT_EQ(layout.growth, c.growth);
        EXPECT_EQ(layout.heightChange, 0);
        EXPECT_EQ(boxes[0], (LayoutBox{25, 147, c.columnRight, 157}));
        EXPECT_EQ(boxes[3], (LayoutBox{25, 166, c.columnRight, 176}));
        const int gap = kSlider.left - kSpeedLabel.right;
        EXPECT_EQ(boxes[1], (LayoutBox{c.columnRight + gap, 144, 208 + c.growth, 164}));
        EXPECT_EQ(boxes[4], (LayoutBox{c.columnRight + gap, 164, 208 + c.growth, 178}));
        EXPECT_EQ(boxes[2], (LayoutBox{213 + c.growth, 147, 233 + c.growth, 157}));
    }
}

// An update row: a status line that may wrap beside a button that holds its text.
LayoutBand UpdateRow(int statusOneLine, int statusTwoLines, int buttonText) {
    // The button is the column on the right, so it widens leftwards from its fixed edge at 240.
    // The status gives way, and once wrapped it is two lines of 8 high.
    return {194, 216, false, ColumnSide::Right,
            {{{25, 198, 155, 208}, Giving, statusTwoLines, statusOneLine, 8},
             {{168, 194, 240, 210}, Column, buttonText}}};
}

TEST(DialogLayout, TheButtonWidensIntoItsStatusLineWhichWrapsOntoTwoLines) {
    struct Case {
        const char* what;
        int statusOneLine, statusTwoLines, buttonText;
        LayoutBox status, button;
        int growth, taller;
    };
    // A button of 90 starts at 150, and the gap of 13 puts the status's end at 137. Wrapped, the
    // status is 16 high around its old middle of 203, so it ends at 211, one below the button's
    // 210: hence taller is 1. A two-line need of 160 against a width of 130 gives the growth of
    // 30.
    const Case cases[] = {
        {"both fit as designed", 120, 70, 60, {25, 198, 155, 208}, {168, 194, 240, 210}, 0, 0},
        {"a wider button narrows the status line", 100, 60, 90, {25, 198, 137, 208}, {150, 194, 240, 210}, 0, 0},
        {"a status line too long for one line takes two, centred on the row", 200, 110, 72,
         {25, 195, 155, 211}, {168, 194, 240, 210}, 0, 1},
        {"one too long for two lines widens the dialog", 300, 160, 72, {25, 195, 185, 211}, {198, 194, 270, 210}, 30,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LayoutBand bands[] = {UpdateRow(c.statusOneLine, c.statusTwoLines, c.buttonText),
                                    {216, 264, false, ColumnSide::Left, {{{7, 222, 261, 232}}}}};
        const DialogLayout layout = FitDialogLayout(bands);
        EXPECT_EQ(layout.growth, c.growth);
        EXPECT_EQ(layout.boxes[0][0], c.status);
        EXPECT_EQ(layout.boxes[0][1], c.button);
        EXPECT_EQ(layout.heightChange, c.taller);
        EXPECT_EQ(layout.shifts[1], c.taller) << "the band below moves down by as much";
        EXPECT_EQ(layout.boxes[1][0], (LayoutBox{7, 222 + c.taller, 261 + c.growth, 232 + c.taller}));
    }
}

TEST(DialogLayout, HiddenBandsGiveTheirRoomBack) {
    const LayoutBox clock{25, 88, 245, 98}, rendering{15, 104, 253, 114}, forceCpu{25, 116, 245, 126},
        ok{153, 270, 203, 288};
    // The hidden band is 132 - 104 = 28 high, and only bands after it shift by that much. The
    // bands without cells stand for stretches of the dialog that still move. Both needs of 400 far
    // exceed their boxes, so counting them would show up as growth.
    const LayoutBand bands[] = {
        {88, 101, false, ColumnSide::Left, {{clock, Giving, 60}}},
        {101, 104, false, ColumnSide::Left, {}},
        {104, 132, true, ColumnSide::Left, {{rendering, Giving, 400}, {forceCpu, Giving, 400}}},
        {132, 184, false, ColumnSide::Left, {}},
        {264, 292, false, ColumnSide::Left, {{ok, Following}}},
    };
    const DialogLayout layout = FitDialogLayout(bands);
    EXPECT_EQ(layout.growth, 0) << "a hidden control's text asks for no room";
    EXPECT_EQ(layout.shifts, (std::vector<int>{0, 0, 0, -28, -28}));
    EXPECT_EQ(layout.heightChange, -28);
    EXPECT_EQ(layout.boxes[0][0], clock);
    EXPECT_EQ(layout.boxes[2][0], rendering) << "hidden controls stay as they are";
    EXPECT_EQ(layout.boxes[2][1], forceCpu);
    EXPECT_EQ(layout.boxes[4][0], (LayoutBox{153, 242, 203, 260}));
}

TEST(DialogLayout, RoomTakenElsewhereMovesRightEdgesAlong) {
    const LayoutBand bands[] = {LabelledSection(40, 40), UpdateRow(100, 60, 60)};
    // The second argument is width the dialog gains anyway. These cells need no more than they
    // have, so growth stays at exactly 20: the slider and status stretch by it, while the value
    // and button move by it at their old width.
    const DialogLayout layout = FitDialogLayout(bands, 20);
    EXPECT_EQ(layout.growth, 20);
    EXPECT_EQ(layout.boxes[0][0], kSpeedLabel) << "labels keep their left edge";
    EXPECT_EQ(layout.boxes[0][1], (LayoutBox{78, 144, 228, 164}));
    EXPECT_EQ(layout.boxes[0][2], (LayoutBox{233, 147, 253, 157}));
    EXPECT_EQ(layout.boxes[1][0], (LayoutBox{25, 198, 175, 208}));
    EXPECT_EQ(layout.boxes[1][1], (LayoutBox{188, 194, 260, 210}));
}

}  // namespace
}  // namespace wsse
