// The settings dialog as the product shows it (the module's template, the fractal content's section),
// laid out for the texts of every language and every state of its update line.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/resource.h"
#include "engine/dialog/colour_contrast.h"
#include "engine/text/text_format.h"
#include "engine/text/ui_text.h"
#include "engine/win32/config/engine_config.h"
#include "engine/win32/system/handle.h"
#include "engine/win32/dialog/settings_dialog.h"
#include "engine/win32/dialog/update_check.h"
#include "fractal/content/content_text.h"
#include "fractal/win32/fractal_content.h"
#include "tests/support/settings_dialog_support.h"

namespace {

using namespace wsse;

std::wstring TextOf(HWND control) {
    wchar_t text[512] = {};
    GetWindowTextW(control, text, 512);
    return text;
}

std::wstring ClassOf(HWND control) {
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    return name;
}

std::string Utf8(const std::wstring& text) {
    char utf8[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

RECT BoxInDialog(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The rectangle the control's text takes, drawn as the control draws it: a static wraps at its
// width, a button keeps one line.
RECT TextExtent(HWND control, int wrapWidth) {
    WindowDc dc(control);
    SelectScope font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    const std::wstring text = TextOf(control);
    RECT rect{0, 0, wrapWidth, 0};
    const UINT wrap = ClassOf(control) == L"Static" ? DT_WORDBREAK | DT_EXPANDTABS : DT_SINGLELINE;
    DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | wrap);
    return rect;
}

// Room a button takes beside its text: a check box's mark and the gap after it, a push button's
// frame and focus rectangle on both sides.
int ButtonFrame(HWND button) {
    const LONG type = GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX) return GetSystemMetrics(SM_CXMENUCHECK) + 3;
    return 6;
}

void ExpectTextWhole(HWND control) {
    const std::wstring type = ClassOf(control);
    if (TextOf(control).empty() || (type != L"Static" && type != L"Button")) return;
    RECT client{};
    GetClientRect(control, &client);
    const int frame = type == L"Button" ? ButtonFrame(control) : 0;
    const RECT text = TextExtent(control, client.right - frame);
    EXPECT_LE(text.right + frame, client.right) << "too narrow: control " << GetDlgCtrlID(control);
    EXPECT_LE(text.bottom, client.bottom) << "too low: control " << GetDlgCtrlID(control);
}

// Every visible static, check box and button holds its text; no two visible controls overlap, and all
// lie inside the dialog.
void ExpectLaidOut(HWND dialog, const std::wstring& status) {
    SCOPED_TRACE(testing::Message() << "update line \"" << Utf8(status) << "\"");
    RECT client{};
    GetClientRect(dialog, &client);
    std::vector<HWND> visible;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) visible.push_back(child);  // the dialog is not shown yet
    for (size_t i = 0; i < visible.size(); ++i) {
        ExpectTextWhole(visible[i]);
        const RECT a = BoxInDialog(visible[i]);
        // (The etched line below the header is as wide as the template, which wine rounds a pixel or two
        // wider than the client area; it holds no text.)
        if (!TextOf(visible[i]).empty()) {
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= client.right && a.bottom <= client.bottom)
                << "outside the dialog: control " << GetDlgCtrlID(visible[i]);
        }
        for (size_t j = i + 1; j < visible.size(); ++j) {
            const RECT b = BoxInDialog(visible[j]);
            RECT overlap{};
            EXPECT_FALSE(IntersectRect(&overlap, &a, &b))
                << "controls " << GetDlgCtrlID(visible[i]) << " and " << GetDlgCtrlID(visible[j]) << " overlap";
        }
    }
}

// What a test does with the dialog once it is initialised, on the dialog's own thread; the dialog is
// cancelled after it.
using DialogScript = void (*)(HWND dialog);
DialogScript runningScript = nullptr;

