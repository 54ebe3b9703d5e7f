#include "fractal/win32/settings_section_layout.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/dialog/dialog_layout.h"
#include "engine/win32/dialog/control_fit.h"
#include "engine/win32/dialog/dpi.h"
#include "fractal/win32/settings_section.h"

namespace fractal {

namespace {

using namespace settings_controls;
using wsse::CellRole;

constexpr int kSliderMinUnits = 60;  // room for the ten ticks to stay apart

// The list's closed box shows the chosen item beside the drop-down arrow.
int ListNeededWidth(HWND list) {
    const wsse::ControlTextMeasure measure(list);
    int widest = 0;
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring item(static_cast<size_t>(std::max<LRESULT>(0, SendMessageW(list, CB_GETLBTEXTLEN, i, 0))) + 1,
                          L'\0');
        item.resize(static_cast<size_t>(
            std::max<LRESULT>(0, SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data())))));
        widest = std::max(widest, static_cast<int>(measure.OneLine(item).cx));
    }
    return widest + wsse::MetricForDpi(SM_CXVSCROLL, wsse::WindowDpi(list)) + wsse::DialogUnitsAcross(GetParent(list), 8);
}

}  // namespace

void FitSettingsSection(HWND dialog) {
    const int order[] = {kIdZoomSpeedLabel, kIdColorStyleLabel, kIdZoomSpeed, kIdZoomSpeedValue, kIdColorStyle,
                         kIdDeepDives};
    HWND controls[std::size(order)];
    for (size_t i = 0; i < std::size(order); ++i)
        if (!(controls[i] = GetDlgItem(dialog, order[i]))) return;
    auto [speedLabel, styleLabel, slider, value, list, deepDives] = controls;

    // The check box sits below the rows, not beside the labels: a band of its own, so the label
    // column does not move it, though a long label still widens the dialog.
    const wsse::LayoutBand bands[] = {
        {0, 0, false, wsse::ColumnSide::Left,
         {{wsse::ControlBox(speedLabel), CellRole::Column, wsse::NeededTextWidth(speedLabel)},
          {wsse::ControlBox(styleLabel), CellRole::Column, wsse::NeededTextWidth(styleLabel)},
          {wsse::ControlBox(slider), CellRole::Giving, wsse::DialogUnitsAcross(dialog, kSliderMinUnits)},
          {wsse::ControlBox(value), CellRole::Following},
          {wsse::ControlBox(list), CellRole::Giving, ListNeededWidth(list)}}},
        {0, 0, false, wsse::ColumnSide::Left,
         {{wsse::ControlBox(deepDives), CellRole::Giving, wsse::NeededTextWidth(deepDives)}}},
    };
    const wsse::DialogLayout layout = wsse::FitDialogLayout(bands);
    for (size_t i = 0; i < std::size(controls) - 1; ++i) wsse::PlaceControl(controls[i], layout.boxes[0][i]);
    wsse::PlaceControl(deepDives, layout.boxes[1][0]);
    if (layout.growth > 0) wsse::GrowDialog(dialog, layout.growth, 0, true);
}

}  // namespace fractal
