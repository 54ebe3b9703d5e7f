// Deep dives: the exact centre text, where a dive ends, the search that
// plans one from a route's end, and the director that runs the search in the
// background and gives a dive's frames their rows past doubles.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "fractal/deep/decimal_text.h"
#include "fractal/deep/dive_plan.h"
#include "fractal/deep/mpfr/dive_search.h"
#include "fractal/deep/perturbation_renderer.h"
#include "fractal/dive/dive_director.h"
#include "fractal/flight/routes.h"
#include "fractal/render/render_row.h"

namespace fractal {
namespace {

using deep::DecimalPlus;
using deep::DiveEndHeight;
using deep::FloatExp;

// The sums are compared as text, so the result must be in plain notation with no trailing zeros:
// "1e-5" plus 2.5e-6 is "0.0000125". The offset counts as its short decimal form, not its binary
// value, which is why "0.1" plus -0.1 gives exactly "0" although the double -0.1 is not a tenth.
TEST(DiveTest, DecimalPlusAddsTheOffsetsDigitsExactly) {
    struct Case {
        const char* decimal;
        double offset;
        const char* sum;
    };
    // The long cases reach digits a double cannot hold. In the fourth, -2.5e-31 changes the last
    // place of a 31-decimal text and adds one more: ...7623 becomes ...76255.
    const Case cases[] = {
        {"-0.75", 1e-3, "-0.749"},
        {"0.1", -0.1, "0"},
        {"1e-5", 2.5e-6, "0.0000125"},
        {"-1.7400623825799037725310506627623", -2.5e-31, "-1.74006238257990377253105066276255"},
        {"0.028175339778174423617792156785712", 1.25e-40,
         "0.028175339778174423617792156785712000000125"},
        {"2", 0.0, "2"},
        {"3", -5.0, "-2"},
        {"120", 0.5, "120.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decimal);
        EXPECT_EQ(DecimalPlus(c.decimal, c.offset), c.sum);
    }
    // Text that does not parse and an offset that is not finite data both hand the first argument
    // back unchanged, so a caller still has a centre to use.
    EXPECT_EQ(DecimalPlus("not a number", 1.0), "not a number");
    EXPECT_EQ(DecimalPlus("0.5", std::nan("")), "0.5");
}

TEST(DiveTest, ADiveEndsWhereItsMinibrotFillsAThirdOfTheViewOrAtTheLimit) {
    // The arguments are the minibrot's size, the start height and the depth limit. The end is 7.5
    // sizes high, 7.5e-30 here; a size of 1e-80 would give 7.5e-80, below the limit, so the next
    // case ends at 1e-60.
    EXPECT_DOUBLE_EQ(*DiveEndHeight(FloatExp(1e-30), 1e-10, 1e-60), 7.5e-30);
    EXPECT_EQ(*DiveEndHeight(FloatExp(1e-80), 1e-10, 1e-60), 1e-60);
    // Less than a hundredfold deeper than its start is no dive.
    EXPECT_FALSE(DiveEndHeight(FloatExp(1e-12), 1e-10, 1e-60));
    // A size of 1.0 would end at 7.5, above the start. The case before ends at 7.5e-12, only about
    // 13 times below 1e-10.
    EXPECT_FALSE(DiveEndHeight(FloatExp(1.0), 1e-10, 1e-60));
}

// The number must name an existing route, since the result of SelectRoute is dereferenced
// unchecked.
deep::DiveRequest RequestForRoute(int32_t number) {
    const Route route = *SelectRoute(number);
    deep::DiveRequest request;
    request.x = route.centreX;
    request.y = route.centreY;
    // The height falls as the zoom grows: a maxZoom of 1e9 would give about 6.7e-10.
    request.startHeight = 0.6666666666666666 / route.maxZoom;
    request.wantedHeight = kDiveWantedHeight;
    request.depthLimit = kDiveDepthLimit;
    request.maxPeriod = kDiveMaxPeriod;
    // The budget is taken at the depth limit, the deepest view a plan may end in, and not at the
    // start height.
    request.maxIterations = DiveIterationBudget(kDiveDepthLimit);
    return request;
}

// Runs the real search on the calling thread, without a director, so a failure here lies in the
// search or its request.
TEST(DiveTest, SearchPlansADivePastDoublesFromARoutesEnd) {
    for (int32_t route : {17, 27, 29}) {
        SCOPED_TRACE(route);
        const deep::DiveRequest request = RequestForRoute(route);
        deep::OrbitWatch watch;
        const std::optional<deep::DivePlan> plan = deep::SearchDive(request, watch);
        ASSERT_TRUE(plan);
        // Smaller heights are deeper: the wanted height is the shallowest end accepted, the depth
        // limit the deepest.
        EXPECT_LE(plan->endHeight, kDiveWantedHeight);
        EXPECT_GE(plan->endHeight, kDiveDepthLimit);
        // In the route's last view, and its orbit ends at the nucleus's period.
        EXPECT_LT(std::abs(plan->x - request.x), request.startHeight);
        EXPECT_LT(std::abs(plan->y - request.y), request.startHeight);
        EXPECT_EQ(plan->orbit.period, plan->period);
        EXPECT_EQ(plan->orbit.Length(), plan->period);
    }
}

// Only the centre differs from a request that does yield a plan, so the refusal comes from the
// place. At 0.5 + 0.5i the orbit runs 0.5 + i, -0.25 + 1.5i, -1.69 - 0.25i and then about 3.29 +
// 1.34i, already past radius 2.
TEST(DiveTest, SearchFindsNoDiveWhereEveryDiscEscapes) {
    deep::DiveRequest request = RequestForRoute(27);
    request.x = 0.5;  // well outside the set
    request.y = 0.5;
    deep::OrbitWatch watch;
    EXPECT_FALSE(deep::SearchDive(request, watch));
}

// Answers every question with a fixed plan, or waits for the stop.
struct FakeSearch {
    bool blockUntilStopped = false;
    // Copies of the fake share this counter, so a call made through any copy shows in the test's
    // own object. It is atomic because the search runs on another thread.
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    std::optional<deep::DivePlan> operator()(const deep::DiveRequest& request, deep::OrbitWatch& watch) const {
        ++*calls;
        while (blockUntilStopped && !watch.stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A stopped search returns no plan, even when it was not told to block.
        if (watch.stop.load()) return std::nullopt;
        deep::DivePlan plan;
        plan.re = "-1.5";
        plan.im = "0";
        // For the start height 1e-8 this moves the nucleus by 1e-9, the shift the director test
        // looks for. The period and orbit stay at their defaults, so this plan suits tests of the
        // stages, not of rendering.
        plan.x = request.x + 0.1 * request.startHeight;
        plan.y = request.y;
        plan.endHeight = 1e-25;
        return plan;
    }
};

// Steers until the navigator leaves Searching; false after five seconds.
bool SteerUntilAnswered(DiveDirector& director, ZoomNavigator& navigator) {
    // Call Steer once before this: a navigator still at Wanted is not Searching, so the loop would
    // be skipped and true returned with no search started.
    for (int i = 0; i < 5000 && navigator.diveStage == DiveStage::Searching; ++i) {
        director.Steer(navigator);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return navigator.diveStage != DiveStage::Searching;
}

ZoomNavigator NavigatorAskingForADive(std::mt19937& random) {
    ZoomNavigator navigator(random);
    navigator.diveStage = DiveStage::Wanted;
    // The question holds the centre's x and y and the height the dive would start from.
    navigator.diveQuestion = {-0.75, 0.1, 1e-8};
    return navigator;
}

TEST(DiveTest, DirectorAnswersTheQuestionFromTheBackground) {
    std::mt19937 random(1);
    ZoomNavigator navigator = NavigatorAskingForADive(random);
    FakeSearch search;
    DiveDirector director(search);
    director.Steer(navigator);
    // The Steer that starts a search does not deliver its answer; a later one does.
    EXPECT_EQ(navigator.diveStage, DiveStage::Searching);
    ASSERT_TRUE(SteerUntilAnswered(director, navigator));
    EXPECT_EQ(navigator.diveStage, DiveStage::Ready);
    EXPECT_DOUBLE_EQ(navigator.dive.nucleusX, -0.75 + 1e-9);
    EXPECT_EQ(navigator.dive.endHeight, 1e-25);
    // Steer may run many times while the search is under way, yet one question must start just one
    // search.
    EXPECT_EQ(*search.calls, 1);
    EXPECT_FALSE(director.Searching());
}

// With no search to run, the first Steer declines directly, so the navigator does not wait in
// Searching.
TEST(DiveTest, DirectorWithoutASearchDeclines) {
    std::mt19937 random(1);
    ZoomNavigator navigator = NavigatorAskingForADive(random);
    DiveDirector director;
    director.Steer(navigator);
    EXPECT_EQ(navigator.diveStage, DiveStage::Declined);
}

TEST(DiveTest, ASearchNoLongerWantedStopsAtOnce) {
    std::mt19937 random(1);
    FakeSearch search;
    // This fake returns only once its watch is told to stop, so a director that merely waited for
    // it would hang.
    search.blockUntilStopped = true;
    {
        // The route ended meanwhile: the next Steer stops the search.
        ZoomNavigator navigator = NavigatorAskingForADive(random);
        DiveDirector director(search);
        director.Steer(navigator);
        // Leaving Searching is how the navigator withdraws its question; the director learns of it
        // at the next Steer.
        navigator.diveStage = DiveStage::Declined;
        const auto start = std::chrono::steady_clock::now();
        director.Steer(navigator);
        EXPECT_FALSE(director.Searching());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
    {
        // The director goes (the screen saver ends) with the search under way.
        ZoomNavigator navigator = NavigatorAskingForADive(random);
        const auto start = std::chrono::steady_clock::now();
        {
            DiveDirector director(search);
            director.Steer(navigator);
        }
        // The clock is read after the inner scope closes, so the time includes the director's
        // destructor, which has to stop the blocked search.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

// The frame of a dive past doubles: rows from the nucleus's orbit. Each
// sample's smooth count equals that of a render referenced at the centre
// text the log gives (as orbelle-render renders it) within 0.01 on nearly
// every sample, and neighbouring samples never share one value (no blocks).
TEST(DiveTest, DiveFramesPastDoublesMatchARenderAtTheLoggedCentre) {
    std::mt19937 random(1);
    ZoomNavigator navigator = NavigatorAskingForADive(random);
    navigator.diveQuestion = {RequestForRoute(27).x, RequestForRoute(27).y, RequestForRoute(27).startHeight};
    DiveDirector director(deep::SearchDive);
    director.Steer(navigator);
    ASSERT_TRUE(SteerUntilAnswered(director, navigator));
    ASSERT_EQ(navigator.diveStage, DiveStage::Ready);
    // The plan is read only after Ready is asserted, as the pointer is dereferenced here. It is
    // used while the director is still alive.
    const deep::DivePlan& plan = *director.Plan();

    RenderParams view;
    view.diveId = 1;
    view.viewHeight = 3e-22;
    // The offset is kept apart from the centre because a double cannot carry both. Here it is
    // 6e-23, while doubles near 0.1 are about 1.4e-17 apart, so adding it to such a coordinate
    // changes nothing.
    view.diveOffsetX = 0.2 * view.viewHeight;
    view.diveOffsetY = -0.1 * view.viewHeight;
    view.centerX = plan.x + view.diveOffsetX;
    view.centerY = plan.y + view.diveOffsetY;
    view.maxIterations = DiveIterationBudget(view.viewHeight);
    constexpr int32_t kWidth = 24, kHeight = 16;
    view.aspectRatio = static_cast<float>(kWidth) / kHeight;
    director.PrepareFrame(view, kWidth, kHeight);
    ASSERT_NE(view.sampleRows, nullptr);

    const std::string centre = director.CentreText(view);
    // The text is the real and imaginary parts joined by a comma. They stay strings, since turning
    // them into doubles would lose the digits that place this view.
    const size_t comma = centre.find(',');
    const std::string re = centre.substr(0, comma), im = centre.substr(comma + 1);
    const FloatExp height(view.viewHeight);
    const deep::ReferenceOrbit orbit = deep::ComputeReferenceOrbit(
        re, im, deep::ReferencePrecisionBits(height), view.maxIterations, view.bailoutRadius, nullptr, height);
    deep::DeepFrame frame;
    // The frame keeps a pointer, so the orbit must outlive the renderer built from it.
    frame.orbit = &orbit;
    frame.referenceRe = view.centerX;
    frame.referenceIm = view.centerY;
    frame.viewHeight = height;
    frame.aspectRatio = view.aspectRatio;
    frame.maxIterations = view.maxIterations;
    // There are two samples per pixel each way: 24 by 16 pixels give 48 by 32 samples.
    // PrepareFrame takes pixels, this constructor samples.
    const deep::PerturbationRenderer atCentre(frame, 2 * kWidth, 2 * kHeight);

    int32_t close = 0, total = 0, repeats = 0;
    // Both renders write to the same stripe and tia buffers, so only the smooth counts are
    // compared.
    std::vector<float> dive(2 * kWidth), logged(2 * kWidth), stripe(2 * kWidth), tia(2 * kWidth);
    for (int32_t row = 0; row < 2 * kHeight; ++row) {
        view.sampleRows->IterateSampleRow(row, dive.data(), stripe.data(), tia.data());
        atCentre.IterateSampleRow(row, logged.data(), stripe.data(), tia.data());
        for (int32_t col = 0; col < 2 * kWidth; ++col) {
            close += std::abs(dive[col] - logged[col]) <= 0.01f;
            ++total;
            if (col > 0 && dive[col] == dive[col - 1]) ++repeats;
        }
    }
    // Of 1536 samples at least 1520 must agree, and fewer than 76 may equal their left neighbour.
    // Coordinates rounded to doubles would give long runs of equal values.
    EXPECT_GE(close, total * 99 / 100);
    EXPECT_LT(repeats, total / 20);

    // Views doubles still resolve, and views of no dive, keep the kernel.
    RenderParams shallow = view;
    // The copy still carries the rows of the deep view, so PrepareFrame has to clear the pointer,
    // not just leave it alone.
    shallow.viewHeight = 1e-6;
    director.PrepareFrame(shallow, kWidth, kHeight);
    EXPECT_EQ(shallow.sampleRows, nullptr);
    RenderParams noDive = view;
    noDive.diveId = 0;
    director.PrepareFrame(noDive, kWidth, kHeight);
    EXPECT_EQ(noDive.sampleRows, nullptr);
}

}  // namespace
}  // namespace fractal
