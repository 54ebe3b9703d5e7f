// The minibrot to dive into from a view: known nuclei on the real axis and
// near the tip c = i found from views a little off them, a view centred on
// i itself past the double range, views with nothing to find, and the stop.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <future>
#include <string>
#include <vector>

#include "fractal/deep/decimal_text.h"
#include "fractal/deep/mpfr/ball_period.h"
#include "fractal/deep/mpfr/minibrot_finder.h"
#include "fractal/deep/mpfr/minibrot_size.h"
#include "fractal/deep/mpfr/mp_complex.h"
#include "fractal/deep/mpfr/nucleus_newton.h"

namespace {

using fractal::deep::FindBallPeriod;
using fractal::deep::FindMinibrot;
using fractal::deep::FloatExp;
using fractal::deep::IsDecimalNumber;
using fractal::deep::MeasureNucleusOrbit;
using fractal::deep::Minibrot;
using fractal::deep::MinibrotSearch;
using fractal::deep::Modulus;
using fractal::deep::MpComplex;
using fractal::deep::NewtonLimits;
using fractal::deep::NewtonToNucleus;
using fractal::deep::ParseDecimal;
using fractal::deep::SearchEnd;
using fractal::deep::Subtract;

// The nuclei near c = i that the deep render tests centre on.
const std::string kRe46 = "0.00000000000000015200609467559407569035954486455407";
const std::string kIm46 = "1.00000000000000035755844194774754648080342670642929";
const std::string kRe136 =
    "0.00000000000000000000000000000000000000000000000000029841184986255038552524472823895706675992676009742217549367166162283384911";
const std::string kIm136 =
    "1.00000000000000000000000000000000000000000000000000310500199216331821865264130428246821287368747707546729582291852305609421895";
const std::string kRe316 = "0." + std::string(118, '0') +
    "5758546243614438256593064320246025671507067911203656585011408651327706909606536422504606985551312437549380609767062401141080539064502391852256226048396503564916";
const std::string kIm316 = "0." + std::string(119, '9') +
    "4465644655259083839868031775514229270591695705815693137240015957632049031238075941576706467722385798066165263372769249974249075392395190910389000520947561241665";
// The period-878 nucleus 1.9e-330 from i, to 690 decimals (checked by
// Newton's method at 900 digits elsewhere).
const std::string kRe878 =
         "1.2369240088474164583761371927059286723792833354468655006143942453508873170878980348742804385042"
         "998229985959147356362197946003448157207174576090022566199454027861028965527906723251229645328346"
         "706940770402831516389936967545974306956076075810514460269557557957866084690544951768673242891920"
         "64973895010954261341135122715684951122302420263474625346911591197010890881e-330";
const std::string kIm878 = "0." + std::string(329, '9') +
         "850004308438339610377477738840921257854219228778285004380015080057900468271370939134647705733387"
         "677726014063783356732080378361204684503658961858279475352858459656384618668032981513791420508864"
         "031377121697866108476822824136108987695936096201223530413936781974740722377350807915506758463234"
         "1841070458678335580688125014612816674905846503433511746867306737806631061";

// The text up to `decimals` places after the point: a centre a little off
// the nucleus it is cut from.
std::string Cut(const std::string& text, std::size_t decimals) { return text.substr(0, text.find('.') + 1 + decimals); }

FloatExp Decimal(const char* text) { return *ParseDecimal(text); }

struct Point : MpComplex {
    Point(const std::string& re, const std::string& im, mpfr_prec_t bits) : MpComplex(bits) {
        mpfr_set_str(this->re.get(), re.c_str(), 10, MPFR_RNDN);
        mpfr_set_str(this->im.get(), im.c_str(), 10, MPFR_RNDN);
    }
};

FloatExp Distance(const Minibrot& found, const std::string& re, const std::string& im) {
    const mpfr_prec_t bits = static_cast<mpfr_prec_t>(found.bits + 64);
    Point nucleus(found.re, found.im, bits);
    const Point known(re, im, bits);
    Subtract(nucleus, nucleus, known);
    return Modulus(nucleus);
}

struct KnownMinibrot {
    const char* name;
    std::string re, im;              // the nucleus
    std::string centreRe, centreIm;  // the view
    const char* radius;
    int32_t period;
    const char* maxError;             // of the nucleus found, by the known digits
    const char* sizeLow;
    const char* sizeHigh;
};

std::vector<KnownMinibrot> KnownMinibrots() {
    const std::string re3 = "-1.75487766624669276004950889635852869189460661777279314398928";
    const std::string re4 = "-1.94079980652948475223209097965520417686904071446103552393821";
    return {
        // Its cardioid spans 0.036 from the cusp at -1.75.
        {"period 3 on the real axis", re3, "0", Cut(re3, 3), "0", "0.05", 3, "1e-40", "1e-2", "1e-1"},
        {"period 4 on the real axis", re4, "0", Cut(re4, 3), "0", "3e-3", 4, "1e-40", "1e-4", "1e-2"},
        // It fills a view 5e-32 high.
        {"period 46 near i", kRe46, kIm46, Cut(kRe46, 33), Cut(kIm46, 33), "5e-32", 46, "1e-49", "5e-33", "5e-32"},
        // It spans about a quarter of a view 1e-100 high.
        {"period 136 near i", kRe136, kIm136, Cut(kRe136, 102), Cut(kIm136, 102), "1e-100", 136, "1e-125",
         "1e-102", "1e-100"},
        {"period 316 near i", kRe316, kIm316, Cut(kRe316, 238), Cut(kIm316, 238), "5e-237", 316, "1e-270",
         "1e-238", "1e-236"},
        // A view on i past the double range holds an embedded copy about the
        // square of its own scale: its nucleus takes twice the view's digits.
        {"period 878 from i at 1e-330", kRe878, kIm878, "0", "1", "1e-330", 878, "1e-680", "1e-661", "1e-659"},
    };
}

TEST(MinibrotFinder, FindsKnownMinibrotsFromViewsNearThem) {
    for (const KnownMinibrot& c : KnownMinibrots()) {
        SCOPED_TRACE(c.name);
        const MinibrotSearch search = FindMinibrot(c.centreRe, c.centreIm, Decimal(c.radius), 3000);
        ASSERT_EQ(search.end, SearchEnd::kFound);
        ASSERT_TRUE(search.minibrot);
        const Minibrot& found = *search.minibrot;
        EXPECT_EQ(found.period, c.period);
        EXPECT_TRUE(IsDecimalNumber(found.re) && IsDecimalNumber(found.im)) << found.re << " " << found.im;
        EXPECT_LT(Distance(found, c.re, c.im), Decimal(c.maxError));
        EXPECT_GT(found.size, Decimal(c.sizeLow));
        EXPECT_LT(found.size, Decimal(c.sizeHigh));
    }
}

TEST(MinibrotFinder, FindsNothingWhereNoMinibrotIsWithinReach) {
    struct Case {
        const char* name;
        std::string re, im;
        const char* radius;
        int32_t maxPeriod;
        SearchEnd end;
    };
    const Case cases[] = {
        {"far outside the set", "3", "3", "1e-3", 100, SearchEnd::kEscaped},
        // The centre escapes long before the minibrot's edge 2e-32 away.
        {"beside the period 46 minibrot", "0.00000000000000015200609467559409569035954486455407", kIm46, "1e-40",
         1000, SearchEnd::kEscaped},
        {"period 3 with a budget of 2", "-1.754", "0", "0.05", 2, SearchEnd::kNoPeriodInBudget},
        {"period 46 with a budget of 45", Cut(kRe46, 33), Cut(kIm46, 33), "5e-32", 45, SearchEnd::kNoPeriodInBudget},
        // Every orbit of the disc settles on the fixed point; the nucleus 0 lies 0.1 away.
        {"inside the main cardioid", "-0.1", "0", "1e-3", 10000, SearchEnd::kNoPeriodInBudget},
    };
    for (const Case& c : cases) {
        const MinibrotSearch search = FindMinibrot(c.re, c.im, Decimal(c.radius), c.maxPeriod);
        EXPECT_EQ(search.end, c.end) << c.name;
        EXPECT_FALSE(search.minibrot) << c.name;
    }
}

TEST(MinibrotFinder, EveryLoopHeedsTheStop) {
    std::atomic<bool> stopped{true};
    const FloatExp radius(0.05);
    EXPECT_EQ(FindMinibrot("-1.754", "0", radius, 100, &stopped).end, SearchEnd::kStopped);
    const Point start("-1.754", "0", 200);
    EXPECT_EQ(FindBallPeriod(start, radius, 100, &stopped).end, SearchEnd::kStopped);
    Point moving("-1.754", "0", 200);
    EXPECT_EQ(NewtonToNucleus(moving, 3, NewtonLimits{FloatExp(1e-50), radius}, &stopped), SearchEnd::kStopped);
    EXPECT_FALSE(MeasureNucleusOrbit(start, 3, &stopped));

    // Inside the main cardioid no period ever shows: only the stop ends this
    // search before some 2^31 iterations.
    std::atomic<bool> stop{false};
    std::future<MinibrotSearch> search =
        std::async(std::launch::async, [&] { return FindMinibrot("-0.1", "0", Decimal("1e-3"), INT_MAX, &stop); });
    stop.store(true);
    EXPECT_EQ(search.get().end, SearchEnd::kStopped);
}

}  // namespace
