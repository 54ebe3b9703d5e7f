/*
 * Lays out the settings dialog from a table of horizontal bands in dialog units. Capture turns the
 * table into pixels once and records the box of each direct child; Fit then measures the current
 * texts, hands bands and cells to FitDialogLayout and applies the boxes, shifts and growth that
 * come back. Fit starts from the captured boxes, not the current ones, so repeated calls do not
 * add up. Controls the table does not name keep their size and move with their band.
 */
#include "engine/win32/dialog/settings_dialog_layout.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/win32/dialog/control_fit.h"
#include "engine/win32/dialog/dpi.h"
#include "engine/win32/dialog/settings_dialog_ids.h"

namespace wsse {

namespace {

enum class Feature { Always, InfoOverlay, Clock, GpuRenderer, UpdateCheck };

// A default entry has id 0, so the slots a band leaves unfilled in its array of three are skipped
// by Capture.
struct ControlSpec {
    int id = 0;
    TextFit fit = TextFit::Holds;
};

// A band runs from top up to but not including bottom and starts where the one before it ends;
// BandAt relies on that order.
struct BandSpec {
    int top, bottom;  // dialog units
    Feature shownWith;
    ColumnSide columnSide;
    std::array<ControlSpec, 3> controls;  // id 0: no control
};

// The template's bands (app/orbelle.rc), top to bottom, each from its first control to the next band's.
// A check box's band is one row of check boxes; the rendering group's and the update group's end where
// the next group begins, so a hidden one leaves the same gap as before it. Everything below the power
// check box sits 16 units (two character heights: whole pixels at every DPI) lower than without it, and
// everything below the content's deep-dives check box 16 more.
constexpr BandSpec kBands[] = {
    {0, 46, Feature::Always, ColumnSide::Left, {{{IDC_HEADER, TextFit::Holds}, {IDC_HEADER_LINE, TextFit::Stretches}}}},
    {46, 62, Feature::Always, ColumnSide::Left, {{{IDC_DISPLAY_GROUP, TextFit::Holds}}}},
    {62, 75, Feature::Always, ColumnSide::Left, {{{IDC_SHOW_CONTENT, TextFit::Holds}}}},
    {75, 88, Feature::InfoOverlay, ColumnSide::Left, {{{IDC_SHOW_INFO, TextFit::Holds}}}},
    {88, 101, Feature::Clock, ColumnSide::Left, {{{IDC_SHOW_CLOCK, TextFit::Holds}}}},
    {101, 114, Feature::Always, ColumnSide::Left, {{{IDC_FOLLOW_POWER_PLAN, TextFit::Holds}}}},
    {114, 120, Feature::Always, ColumnSide::Left, {}},
    {120, 148, Feature::GpuRenderer, ColumnSide::Left,
     {{{IDC_RENDERING_GROUP, TextFit::Holds}, {IDC_FORCE_CPU, TextFit::Holds}}}},
    {148, 216, Feature::Always, ColumnSide::Left, {}},  // the content's section
    {216, 226, Feature::UpdateCheck, ColumnSide::Left, {{{IDC_UPDATE_GROUP, TextFit::Holds}}}},
    {226, SETTINGS_LINKS_TOP, Feature::UpdateCheck, ColumnSide::Right,
     {{{IDC_UPDATE_STATUS, TextFit::Wraps}, {IDC_CHECK_UPDATES, TextFit::Widens}}}},
    {SETTINGS_LINKS_TOP, SETTINGS_LINKS_BOTTOM, Feature::Always, ColumnSide::Left,
     {{{IDC_CREDIT_LINK, TextFit::Stretches}, {IDC_SUPPORT_LINE, TextFit::Holds}, {IDC_DONATE_LINK, TextFit::Stretches}}}},
    {SETTINGS_LINKS_BOTTOM, SETTINGS_DIALOG_HEIGHT, Feature::Always, ColumnSide::Left,
     {{{IDOK, TextFit::Follows}, {IDCANCEL, TextFit::Follows}}}},
};

bool Shown(Feature feature, const EngineConfig& config) {
    switch (feature) {
    case Feature::InfoOverlay: return config.hasInfoOverlay;
    case Feature::Clock: return config.hasClock;
    case Feature::GpuRenderer: return config.hasGpuRenderer;
    case Feature::UpdateCheck: return config.hasUpdateCheck;
    case Feature::Always: break;
    }
    return true;
}

// Wraps leaves the switch because it needs more than one measure: the width that suffices on two
// lines goes where Holds and Widens pass NeededTextWidth, and the one-line width and height
// follow.
LayoutCell MeasuredCell(HWND control, const LayoutBox& box, TextFit fit) {
    switch (fit) {
    case TextFit::Holds: return {box, CellRole::Giving, NeededTextWidth(control)};
    case TextFit::Stretches: return {box, CellRole::Giving};
    case TextFit::Widens: return {box, CellRole::Column, NeededTextWidth(control)};
    case TextFit::Follows: return {box, CellRole::Following};
    case TextFit::Wraps: break;
    }
    const ControlTextMeasure measure(control);
    const std::wstring text = ControlText(control);
    const SIZE line = measure.OneLine(text);
    return {box, CellRole::Giving, measure.TwoLineWidth(text), static_cast<int>(line.cx), static_cast<int>(line.cy)};
}

// Visible text of link markup: everything between < and > dropped.
std::wstring VisibleLinkText(const std::wstring& markup) {
    std::wstring visible;
    bool inTag = false;
    for (wchar_t c : markup) {
        // A closing bracket outside a tag stays as text; an opening one that is never closed drops
        // everything after it.
        if (c == L'<') inTag = true;
        else if (c == L'>' && inTag) inTag = false;
        else if (!inTag) visible += c;
    }
    return visible;
}

// Centres a link control on its visible text; a text wider than the dialog keeps the control's left edge.
void CentreControlOnText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return;
    const int width = ControlTextMeasure(control).OneLine(VisibleLinkText(ControlText(control))).cx;
    RECT client{};
    GetClientRect(dialog, &client);
    LayoutBox box = ControlBox(control);
    // With a client 400 wide, a text of 300 starts at 50 and its control ends at 358; a text of
    // 420 would start at -10, so the old left edge stays.
    const int left = (client.right - width) / 2;
    if (left >= 0) box.left = left;
    box.right = box.left + width + 8;
    PlaceControl(control, box);
}

}  // namespace