// Runs the script right after the dialog's initialisation, before any posted message (such as the
// result of the dialog's own update check) reaches it.
LRESULT CALLBACK AfterSentMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_INITDIALOG && runningScript) {
        DialogScript script = std::exchange(runningScript, nullptr);
        script(sent->hwnd);
        PostMessageW(sent->hwnd, WM_COMMAND, IDCANCEL, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct HookTraits {
    using Handle = HHOOK;
    static HHOOK Invalid() { return nullptr; }
    static void Close(HHOOK hook) { UnhookWindowsHookEx(hook); }
};

EngineConfig ProductConfig() { return testing_support::SettingsDialogConfig(L"Orbelle"); }

// Opens the product's dialog with the content's section and runs the script in it.
void RunDialog(const EngineConfig& config, EngineSettings settings, DialogScript script) {
    Unique<HookTraits> hook(SetWindowsHookExW(WH_CALLWNDPROCRET, AfterSentMessage, nullptr, GetCurrentThreadId()));
    ASSERT_TRUE(hook);
    UniqueModule module = testing_support::LoadModuleForSettingsDialog();
    ASSERT_TRUE(module);
    fractal::FractalContent content;
    runningScript = script;
    ShowSettingsDialog(module.Get(), nullptr, config, settings, &content);
    EXPECT_EQ(runningScript, nullptr) << "the dialog never opened";
    runningScript = nullptr;
}

void ExpectStatus(HWND dialog, const std::wstring& status) {
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_UPDATE_STATUS)), status);
    ExpectLaidOut(dialog, status);
}

// The colour-style list, moved with the section, still opens onto all six styles below its box.
void ExpectListOpensWhole(HWND dialog) {
    RECT open{};
    SendDlgItemMessageW(dialog, IDC_COLOR_STYLE, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&open));
    const int box = BoxInDialog(GetDlgItem(dialog, IDC_COLOR_STYLE)).bottom -
                    BoxInDialog(GetDlgItem(dialog, IDC_COLOR_STYLE)).top;
    const int item = static_cast<int>(SendDlgItemMessageW(dialog, IDC_COLOR_STYLE, CB_GETITEMHEIGHT, 0, 0));
    EXPECT_GE(open.bottom - open.top, box + 6 * item) << "the list's open height was lost";
}

// The deep-dives check box shows as the section's last row: below the colour-style list, in line with the
// section's labels, above the update group.
void ExpectDeepDivesBoxBelowTheList(HWND dialog) {
    HWND box = GetDlgItem(dialog, IDC_DEEP_DIVES);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(GetWindowLongW(box, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(TextOf(box), fractal::GetContentText(fractal::DeepDivesLabel));
    const RECT shown = BoxInDialog(box);
    EXPECT_EQ(shown.left, BoxInDialog(GetDlgItem(dialog, IDC_COLOR_STYLE_LABEL)).left);
    EXPECT_GE(shown.top, BoxInDialog(GetDlgItem(dialog, IDC_COLOR_STYLE)).bottom);
    EXPECT_LT(shown.bottom, BoxInDialog(GetDlgItem(dialog, IDC_UPDATE_GROUP)).top);
}

// The update line through every text it can show, as the update check's results bring them.
void WalkTheUpdateLine(HWND dialog) {
    ExpectStatus(dialog, GetUiText(UpdateChecking));
    SendMessageW(dialog, UpdateResultMessage, UpdateCheckFailed, 0);
    ExpectStatus(dialog, GetUiText(UpdateFailed));
    SendMessageW(dialog, UpdateResultMessage, UpdateIsLatest, 0);
    ExpectStatus(dialog, GetUiText(UpdateLatest));
    auto* info = new UpdateInfo{};  // the dialog frees it
    wcscpy(info->version, L"10.10.10");
    wcscpy(info->url, L"file:///not-a-web-page");  // the button then checks again instead of opening it
    SendMessageW(dialog, UpdateResultMessage, UpdateIsAvailable, reinterpret_cast<LPARAM>(info));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_CHECK_UPDATES)), GetUiText(UpdateDownload));
    ExpectStatus(dialog, FormatText(GetUiText(UpdateAvailable), {L"10.10.10"}));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_CHECK_UPDATES, BN_CLICKED), 0);
    ExpectStatus(dialog, GetUiText(UpdateChecking));
    ExpectListOpensWhole(dialog);
    ExpectDeepDivesBoxBelowTheList(dialog);
}

class SettingsDialogFit : public ::testing::TestWithParam<UiLanguage> {
protected:
    void SetUp() override { SetCurrentUiLanguage(GetParam()); }
    void TearDown() override { SetCurrentUiLanguage(English); }
};

