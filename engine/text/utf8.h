#pragma once
#include <string>
#include <string_view>

namespace wsse {

// Converts UTF-8 to a wide string: UTF-16 (with surrogate pairs) where wchar_t
// has 16 bits, UTF-32 where it has 32. Malformed sequences, overlong forms,
// surrogate code points and values past U+10FFFF each become U+FFFD.
std::wstring Utf8ToWide(std::string_view text);

// The reverse, for drawing libraries that take UTF-8: a wide string (UTF-16
// or UTF-32 as above) to UTF-8. Unpaired surrogates and values past U+10FFFF
// each become U+FFFD.
std::string WideToUtf8(std::wstring_view text);

}  // namespace wsse
