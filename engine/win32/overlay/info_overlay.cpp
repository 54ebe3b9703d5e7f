/*
 * Formats the processor and adapter lines once at set-up, then on each full draw splices fresh
 * usage figures into copies of them. Both public draw calls fill lines_ and hand it to DrawLines,
 * which uses one bitmap twice: first for the outline that becomes the shadow, then for the white
 * text. SetupInfoOverlay has to succeed first, because DrawLines returns at once while the surface
 * is invalid.
 */
#include "engine/win32/overlay/info_overlay.h"

#include <cstring>
#include <cwchar>

#include "engine/overlay/coverage_alpha.h"
#include "engine/win32/graphics/blend_functions.h"
#include "engine/text/ui_text.h"

namespace wsse {

namespace {

UniqueFont CreateOverlayFont(int32_t fontHeight) {
    // The negative height asks for a character height rather than a cell height. Fixed pitch lets
    // one measured character stand for every column, and plain antialiasing gives grey edges
    // without the colour fringes of ClearType.
    return UniqueFont(CreateFontW(-fontHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, L"Consolas"));
}

int32_t CharacterWidth(HDC dc, HFONT font) {
    SelectScope selection(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, L"M", 1, &size);
    return size.cx;
}

}  // namespace

void InfoOverlay::SetupInfoOverlay(int renderWidth, int renderHeight, int windowWidth, int windowHeight, HDC canvasDc,
                                   const SystemInfo& info, bool reducedResolution, int dpi) {
    startTime_ = counter_.Now();
    fontHeight_ = OverlayFontHeight(renderHeight, dpi);
    font_ = CreateOverlayFont(fontHeight_);
    FormatCpuLine(cpuLine_, kOverlayLineCapacity, info.cpuName, info.ramGb);
    FormatGpuLine(gpuLine_, kOverlayLineCapacity, info.gpuName, reducedResolution, windowWidth, windowHeight,
                  renderWidth, renderHeight);
    if (!font_) return;

    int32_t charWidth = CharacterWidth(canvasDc, font_.Get());
    int32_t columns = OverlayColumns(static_cast<int32_t>(std::wcslen(cpuLine_)),
                                     static_cast<int32_t>(std::wcslen(gpuLine_)));
    driftRange_ = OverlayDriftRange(renderWidth, charWidth, columns);
    surface_.Create(OverlayBitmapWidth(charWidth, columns), OverlayBitmapHeight(fontHeight_));
}

void InfoOverlay::DrawInfoOverlay(HDC canvasDc, const wchar_t* statusText, double cpuUsage, int32_t gpuUsage) {
    // usage_ is shared by both lines, so the processor figure must be in cpuText_ before the
    // graphics figure overwrites it. cpuLine_ and gpuLine_ stay unchanged, otherwise figures would
    // pile up from draw to draw.
    FormatCpuUsageSuffix(usage_, static_cast<int>(std::size(usage_)), cpuUsage);
    InsertUsageSuffix(cpuLine_, usage_, cpuText_, kComposedCapacity);
    FormatGpuUsageSuffix(usage_, static_cast<int>(std::size(usage_)), gpuUsage);
    InsertUsageSuffix(gpuLine_, usage_, gpuText_, kComposedCapacity);

    lineCount_ = 0;
    lines_[lineCount_++] = cpuText_;
    lines_[lineCount_++] = gpuText_;
    // A null or empty status takes no line, so the hint moves up from index 3 to index 2. With a
    // status the four lines fill lines_ exactly.
    if (statusText && *statusText) lines_[lineCount_++] = statusText;
    lines_[lineCount_++] = GetUiText(SettingsHint);
    DrawLines(canvasDc, LastLines());
}

void InfoOverlay::DrawSettingsHint(HDC canvasDc) {
    lineCount_ = 0;
    lines_[lineCount_++] = GetUiText(SettingsHint);
    DrawLines(canvasDc, LastLines());
}

void InfoOverlay::DrawLines(HDC canvasDc, std::span<const wchar_t* const> lines) {
    if (!surface_.Valid()) return;
    const int rows = OverlayUsedHeight(fontHeight_, static_cast<int32_t>(lines.size()));
    const int x = OverlayDriftX(counter_.Since(startTime_), driftRange_);
    const int64_t pixelCount = int64_t{surface_.Width()} * rows;
    HDC dc = surface_.Dc();
    SelectScope font(dc, font_.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));

    // A dark outline: the text at the eight positions around its origin.
    ClearRows(rows);
    for (int dy = kOverlayTop - 1; dy <= kOverlayTop + 1; ++dy) {
        for (int dx = kOverlayTop - 1; dx <= kOverlayTop + 1; ++dx) {
            if (dx != kOverlayTop || dy != kOverlayTop) DrawPass(lines, dx, dy);
        }
    }
    GdiFlush();  // GDI may batch: finish drawing before touching the pixels
    // The conversion rewrites the pixels in place, so it runs once per drawing and before the
    // blend that needs its alpha.
    CoverageToShadow(surface_.Pixels(), pixelCount, kOverlayShadowAlpha);
    BlendRows(canvasDc, x, rows);

    // The shadow is already on the canvas. Its pixels must go, or the next conversion would take
    // them for text.
    ClearRows(rows);
    DrawPass(lines, kOverlayTop, kOverlayTop);
    GdiFlush();
    CoverageToTranslucent(surface_.Pixels(), pixelCount, kOverlayTextAlpha);
    BlendRows(canvasDc, x, rows);
}

void InfoOverlay::DrawPass(std::span<const wchar_t* const> lines, int originX, int originY) const {
    for (size_t i = 0; i < lines.size(); ++i) {
        // Subtracting kOverlayTop turns the origin into an offset from the normal line position:
        // -1, 0 or 1 for the outline, 0 for the text.
        int top = originY - kOverlayTop + OverlayLineTop(fontHeight_, static_cast<int32_t>(i));
        TextOutW(surface_.Dc(), originX, top, lines[i], static_cast<int>(std::wcslen(lines[i])));
    }
}

void InfoOverlay::ClearRows(int rows) const {
    std::memset(surface_.Pixels(), 0, sizeof(uint32_t) * static_cast<size_t>(surface_.Width()) * rows);
}

void InfoOverlay::BlendRows(HDC canvasDc, int x, int rows) const {
    // The constant alpha of 255 leaves the strength to each pixel's own alpha.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlendCopy(canvasDc, x, kOverlayTop, surface_.Width(), rows, surface_.Dc(), 0, 0, surface_.Width(), rows, blend);
}

}  // namespace wsse
