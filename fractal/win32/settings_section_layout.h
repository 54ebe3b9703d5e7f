#pragma once
#include <windows.h>

namespace fractal {

// Lays the section out for the texts it shows: the label column widens to
// its longest label, and the slider and the list move right and narrow,
// keeping their right edge. When the slider or the list would get too narrow
// (the list never narrower than its longest item), the dialog grows wider and
// the slider's value moves with its right edge. The deep-dives check box
// keeps its left edge and stretches with the dialog; its label too may widen
// the dialog. Call once the texts are set.
void FitSettingsSection(HWND dialog);

}  // namespace fractal
