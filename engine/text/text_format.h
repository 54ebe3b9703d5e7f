#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace wsse {

// One argument of FormatText. Texts of the UI tables are printf-style formats
// whose %s always means a wide string, on every platform, so they are formatted
// here rather than by the C library (whose %s differs between Windows and glibc).
class TextArg {
public:
    TextArg(int v) : kind_(Kind::Signed), signed_(v) {}
    TextArg(long v) : kind_(Kind::Signed), signed_(v) {}
    TextArg(long long v) : kind_(Kind::Signed), signed_(v) {}
    TextArg(unsigned v) : kind_(Kind::Unsigned), unsigned_(v) {}
    TextArg(unsigned long v) : kind_(Kind::Unsigned), unsigned_(v) {}
    TextArg(unsigned long long v) : kind_(Kind::Unsigned), unsigned_(v) {}
    TextArg(double v) : kind_(Kind::Real), real_(v) {}
    TextArg(const wchar_t* v) : kind_(Kind::Text), text_(v ? v : L"") {}

    enum class Kind { Signed, Unsigned, Real, Text };
    Kind kind() const { return kind_; }
    long long AsSigned() const;
    unsigned long long AsUnsigned() const;
    double AsReal() const;
    const wchar_t* AsText() const { return kind_ == Kind::Text ? text_ : L""; }

private:
    Kind kind_;
    long long signed_ = 0;
    unsigned long long unsigned_ = 0;
    double real_ = 0;
    const wchar_t* text_ = L"";
};

// Formats a printf-style wide format: flags, width, precision and the length
// letters l, ll, h (and z, I, I32, I64) are understood; conversions d i u x X f e g c s
// and %%. Widths and precisions above 4096 count as 4096.
// A missing argument formats as nothing; extra arguments are ignored.
std::wstring FormatText(const wchar_t* format, std::initializer_list<TextArg> args);

// Copies text into a buffer of capacity units, always terminated (when capacity > 0).
// Returns the number of characters written, or -1 when the text had to be cut.
int CopyText(wchar_t* buffer, int capacity, std::wstring_view text);

// FormatText into a bounded buffer; result as for CopyText.
int FormatInto(wchar_t* buffer, int capacity, const wchar_t* format, std::initializer_list<TextArg> args);

// The conversions of a format in order, each as its full specification without
// the percent sign (for example L"s", L".0f", L"lu"); %% is not listed.
std::vector<std::wstring> FormatPlaceholders(const wchar_t* format);

}  // namespace wsse
