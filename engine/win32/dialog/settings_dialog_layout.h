#pragma once
#include <windows.h>

#include <vector>

#include "engine/dialog/dialog_layout.h"
#include "engine/win32/config/engine_config.h"

namespace wsse {

// How a control of the engine answers to its text.
enum class TextFit {
    Holds,      // its text fits on one line; it stretches with the dialog
    Stretches,  // stretches with the dialog whatever its text (a line, a link centred on its text)
    Wraps,      // the update line: narrows beside its button, on two lines when it must
    Widens,     // the check-updates button: widens to its text, into the line beside it
    Follows,    // keeps its size and moves with the dialog's right edge (OK, Cancel)
};

// The settings dialog laid out at run time. The template is the English
// layout; the texts of the current language and the features the
// configuration offers decide the rest: the check-updates button widens to
// its text and its status line beside it narrows, taking two lines when it
// must; controls the configuration hides give their band back; when a text
// still does not fit the dialog grows wider, and the links and the OK and
// Cancel buttons move with it. The content lays out its own section before
// (and may have widened the dialog); here its controls only move up or down
// with the bands above them.
class SettingsDialogLayout {
public:
    // Notes where every control is. Call once, after the content has laid out
    // its section; templateClient is the client size the template gave.
    void Capture(HWND dialog, const EngineConfig& config, SIZE templateClient);

    // Lays the dialog out for the texts it shows now: at initialisation and
    // whenever the update line or its button gets another text.
    void Fit(HWND dialog);

    // The white band behind the links, in client pixels as last fitted.
    int LinksTop() const { return linksTop_; }
    int LinksBottom() const { return linksBottom_; }

private:
    struct Control {
        HWND window = nullptr;
        LayoutBox box;  // where it was when captured
        TextFit fit = TextFit::Stretches;
    };
    struct Band {
        int top = 0, bottom = 0;  // pixels, as the template has it
        bool hidden = false;
        ColumnSide columnSide = ColumnSide::Left;
        std::vector<Control> controls;
    };

    std::vector<LayoutBand> MeasuredBands() const;
    size_t BandAt(int top) const;

    bool captured_ = false;
    bool centred_ = false;
    SIZE templateClient_{};
    int contentGrowth_ = 0;
    std::vector<Band> bands_;
    std::vector<Control> others_;  // the content's controls
    size_t linksBand_ = 0;
    int linksTop_ = 0;
    int linksBottom_ = 0;
};

}  // namespace wsse
