// The settings dialog as the product shows it (the module's template, the fractal content's section),
// laid out for the texts of every language and every state of its update line.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/resource.h"
#include "engine/text_format.h"
#include "engine/ui_text.h"
#include "engine/win32/engine_config.h"
#include "engine/win32/handle.h"
#include "engine/win32/settings_dialog.h"
#include "engine/win32/update_check.h"
#include "fractal/win32/fractal_content.h"
#include "tests/support/module_path.h"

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

EngineConfig ProductConfig() {
    EngineConfig config;
    config.productName = L"Orbelle";
    config.updateHost = L"localhost";  // nothing listens on 443 here: the dialog's own check fails at once
    config.updatePath = L"/";
    config.hasInfoOverlay = true;
    config.hasClock = true;
    config.hasUpdateCheck = true;
    config.settingsDialogId = IDD_SETTINGS;
    return config;
}

// Opens the product's dialog with the content's section and runs the script in it.
void RunDialog(const EngineConfig& config, EngineSettings settings, DialogScript script) {
    Unique<HookTraits> hook(SetWindowsHookExW(WH_CALLWNDPROCRET, AfterSentMessage, nullptr, GetCurrentThreadId()));
    ASSERT_TRUE(hook);
    UniqueModule module(LoadLibraryExW(testing_support::ScreenSaverModulePath().c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(module);
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES | ICC_LINK_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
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
    RECT overlayAndClock{0, 75, 0, 101}, rendering{0, 104, 0, 132}, update{0, 184, 0, SETTINGS_LINKS_TOP};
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

}  // namespace
