#include "fractal/win32/frame_composer.h"

#include "engine/win32/graphics/blend_functions.h"
#include "fractal/compose/composition.h"

namespace fractal {

namespace {

constexpr COLORREF kTransparentBlack = RGB(0, 0, 0);

void FillBlack(HDC dc, int width, int height) {
    RECT area{0, 0, width, height};
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// Makes the surface width x height unless it is already; false if it cannot be made.
bool PrepareSurface(wsse::DibSurface& surface, int width, int height) {
    if (surface.Valid() && surface.Width() == width && surface.Height() == height) return true;
    return surface.Create(width, height);
}

}  // namespace

bool FrameComposer::Draw(HDC dc, int width, int height, const wsse::DibSurface& shown, const RenderParams& shownView,
                         const RenderParams& view, int32_t routesStarted) {
    if (!PrepareSurface(backdropSurface_, width, height) || !PrepareSurface(composite_, width, height)) return false;
    backdrop_.Paint(view, routesStarted, backdropSurface_.View());

    const float level = view.brightness;
    if (!ComposesAnew(level, composedAtFullLevel_)) {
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

void FrameComposer::Compose(int width, int height, const wsse::DibSurface& shown, const RenderParams& shownView,
                            const RenderParams& view) {
    HDC target = composite_.Dc();
    BitBlt(target, 0, 0, width, height, backdropSurface_.Dc(), 0, 0, SRCCOPY);
    const ShownFramePlacement placement = PlaceShownFrame(shownView, view, width, height);
    if (placement.fit == ShownFrameFit::Hidden) return;
    if (placement.fit == ShownFrameFit::Stretched) SetStretchBltMode(target, HALFTONE);
    // The interior of the set is pure black, and nothing outside it is: the background shows through there.
    wsse::TransparentCopy(target, placement.x, placement.y, placement.width, placement.height, shown.Dc(), 0, 0,
                          shown.Width(), shown.Height(), kTransparentBlack);
}

void FrameComposer::PresentFaded(HDC dc, int width, int height, float level) {
    // The background is painted anew on every Draw, so its surface serves as scratch here.
    HDC scratch = backdropSurface_.Dc();
    FillBlack(scratch, width, height);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, FadeAlpha(level), 0};
    wsse::AlphaBlendCopy(scratch, 0, 0, width, height, composite_.Dc(), 0, 0, width, height, blend);
    BitBlt(dc, 0, 0, width, height, scratch, 0, 0, SRCCOPY);
}

}  // namespace fractal
