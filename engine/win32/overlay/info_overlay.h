#pragma once
#include <windows.h>

#include <cstdint>
#include <span>

#include "engine/overlay/overlay_layout.h"
#include "engine/overlay/system_info.h"
#include "engine/win32/graphics/dib_surface.h"
#include "engine/win32/system/handle.h"
#include "engine/win32/system/performance_clock.h"

namespace wsse {

// The faint, drifting lines of text at the top left of the full-screen picture:
// processor and memory, adapter and resolution with their usage, the content's
// status line and the F1 hint. The text is drawn into a private bitmap, turned
// into a soft shadow and a translucent white by the coverage conversions, and
// alpha-blended onto the canvas. Until a successful set-up it draws nothing.
class InfoOverlay {
public:
    InfoOverlay() = default;
    InfoOverlay(const InfoOverlay&) = delete;
    InfoOverlay& operator=(const InfoOverlay&) = delete;

    // Once per run: the lines keep the names and sizes of this moment; dpi is the screen's.
    void SetupInfoOverlay(int renderWidth, int renderHeight, int windowWidth, int windowHeight, HDC canvasDc,
                          const SystemInfo& info, bool reducedResolution, int dpi = 96);
    // Every line; statusText may be empty, gpuUsage below 0 means not measured.
    void DrawInfoOverlay(HDC canvasDc, const wchar_t* statusText, double cpuUsage, int32_t gpuUsage);
    // The F1 hint alone, where the first line would be.
    void DrawSettingsHint(HDC canvasDc);
    // The lines of the last DrawInfoOverlay or DrawSettingsHint, valid until the next.
    std::span<const wchar_t* const> LastLines() const { return std::span(lines_, lineCount_); }

private:
    static constexpr int kMaxLines = 4;
    static constexpr int kComposedCapacity = kOverlayLineCapacity + 64;

    void DrawLines(HDC canvasDc, std::span<const wchar_t* const> lines);
    void DrawPass(std::span<const wchar_t* const> lines, int originX, int originY) const;
    void ClearRows(int rows) const;
    void BlendRows(HDC canvasDc, int x, int rows) const;

    // Deleted after the surface's DC and bitmap; it is selected only while drawing.
    UniqueFont font_;
    DibSurface surface_;
    PerformanceClock counter_;
    int64_t startTime_ = 0;
    int32_t fontHeight_ = 0;
    int32_t driftRange_ = 0;
    wchar_t cpuLine_[kOverlayLineCapacity] = {};
    wchar_t gpuLine_[kOverlayLineCapacity] = {};
    // Scratch for the lines with their usage figures, so drawing never allocates.
    wchar_t cpuText_[kComposedCapacity] = {};
    wchar_t gpuText_[kComposedCapacity] = {};
    wchar_t usage_[64] = {};
    const wchar_t* lines_[kMaxLines] = {};
    size_t lineCount_ = 0;
};

}  // namespace wsse
