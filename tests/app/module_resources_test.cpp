// The resources of the built module, read from Orbelle.scr itself.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/win32/handle.h"

namespace {

std::wstring ModulePath() {
    const char* path = std::getenv("ORBELLE_SCR");
    if (!path) return L"Orbelle.scr";
    std::wstring wide(path, path + std::strlen(path));
    // CTest hands over a Unix path; wine maps it through the Z: drive.
    if (!wide.empty() && wide[0] == L'/') {
        for (wchar_t& c : wide) if (c == L'/') c = L'\\';
        wide = L"Z:" + wide;
    }
    return wide;
}

class ModuleResources : public ::testing::Test {
protected:
    void SetUp() override {
        module_.Reset(LoadLibraryExW(ModulePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        ASSERT_TRUE(module_) << "cannot load the module as data";
    }
    HMODULE Module() const { return module_.Get(); }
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
    ASSERT_GT(LoadStringW(Module(), 1, text, 64), 0);
    EXPECT_STREQ(text, L"Fractal");
}

TEST_F(ModuleResources, VersionIs1300) {
    std::wstring path = ModulePath();
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length));
    EXPECT_EQ(info->dwFileVersionMS, MAKELONG(3, 1));
    EXPECT_EQ(info->dwFileVersionLS, 0u);
    EXPECT_EQ(info->dwProductVersionMS, MAKELONG(3, 1));
    EXPECT_EQ(info->dwProductVersionLS, 0u);
}

TEST_F(ModuleResources, ManifestAsksForCommonControls6AndPerMonitorDpi) {
    std::string manifest = Resource(MAKEINTRESOURCEW(24), 1);  // RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("PerMonitor"), std::string::npos);
}

INT_PTR CALLBACK IdleDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(ModuleResources, SettingsDialogTemplateCreatesEveryControl) {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES | ICC_LINK_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    std::string tmpl = Resource(RT_DIALOG, 101);
    ASSERT_FALSE(tmpl.empty());
    wsse::UniqueWindow dialogWindow(CreateDialogIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()), nullptr, IdleDialogProc, 0));
    HWND dialog = dialogWindow.Get();
    ASSERT_NE(dialog, nullptr);
    const int ids[] = {1030, 1031, 1022, 1013, 1008, 1009, 1020, 1006, 1021, 1024, 1003,
                       1005, 1025, 1007, 1023, 1011, 1010, 1033, 1034, 1035, 1, 2};
    for (int id : ids) EXPECT_NE(GetDlgItem(dialog, id), nullptr) << "control " << id;

    wchar_t className[64] = {};
    GetClassNameW(GetDlgItem(dialog, 1003), className, 64);
    EXPECT_STREQ(className, L"msctls_trackbar32");
    GetClassNameW(GetDlgItem(dialog, 1007), className, 64);
    EXPECT_STREQ(className, L"ComboBox");
    wchar_t text[16] = {};
    GetDlgItemTextW(dialog, 1005, text, 16);
    EXPECT_STREQ(text, L"3");
    EXPECT_TRUE(GetWindowLongW(GetDlgItem(dialog, 1), GWL_STYLE) & BS_DEFPUSHBUTTON);
}

}  // namespace
