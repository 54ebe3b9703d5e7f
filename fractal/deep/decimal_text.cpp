#include "fractal/deep/decimal_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstdint>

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

}  // namespace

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
