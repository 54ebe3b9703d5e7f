#include "engine/x11/info_overlay.h"

#include <algorithm>
#include <array>
#include <cwchar>

#include "engine/overlay/coverage_alpha.h"
#include "engine/text/utf8.h"
#include "engine/x11/overlay_font.h"

namespace wsse {

void InfoOverlay::Setup(int32_t renderWidth, int32_t renderHeight, const SystemInfo& info, double now) {
    startTime_ = now;
    fontHeight_ = OverlayFontHeight(renderHeight);
    FormatCpuLine(cpuLine_, kOverlayLineCapacity, info.cpuName, info.ramGb);
    FormatGpuLine(gpuLine_, kOverlayLineCapacity, info.gpuName, false, renderWidth, renderHeight, renderWidth,
                  renderHeight);
    if (family_.empty()) family_ = OverlayFontFamily();
    font_ = OverlayFontDescription(family_, fontHeight_);
    for (UniquePangoLayout& layout : layouts_) layout.reset();
    lineCount_ = 0;

    // Measured on a scratch surface: the bitmap is as wide as the Windows rule
    // makes it for this font, or as the widest fixed line where that is wider
    // (wide glyphs, a fallback font).
    CoverageSurface scratch;
    if (!scratch.Create(1, 1)) return;
    const UniquePangoLayout measure = CreateOverlayLayout(scratch.Context(), font_.get());
    auto widthOf = [&measure](const std::string& text) {
        pango_layout_set_text(measure.get(), text.c_str(), -1);
        int width = 0;
        pango_layout_get_pixel_size(measure.get(), &width, nullptr);
        return static_cast<int32_t>(width);
    };
    const int32_t charWidth = widthOf("M");
    const int32_t columns = OverlayColumns(static_cast<int32_t>(std::wcslen(cpuLine_)),
                                           static_cast<int32_t>(std::wcslen(gpuLine_)));
    const int32_t textWidth = std::max({charWidth * columns, widthOf(WideToUtf8(cpuLine_) + " (100% in use)"),
                                        widthOf(WideToUtf8(gpuLine_))});
    // The layout rules take the width as columns of one pixel.
    driftRange_ = OverlayDriftRange(renderWidth, 1, textWidth);
    if (!surface_.Create(OverlayBitmapWidth(1, textWidth), OverlayBitmapHeight(fontHeight_))) return;
    for (UniquePangoLayout& layout : layouts_) layout = CreateOverlayLayout(surface_.Context(), font_.get());
}

void InfoOverlay::Draw(cairo_t* canvas, const wchar_t* statusText, double cpuUsage, double now) {
    if (!surface_.Valid() || !layouts_[0]) return;
    wchar_t usage[64];
    wchar_t cpuText[kOverlayLineCapacity + 64];
    FormatCpuUsageSuffix(usage, static_cast<int>(std::size(usage)), cpuUsage);
    InsertUsageSuffix(cpuLine_, usage, cpuText, static_cast<int>(std::size(cpuText)));
    // No GPU usage is measured here: the adapter line stays as it is.
    std::array<std::string, 3> lines{WideToUtf8(cpuText), WideToUtf8(gpuLine_)};
    size_t count = 2;
    if (statusText && *statusText) lines[count++] = WideToUtf8(statusText);
    for (size_t i = 0; i < count; ++i) {
        if (i < lineCount_ && lines_[i] == lines[i]) continue;
        lines_[i] = std::move(lines[i]);
        pango_layout_set_text(layouts_[i].get(), lines_[i].c_str(), -1);
    }
    lineCount_ = count;

    const int32_t rows = OverlayUsedHeight(fontHeight_, static_cast<int32_t>(lineCount_));
    const int32_t x = OverlayDriftX(now - startTime_, driftRange_);
    const int64_t pixelCount = int64_t{surface_.Width()} * rows;

    // A dark outline: the text at the eight positions around its origin.
    surface_.ClearRows(rows);
    for (int32_t dy = kOverlayTop - 1; dy <= kOverlayTop + 1; ++dy) {
        for (int32_t dx = kOverlayTop - 1; dx <= kOverlayTop + 1; ++dx) {
            if (dx != kOverlayTop || dy != kOverlayTop) DrawPass(dx, dy);
        }
    }
    CoverageToShadow(surface_.Pixels(), pixelCount, kOverlayShadowAlpha);
    surface_.Changed();
    surface_.BlendRows(canvas, x, kOverlayTop, rows);

    surface_.ClearRows(rows);
    DrawPass(kOverlayTop, kOverlayTop);
    CoverageToTranslucent(surface_.Pixels(), pixelCount, kOverlayTextAlpha);
    surface_.Changed();
    surface_.BlendRows(canvas, x, kOverlayTop, rows);
}

// Each line's top as on Windows; a Pango layout is placed by its top left.
void InfoOverlay::DrawPass(int32_t originX, int32_t originY) {
    cairo_t* context = surface_.Context();
    cairo_set_source_rgb(context, 1, 1, 1);
    for (size_t i = 0; i < lineCount_; ++i) {
        const int32_t top = originY - kOverlayTop + OverlayLineTop(fontHeight_, static_cast<int32_t>(i));
        cairo_move_to(context, originX, top);
        pango_cairo_show_layout(context, layouts_[i].get());
    }
}

}  // namespace wsse
