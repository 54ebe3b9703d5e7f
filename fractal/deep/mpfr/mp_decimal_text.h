#pragma once
// MPFR numbers written as decimal texts that read back to the same number
// (IsDecimalNumber), so a point found in multiple precision can travel
// through command lines and logs without losing a digit.
#include <mpfr.h>

#include <string>

namespace fractal::deep {

// Every digit the number's precision holds: enough that reading the text
// at that precision gives the number back exactly. Plain digits for values
// from 1 to 10 in magnitude, d.ddd e(n) otherwise, trailing zeros left off.
std::string ToDecimalText(mpfr_srcptr x);

}  // namespace fractal::deep
