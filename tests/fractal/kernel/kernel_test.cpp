#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "bench/plain_scalar_kernel.h"
#include "bench/tuned_loop_kernel.h"
#include "fractal/frame/color_style.h"
#include "fractal/kernel/kernel.h"
#include "fractal/kernel/kernel_shared.h"
#include "fractal/kernel/orbit_math.h"
#include "fractal/simd/simd_scalar.h"

namespace fractal {
namespace {

struct RowOutputs {
    explicit RowOutputs(int32_t n) : smooth(n, -1.0f), stripe(n, -1.0f), tia(n, -1.0f) {}
    std::vector<float> smooth, stripe, tia;
};

// The scalar reference and the vector paths. Every path must give the same
// bits; a vector path this processor cannot run is left out (and said so).
enum class KernelPath { Scalar, Avx2, Avx512 };

const char* PathName(KernelPath path) {
    switch (path) {
    case KernelPath::Scalar: return "scalar";
    case KernelPath::Avx2: return "avx2";
    case KernelPath::Avx512: return "avx512";
    }
    return "?";
}

SimdPath SimdPathOf(KernelPath path) { return path == KernelPath::Avx512 ? SimdPath::Avx512 : SimdPath::Avx2; }

std::vector<KernelPath> VectorPaths() {
    std::vector<KernelPath> paths = {KernelPath::Avx2};
    if (CanRunSimdPath(SimdPath::Avx512)) {
        paths.push_back(KernelPath::Avx512);
    } else {
        std::printf("[ note ] this processor has no AVX-512: its path is not tested here\n");
    }
    return paths;
}

std::vector<KernelPath> AllPaths() {
    std::vector<KernelPath> paths = VectorPaths();
    paths.insert(paths.begin(), KernelPath::Scalar);
    return paths;
}

// One row on `path`; `nearSquared` widens the vector loops' cheap test.
RowOutputs RunRow(KernelPath path, const RenderParams& params, int32_t row, int32_t cols, int32_t rows,
                  double nearSquared = kernel::kNearSquared) {
    RowOutputs out(cols);
    if (path == KernelPath::Scalar) {
        IterateSampleRowScalar(params, row, cols, rows, out.smooth.data(), out.stripe.data(), out.tia.data());
    } else {
        IterateSampleRowOnPath(SimdPathOf(path), params, row, cols, rows, out.smooth.data(), out.stripe.data(),
                               out.tia.data(), nearSquared);
    }
    return out;
}

// With aspect ratio 0 and a single sample row every sample of the row lies
// exactly on c = x + iy, so one point runs through all vector lanes and the
// scalar tail at once.
RenderParams PointView(double x, double y, int32_t maxIterations, int32_t style) {
    RenderParams p;
    p.centerX = x;
    p.centerY = y;
    p.viewHeight = 1.0;
    p.aspectRatio = 0.0f;
    p.maxIterations = maxIterations;
    p.colorStyle = style;
    return p;
}

enum class Verdict { Shortcut, Inside, Escaped };

struct PointCase {
    const char* name;
    double x, y;
    int32_t maxIterations;
    int32_t style;
    Verdict verdict;
    float smooth = -1.0f;  // exact expected smoothIter when >= 0
    double bailout = 256.0;
};

// Test names and failures show the case, not its bytes.
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

const PointCase kPointCases[] = {
    {"origin", 0.0, 0.0, 1000, Smooth, Verdict::Shortcut},
    {"minus_one", -1.0, 0.0, 1000, Stripe, Verdict::Shortcut},
    {"cusp", -0.75, 0.0, 1000, Smooth, Verdict::Inside},
    {"cusp_tia", -0.75, 0.0, 300, TIA, Verdict::Inside},
    {"cardioid_margin", 0.24, 0.0, 1000, Smooth, Verdict::Inside},
    {"cardioid_margin_stripe", 0.24, 0.0, 1000, Stripe, Verdict::Inside},
    {"period_three_bulb", -0.122, 0.745, 1000, TIA, Verdict::Inside},
    {"limit_of_one", 0.3, 0.0, 1, Smooth, Verdict::Inside},
    {"slow_escape", 0.3, 0.0, 1000, Smooth, Verdict::Escaped},
    {"slow_escape_contour", 0.3, 0.0, 1000, Contour, Verdict::Escaped},
    {"slow_escape_classic", 0.3, 0.0, 1000, Classic, Verdict::Escaped},
    {"slow_escape_stripe", 0.3, 0.0, 1000, Stripe, Verdict::Escaped},
    {"slow_escape_tia", 0.3, 0.0, 1000, TIA, Verdict::Escaped},
    {"near_boundary", -0.7436438870, 0.1318259042, 2000, Stripe, Verdict::Escaped},
    // Just outside the cardioid's cusp the orbit creeps past z = 1/2 for
    // thousands of iterations before it escapes: a periodicity test that
    // judged it by less than a closed orbit would paint it inside.
    {"late_escape_by_the_cusp", 0.25 + 1e-6, 0.0, 10000, Smooth, Verdict::Escaped},
    {"late_escape_by_the_cusp_stripe", 0.25 + 1e-6, 0.0, 10000, Stripe, Verdict::Escaped},
    {"raised_to_floor", 1000.0, 0.0, 1000, Smooth, Verdict::Escaped, 0.01f},
    // Radius 2: escapes at i = 12 with a smooth count of 12.8, lowered to 13 - 1.
    {"lowered_to_ceiling", 0.3, 0.0, 13, Smooth, Verdict::Escaped, 12.0f, 2.0},
};

class KernelPointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(KernelPointTest, BothPathsGiveTheDefinedResult) {
    const PointCase& c = GetParam();
    RenderParams params = PointView(c.x, c.y, c.maxIterations, c.style);
    params.bailoutRadius = c.bailout;
    const bool sums = c.style == Stripe || c.style == TIA;
    const float max = static_cast<float>(c.maxIterations);
    for (KernelPath path : AllPaths()) {
        const RowOutputs out = RunRow(path, params, 0, 11, 1);
        for (int32_t col = 0; col < 11; ++col) {
            SCOPED_TRACE(std::string(PathName(path)) + " column " + std::to_string(col));
            // All eleven samples are the same point: lanes and tail must agree
            // (on the averages too, unless the sample is inside: those are
            // never shown, and depend on when its lane looked for a closed orbit).
            EXPECT_EQ(out.smooth[col], out.smooth[0]);
            if (c.verdict != Verdict::Inside) {
                EXPECT_EQ(out.stripe[col], out.stripe[0]);
                EXPECT_EQ(out.tia[col], out.tia[0]);
            }
            switch (c.verdict) {
            case Verdict::Shortcut:
                EXPECT_EQ(out.smooth[col], max);
                EXPECT_EQ(out.stripe[col], 0.5f);
                EXPECT_EQ(out.tia[col], 0.5f);
                break;
            case Verdict::Inside:
                EXPECT_EQ(out.smooth[col], max);
                if (!sums) {
                    EXPECT_EQ(out.stripe[col], 0.0f);  // iterated: no shortcut 0.5
                    EXPECT_EQ(out.tia[col], 0.0f);
                }
                break;
            case Verdict::Escaped:
                EXPECT_GE(out.smooth[col], 0.01f);
                EXPECT_LE(out.smooth[col], max - 1.0f);
                if (!sums) {
                    EXPECT_EQ(out.stripe[col], 0.0f);
                    EXPECT_EQ(out.tia[col], 0.0f);
                }
                break;
            }
            if (sums) {
                // Only the sum the style shows is computed; the other stays 0.
                const float shown = c.style == Stripe ? out.stripe[col] : out.tia[col];
                const float other = c.style == Stripe ? out.tia[col] : out.stripe[col];
                EXPECT_GE(shown, 0.0f);
                EXPECT_LE(shown, 1.0f);
                if (c.verdict != Verdict::Shortcut) {
                    EXPECT_EQ(other, 0.0f);
                }
                if (c.verdict == Verdict::Escaped) {
                    EXPECT_GT(shown, 0.0f);
                }
            }
            if (c.smooth >= 0.0f) {
                EXPECT_EQ(out.smooth[col], c.smooth);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Points, KernelPointTest, ::testing::ValuesIn(kPointCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A view in which sample row 0 is the top of the picture.
TEST(KernelTest, TopRowHasTheSmallestImaginaryPart) {
    RenderParams params;
    params.centerX = 0.2;
    params.centerY = 0.5;
    params.viewHeight = 0.8;  // rows from y = 0.1 (inside) to y = 0.9 (outside)
    params.aspectRatio = 0.01f;
    for (KernelPath path : VectorPaths()) {
        const RowOutputs top = RunRow(path, params, 0, 8, 64);
        const RowOutputs bottom = RunRow(path, params, 63, 8, 64);
        EXPECT_EQ(top.smooth[0], 1000.0f) << PathName(path);
        EXPECT_LT(bottom.smooth[0], 999.0f) << PathName(path);
    }
}

struct ViewCase {
    const char* name;
    double x, y, height;
    int32_t maxIterations;
    // Share of the samples whose chaotic orbits may drift from the plain
    // kernel's through rounding (see bench/plain_scalar_kernel.h); 0 where
    // every sample must agree with it.
    double driftShare = 0.0;
};

const ViewCase kViews[] = {
    {"whole_set", -0.75, 0.0, 3.0, 1000},
    {"seahorse", -0.743643887037151, 0.131825904205312, 3e-5, 2000, 0.02},
    {"cusp", -0.75, 0.0, 0.01, 500},
    {"elephant", 0.2925, 0.0149, 0.004, 3000, 0.02},
    {"mini_limit", -0.16, 1.0405, 0.02, 40},
    // Slow orbits at the cardioid's tip: lanes start their long run at
    // different passes and cross many reference points (up to i = 4094)
    // before they close, escape or reach the limit.
    {"cardioid_tip", 0.2505, 0.0, 0.004, 5000},
    // Limits inside the first 32 iterations, at their end and just past them.
    {"limit_20", -0.75, 0.1, 0.5, 20},
    {"limit_32", -0.75, 0.1, 0.5, 32},
    {"limit_33", -0.75, 0.1, 0.5, 33},
    // Deep views whose blocks all run past i = 32 go on together until one of
    // their samples finishes: limits at and just past the reference point at
    // 62, and a view whose samples start to escape on the way.
    {"deep_limit_64", -0.743643887037151, 0.131825904205312, 3e-5, 64},
    {"deep_limit_65", -0.743643887037151, 0.131825904205312, 3e-5, 65},
    {"tia_view", -0.7453, 0.1127, 6.5e-4, 1000, 0.02},
    // Inside a period-3 bulb: orbits that close slowly, most of them against
    // the reference point at 62, which blocks running together take.
    {"bulb_slow", -0.1, 0.745, 0.02, 3000},
};

// Failures name the view rather than print its bytes.
void PrintTo(const ViewCase& view, std::ostream* os) { *os << view.name; }

RenderParams ViewParams(const ViewCase& view, int32_t style) {
    RenderParams params;
    params.centerX = view.x;
    params.centerY = view.y;
    params.viewHeight = view.height;
    params.maxIterations = view.maxIterations;
    params.colorStyle = style;
    params.aspectRatio = 16.0f / 9.0f;
    return params;
}

struct RowCase {
    ViewCase view;
    int32_t style;
    int32_t cols;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.view.name << " style " << c.style << ", " << c.cols << " columns";
}

std::vector<RowCase> RowCases() {
    std::vector<RowCase> cases;
    for (const ViewCase& view : kViews) {
        for (int32_t style : {Smooth, Stripe, TIA}) {
            for (int32_t cols : {1, 2, 3, 5, 6, 7, 8, 13, 16, 23, 24, 64, 301}) cases.push_back({view, style, cols});
        }
    }
    return cases;
}

class KernelRowTest : public ::testing::TestWithParam<RowCase> {};

// What a picture shows of a row: every smooth count, inside or not, and the
// averages of the samples that are not inside. An inside sample's averages
// (and the iteration it stopped at) depend on when its lane looked for a
// closed orbit, and are never shaded.
void ExpectSameShownOutputs(const RowOutputs& got, const RowOutputs& ref, float max) {
    ASSERT_EQ(got.smooth, ref.smooth);
    for (size_t col = 0; col < ref.smooth.size(); ++col) {
        if (ref.smooth[col] == max) continue;
        ASSERT_EQ(got.stripe[col], ref.stripe[col]) << "column " << col;
        ASSERT_EQ(got.tia[col], ref.tia[col]) << "column " << col;
    }
}

// Every vector path, lane refills and tails included, against the scalar
// reference: the same bits in everything a picture shows.
TEST_P(KernelRowTest, VectorPathsMatchScalarReference) {
    const RowCase& c = GetParam();
    const RenderParams params = ViewParams(c.view, c.style);
    const float max = static_cast<float>(c.view.maxIterations);
    for (int32_t row : {0, 17, 40}) {
        const RowOutputs ref = RunRow(KernelPath::Scalar, params, row, c.cols, 41);
        for (int32_t col = 0; col < c.cols; ++col) {
            const float s = ref.smooth[col];
            ASSERT_TRUE(s == max || (s >= 0.01f && s <= max - 1.0f)) << s;
        }
        for (KernelPath path : VectorPaths()) {
            SCOPED_TRACE(std::string(PathName(path)) + " row " + std::to_string(row));
            const RowOutputs vec = RunRow(path, params, row, c.cols, 41);
            ExpectSameShownOutputs(vec, ref, max);
            // The loop's cheap test only decides when the exact tests look:
            // widened so that they run on almost every pass, nothing shown may change.
            for (double nearSquared : {1e-4, 1e300}) {
                SCOPED_TRACE(nearSquared);
                ExpectSameShownOutputs(RunRow(path, params, row, c.cols, 41, nearSquared), ref, max);
            }
        }
    }
}

std::string RowCaseName(const ::testing::TestParamInfo<RowCase>& info) {
    static const char* kStyles[] = {"smooth", "contour", "stripe", "tia"};
    return std::string(info.param.view.name) + "_" + kStyles[info.param.style] + "_" +
           std::to_string(info.param.cols);
}

INSTANTIATE_TEST_SUITE_P(Views, KernelRowTest, ::testing::ValuesIn(RowCases()), RowCaseName);

// ---- the independent reference ---------------------------------------------
// The scalar path shares its orbit arithmetic with the vector paths, so their
// agreement says nothing about the arithmetic itself. The plain kernel, written
// straight from the definition with separate rounding, does: the bounds below
// are the rounding it documents (bench/plain_scalar_kernel.h).
constexpr double kSmoothRelative = 2e-5;
constexpr double kAverageAbsolute = 5e-5;
// The stripe term's reciprocal is a guess refined once, within 1.31e-3, so
// each term is within 1.31e-3 * 0.5 of the exact one (orbit_math.h).
constexpr double kStripeAverageAbsolute = 6.6e-4;

// A row of the scalar path with the iterations of each sample.
struct CountedRow {
    RowOutputs out;
    std::vector<int32_t> iterations;
};

CountedRow ScalarRowCounted(const RenderParams& params, int32_t row, int32_t cols, int32_t rows) {
    CountedRow counted{RowOutputs(cols), std::vector<int32_t>(cols)};
    const kernel::SampleRowSetup setup = kernel::MakeSampleRowSetup(params, row, cols, rows);
    const kernel::SampleOutputs out{counted.out.smooth.data(), counted.out.stripe.data(), counted.out.tia.data()};
    for (int32_t col = 0; col < cols; ++col) counted.iterations[col] = kernel::IterateSample(setup, col, out);
    return counted;
}

// The same verdict, and for an escaped sample the same escape iteration and
// the smooth count and both averages within the rounding bounds. (An inside
// sample's averages are never shaded, and the plain kernel looks for closed
// orbits on every iteration where the library looks on a stride: how long an
// inside sample ran is not compared.)
bool AgreesWithPlain(const CountedRow& row, int32_t col, const bench::PlainSample& plain, float max) {
    const bool inside = row.out.smooth[col] == max;
    if (inside != (plain.smoothIter == max)) return false;
    if (!inside && row.iterations[col] != plain.iterations) return false;
    return inside || (std::abs(row.out.smooth[col] - plain.smoothIter) <= kSmoothRelative * plain.smoothIter &&
                      std::abs(row.out.stripe[col] - plain.stripeAvg) <= kStripeAverageAbsolute &&
                      std::abs(row.out.tia[col] - plain.tiaAvg) <= kAverageAbsolute);
}

std::string Describe(const CountedRow& row, int32_t col, const bench::PlainSample& plain) {
    char text[200];
    std::snprintf(text, sizeof text, "iterations %d / %d, smooth %.9g / %.9g, stripe %.9g / %.9g, tia %.9g / %.9g",
                  row.iterations[col], plain.iterations, row.out.smooth[col], plain.smoothIter, row.out.stripe[col],
                  plain.stripeAvg, row.out.tia[col], plain.tiaAvg);
    return text;
}

std::string ReferenceCaseName(const ::testing::TestParamInfo<std::tuple<ViewCase, int32_t>>& info) {
    static const char* kStyles[] = {"_smooth", "_contour", "_stripe", "_tia"};
    return std::string(std::get<0>(info.param).name) + kStyles[std::get<1>(info.param)];
}

class KernelReferenceTest : public ::testing::TestWithParam<std::tuple<ViewCase, int32_t>> {};

// The scalar path, and with it every path bit for bit, against the plain
// kernel over a grid of each view: on most views every sample agrees; on the
// deep boundary views a documented share of chaotic orbits may drift.
TEST_P(KernelReferenceTest, ScalarPathAgreesWithThePlainKernel) {
    const auto& [view, style] = GetParam();
    const RenderParams params = ViewParams(view, style);
    const float max = static_cast<float>(view.maxIterations);
    constexpr int32_t kCols = 301, kRows = 41;
    int32_t drifted = 0;
    for (int32_t row = 0; row < kRows; ++row) {
        const CountedRow scalar = ScalarRowCounted(params, row, kCols, kRows);
        for (int32_t col = 0; col < kCols; ++col) {
            const bench::PlainSample plain = bench::PlainScalarSample(params, row, col, kCols, kRows);
            if (AgreesWithPlain(scalar, col, plain, max)) continue;
            ++drifted;
            if (view.driftShare == 0.0 && drifted <= 5) {
                ADD_FAILURE() << "row " << row << " column " << col << ": " << Describe(scalar, col, plain);
            }
        }
    }
    EXPECT_LE(drifted, view.driftShare * kCols * kRows) << "of " << kCols * kRows << " samples";
}

INSTANTIATE_TEST_SUITE_P(Views, KernelReferenceTest,
                         ::testing::Combine(::testing::ValuesIn(kViews), ::testing::Values(Smooth, Stripe, TIA)),
                         ReferenceCaseName);

// The benchmarks' tuned loop, the yardstick the kernel is timed against, must
// do the kernel's work: every sample that the kernel iterates runs to the
// same escape iteration (the same arithmetic), or to the limit where the
// kernel finds it inside; the shortcut's samples are not iterated.
TEST(KernelTest, TunedLoopEscapesWhereTheKernelDoes) {
    using TunedRow = int64_t (*)(const RenderParams&, int32_t, int32_t, int32_t, float*, float*, float*);
    std::vector<std::pair<const char*, TunedRow>> loops = {{"avx2", bench::TunedLoopSampleRow}};
    if (CanRunSimdPath(SimdPath::Avx512)) loops.push_back({"avx512", bench::TunedLoopSampleRowAvx512});
    for (const ViewCase& view : {kViews[0], kViews[1], kViews[5], kViews[12]}) {
        const RenderParams params = ViewParams(view, Smooth);
        const float max = static_cast<float>(view.maxIterations);
        constexpr int32_t kCols = 301, kRows = 41;
        for (int32_t row : {0, 20, 33}) {
            const CountedRow kernel = ScalarRowCounted(params, row, kCols, kRows);
            for (const auto& [name, loop] : loops) {
                RowOutputs tuned(kCols);
                loop(params, row, kCols, kRows, tuned.smooth.data(), tuned.stripe.data(), tuned.tia.data());
                for (int32_t col = 0; col < kCols; ++col) {
                    const bool inside = kernel.out.smooth[col] == max;
                    const float expected = inside ? max : static_cast<float>(kernel.iterations[col]);
                    ASSERT_EQ(tuned.smooth[col], expected) << name << " " << view.name << " row " << row << " column " << col;
                }
            }
        }
    }
}

// An orbit that overflows to NaN (a bailout radius no view uses) fails every
// test and so runs to the limit; the vector paths must get there too.
TEST(KernelTest, OrbitsThatOverflowRunToTheLimit) {
    for (int32_t style : {Smooth, Stripe, TIA}) {
        RenderParams params = PointView(0.3, 0.0, 500, style);
        params.bailoutRadius = 1e300;
        for (KernelPath path : AllPaths()) {
            const RowOutputs out = RunRow(path, params, 0, 11, 1);
            for (float s : out.smooth) EXPECT_EQ(s, 500.0f) << PathName(path);
        }
    }
}

// The stripe term takes 1/P from a guess refined once, not a division: over
// moduli from far below 1 to far past any bailout and angles all round, it is
// 0.5 + zx zy / P within the bound it documents. z0 = 0 gives exactly 0.5,
// and a P below the normal range (deep views) stays near 0.5.
TEST(KernelTest, StripeTermIsTheSineWithinItsBound) {
    using simd::Scalar;
    double worst = 0.0;
    for (int exponent = -150; exponent <= 150; exponent += 5) {
        for (int step = 0; step < 360; ++step) {
            const double angle = (step + 0.37) * 3.14159265358979 / 180.0;
            const double modulus = std::pow(10.0, exponent) * (1.0 + step / 400.0);
            const double zx = modulus * std::cos(angle), zy = modulus * std::sin(angle);
            const double p = kernel::SquaredModulus<Scalar>(zx, zy);
            const long double h = static_cast<long double>(zx) * zy / p;
            const double error = std::abs(static_cast<double>(kernel::StripeTerm<Scalar>(zx, zy, p) - (0.5L + h)));
            ASSERT_LE(error, 1.31e-3 * std::abs(static_cast<double>(h)) + 1e-15) << zx << ", " << zy;
            worst = std::max(worst, error);
        }
    }
    EXPECT_GT(worst, 1e-4);  // the guess is refined, not exact: the bound is what holds
    EXPECT_EQ(kernel::StripeTerm<Scalar>(0.0, 0.0, 0.0), 0.5);
    for (double tiny : {1e-160, 3e-155, 1e-170}) {
        const double p = kernel::SquaredModulus<Scalar>(tiny, tiny);
        ASSERT_LT(p, 2.3e-308);
        const double term = kernel::StripeTermOfAnyP<Scalar>(tiny, tiny, p);
        EXPECT_GE(term, 0.5) << tiny;
        EXPECT_LE(term, 0.5 + 1e-8) << tiny;
    }
}

TEST(KernelTest, ScalarReferenceCountsIterations) {
    // Three samples at c = 0.3 (escape at i = 12 with radius 2) and one
    // shortcut sample at 0 that costs nothing.
    RenderParams params = PointView(0.3, 0.0, 100, Smooth);
    params.bailoutRadius = 2.0;
    std::vector<float> s(3), t(3), u(3);
    EXPECT_EQ(IterateSampleRowScalar(params, 0, 3, 1, s.data(), t.data(), u.data()), 36);
    EXPECT_EQ(bench::PlainScalarSampleRow(params, 0, 3, 1, s.data(), t.data(), u.data()), 36);
    params.centerX = 0.0;
    EXPECT_EQ(IterateSampleRowScalar(params, 0, 3, 1, s.data(), t.data(), u.data()), 0);
    EXPECT_EQ(bench::PlainScalarSampleRow(params, 0, 3, 1, s.data(), t.data(), u.data()), 0);
}

}  // namespace
}  // namespace fractal