TEST_P(SettingsDialogFit, EveryTextIsWholeAndNoControlsOverlap) {
    RunDialog(ProductConfig(), EngineSettings{false, true, true, true}, WalkTheUpdateLine);
}

std::string LanguageName(const ::testing::TestParamInfo<UiLanguage>& info) {
    static const char* const names[] = {"English", "Korean", "Japanese", "Chinese", "German", "French", "Spanish"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, SettingsDialogFit,
                         ::testing::Values(English, Korean, Japanese, Chinese, German, French, Spanish), LanguageName);

// What one opening of the dialog showed.
struct Opened {
    int clientWidth = 0, clientHeight = 0;
    int okRightMargin = 0, updateButtonRightMargin = 0;
    int contentTop = 0, okTop = 0;
    bool forceCpuChecked = false, clockChecked = false;
    int aboveContent = 0;  // the overlay, clock and rendering bands, in pixels
    int update = 0;        // the update group's band
};
Opened opened;

void NoteWhatOpened(HWND dialog) {
    ExpectLaidOut(dialog, L"(as opened)");
    RECT client{};
    GetClientRect(dialog, &client);
    opened.clientWidth = client.right;
    opened.clientHeight = client.bottom;
    opened.okRightMargin = client.right - BoxInDialog(GetDlgItem(dialog, IDOK)).right;
    opened.updateButtonRightMargin = client.right - BoxInDialog(GetDlgItem(dialog, IDC_CHECK_UPDATES)).right;
    opened.contentTop = BoxInDialog(GetDlgItem(dialog, IDC_CONTENT_GROUP)).top;
    opened.okTop = BoxInDialog(GetDlgItem(dialog, IDOK)).top;
    opened.forceCpuChecked = IsDlgButtonChecked(dialog, IDC_FORCE_CPU) == BST_CHECKED;
    opened.clockChecked = IsDlgButtonChecked(dialog, IDC_SHOW_CLOCK) == BST_CHECKED;
    // Where the template has them: the overlay and clock boxes' rows, the rendering group, the update group.
    RECT overlayAndClock{0, 75, 0, 101}, rendering{0, 120, 0, 148}, update{0, 216, 0, SETTINGS_LINKS_TOP};
    for (RECT* band : {&overlayAndClock, &rendering, &update}) MapDialogRect(dialog, band);
    opened.aboveContent = overlayAndClock.bottom - overlayAndClock.top + rendering.bottom - rendering.top;
    opened.update = update.bottom - update.top;
}

TEST(SettingsDialogSize, HiddenControlsGiveTheirRoomBackAndKeepTheirState) {
    EngineConfig everything = ProductConfig();
    everything.hasGpuRenderer = true;
    RunDialog(everything, EngineSettings{true, true, true, true}, NoteWhatOpened);
    const Opened full = opened;
    EXPECT_TRUE(full.forceCpuChecked);

    EngineConfig nothing = ProductConfig();
    nothing.hasInfoOverlay = nothing.hasClock = nothing.hasUpdateCheck = false;
    RunDialog(nothing, EngineSettings{true, true, true, true}, NoteWhatOpened);
    const int hidden = full.aboveContent + full.update;
    EXPECT_EQ(opened.clientHeight, full.clientHeight - hidden) << "the dialog shrinks by the hidden bands";
    EXPECT_EQ(opened.contentTop, full.contentTop - full.aboveContent) << "the content's section moves up";
    EXPECT_EQ(opened.okTop, full.okTop - hidden);
    EXPECT_TRUE(opened.forceCpuChecked) << "a hidden check box keeps its state";
    EXPECT_TRUE(opened.clockChecked);
}

TEST(SettingsDialogSize, ATextTooWideForTheTemplateWidensTheDialog) {
    RunDialog(ProductConfig(), EngineSettings{false, true, true, true}, NoteWhatOpened);
    const Opened usual = opened;
    EngineConfig longName = ProductConfig();
    longName.productName = L"Orbelle, with a name far wider than the header was ever drawn for";
    RunDialog(longName, EngineSettings{false, true, true, true}, NoteWhatOpened);  // the header whole
    EXPECT_GT(opened.clientWidth, usual.clientWidth);
    EXPECT_EQ(opened.clientHeight, usual.clientHeight);
    EXPECT_EQ(opened.okRightMargin, usual.okRightMargin) << "OK and Cancel move with the right edge";
    EXPECT_EQ(opened.updateButtonRightMargin, usual.updateButtonRightMargin);
}

// The texts of the header and the links band as the screen shows them, in the scheme of the moment
// and in a high-contrast black one: each keeps its contrast against its band, and the band is the
// scheme's window colour.
struct ShownText {
    Rgb band, text;  // the colour seen most often, and the one farthest from it
};

Rgb PixelRgb(uint32_t bgrx) { return {uint8_t(bgrx >> 16), uint8_t(bgrx >> 8), uint8_t(bgrx)}; }

ShownText ShownOnScreen(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    WindowDc screen(nullptr);
    UniqueMemoryDc memory(CreateCompatibleDC(screen.Get()));
    {
        SelectScope select(memory.Get(), bitmap.Get());
        BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), rect.left, rect.top, SRCCOPY);
    }
    const auto* pixels = static_cast<const uint32_t*>(bits);
    std::map<uint32_t, int> seen;
    for (int i = 0; i < width * height; ++i) ++seen[pixels[i] & 0xFFFFFF];
    uint32_t band = seen.begin()->first;
    for (const auto& [colour, count] : seen)
        if (count > seen.at(band)) band = colour;
    Rgb text = PixelRgb(band);
    for (const auto& [colour, count] : seen)
        if (ContrastRatio(PixelRgb(colour), PixelRgb(band)) > ContrastRatio(text, PixelRgb(band))) text = PixelRgb(colour);
    return {PixelRgb(band), text};
}

