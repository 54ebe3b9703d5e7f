/*
 * Formats wide text by rebuilding each specification: ReadSpec takes it apart, and AppendArgument
 * hands numbers to snprintf under a length of its own choosing while cutting and padding texts
 * itself. The argument's stored kind, not the format, decides how its value is read, so a mismatch
 * converts instead of misreading memory. FormatPlaceholders walks a format by the same ReadSpec
 * and so sees the specifications that FormatText consumes arguments for.
 */
#include "engine/text/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <limits>

namespace wsse {

namespace {

// A double outside the integer's range cannot be converted (undefined behaviour): it saturates, NaN reads 0.
template <class Integer>
Integer SaturatingCast(double value) {
    // NaN fails both comparisons below and would reach the cast, so it goes first.
    if (std::isnan(value)) return 0;
    constexpr double kLow = static_cast<double>(std::numeric_limits<Integer>::min());
    constexpr double kHigh = static_cast<double>(std::numeric_limits<Integer>::max());
    if (value <= kLow) return std::numeric_limits<Integer>::min();
    // For the 64-bit types the maximum rounds up to 2^63 or 2^64 as a double, one past the range,
    // so equality has to saturate too.
    if (value >= kHigh) return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(value);
}

}  // namespace

long long TextArg::AsSigned() const {
    switch (kind_) {
    case Kind::Signed: return signed_;
    case Kind::Unsigned: return static_cast<long long>(unsigned_);
    case Kind::Real: return SaturatingCast<long long>(real_);
    default: return 0;
    }
}

unsigned long long TextArg::AsUnsigned() const {
    switch (kind_) {
    // A negative value wraps modulo 2^64; AppendArgument then masks it for the 32-bit lengths, so
    // -1 under %x prints ffffffff.
    case Kind::Signed: return static_cast<unsigned long long>(signed_);
    case Kind::Unsigned: return unsigned_;
    case Kind::Real: return SaturatingCast<unsigned long long>(real_);
    default: return 0;
    }
}

double TextArg::AsReal() const {
    switch (kind_) {
    case Kind::Signed: return static_cast<double>(signed_);
    case Kind::Unsigned: return static_cast<double>(unsigned_);
    case Kind::Real: return real_;
    default: return 0;
    }
}

namespace {

// The parts of one specification. flags, width and precision are narrow because they go back into
// an snprintf format; length is only compared and stays out of it.
struct Spec {
    std::string flags;
    std::string width;
    std::string precision;  // with its leading dot
    std::wstring length;
    wchar_t conversion = 0;
};

bool IsFlag(wchar_t c) { return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Widths and precisions are capped, so a stray huge number in a format can neither throw while
// being read nor ask for gigabytes of padding.
constexpr size_t kMaxField = 4096;

// Digits of a width or precision, capped at kMaxField and written back without leading zeros.
std::string ReadField(const wchar_t*& p) {
    size_t value = 0;
    // Capping at every digit keeps the product from overflowing while the whole run is still
    // consumed: 99999 goes 9, 99, 999, 4096, 4096.
    for (; IsDigit(*p); ++p) value = std::min(kMaxField, value * 10 + static_cast<size_t>(*p - L'0'));
    return std::to_string(value);
}

// The length letters, including the Windows forms I64 and I32 whose digits are not the conversion.
void ReadLength(const wchar_t*& p, std::wstring& length) {
    for (;;) {
        // p[2] is read only after p[1] matched, so the test never looks past the terminator.
        if (*p == L'I' && ((p[1] == L'6' && p[2] == L'4') || (p[1] == L'3' && p[2] == L'2'))) {
            length.append(p, 3);
            p += 3;
        } else if (*p == L'l' || *p == L'h' || *p == L'z' || *p == L'I') {
            length += *p++;
        } else {
            return;
        }
    }
}

// Reads a specification after '%'; returns the position after it, or null when malformed.
const wchar_t* ReadSpec(const wchar_t* p, Spec& spec) {
    while (IsFlag(*p)) spec.flags += static_cast<char>(*p++);
    // Leading zeros were already taken as flags: 08lX leaves the flag 0 and the width 8.
    if (IsDigit(*p)) spec.width = ReadField(p);
    if (*p == L'.') {
        ++p;
        spec.precision = '.';
        spec.precision += ReadField(p);
    }
    ReadLength(p, spec.length);
    if (!*p) return nullptr;
    spec.conversion = *p++;
    return p;
}

void AppendNarrow(std::wstring& out, const char* text) {
    // The step through unsigned char keeps a byte above 127 from being sign-extended where char is
    // signed.
    for (; *text; ++text) out += static_cast<wchar_t>(static_cast<unsigned char>(*text));
}

void AppendPadded(std::wstring& out, std::wstring_view text, const Spec& spec) {
    size_t width = spec.width.empty() ? 0 : std::stoul(spec.width);
    // A lone dot is precision 0, as in printf.
    if (!spec.precision.empty()) text = text.substr(0, std::stoul(spec.precision.substr(1)));
    bool left = spec.flags.find('-') != std::string::npos;
    // Counted on the text after its cut: width 5 and precision 2 turn abc into three spaces and
    // ab.
    size_t pad = width > text.size() ? width - text.size() : 0;
    if (!left) out.append(pad, L' ');
    out += text;
    if (left) out.append(pad, L' ');
}

// snprintf into a buffer of the size it asks for: a wide field or a long %f must not be cut.
template <class Value>
void AppendPrinted(std::wstring& out, const std::string& format, Value value) {
    int size = std::snprintf(nullptr, 0, format.c_str(), value);
    // A negative size reports an snprintf failure, and then nothing is appended.
    if (size <= 0) return;
    std::string buffer(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(buffer.data(), buffer.size(), format.c_str(), value);
    AppendNarrow(out, buffer.c_str());
}

void AppendArgument(std::wstring& out, const Spec& spec, const TextArg& arg) {
    std::string narrow = "%" + spec.flags + spec.width + spec.precision;
    switch (spec.conversion) {
    case L'd': case L'i':
        AppendPrinted(out, narrow + "lld", arg.AsSigned());
        return;
    case L'u': case L'x': case L'X': {
        unsigned long long value = arg.AsUnsigned();
        // No length, l and I32 all mean 32 bits here, even on platforms whose long has 64.
        if (spec.length.empty() || spec.length == L"l" || spec.length == L"I32") value &= 0xFFFFFFFFull;
        AppendPrinted(out, narrow + "ll" + static_cast<char>(spec.conversion), value);
        return;
    }
    case L'f': case L'F': case L'e': case L'E': case L'g': case L'G':
        AppendPrinted(out, narrow + static_cast<char>(spec.conversion), arg.AsReal());
        return;
    case L'c': {
        wchar_t c[2] = {static_cast<wchar_t>(arg.AsUnsigned()), 0};
        AppendPadded(out, c, spec);
        return;
    }
    case L's':
        AppendPadded(out, arg.AsText(), spec);
        return;
    default:
        return;
    }
}

}  // namespace

std::wstring FormatText(const wchar_t* format, std::initializer_list<TextArg> args) {
    std::wstring out;
    if (!format) return out;
    auto next = args.begin();
    for (const wchar_t* p = format; *p;) {
        if (*p != L'%') { out += *p++; continue; }
        if (p[1] == L'%') { out += L'%'; p += 2; continue; }
        Spec spec;
        const wchar_t* after = ReadSpec(p + 1, spec);
        // A format that ends inside a specification is copied from its percent sign on, so "50%"
        // keeps its sign.
        if (!after) { out += p; break; }
        // An unknown conversion prints nothing but still uses up its argument.
        if (next != args.end()) AppendArgument(out, spec, *next++);
        p = after;
    }
    return out;
}

int CopyText(wchar_t* buffer, int capacity, std::wstring_view text) {
    if (!buffer || capacity <= 0) return -1;
    // One unit is kept for the terminator: capacity 4 stores hel of hello and returns -1.
    size_t room = static_cast<size_t>(capacity) - 1;
    size_t count = text.size() < room ? text.size() : room;
    text.copy(buffer, count);
    buffer[count] = L'\0';
    return count < text.size() ? -1 : static_cast<int>(count);
}

int FormatInto(wchar_t* buffer, int capacity, const wchar_t* format, std::initializer_list<TextArg> args) {
    return CopyText(buffer, capacity, FormatText(format, args));
}

std::vector<std::wstring> FormatPlaceholders(const wchar_t* format) {
    std::vector<std::wstring> result;
    if (!format) return result;
    for (const wchar_t* p = format; *p;) {
        if (*p != L'%') { ++p; continue; }
        if (p[1] == L'%') { p += 2; continue; }
        Spec spec;
        const wchar_t* after = ReadSpec(p + 1, spec);
        if (!after) break;
        // The text is taken from the format itself, so a width above the cap is listed as written.
        result.push_back(std::wstring(p + 1, after));
        p = after;
    }
    return result;
}

}  // namespace wsse
