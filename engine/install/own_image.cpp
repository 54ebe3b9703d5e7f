#include "engine/install/own_image.h"

#include <algorithm>
#include <cwctype>

namespace wsse {

namespace {

bool SameNameNoCase(std::wstring_view a, std::wstring_view b) {
    return !a.empty() && a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return std::towupper(x) == std::towupper(y); });
}

// The part of a name behind a prefix, or nothing when it does not start with it.
std::wstring_view Behind(std::wstring_view name, std::wstring_view prefix) {
    return name.starts_with(prefix) ? name.substr(prefix.size()) : std::wstring_view{};
}

}  // namespace

bool ImageNameMatchesFile(std::wstring_view imageName, std::wstring_view fileNativeName,
                          std::wstring_view fileDosName) {
    if (SameNameNoCase(imageName, fileNativeName)) return true;
    const std::wstring_view imageDos = Behind(imageName, L"\\??\\");
    return SameNameNoCase(imageDos, Behind(fileDosName, L"\\\\?\\"));
}

}  // namespace wsse
