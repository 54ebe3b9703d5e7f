#include "fractal/deep/decimal_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <charconv>
#include <cstdio>
#include <string>

namespace fractal::deep {
namespace {

// The parts of a decimal number: its first significant digits as an integer,
// and the power of ten that scales them to the value.
struct DecimalParts {
    bool negative = false;
    uint64_t digits = 0;
    int kept = 0;  // how many digits `digits` holds
    int64_t scale = 0;

    // The power of ten of the leading digit, as in d.ddd e(exponent).
    int64_t Exponent() const { return scale + kept - 1; }
};

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Any written exponent past this one puts the value out of range, whatever
// digits come before it: a command line holds far fewer.
constexpr int64_t kExponentCeiling = int64_t{1} << 40;

// Reads the exponent after 'e'; false if it is missing or malformed. Exponents
// of any length are read, stopping at the ceiling, so that the range is judged
// on the value and not on how it is written.
bool ReadExponent(std::string_view text, int64_t& exponent) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return false;
        value = std::min(value * 10 + (c - '0'), kExponentCeiling);
    }
    exponent = negative ? -value : value;
    return true;
}

std::optional<DecimalParts> Split(std::string_view text) {
    DecimalParts parts;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        parts.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // 18 digits fit a uint64_t; the rest only count towards the scale.
    constexpr int kKeptDigits = 18;
    int seen = 0;
    bool point = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!IsDigit(c)) break;
        ++seen;
        if (parts.digits == 0 && c == '0') {
            if (point) --parts.scale;
            continue;
        }
        if (parts.kept < kKeptDigits) {
            parts.digits = parts.digits * 10 + static_cast<uint64_t>(c - '0');
            ++parts.kept;
            if (point) --parts.scale;
        } else if (!point) {
            ++parts.scale;
        }
    }
    if (seen == 0) return std::nullopt;
    int64_t exponent = 0;
    if (i < text.size()) {
        if ((text[i] != 'e' && text[i] != 'E') || !ReadExponent(text.substr(i + 1), exponent)) return std::nullopt;
    }
    parts.scale += exponent;
    // Zero has no exponent; any other value must lie within range however many
    // zeros lead its digits or follow them.
    if (parts.digits != 0 && std::abs(parts.Exponent()) > kMaxDecimalExponent) return std::nullopt;
    return parts;
}

// A decimal number as every digit it has: magnitude = digits x 10^scale.
struct ExactDecimal {
    bool negative = false;
    std::string digits;  // most significant first, no leading zeros; empty for zero
    int64_t scale = 0;
};

// Sums of digits can never need more than this: a nucleus has a few hundred,
// an offset reaches down to about 1e-330.
constexpr int64_t kMaxExactDigits = 4000;

std::optional<ExactDecimal> ReadExact(std::string_view text) {
    if (!Split(text)) return std::nullopt;
    ExactDecimal exact;
    if (text[0] == '+' || text[0] == '-') {
        exact.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::size_t i = 0;
    bool point = false;
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            point = true;
        } else {
            if (!(exact.digits.empty() && text[i] == '0')) exact.digits += text[i];
            if (point) --exact.scale;
        }
    }
    int64_t exponent = 0;
    if (i < text.size()) ReadExponent(text.substr(i + 1), exponent);
    exact.scale += exponent;
    if (exact.digits.empty()) exact.negative = false;
    return exact;
}

// The digits of `number` padded with zeros down to 10^scale (at most its own scale).
std::string DigitsAtScale(const ExactDecimal& number, int64_t scale, std::size_t width) {
    std::string digits = number.digits + std::string(static_cast<std::size_t>(number.scale - scale), '0');
    return std::string(width - digits.size(), '0') + digits;
}

// a + b or a - b (a >= b) of equally long digit strings.
std::string AddDigits(const std::string& a, const std::string& b, bool subtract) {
    std::string result(a.size() + 1, '0');
    int carry = 0;
    for (std::size_t k = a.size(); k-- > 0;) {
        int digit = (a[k] - '0') + (subtract ? -(b[k] - '0') : (b[k] - '0')) + carry;
        carry = digit < 0 ? -1 : digit / 10;
        digit = digit < 0 ? digit + 10 : digit % 10;
        result[k + 1] = static_cast<char>('0' + digit);
    }
    result[0] = static_cast<char>('0' + carry);
    return result;
}

std::string Positional(bool negative, std::string digits, int64_t scale) {
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty()) return "0";
    if (scale >= 0) return (negative ? "-" : "") + digits + std::string(static_cast<std::size_t>(scale), '0');
    const std::size_t fraction = static_cast<std::size_t>(-scale);
    if (digits.size() <= fraction) digits.insert(0, fraction - digits.size() + 1, '0');
    std::string whole = digits.substr(0, digits.size() - fraction);
    std::string part = digits.substr(digits.size() - fraction);
    part.erase(part.find_last_not_of('0') + 1);
    return (negative ? "-" : "") + whole + (part.empty() ? "" : "." + part);
}

}  // namespace

std::string DecimalPlus(std::string_view decimal, double offset) {
    // The shortest digits that read back as the offset's double.
    char offsetText[40];
    const std::to_chars_result written =
        std::to_chars(offsetText, offsetText + sizeof offsetText - 1, offset, std::chars_format::scientific);
    *written.ptr = '\0';
    const std::optional<ExactDecimal> a = ReadExact(decimal);
    const std::optional<ExactDecimal> b =
        std::isfinite(offset) ? ReadExact(std::string_view(offsetText, written.ptr - offsetText)) : std::nullopt;
    if (!a || !b) return std::string(decimal);
    const int64_t scale = std::min(a->scale, b->scale);
    const int64_t widthA = static_cast<int64_t>(a->digits.size()) + a->scale - scale;
    const int64_t widthB = static_cast<int64_t>(b->digits.size()) + b->scale - scale;
    const int64_t width = std::max(widthA, widthB);
    if (width > kMaxExactDigits) return std::string(decimal);
    const std::string da = DigitsAtScale(*a, scale, static_cast<std::size_t>(width));
    const std::string db = DigitsAtScale(*b, scale, static_cast<std::size_t>(width));
    if (a->negative == b->negative) return Positional(a->negative, AddDigits(da, db, false), scale);
    // Opposite signs: the larger magnitude less the smaller, with its sign.
    const bool aLarger = da >= db;
    return Positional(aLarger ? a->negative : b->negative,
                      aLarger ? AddDigits(da, db, true) : AddDigits(db, da, true), scale);
}

bool IsDecimalNumber(std::string_view text) { return Split(text).has_value(); }

std::optional<FloatExp> ParseDecimal(std::string_view text) {
    const std::optional<DecimalParts> parts = Split(text);
    if (!parts) return std::nullopt;
    if (parts->digits == 0) return FloatExp(0.0);
    // 10^scale = 2^(scale log2 10): the whole part of that power goes to the
    // exponent, the fraction to the mantissa, in long double so that even a
    // power of ten of five digits keeps a double's precision.
    const long double power = static_cast<long double>(parts->scale) * 3.32192809488736234787L;
    const long double whole = std::floor(power);
    const FloatExp scale(static_cast<double>(std::exp2(power - whole)), static_cast<int64_t>(whole));
    const double digits = static_cast<double>(parts->digits);
    return FloatExp(parts->negative ? -digits : digits) * scale;
}

}  // namespace fractal::deep
