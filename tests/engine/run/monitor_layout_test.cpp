#include "engine/run/monitor_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace wsse {

// Internal linkage, so another test file may print these its own way.
static void PrintTo(const MonitorRect& m, std::ostream* os) {
    *os << "(" << m.left << ", " << m.top << ", " << m.right << ", " << m.bottom << ", " << m.width << ", " << m.height
        << ")";
}

static void PrintTo(const SourceRect& s, std::ostream* os) {
    *os << "(" << s.x << ", " << s.y << ", " << s.width << ", " << s.height << ")";
}

namespace {

const std::vector<MonitorRect> kTwo = {{196, 297, 1060, 783, 864, 486}, {1076, 297, 1724, 783, 648, 486}};
const std::vector<MonitorRect> kThree = {
    {16, 369, 622, 710, 606, 341}, {638, 369, 1092, 710, 454, 341}, {1108, 369, 1903, 710, 795, 341}};
const std::vector<MonitorRect> kFour = {{11, 408, 478, 671, 467, 263},
                                        {494, 408, 844, 671, 350, 263},
                                        {860, 408, 1473, 671, 613, 263},
                                        {1489, 408, 1909, 671, 420, 263}};

TEST(LayoutEmulatedMonitors, ReproducesTheFullHdLayouts) {
    struct Case { int32_t count; const std::vector<MonitorRect>* expected; int32_t renderingIndex; };
    // Three and four monitors do not fit at 45 % height, so they also exercise the shrinking step.
    const Case cases[] = {
        {2, &kTwo, 0}, {3, &kThree, 2}, {4, &kFour, 2},
        {1, &kTwo, 0}, {0, &kTwo, 0}, {-5, &kTwo, 0}, {9, &kFour, 2},
    };
    for (const Case& c : cases) {
        std::vector<MonitorRect> monitors = LayoutEmulatedMonitors(c.count, 1920, 1080);
        EXPECT_EQ(monitors, *c.expected) << "count " << c.count;
        EXPECT_EQ(RenderingMonitorIndex(monitors), c.renderingIndex) << "count " << c.count;
    }
}

TEST(LayoutEmulatedMonitors, DegenerateScreenGivesNoNegativeSizes) {
    for (const MonitorRect& m : LayoutEmulatedMonitors(4, 20, 1080)) {
        EXPECT_GE(m.width, 0);
        EXPECT_GE(m.height, 0);
    }
}

TEST(RenderingMonitorIndex, LargestAreaWithTiesKeepingTheEarlier) {
    struct Case { std::vector<MonitorRect> monitors; int32_t index; };
    const Case cases[] = {
        {{}, 0},
        {{{0, 0, 1920, 1080, 1920, 1080}}, 0},
        {{{0, 0, 1920, 1080, 1920, 1080}, {1920, 0, 4480, 1440, 2560, 1440}}, 1},
        {{{0, 0, 1080, 1920, 1080, 1920}, {1080, 0, 3000, 1080, 1920, 1080}}, 0},
        {{{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}, 0},
        // 46341 squared no longer fits in 32 bits.
        {{{0, 0, 46341, 46341, 46341, 46341}, {0, 0, 2, 2, 2, 2}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RenderingMonitorIndex(c.monitors), c.index) << c.monitors.size();
}

TEST(MirrorSourceRect, CropsCentredToTheMonitorShape) {
    struct Case { int32_t renderW, renderH, monitorW, monitorH; SourceRect expected; };
    const Case cases[] = {
        {1920, 1080, 1024, 768, {240, 0, 1440, 1080}},   // 16:9 on 4:3: a quarter of the width goes
        {1920, 1080, 2560, 1440, {0, 0, 1920, 1080}},    // same shape: scaled, not cropped
        {1024, 768, 1920, 1080, {0, 96, 1024, 576}},     // 4:3 on 16:9: top and bottom go
        {1366, 768, 1920, 1080, {0, 0, 1365, 768}},      // truncated width, integer half
        {2560, 1080, 1080, 1920, {976, 0, 607, 1080}},   // ultra-wide onto a portrait screen
        {1920, 1080, 1920, 0, {0, 0, 1920, 1080}},       // no monitor height: nothing to fit
        {1920, 0, 1920, 1080, {0, 0, 1920, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MirrorSourceRect(c.renderW, c.renderH, c.monitorW, c.monitorH), c.expected)
            << c.renderW << "x" << c.renderH << " on " << c.monitorW << "x" << c.monitorH;
    }
}

}  // namespace
}  // namespace wsse