void ShowPainted(HWND dialog) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
    for (int i = 0; i < 20; ++i) {  // let the display server show what was drawn
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(20);
    }
}

void ExpectBandTextsReadable(HWND dialog, const char* scheme) {
    ShowPainted(dialog);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // The donation line is links alone, in the scheme's link colour, which the dialog cannot choose:
    // Wine's usual one reads at 3.1:1 on white (Windows' at 5.7:1). The underline marks them too, so
    // they are held to the 3:1 of text that stands out otherwise; the texts the dialog colours, to 4.5:1.
    const std::pair<int, double> texts[] = {{IDC_HEADER, kReadableContrast}, {IDC_CREDIT_LINK, kReadableContrast},
                                            {IDC_SUPPORT_LINE, kReadableContrast}, {IDC_DONATE_LINK, 3.0}};
    for (auto [id, least] : texts) {
        const ShownText shown = ShownOnScreen(GetDlgItem(dialog, id));
        EXPECT_EQ(RGB(shown.band.r, shown.band.g, shown.band.b), window) << scheme << ": band of control " << id;
        EXPECT_GE(ContrastRatio(shown.text, shown.band), least) << scheme << ": text of control " << id;
    }
}

// The colours of the usual high-contrast black scheme.
constexpr std::pair<int, COLORREF> kHighContrastBlack[] = {
    {COLOR_WINDOW, RGB(0, 0, 0)},          {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(0, 0, 0)},         {COLOR_BTNTEXT, RGB(255, 255, 255)},
    {COLOR_HOTLIGHT, RGB(255, 255, 0)},    {COLOR_HIGHLIGHT, RGB(26, 235, 255)},
    {COLOR_HIGHLIGHTTEXT, RGB(0, 0, 0)},   {COLOR_GRAYTEXT, RGB(63, 242, 63)},
    {COLOR_3DFACE, RGB(0, 0, 0)},
};

void SetScheme(const std::vector<std::pair<int, COLORREF>>& colours) {
    std::vector<INT> indices;
    std::vector<COLORREF> values;
    for (auto [index, value] : colours) {
        indices.push_back(index);
        values.push_back(value);
    }
    SetSysColors(static_cast<int>(indices.size()), indices.data(), values.data());
}

void CheckBothSchemes(HWND dialog) {
    ExpectBandTextsReadable(dialog, "usual scheme");
    std::vector<std::pair<int, COLORREF>> usual, black(std::begin(kHighContrastBlack), std::end(kHighContrastBlack));
    for (auto [index, value] : kHighContrastBlack) usual.push_back({index, GetSysColor(index)});
    SetScheme(black);  // the dialog hears of it as of any change of scheme
    ExpectBandTextsReadable(dialog, "high-contrast black");
    SetScheme(usual);
}

