#pragma once
#include <windows.h>

#include "engine/dialog/dialog_template.h"

namespace wsse {

// Per-monitor DPI, as the manifest declares it (PerMonitorV2). The functions
// of Windows 10 are looked up in user32 at run time, with the system DPI's
// answers where they are missing.

// Makes the process per-monitor aware when the manifest has not already, and
// system aware where per-monitor awareness cannot be had (Wine refuses it).
void MakeProcessDpiAware();

// The DPI a window is laid out for: the one its dialog was last laid out for
// (NoteDialogLayout), else the window's own.
UINT WindowDpi(HWND window);

// A system metric at a DPI.
int MetricForDpi(int index, UINT dpi);

// The width of a check box's box at a DPI: the theme's when one is active,
// else the classic 13 pixels at 96 DPI, scaled.
int CheckBoxGlyphWidth(HWND button, UINT dpi);

// Stops Windows from scaling a dialog and its controls' fonts on a DPI
// change by itself: the dialog lays itself out again on WM_DPICHANGED.
void TakeOverDialogDpiChanges(HWND dialog);

// Notes the DPI a dialog is laid out for and the font its dialog units are
// measured with; the dialog owns the font and keeps it for its lifetime.
void NoteDialogLayout(HWND dialog, UINT dpi, HFONT font);

// Removes what NoteDialogLayout noted; the dialog calls it as it is destroyed.
void ForgetDialogLayout(HWND dialog);

// The base units of a dialog's font (the noted one, else the dialog's own).
DialogBaseUnits BaseUnitsOf(HWND dialog);

}  // namespace wsse
