#include "fractal/compose/composition.h"

#include <algorithm>

namespace fractal {

namespace {

constexpr double kHiddenBelow = 0.5;
constexpr double kUnscaledUpTo = 1.001;  // a hair of slack so an unchanged view never stretches by rounding
constexpr double kMaxStretch = 8.0;
constexpr double kOffsetFreeDepth = 1000000.0;  // 2 / viewHeight from which the offset is dropped
constexpr double kOffsetLimit = 0.1;           // share of the stretched width

}  // namespace

double ZoomRatio(const RenderParams& shownView, const RenderParams& view) {
    return shownView.viewHeight / view.viewHeight;
}

ShownFramePlacement PlaceShownFrame(const RenderParams& shownView, const RenderParams& view, int32_t width,
                                    int32_t height) {
    ShownFramePlacement placement;
    const double e = ZoomRatio(shownView, view);
    if (e < kHiddenBelow) return placement;
    if (e <= kUnscaledUpTo) {
        placement = {ShownFrameFit::Unscaled, 0, 0, width, height};
        return placement;
    }

    const double m = std::min(e, kMaxStretch);
    const double w = width;
    const double h = height;
    double ox = 0;
    double oy = 0;
    // Within one deep dive both centres are offsets from the same nucleus,
    // which doubles subtract exactly at any depth.
    const bool sameDive = view.diveId != 0 && view.diveId == shownView.diveId;
    if (sameDive) {
        ox = (view.diveOffsetX - shownView.diveOffsetX) * w / (view.aspectRatio * shownView.viewHeight) * m;
        oy = (view.diveOffsetY - shownView.diveOffsetY) * h / shownView.viewHeight * m;
    } else if (2 / view.viewHeight < kOffsetFreeDepth) {
        ox = (view.centerX - shownView.centerX) * w / (view.aspectRatio * shownView.viewHeight) * m;
        oy = (view.centerY - shownView.centerY) * h / shownView.viewHeight * m;
    }
    // Both offsets use the width bound, so a tall picture may move as far as a wide one.
    const double limit = kOffsetLimit * w * m;
    ox = std::clamp(ox, -limit, limit);
    oy = std::clamp(oy, -limit, limit);

    placement.fit = ShownFrameFit::Stretched;
    placement.x = static_cast<int32_t>((w - m * w) * 0.5 - ox);
    placement.y = static_cast<int32_t>((h - m * h) * 0.5 - oy);
    placement.width = static_cast<int32_t>(m * w + 0.5);
    placement.height = static_cast<int32_t>(m * h + 0.5);
    return placement;
}

void CopyColoursOnly(const uint32_t* source, uint32_t* target, size_t count) {
    std::transform(source, source + count, target, [](uint32_t pixel) { return pixel & 0x00FFFFFFu; });
}

uint8_t FadeAlpha(float level) {
    return static_cast<uint8_t>(std::clamp(static_cast<int>(level * 255), 0, 255));
}

}  // namespace fractal
