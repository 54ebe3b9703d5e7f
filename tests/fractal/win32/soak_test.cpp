// A long run in miniature: the content goes through many frames, fades,
// compositions, texts and re-initialisations, the way the full-screen loop
// drives it, and its GDI objects and memory must stay flat after warm-up.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/files/unique_c_file.h"
#include "engine/win32/system/handle.h"
#include "fractal/win32/fractal_content.h"
#include "tests/support/gdi_test_support.h"

namespace {

// GDI objects in use. Where the system does not count them (wine answers 0),
// the highest handle slot a batch of new objects lands in stands in: freed
// slots are reused, so it only climbs when objects leak.
uint32_t GdiObjectsInUse() {
    if (DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return counted;
    std::vector<wsse::UniqueBrush> probes(64);  // all alive at once, deleted together
    uint32_t highest = 0;
    for (wsse::UniqueBrush& probe : probes) {
        probe.Reset(CreateSolidBrush(RGB(1, 2, 3)));
        highest = std::max<uint32_t>(highest, LOWORD(reinterpret_cast<uintptr_t>(probe.Get())));
    }
    return highest;
}

// Private memory in bytes; where the system does not tell (wine answers 0),
// the resident size its host reports.
uint64_t MemoryInUse() {
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory) &&
        memory.PrivateUsage)
        return memory.PrivateUsage;
    uint64_t kilobytes = 0;
    if (wsse::UniqueCFile status{std::fopen("Z:\\proc\\self\\status", "r")}) {
        char line[256];
        while (std::fgets(line, sizeof line, status.get()))
            if (std::sscanf(line, "VmRSS: %llu", &kilobytes) == 1) break;
    }
    return kilobytes * 1024;
}

// One pass of the full-screen loop, frame collected.
void RunFrame(fractal::FractalContent& content, int width, int height) {
    content.Update(1.0 / 30);
    content.StartFrame();
    while (!content.IsFrameReady()) Sleep(1);
    content.FinishFrame();
    content.Draw(content.GetCanvasDC(), width, height);
    content.ApplyFade(0.5f);
    content.ApplyFade(1.0f);
    wchar_t text[256];
    content.FormatStatusText(text, 256, 30.0);
    content.GetScreenshotName(text, 256);
}

TEST(Soak, GdiObjectsAndMemoryStayFlatOverManyFrames) {
    fractal::testing_support::ScratchSettingsKey scratch;
    constexpr int kWidth = 160, kHeight = 120;
    fractal::FractalContent content;
    content.LoadSettings();
    content.Initialize(kWidth, kHeight, false);
    content.Update(0);

    for (int frame = 0; frame < 60; ++frame) RunFrame(content, kWidth, kHeight);
    const uint32_t gdiAfterWarmUp = GdiObjectsInUse();
    const uint64_t memoryAfterWarmUp = MemoryInUse();

    for (int frame = 0; frame < 600; ++frame) {
        RunFrame(content, kWidth, kHeight);
        if (frame % 100 == 99) content.Initialize(kWidth, kHeight, false);  // as after a settings change
    }
    const uint32_t gdiAtEnd = GdiObjectsInUse();
    const uint64_t memoryAtEnd = MemoryInUse();

    EXPECT_LE(gdiAtEnd, gdiAfterWarmUp + 2) << "GDI objects grew from " << gdiAfterWarmUp << " to " << gdiAtEnd;
    ASSERT_GT(memoryAfterWarmUp, 0u) << "no memory figure on this system";
    EXPECT_LT(memoryAtEnd, memoryAfterWarmUp + 4u * 1024 * 1024)
        << "memory grew from " << memoryAfterWarmUp << " to " << memoryAtEnd << " bytes";
}

}  // namespace
