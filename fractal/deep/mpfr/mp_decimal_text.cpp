#include "fractal/deep/mpfr/mp_decimal_text.h"

#include <memory>
#include <string_view>

namespace fractal::deep {
namespace {

struct MpfrStringFree {
    void operator()(char* text) const { mpfr_free_str(text); }
};
using MpfrString = std::unique_ptr<char, MpfrStringFree>;

}  // namespace

std::string ToDecimalText(mpfr_srcptr x) {
    if (mpfr_zero_p(x)) return "0";
    // Zero digits asks MPFR for as many as make the text read back exactly.
    mpfr_exp_t exponent = 0;
    const MpfrString mpfrDigits(mpfr_get_str(nullptr, &exponent, 10, 0, x, MPFR_RNDN));
    std::string_view digits(mpfrDigits.get());
    std::string text;
    if (digits.front() == '-') {
        text.push_back('-');
        digits.remove_prefix(1);
    }
    text += digits.front();
    const std::string_view fraction = digits.substr(1, digits.find_last_not_of('0'));
    if (!fraction.empty()) {
        text += '.';
        text += fraction;
    }
    // MPFR's value is 0.ddd * 10^exponent; the text puts the point after the
    // first digit, one power of ten lower.
    const long long powerOfTen = static_cast<long long>(exponent) - 1;
    if (powerOfTen != 0) {
        text += 'e';
        text += std::to_string(powerOfTen);
    }
    return text;
}

}  // namespace fractal::deep
