// The settings dialog's Download button, as a run would meet it:
//   download_button_probe click <address>
//     opens the settings dialog of the module named in ORBELLE_SCR, owned by a
//     window of its own, tells it that a newer release is at <address>, presses
//     Download, and prints "dialog=<ok|cancel> owner_closed=<0|1>"; exit code 0
//     when the dialog ended with Cancel and its owner was asked to close.
//   download_button_probe record <file> <address>
//     stands in for the web browser: writes the address it was given to <file>.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>

#include "engine/win32/config/engine_config.h"
#include "engine/win32/system/handle.h"
#include "engine/win32/dialog/settings_dialog.h"
#include "engine/win32/dialog/settings_dialog_ids.h"
#include "engine/win32/dialog/update_check.h"
#include "tests/support/settings_dialog_support.h"

namespace {

bool ownerClosed = false;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        ownerClosed = true;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::wstring ButtonText(HWND dialog) {
    wchar_t text[128] = {};
    GetDlgItemTextW(dialog, IDC_CHECK_UPDATES, text, 128);
    return text;
}

// On the dialog's side: a newer release at address, then a press of Download.
void PressDownload(const std::wstring& title, const std::wstring& address) {
    HWND dialog = nullptr;
    for (int i = 0; i < 500 && !dialog; ++i, Sleep(10)) dialog = FindWindowW(nullptr, title.c_str());
    if (!dialog) return;
    auto* info = new wsse::UpdateInfo{};  // the dialog frees it
    wcsncpy(info->version, L"10.10.10", wsse::kUpdateVersionCapacity - 1);
    wcsncpy(info->url, address.c_str(), wsse::kUpdateUrlCapacity - 1);
    PostMessageW(dialog, wsse::UpdateResultMessage, wsse::UpdateIsAvailable, reinterpret_cast<LPARAM>(info));
    for (int i = 0; i < 500 && ButtonText(dialog) != L"&Download"; ++i) Sleep(10);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_CHECK_UPDATES, BN_CLICKED), 0);
}

int Click(const wchar_t* address) {
    wsse::UniqueModule module = wsse::testing_support::LoadModuleForSettingsDialog();
    if (!module) return 3;

    WNDCLASSW ownerClass{};
    ownerClass.lpfnWndProc = OwnerProc;
    ownerClass.hInstance = GetModuleHandleW(nullptr);
    ownerClass.lpszClassName = L"DownloadProbeOwner";
    RegisterClassW(&ownerClass);
    wsse::UniqueWindow owner(CreateWindowExW(0, ownerClass.lpszClassName, L"Probe run", WS_POPUP, 0, 0, 10, 10,
                                             nullptr, nullptr, ownerClass.hInstance, nullptr));

    wsse::EngineConfig config;
    config.productName = L"DownloadProbe";
    config.updateHost = L"localhost";  // nothing listens on 443 here: the dialog's own check fails at once
    config.updatePath = L"/";
    config.hasUpdateCheck = true;
    config.settingsDialogId = 101;
    wsse::EngineSettings settings{false, true, true, true};

    std::thread driver(PressDownload, std::wstring(L"DownloadProbe Settings"), std::wstring(address));
    bool confirmed = wsse::ShowSettingsDialog(module.Get(), owner.Get(), config, settings, nullptr);
    driver.join();
    MSG message{};
    for (int i = 0; i < 100 && !ownerClosed; ++i, Sleep(10)) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    std::printf("dialog=%s owner_closed=%d\n", confirmed ? "ok" : "cancel", ownerClosed ? 1 : 0);
    return !confirmed && ownerClosed ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wcscmp(argv[1], L"click") == 0) return Click(argv[2]);
    if (argc == 4 && std::wcscmp(argv[1], L"record") == 0) return wsse::testing_support::RecordOpenedAddress(argv[2], argv[3]);
    std::fprintf(stderr, "usage: download_button_probe click <address> | record <file> <address>\n");
    return 2;
}
