// The settings dialog's update line through its states, driven by the results a check posts.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/win32/config/engine_config.h"
#include "engine/win32/system/handle.h"
#include "engine/win32/dialog/settings_dialog.h"
#include "engine/win32/dialog/settings_dialog_ids.h"
#include "engine/win32/dialog/update_check.h"
#include "tests/support/module_path.h"

namespace wsse {
namespace {

constexpr int kStatus = IDC_UPDATE_STATUS;
constexpr int kButton = IDC_CHECK_UPDATES;

// Longer texts are cut to 255 characters. The zeroed buffer gives an empty text if the control
// cannot be read.
std::wstring Text(HWND dialog, int id) {
    wchar_t text[256] = {};
    GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

// Polls up to 500 times with 10 ms between reads, so it gives up after some five seconds. Each
// read is answered by the dialog's thread, which must be handling messages meanwhile.
bool WaitForText(HWND dialog, int id, const std::wstring& wanted) {
    for (int i = 0; i < 500; ++i, Sleep(10))
        if (Text(dialog, id) == wanted) return true;
    return false;
}

// The record's address travels in the LPARAM and is not freed here: ownership leaves with the
// message. wcscpy checks no length, so url must fit the field.
void PostNewer(HWND dialog, const wchar_t* url) {
    auto* info = new UpdateInfo{};
    wcscpy(info->version, L"1.4.0");
    wcscpy(info->url, url);
    PostMessageW(dialog, UpdateResultMessage, UpdateIsAvailable, reinterpret_cast<LPARAM>(info));
}

TEST(SettingsDialogUpdateTest, ShowsEachResultAndOpensOnlyWebAddresses) {
    // Loaded as data, the module supplies its dialog resources without any of its code running.
    UniqueModule module(LoadLibraryExW(testing_support::ScreenSaverModulePath().c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(module);
    // The control classes must be registered before the dialog is created, or a template that uses
    // them cannot be built.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES | ICC_LINK_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);

    EngineConfig config;
    config.productName = L"UpdateLineTest";
    config.updateHost = L"localhost";  // nothing listens on 443 here: the dialog's own check fails at once
    config.updatePath = L"/";
    config.hasUpdateCheck = true;
    config.settingsDialogId = 101;
    EngineSettings settings{false, true, true, true};

    // ShowSettingsDialog blocks this thread until the dialog closes, so a second thread has to
    // play the user.
    std::thread driver([] {
        HWND dialog = nullptr;
        for (int i = 0; i < 500 && !dialog; ++i, Sleep(10)) dialog = FindWindowW(nullptr, L"UpdateLineTest Settings");
        if (!dialog) return;
        // The dialog's own check must finish first. Its failure would otherwise arrive later and
        // overwrite a posted result.
        EXPECT_TRUE(WaitForText(dialog, kStatus, L"Update check failed."));
        PostMessageW(dialog, UpdateResultMessage, UpdateIsLatest, 0);
        EXPECT_TRUE(WaitForText(dialog, kStatus, L"You have the latest version."));
        // A record whose address is not a web page: shown, but the button only checks again.
        PostNewer(dialog, L"file:///C:/windows/system32/calc.exe");
        EXPECT_TRUE(WaitForText(dialog, kStatus, L"New version v1.4.0 available!"));
        EXPECT_EQ(Text(dialog, kButton), L"&Download");
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kButton, BN_CLICKED), 0);
        // The new check can fail between two polls, so its final text is accepted as well as the
        // passing one.
        EXPECT_TRUE(WaitForText(dialog, kStatus, L"Checking for updates...") ||
                    Text(dialog, kStatus) == L"Update check failed.");
        EXPECT_TRUE(IsWindow(dialog)) << "the dialog closed as if it had opened the address";
        // Cancelling ends the modal call, which then returns false.
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    bool ok = ShowSettingsDialog(module.Get(), nullptr, config, settings, nullptr);
    driver.join();
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace wsse
