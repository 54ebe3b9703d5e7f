#pragma once
// Numbers as the user writes them on the command line, kept as text so that a
// centre can carry every digit it was given, and read into a FloatExp so that
// a view height can have any decimal exponent.
#include <optional>
#include <string>
#include <string_view>

#include "fractal/deep/float_exp.h"

namespace fractal::deep {

// The largest decimal exponent of a value accepted either way (1e-100000 is
// the smallest positive one): the views the tool can reach in reasonable time
// lie far inside it.
constexpr int64_t kMaxDecimalExponent = 100000;

// True for [+-]digits[.digits][e[+-]digits] with at least one digit before
// the exponent, whose value is zero or, written as d.ddd e(n), has |n| at most
// kMaxDecimalExponent: 0.001e-99997 is in range (1e-100000), 0.01e-99999 is
// not (1e-100001).
bool IsDecimalNumber(std::string_view text);

// The value of a decimal number (IsDecimalNumber), to about 17 significant
// digits, whatever its exponent; nothing for other text.
std::optional<FloatExp> ParseDecimal(std::string_view text);

// The exact sum of a decimal number (IsDecimalNumber) and the shortest
// decimal digits that read back as the given double, in plain positional notation: a deep
// view's centre is its nucleus, with every digit, plus a small offset.
// Other text comes back unchanged.
std::string DecimalPlus(std::string_view decimal, double offset);

}  // namespace fractal::deep
