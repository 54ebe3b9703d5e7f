#include "fractal/win32/frame_composer.h"

#include "fractal/composition.h"

namespace fractal {

namespace {

constexpr COLORREF kTransparentBlack = RGB(0, 0, 0);

void FillBlack(HDC dc, int width, int height) {
    RECT area{0, 0, width, height};
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

}  // namespace

bool FrameComposer::Draw(HDC dc, int width, int height, const wsse::DibSurface& shown, const RenderParams& shownView,
                         const RenderParams& view, int32_t routesStarted) {
    PrepareBackdrop(width, height);
    PrepareComposite(width, height);
    RecolourBackdrop(view, routesStarted);
    if (!backdrop_.Valid() || !composite_.Valid()) return false;

    const float level = view.brightness;
    // Fading out: keep dimming the last picture composed at full brightness, so
    // the old route does not go on moving while it disappears.
    if (level < 1 && composedAtFullLevel_) {
        PresentFaded(dc, width, height, level);
        return true;
    }
    Compose(width, height, shown, shownView, view);
    if (level >= 1) {
        composedAtFullLevel_ = true;
        BitBlt(dc, 0, 0, width, height, composite_.Dc(), 0, 0, SRCCOPY);
    } else if (level > 0) {
        PresentFaded(dc, width, height, level);
    } else {
        FillBlack(dc, width, height);
    }
    return true;
}

void FrameComposer::AdvanceRipple(int32_t zoomSpeed, double elapsedSeconds) {
    ripplePhase_ += RippleStep(zoomSpeed, elapsedSeconds);
}

void FrameComposer::PrepareBackdrop(int width, int height) {
    if (backdrop_.Valid() && backdrop_.Width() == width && backdrop_.Height() == height) return;
    backdrop_.Release();
    distanceMap_.clear();
    if (!backdrop_.Create(width, height)) return;
    distanceMap_ = BuildDistanceMap(width, height);
}

void FrameComposer::PrepareComposite(int width, int height) {
    if (composite_.Valid() && composite_.Width() == width && composite_.Height() == height) return;
    composite_.Create(width, height);
}

void FrameComposer::RecolourBackdrop(const RenderParams& view, int32_t routesStarted) {
    if (!backdrop_.Valid() || distanceMap_.empty()) return;
    // The tint changes once per route, to the complement of the new route's colour.
    if (routesStarted != backdropRouteCount_) {
        backdropRouteCount_ = routesStarted;
        backdropTint_ = BackdropTint(view.colorPhase, view.hueIndex);
    }
    BuildBackdropColors(ripplePhase_, backdropTint_, colors_);
    PaintBackdrop(distanceMap_, colors_, backdrop_.Pixels());
}

void FrameComposer::Compose(int width, int height, const wsse::DibSurface& shown, const RenderParams& shownView,
                            const RenderParams& view) {
    HDC target = composite_.Dc();
    BitBlt(target, 0, 0, width, height, backdrop_.Dc(), 0, 0, SRCCOPY);
    const ShownFramePlacement placement = PlaceShownFrame(shownView, view, width, height);
    if (placement.fit == ShownFrameFit::Hidden) return;
    if (placement.fit == ShownFrameFit::Stretched) SetStretchBltMode(target, HALFTONE);
    // The interior of the set is pure black, and nothing outside it is: the background shows through there.
    TransparentBlt(target, placement.x, placement.y, placement.width, placement.height, shown.Dc(), 0, 0,
                   shown.Width(), shown.Height(), kTransparentBlack);
}

void FrameComposer::PresentFaded(HDC dc, int width, int height, float level) {
    FillBlack(backdrop_.Dc(), backdrop_.Width(), backdrop_.Height());
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, FadeAlpha(level), 0};
    AlphaBlend(backdrop_.Dc(), 0, 0, width, height, composite_.Dc(), 0, 0, width, height, blend);
    BitBlt(dc, 0, 0, width, height, backdrop_.Dc(), 0, 0, SRCCOPY);
}

}  // namespace fractal
