/*
 * Converts text between UTF-8 and wide strings by way of single code points. Each direction loops
 * over its input, turns one sequence or surrogate pair into a code point, replaces what is
 * malformed with U+FFFD, and appends the result in the other encoding. Bad input therefore never
 * stops a conversion, and the append helpers rely on the decoding step to hand them only valid
 * code points.
 */
#include "engine/text/utf8.h"

#include <cstdint>

namespace wsse {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the sequence a lead byte starts and the payload bits it carries;
// 0 for bytes that cannot start a sequence.
int SequenceLength(unsigned char lead, char32_t& bits) {
    if (lead < 0x80) { bits = lead; return 1; }
    if ((lead & 0xE0) == 0xC0) { bits = lead & 0x1F; return 2; }
    if ((lead & 0xF0) == 0xE0) { bits = lead & 0x0F; return 3; }
    if ((lead & 0xF8) == 0xF0) { bits = lead & 0x07; return 4; }
    return 0;
}

// Rejects overlong forms: C0 80 decodes to 0, below the 0x80 minimum for two bytes. The length
// indexes the table directly, so it must be 1 to 4.
bool IsShortestForm(char32_t code, int length) {
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    return code >= kMinimum[length];
}

// Decodes one code point at text[pos] and moves pos past what it consumed; a
// broken sequence consumes only the bytes that belonged to it.
char32_t DecodeOne(std::string_view text, size_t& pos) {
    char32_t code = 0;
    int length = SequenceLength(static_cast<unsigned char>(text[pos]), code);
    // The lead byte is consumed even when it is invalid, so the caller's loop always advances.
    ++pos;
    if (length == 0) return kReplacement;
    for (int i = 1; i < length; ++i) {
        // The offending byte stays unread and starts the next sequence: E2 82 41 gives one U+FFFD,
        // then the letter A.
        if (pos >= text.size() || !IsContinuation(static_cast<unsigned char>(text[pos]))) return kReplacement;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (static_cast<unsigned char>(text[pos]) & 0x3F);
        ++pos;
    }
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (!IsShortestForm(code, length) || surrogate || code > 0x10FFFF) return kReplacement;
    return code;
}

void AppendCodePoint(std::wstring& out, char32_t code) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 here, whose upper and lower ten bits give D83D and DE00.
            code -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (code >> 10));
            out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
            return;
        }
    }
    out += static_cast<wchar_t>(code);
}

}  // namespace

std::wstring Utf8ToWide(std::string_view text) {
    std::wstring out;
    // Enough for the whole result, since a sequence never yields more units than it has bytes.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) AppendCodePoint(out, DecodeOne(text, pos));
    return out;
}

namespace {

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsHighSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDBFF; }
bool IsLowSurrogate(char32_t code) { return code >= 0xDC00 && code <= 0xDFFF; }

}  // namespace

std::string WideToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) code &= 0xFFFF;  // wchar_t may be signed
        if (IsHighSurrogate(code) && i + 1 < text.size() && IsLowSurrogate(static_cast<char32_t>(text[i + 1]) & 0xFFFF)) {
            // The increment consumes the low half too, so the loop doesn't meet it again as an
            // unpaired surrogate.
            code = 0x10000 + ((code - 0xD800) << 10) + ((static_cast<char32_t>(text[++i]) & 0xFFFF) - 0xDC00);
        } else if (IsHighSurrogate(code) || IsLowSurrogate(code) || code > 0x10FFFF) {
            code = kReplacement;
        }
        AppendUtf8(out, code);
    }
    return out;
}

}  // namespace wsse
