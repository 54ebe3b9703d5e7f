#pragma once
#include <cstdlib>
#include <cstring>
#include <string>

namespace wsse::testing_support {

// The built Orbelle.scr, which CTest names in ORBELLE_SCR as a Unix path: wine
// reaches it through the Z: drive.
inline std::wstring ScreenSaverModulePath() {
    const char* path = std::getenv("ORBELLE_SCR");
    std::wstring wide = path ? std::wstring(path, path + std::strlen(path)) : L"Orbelle.scr";
    if (!wide.empty() && wide[0] == L'/') {
        for (wchar_t& c : wide) {
            if (c == L'/') c = L'\\';
        }
        wide = L"Z:" + wide;
    }
    return wide;
}

}  // namespace wsse::testing_support