TEST(SettingsDialogColours, HeaderAndLinksKeepTheirContrastInEveryScheme) {
    RunDialog(ProductConfig(), EngineSettings{false, true, true, true}, CheckBothSchemes);
}

// Moving to a monitor of another DPI: the dialog makes its fonts again and lays itself out as if it
// had opened there, and a later fit (a new update status) keeps to the new DPI.
constexpr int kOtherDpi = 144;

// Every control's rectangle and the client size, one line each, to compare two dialogs.
std::string LayoutOf(HWND dialog) {
    std::ostringstream layout;
    RECT client{};
    GetClientRect(dialog, &client);
    layout << "client " << client.right << " " << client.bottom << "\n";
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT box = BoxInDialog(child);
        layout << GetDlgCtrlID(child) << " " << box.left << " " << box.top << " " << box.right << " " << box.bottom
               << "\n";
    }
    return layout.str();
}

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

std::string layoutSeen;

void NoteLayoutAfterAStatus(HWND dialog) {
    SendMessageW(dialog, UpdateResultMessage, UpdateIsLatest, 0);
    ExpectLaidOut(dialog, GetUiText(UpdateLatest));
    layoutSeen = LayoutOf(dialog);
}

void MoveToTheOtherDpi(HWND dialog) {
    RECT window{};
    GetWindowRect(dialog, &window);
    RECT suggested{window.left, window.top, window.left + (window.right - window.left) * kOtherDpi / 96,
                   window.top + (window.bottom - window.top) * kOtherDpi / 96};
    SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(kOtherDpi, kOtherDpi), reinterpret_cast<LPARAM>(&suggested));
    NoteLayoutAfterAStatus(dialog);
    const int height = -MulDiv(9, kOtherDpi, 72);  // the template's 9 points
    EXPECT_EQ(FontOf(GetDlgItem(dialog, IDC_SHOW_CLOCK)).lfHeight, height);
    EXPECT_EQ(FontOf(GetDlgItem(dialog, IDC_ZOOM_SPEED_LABEL)).lfHeight, height);
    EXPECT_EQ(FontOf(GetDlgItem(dialog, IDC_HEADER)).lfHeight, height * 3 / 2);
    for (int id : {IDC_DISPLAY_GROUP, IDC_UPDATE_GROUP, IDC_CONTENT_GROUP}) {
        EXPECT_EQ(FontOf(GetDlgItem(dialog, id)).lfHeight, height) << "title " << id;
        EXPECT_EQ(FontOf(GetDlgItem(dialog, id)).lfWeight, FW_BOLD) << "title " << id;
    }
}

bool AtDpi(int dpi) {
    WindowDc screen(nullptr);
    return GetDeviceCaps(screen.Get(), LOGPIXELSX) == dpi;
}

// The layout a dialog opened at the other DPI has, noted for the test below by a run of this program
// at that DPI (tests/e2e/test_settings_dialog_dpi.sh).
TEST(SettingsDialogDpi, NotesTheLayoutAsOpened) {
    const char* note = std::getenv("ORBELLE_DPI_NOTE");
    if (!note) GTEST_SKIP() << "only for a run at another DPI";
    RunDialog(ProductConfig(), EngineSettings{false, true, true, true}, NoteLayoutAfterAStatus);
    std::ofstream(note) << layoutSeen;
}

TEST(SettingsDialogDpi, MovingToAnotherDpiLaysOutAsOpenedThere) {
    if (!AtDpi(96)) GTEST_SKIP() << "moves from 96 DPI";
    RunDialog(ProductConfig(), EngineSettings{false, true, true, true}, MoveToTheOtherDpi);
    if (const char* reference = std::getenv("ORBELLE_DPI_REFERENCE")) {
        std::ifstream in(reference);
        std::stringstream opened;
        opened << in.rdbuf();
        ASSERT_FALSE(opened.str().empty()) << "no layout noted at " << kOtherDpi << " DPI";
        EXPECT_EQ(layoutSeen, opened.str());
    }
}

}  // namespace
