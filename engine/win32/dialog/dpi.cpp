/*
 * Answers DPI questions for dialogs, with the Windows 10 functions where user32 has them and with
 * arithmetic on the system DPI where it does not. The DPI and font of a dialog's layout are kept
 * as properties on its window: NoteDialogLayout sets them, WindowDpi and BaseUnitsOf prefer them
 * to what Windows reports, and ForgetDialogLayout removes them.
 */
#include "engine/win32/dialog/dpi.h"

#include <uxtheme.h>
#include <vssym32.h>

#include "engine/win32/system/handle.h"
#include "engine/win32/system/system_library.h"

namespace wsse {

namespace {

constexpr wchar_t kDpiProperty[] = L"Orbelle.LayoutDpi";
constexpr wchar_t kFontProperty[] = L"Orbelle.LayoutFont";

// Windows 10's per-monitor functions; user32 is always loaded, so it is asked directly.
template <class Function>
Function User32Function(const char* name) {
    // Null when user32 does not export the name, so callers test the result before calling through
    // it.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT SystemDpi() {
    WindowDc screen(nullptr);
    return screen ? static_cast<UINT>(GetDeviceCaps(screen.Get(), LOGPIXELSX)) : 96u;
}

struct ThemeFunctions {
    HANDLE(WINAPI* openForDpi)(HWND, LPCWSTR, UINT);
    HRESULT(WINAPI* partSize)(HANDLE, HDC, int, int, LPCRECT, int, SIZE*);
    HRESULT(WINAPI* close)(HANDLE);
    BOOL(WINAPI* isActive)();
};

const ThemeFunctions* Theme() {
    return LoadSystemFunctions<ThemeFunctions>(L"uxtheme.dll", [](SystemModule& module, ThemeFunctions& f) {
        module.Find(f.openForDpi, "OpenThemeDataForDpi").Find(f.partSize, "GetThemePartSize")
            .Find(f.close, "CloseThemeData").Find(f.isActive, "IsThemeActive");
    });
}

// A theme's data, closed by its owner.
class ThemeData {
public:
    // Keeps a reference to the function table, which must outlive this object because the
    // destructor closes through it. The data is null when the theme has none for the class, and is
    // then not closed.
    ThemeData(const ThemeFunctions& theme, HWND window, UINT dpi)
        : theme_(theme), data_(theme.openForDpi(window, L"BUTTON", dpi)) {}
    ~ThemeData() {
        if (data_) theme_.close(data_);
    }
    ThemeData(const ThemeData&) = delete;
    ThemeData& operator=(const ThemeData&) = delete;
    HANDLE Get() const { return data_; }

private:
    const ThemeFunctions& theme_;
    HANDLE data_;
};

}  // namespace

void MakeProcessDpiAware() {
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    if (auto set = User32Function<SetContext>("SetProcessDpiAwarenessContext")) {
        // Fails when the manifest already made the process aware: nothing to do then.
        if (set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return;
    }
    // Reached when the per-monitor call is missing or refused. A process that is already aware,
    // for instance through its manifest, is left as it is.
    if (!IsProcessDPIAware()) SetProcessDPIAware();
}

UINT WindowDpi(HWND window) {
    // The properties sit on the dialog, so a control's handle is first taken up to its top-level
    // window. A noted DPI of 0 reads the same as none.
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    if (root) {
        if (const auto noted = reinterpret_cast<UINT_PTR>(GetPropW(root, kDpiProperty))) return static_cast<UINT>(noted);
    }
    using GetDpi = UINT(WINAPI*)(HWND);
    static const auto getDpi = User32Function<GetDpi>("GetDpiForWindow");
    const UINT dpi = getDpi && window ? getDpi(window) : 0;
    return dpi ? dpi : SystemDpi();
}

int MetricForDpi(int index, UINT dpi) {
    using GetMetric = int(WINAPI*)(int, UINT);
    static const auto getMetric = User32Function<GetMetric>("GetSystemMetricsForDpi");
    if (getMetric) return getMetric(index, dpi);
    // GetSystemMetrics is taken to answer for the system DPI, so its value is scaled from there:
    // 17 pixels at 96 become 26 at 144, as MulDiv rounds 25.5 up.
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}

int CheckBoxGlyphWidth(HWND button, UINT dpi) {
    const ThemeFunctions* theme = Theme();
    if (theme && theme->isActive()) {
        const ThemeData data(*theme, button, dpi);
        SIZE size{};
        if (data.Get() &&
            SUCCEEDED(theme->partSize(data.Get(), nullptr, BP_CHECKBOX, CBS_UNCHECKEDNORMAL, nullptr, TS_DRAW, &size)) &&
            size.cx > 0) {
            return size.cx;
        }
    }
    return MulDiv(13, static_cast<int>(dpi), 96);
}

void TakeOverDialogDpiChanges(HWND dialog) {
    using DialogBehaviour = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
    using ControlBehaviour =
        BOOL(WINAPI*)(HWND, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS);
    static const auto dialogBehaviour = User32Function<DialogBehaviour>("SetDialogDpiChangeBehavior");
    static const auto controlBehaviour = User32Function<ControlBehaviour>("SetDialogControlDpiChangeBehavior");
    // The first value is the mask of flags to change and the second their new state; passing the
    // same flags twice turns them on.
    if (dialogBehaviour) dialogBehaviour(dialog, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
    if (!controlBehaviour) return;
    const auto all = static_cast<DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS>(DCDC_DISABLE_FONT_UPDATE | DCDC_DISABLE_RELAYOUT);
    // Reaches the direct children that exist at the time of the call.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        controlBehaviour(child, all, all);
}

// Setting a property again replaces it, so each new layout just notes itself over the last. Only
// the handle is stored: a new font must be noted before the old one is deleted, as MakeFonts does.
void NoteDialogLayout(HWND dialog, UINT dpi, HFONT font) {
    SetPropW(dialog, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(dpi)));
    SetPropW(dialog, kFontProperty, font);
}

void ForgetDialogLayout(HWND dialog) {
    RemovePropW(dialog, kDpiProperty);
    RemovePropW(dialog, kFontProperty);
}

DialogBaseUnits BaseUnitsOf(HWND dialog) {
    HANDLE font = GetPropW(dialog, kFontProperty);
    if (!font) font = reinterpret_cast<HANDLE>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    WindowDc dc(dialog);
    // Declared after the DC, so the previous font is selected back before the DC is released.
    SelectScope select(dc.Get(), font ? font : GetStockObject(DEFAULT_GUI_FONT));
    static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE letters{};
    TEXTMETRICW metrics{};
    // The 52 is the number of letters without the terminator; the horizontal unit rests on their
    // average width, the vertical one on the font's full height.
    GetTextExtentPoint32W(dc.Get(), kLetters, 52, &letters);
    GetTextMetricsW(dc.Get(), &metrics);
    return {AverageCharWidth(letters.cx), metrics.tmHeight};
}

}  // namespace wsse
