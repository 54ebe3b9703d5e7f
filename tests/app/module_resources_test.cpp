// The resources of the built module, read from Orbelle.scr itself.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/resource.h"
#include "engine/win32/system/handle.h"
#include "tests/support/module_path.h"

namespace {

using wsse::testing_support::ScreenSaverModulePath;

// Each test gets its own mapping of the module, opened in SetUp before the test body runs, and
// reads resources through that one handle.
class ModuleResources : public ::testing::Test {
protected:
    void SetUp() override {
        // Mapped as data, the module runs no entry point and has no imports resolved, yet
        // FindResourceW and LoadStringW still work on the handle.
        module_.Reset(LoadLibraryExW(ScreenSaverModulePath().c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        ASSERT_TRUE(module_) << "cannot load the module as data";
    }
    HMODULE Module() const { return module_.Get(); }
    // Copies the resource's bytes, or returns an empty string when it is not found, so callers
    // assert on emptiness first. The explicit size matters: a dialog template is binary and holds
    // zero bytes that would cut a C string short.
    std::string Resource(const wchar_t* type, int id) const {
        HRSRC found = FindResourceW(Module(), MAKEINTRESOURCEW(id), type);
        if (!found) return {};
        HGLOBAL loaded = LoadResource(Module(), found);
        auto* data = static_cast<const char*>(LockResource(loaded));
        return std::string(data, SizeofResource(Module(), found));
    }

private:
    wsse::UniqueModule module_;
};

TEST_F(ModuleResources, DescriptionStringIsFractal) {
    wchar_t text[64] = {};
    // LoadStringW returns the number of characters copied, so 0 means that the string is missing.
    ASSERT_GT(LoadStringW(Module(), IDS_DESCRIPTION, text, 64), 0);
    EXPECT_STREQ(text, L"Fractal");
}

// This test program carries the project's version as well (VERSION_MAJOR, ...).
TEST_F(ModuleResources, VersionIsTheProjectVersion) {
    std::wstring path = ScreenSaverModulePath();
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    // The pointer received here leads into data, which must outlive every use of info.
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length));
    // MAKELONG takes the low word first. Version 1.2 with build 3 gives 0x00010002 for high and
    // 0x00030000 for low, the fourth part being 0.
    const DWORD high = MAKELONG(VERSION_MINOR, VERSION_MAJOR), low = MAKELONG(0, VERSION_BUILD);
    EXPECT_EQ(info->dwFileVersionMS, high);
    EXPECT_EQ(info->dwFileVersionLS, low);
    EXPECT_EQ(info->dwProductVersionMS, high);
    EXPECT_EQ(info->dwProductVersionLS, low);
}

TEST_F(ModuleResources, ManifestAsksForCommonControls6AndPerMonitorDpi) {
    std::string manifest = Resource(MAKEINTRESOURCEW(24), 1);  // RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("PerMonitor"), std::string::npos);
    // The manifest's version has four parts, so 1.2.3 is looked for as 1.2.3.0.
    const std::string ownVersion = "name=\"Orbelle.ScreenSaver\" version=\"" + std::to_string(VERSION_MAJOR) + "." +
                                   std::to_string(VERSION_MINOR) + "." + std::to_string(VERSION_BUILD) + ".0\"";
    EXPECT_NE(manifest.find(ownVersion), std::string::npos) << ownVersion;
}

// Returning TRUE for WM_INITDIALOG lets the system set the first focus; FALSE for the rest leaves
// them to the default handling. It fills in no control, so what the test reads comes from the
// template.
INT_PTR CALLBACK IdleDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(ModuleResources, SettingsDialogTemplateCreatesEveryControl) {
    // The control classes must be registered before the dialog is created, since creation normally
    // fails on a template that names an unknown class.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES | ICC_LINK_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    std::string tmpl = Resource(RT_DIALOG, IDD_SETTINGS);
    ASSERT_FALSE(tmpl.empty());
    wsse::UniqueWindow dialogWindow(CreateDialogIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()), nullptr, IdleDialogProc, 0));
    HWND dialog = dialogWindow.Get();
    ASSERT_NE(dialog, nullptr);
    const int ids[] = {IDC_HEADER,            IDC_HEADER_LINE,       IDC_DISPLAY_GROUP,     IDC_SHOW_CONTENT,
                       IDC_SHOW_INFO,         IDC_SHOW_CLOCK,        IDC_RENDERING_GROUP,   IDC_FORCE_CPU,
                       IDC_CONTENT_GROUP,     IDC_ZOOM_SPEED_LABEL,  IDC_ZOOM_SPEED,        IDC_ZOOM_SPEED_VALUE,
                       IDC_COLOR_STYLE_LABEL, IDC_COLOR_STYLE,       IDC_DEEP_DIVES,        IDC_UPDATE_GROUP,
                       IDC_UPDATE_STATUS,     IDC_CHECK_UPDATES,     IDC_CREDIT_LINK,       IDC_SUPPORT_LINE,
                       IDC_DONATE_LINK,       IDOK,                  IDCANCEL};
    for (int id : ids) EXPECT_NE(GetDlgItem(dialog, id), nullptr) << "control " << id;

    wchar_t className[64] = {};
    GetClassNameW(GetDlgItem(dialog, IDC_ZOOM_SPEED), className, 64);
    EXPECT_STREQ(className, L"msctls_trackbar32");
    GetClassNameW(GetDlgItem(dialog, IDC_COLOR_STYLE), className, 64);
    EXPECT_STREQ(className, L"ComboBox");
    // Button types are numbers within the masked bits, not separate flags, so the whole masked
    // value is compared.
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, IDC_DEEP_DIVES), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
    wchar_t text[16] = {};
    GetDlgItemTextW(dialog, IDC_ZOOM_SPEED_VALUE, text, 16);
    // No code has set this text: the 3 is the template's own.
    EXPECT_STREQ(text, L"3");
    EXPECT_TRUE(GetWindowLongW(GetDlgItem(dialog, IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON);
}

}  // namespace
