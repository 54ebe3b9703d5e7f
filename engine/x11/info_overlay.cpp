#include "engine/x11/info_overlay.h"

#include <array>
#include <cwchar>

#include "engine/coverage_alpha.h"
#include "engine/utf8.h"
#include "engine/x11/overlay_font.h"

namespace wsse {

void InfoOverlay::Setup(int32_t renderWidth, int32_t renderHeight, const SystemInfo& info, double now) {
    startTime_ = now;
    fontHeight_ = OverlayFontHeight(renderHeight);
    FormatCpuLine(cpuLine_, kOverlayLineCapacity, info.cpuName, info.ramGb);
    FormatGpuLine(gpuLine_, kOverlayLineCapacity, info.gpuName, false, renderWidth, renderHeight, renderWidth,
                  renderHeight);
    if (family_.empty()) family_ = OverlayFontFamily();

    // Measured on a scratch surface: the bitmap's size depends on the character width.
    CoverageSurface scratch;
    if (!scratch.Create(1, 1)) return;
    SelectFont(scratch.Context());
    cairo_text_extents_t m{};
    cairo_text_extents(scratch.Context(), "M", &m);
    cairo_font_extents_t font{};
    cairo_font_extents(scratch.Context(), &font);
    ascent_ = font.ascent;
    const int32_t charWidth = static_cast<int32_t>(m.x_advance + 0.5);
    const int32_t columns = OverlayColumns(static_cast<int32_t>(std::wcslen(cpuLine_)),
                                           static_cast<int32_t>(std::wcslen(gpuLine_)));
    driftRange_ = OverlayDriftRange(renderWidth, charWidth, columns);
    if (surface_.Create(OverlayBitmapWidth(charWidth, columns), OverlayBitmapHeight(fontHeight_))) {
        SelectFont(surface_.Context());
    }
}

void InfoOverlay::SelectFont(cairo_t* context) const {
    cairo_select_font_face(context, family_.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(context, fontHeight_);
    // Grey antialiasing: the red byte alone must carry the coverage.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

void InfoOverlay::Draw(cairo_t* canvas, const wchar_t* statusText, double cpuUsage, double now) {
    if (!surface_.Valid()) return;
    wchar_t usage[64];
    wchar_t cpuText[kOverlayLineCapacity + 64];
    FormatCpuUsageSuffix(usage, static_cast<int>(std::size(usage)), cpuUsage);
    InsertUsageSuffix(cpuLine_, usage, cpuText, static_cast<int>(std::size(cpuText)));
    // No GPU usage is measured here: the adapter line stays as it is.
    lineCount_ = 0;
    lines_[lineCount_++] = WideToUtf8(cpuText);
    lines_[lineCount_++] = WideToUtf8(gpuLine_);
    if (statusText && *statusText) lines_[lineCount_++] = WideToUtf8(statusText);
    const std::span<const std::string> shown = LastLines();

    const int32_t rows = OverlayUsedHeight(fontHeight_, static_cast<int32_t>(lineCount_));
    const int32_t x = OverlayDriftX(now - startTime_, driftRange_);
    const int64_t pixelCount = int64_t{surface_.Width()} * rows;

    // A dark outline: the text at the eight positions around its origin.
    surface_.ClearRows(rows);
    for (int32_t dy = kOverlayTop - 1; dy <= kOverlayTop + 1; ++dy) {
        for (int32_t dx = kOverlayTop - 1; dx <= kOverlayTop + 1; ++dx) {
            if (dx != kOverlayTop || dy != kOverlayTop) DrawPass(shown, dx, dy);
        }
    }
    CoverageToShadow(surface_.Pixels(), pixelCount, kOverlayShadowAlpha);
    surface_.Changed();
    surface_.BlendRows(canvas, x, kOverlayTop, rows);

    surface_.ClearRows(rows);
    DrawPass(shown, kOverlayTop, kOverlayTop);
    CoverageToTranslucent(surface_.Pixels(), pixelCount, kOverlayTextAlpha);
    surface_.Changed();
    surface_.BlendRows(canvas, x, kOverlayTop, rows);
}

// Each line's top as on Windows; cairo places text by its baseline, one ascent lower.
void InfoOverlay::DrawPass(std::span<const std::string> lines, int32_t originX, int32_t originY) {
    cairo_t* context = surface_.Context();
    cairo_set_source_rgb(context, 1, 1, 1);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t top = originY - kOverlayTop + OverlayLineTop(fontHeight_, static_cast<int32_t>(i));
        cairo_move_to(context, originX, top + ascent_);
        cairo_show_text(context, lines[i].c_str());
    }
}

}  // namespace wsse
