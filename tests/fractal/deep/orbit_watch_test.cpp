// The reference orbit as another thread sees it: how far it has come, and
// a stop that ends it long before its limit.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "fractal/deep/reference_orbit.h"

namespace {

using fractal::deep::ComputeReferenceOrbit;
using fractal::deep::OrbitWatch;
using fractal::deep::ReferenceOrbit;

TEST(OrbitWatch, TellsHowFarTheOrbitHasComeAndStopsIt) {
    // -0.1 is inside the set, so only the stop ends this orbit before its
    // limit; at 20000 bits the limit lies minutes away.
    constexpr int32_t kLimit = 10000000;
    OrbitWatch watch;
    std::future<ReferenceOrbit> orbit =
        std::async(std::launch::async, [&] { return ComputeReferenceOrbit("-0.1", "0", 20000, kLimit, 256.0, &watch); });
    while (watch.iterationsDone.load() == 0 &&
           orbit.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    }
    watch.stop.store(true);
    const ReferenceOrbit stopped = orbit.get();
    EXPECT_EQ(stopped.Length(), 0);
    EXPECT_FALSE(stopped.escaped);
    EXPECT_GE(watch.iterationsDone.load(), OrbitWatch::kWatchInterval);
    EXPECT_LT(watch.iterationsDone.load(), kLimit);

    // Left alone, the watch ends at the orbit's length: here its escape.
    OrbitWatch alone;
    const ReferenceOrbit escaped = ComputeReferenceOrbit("0.3", "0", 64, 100000, 256.0, &alone);
    EXPECT_TRUE(escaped.escaped);
    EXPECT_EQ(alone.iterationsDone.load(), escaped.Length());
}

}  // namespace