void SettingsDialogLayout::Capture(HWND dialog, const EngineConfig& config, SIZE templateClient) {
    templateClient_ = templateClient;
    RECT client{};
    GetClientRect(dialog, &client);
    // Width the dialog already has beyond the template: a template client of 400 that is now 430
    // gives 30, which Fit hands to FitDialogLayout.
    contentGrowth_ = client.right - templateClient.cx;
    bands_.clear();
    others_.clear();
    std::vector<HWND> engineControls;
    const DialogBaseUnits base = BaseUnitsOf(dialog);
    for (const BandSpec& spec : kBands) {
        const LayoutBox edges = DialogUnitsToPixels({0, spec.top, 0, spec.bottom}, base);
        Band& band = bands_.emplace_back();
        band.top = edges.top;
        band.bottom = edges.bottom;
        band.hidden = !Shown(spec.shownWith, config);
        band.columnSide = spec.columnSide;
        for (const ControlSpec& control : spec.controls) {
            HWND window = control.id ? GetDlgItem(dialog, control.id) : nullptr;
            if (!window) continue;
            band.controls.push_back({window, ControlBox(window), control.fit});
            engineControls.push_back(window);
        }
        // Kept as an index so that Fit can combine this band's captured edges with its shift.
        if (spec.top == SETTINGS_LINKS_TOP) linksBand_ = bands_.size() - 1;
    }
    // Whatever child the table did not claim is taken as the content's: Fit moves it but never
    // measures its text.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (std::find(engineControls.begin(), engineControls.end(), child) == engineControls.end())
            others_.push_back({child, ControlBox(child)});
    captured_ = true;
}

// Gives one band per entry of bands_ and one cell per control, hidden ones included, because Fit
// reads the resulting boxes and shifts by the same indices. Cells of hidden bands skip the text
// measuring.
std::vector<LayoutBand> SettingsDialogLayout::MeasuredBands() const {
    std::vector<LayoutBand> measured;
    for (const Band& band : bands_) {
        LayoutBand& out = measured.emplace_back(LayoutBand{band.top, band.bottom, band.hidden, band.columnSide, {}});
        for (const Control& control : band.controls)
            out.cells.push_back(band.hidden ? LayoutCell{control.box}
                                            : MeasuredCell(control.window, control.box, control.fit));
    }
    return measured;
}

// Expects a captured top, not a shifted one. In the table's units a top of 148 is not less than
// the bottom 148 of band 7, so it gives index 8, the content's section; a top past the last bottom
// counts as the last band.
size_t SettingsDialogLayout::BandAt(int top) const {
    for (size_t i = 0; i < bands_.size(); ++i)
        if (top < bands_[i].bottom) return i;
    return bands_.size() - 1;
}

void SettingsDialogLayout::Fit(HWND dialog) {
    if (!captured_) return;
    const DialogLayout layout = FitDialogLayout(MeasuredBands(), contentGrowth_);
    for (size_t b = 0; b < bands_.size(); ++b)
        for (size_t c = 0; c < bands_[b].controls.size(); ++c) PlaceControl(bands_[b].controls[c].window, layout.boxes[b][c]);
    for (const Control& other : others_) {
        LayoutBox box = other.box;
        const int shift = layout.shifts[BandAt(box.top)];
        box.top += shift;
        box.bottom += shift;
        PlaceControl(other.window, box);
    }
    linksTop_ = bands_[linksBand_].top + layout.shifts[linksBand_];
    linksBottom_ = bands_[linksBand_].bottom + layout.shifts[linksBand_];

    // The layout's growth counts from the template, while GrowDialog gets the difference from the
    // current client. A template width of 400, a growth of 30 and a client of 420 give 10; a later
    // fit to shorter texts can give a negative value.
    RECT client{};
    GetClientRect(dialog, &client);
    // The first fit keeps the dialog centred where the template put it; later ones keep it in place.
    GrowDialog(dialog, templateClient_.cx + layout.growth - client.right,
               templateClient_.cy + layout.heightChange - client.bottom, !centred_);
    centred_ = true;
    // Has to follow both the placing and GrowDialog: centring reads the new client width and
    // starts from the box just placed.
    CentreControlOnText(dialog, IDC_CREDIT_LINK);
    CentreControlOnText(dialog, IDC_DONATE_LINK);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace wsse
