#pragma once
// What the composition tests share: views shaped like the test picture and the
// background the composers must show while its rings are at rest.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fractal/compose/backdrop.h"
#include "fractal/frame/render_params.h"

namespace fractal::testing_support {

// A view of the given height for a width x height picture, in hue 2.
inline RenderParams CompositionView(int32_t width, int32_t height, double viewHeight, float brightness = 1.0f,
                                    float colorPhase = 0.3f) {
    RenderParams view;
    view.viewHeight = viewHeight;
    view.brightness = brightness;
    view.aspectRatio = static_cast<float>(width) / height;
    view.colorPhase = colorPhase;
    view.hueIndex = 2;
    return view;
}

// The background pixel by pixel for colour phase 0.3, hue 2 and ring phase 0
// (the tests never advance the rings when they compare with it).
class RestingBackground {
public:
    RestingBackground(int32_t width, int32_t height) : width_(width), map_(BuildDistanceMap(width, height)) {
        BuildBackdropColors(0.0f, BackdropTint(0.3f, 2), colors_);
    }
    uint32_t At(int32_t x, int32_t y) const { return colors_[map_[static_cast<size_t>(y) * width_ + x]]; }

private:
    int32_t width_;
    std::vector<uint16_t> map_;
    BackdropColors colors_{};
};

}  // namespace fractal::testing_support
