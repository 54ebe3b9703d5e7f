/*
 * Decides whether a registered path names one of two files by the part after its last slash or
 * backslash, so the folder plays no part.
 */
#include "engine/install/screen_saver_registration.h"

namespace wsse {

namespace {

// Folds A to Z only, whatever the locale; other letters must match exactly.
wchar_t FoldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

}  // namespace

bool NamesScreenSaverFile(std::wstring_view registeredPath, const wchar_t* fileName) {
    // Without this check an empty file name would match a path that ends in a separator.
    if (!fileName || !*fileName) return false;
    const size_t separator = registeredPath.find_last_of(L"\\/");
    const std::wstring_view name =
        separator == std::wstring_view::npos ? registeredPath : registeredPath.substr(separator + 1);
    const std::wstring_view wanted(fileName);
    if (name.size() != wanted.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (FoldAscii(name[i]) != FoldAscii(wanted[i])) return false;
    return true;
}

bool IsOwnScreenSaver(std::wstring_view registeredPath, const wchar_t* fileName, const wchar_t* otherFileName) {
    return NamesScreenSaverFile(registeredPath, fileName) || NamesScreenSaverFile(registeredPath, otherFileName);
}

}  // namespace wsse
