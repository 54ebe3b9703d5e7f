// The settings dialog from the keyboard, as a user without a mouse meets it:
//   link_keys_probe keys
//     opens the settings dialog of the module named in ORBELLE_SCR with the fractal content's
//     section and types into it: Tab round the dialog, printing "link <address>" for every link
//     that takes the focus and "after the links <control id>" for the control Tab leaves them for; Alt and each label's key, printing "key <letter> <control id>" for the
//     control that then has the focus ("power box <0|1>" and "deep box <0|1>" after, the power and
//     deep-dives check boxes' states);
//     Enter on the site link and Space on the first donation
//     link, printing "opened <address>" for each. The dialog is then cancelled.
//   link_keys_probe record <file> <address>
//     stands in for the web browser: adds the address it was given to <file>.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <set>
#include <string>
#include <thread>

#include "engine/win32/config/engine_config.h"
#include "engine/win32/system/handle.h"
#include "engine/win32/dialog/settings_dialog.h"
#include "engine/win32/dialog/settings_dialog_ids.h"
#include "fractal/win32/fractal_content.h"
#include "fractal/win32/settings_section_ids.h"
#include "tests/support/settings_dialog_support.h"

namespace {

constexpr wchar_t kSiteLink[] = L"https://orbelle.app";
constexpr wchar_t kDonationLink[] = L"https://ko-fi.com/orbelle";

// The dialog back in front (the browser started a moment ago may have taken the keyboard).
void BringBack(HWND dialog) {
    for (int i = 0; i < 50 && GetForegroundWindow() != dialog; ++i, Sleep(100)) SetForegroundWindow(dialog);
}

HWND typedInto = nullptr;

// One key, typed into the dialog.
void Press(WORD key, bool withAlt = false) {
    BringBack(typedInto);
    INPUT inputs[4] = {};
    int count = 0;
    auto add = [&](WORD vk, DWORD flags) {
        inputs[count].type = INPUT_KEYBOARD;
        inputs[count].ki.wVk = vk;
        inputs[count].ki.dwFlags = flags;
        ++count;
    };
    if (withAlt) add(VK_MENU, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (withAlt) add(VK_MENU, KEYEVENTF_KEYUP);
    SendInput(count, inputs, sizeof(INPUT));
    Sleep(150);  // the dialog's thread handles the keys
}

HWND FocusOf(HWND dialog) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) ? info.hwndFocus : nullptr;
}

// The address of the link that has the focus inside the focused link control, or "".
std::wstring FocusedLink(HWND dialog) {
    HWND focus = FocusOf(dialog);
    const int id = focus ? GetDlgCtrlID(focus) : 0;
    if (id != IDC_CREDIT_LINK && id != IDC_DONATE_LINK) return L"";
    for (int i = 0; i < 16; ++i) {
        LITEM item{};
        item.mask = LIF_ITEMINDEX | LIF_STATE | LIF_URL;
        item.iLink = i;
        item.stateMask = LIS_FOCUSED;
        if (!SendMessageW(focus, LM_GETITEM, 0, reinterpret_cast<LPARAM>(&item))) break;
        if (item.state & LIS_FOCUSED) return item.szUrl;
    }
    return L"";
}

bool TabTo(HWND dialog, const wchar_t* address) {
    for (int i = 0; i < 40; ++i, Press(VK_TAB))
        if (FocusedLink(dialog) == address) return true;
    return false;
}

void Type(const std::wstring& title) {
    HWND dialog = nullptr;
    for (int i = 0; i < 500 && !dialog; ++i, Sleep(10)) dialog = FindWindowW(nullptr, title.c_str());
    if (!dialog) return;
    typedInto = dialog;

    std::set<std::wstring> reached;
    bool wasOnLink = false, left = false;
    for (int i = 0; i < 40; ++i, Press(VK_TAB)) {
        const std::wstring link = FocusedLink(dialog);
        if (!link.empty() && reached.insert(link).second) std::printf("link %ls\n", link.c_str());
        const int id = GetDlgCtrlID(FocusOf(dialog));
        if (id != IDC_CREDIT_LINK && id != IDC_DONATE_LINK && wasOnLink && !left) {
            std::printf("after the links %d\n", id);
            left = true;
        }
        wasOnLink = id == IDC_CREDIT_LINK || id == IDC_DONATE_LINK;
    }
    for (char key : {'Z', 'S', 'L', 'V'}) {
        Press(static_cast<WORD>(key), true);
        std::printf("key %c %d\n", key, GetDlgCtrlID(FocusOf(dialog)));
    }
    // A check box's key also ticks it.
    std::printf("power box %u\n", IsDlgButtonChecked(dialog, IDC_FOLLOW_POWER_PLAN));
    std::printf("deep box %u\n", IsDlgButtonChecked(dialog, IDC_DEEP_DIVES));
    if (TabTo(dialog, kSiteLink)) {
        Press(VK_RETURN);
        std::printf("opened %ls\n", kSiteLink);
    }
    if (TabTo(dialog, kDonationLink)) {
        Press(VK_SPACE);
        std::printf("opened %ls\n", kDonationLink);
    }
    std::fflush(stdout);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

int Keys() {
    wsse::UniqueModule module = wsse::testing_support::LoadModuleForSettingsDialog();
    if (!module) return 3;
    const wsse::EngineConfig config = wsse::testing_support::SettingsDialogConfig(L"LinkKeysProbe");
    wsse::EngineSettings settings{false, true, true, true};
    fractal::FractalContent content;
    std::thread driver(Type, std::wstring(L"LinkKeysProbe Settings"));
    wsse::ShowSettingsDialog(module.Get(), nullptr, config, settings, &content);
    driver.join();
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wcscmp(argv[1], L"keys") == 0) return Keys();
    if (argc == 4 && std::wcscmp(argv[1], L"record") == 0) return wsse::testing_support::RecordOpenedAddress(argv[2], argv[3]);
    std::fprintf(stderr, "usage: link_keys_probe keys | record <file> <address>\n");
    return 2;
}
