#pragma once
#include <string_view>

namespace wsse {

// True when a registered screen saver's path names the file fileName: the path's
// last component equals it, ignoring the case of ASCII letters (the product's file
// names are ASCII). The path should be expanded and in its long form, so that an
// 8.3 name or %SystemRoot% does not hide the file; "NotOrbelle.scr" does not name
// "Orbelle.scr". A null or empty fileName names nothing.
bool NamesScreenSaverFile(std::wstring_view registeredPath, const wchar_t* fileName);

// True when the registration belongs to this product: it names this edition's file
// or the other edition's (otherFileName may be null). Only then does an uninstall
// remove it and turn the screen saver off; another product's choice stays as it is.
bool IsOwnScreenSaver(std::wstring_view registeredPath, const wchar_t* fileName, const wchar_t* otherFileName);

}  // namespace wsse
