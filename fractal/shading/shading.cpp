#include "fractal/shading/shading.h"

#include <algorithm>

#include "fractal/shading/shading_math.h"

namespace fractal {

namespace shading {

[[gnu::noinline]] Color<Float8> ShadeEight(const float* smoothIter, const float* stripeAvg,
                                           const float* tiaAvg, const FrameShading& frame) {
    const auto load = [](const float* p) { return (Float8)_mm256_loadu_ps(p); };
    // Eight inside samples (common in views of the whole set) are black
    // without touching the tables: the same result ShadeT's selects give.
    const Float8 smooth = load(smoothIter);
    const float insideFrom = static_cast<float>(frame.maxIterations) - 0.5f;
    if (_mm256_movemask_ps((__m256)(smooth >= insideFrom)) == 0xFF) return {Float8{}, Float8{}, Float8{}};
    return ShadeInFrameStyle(smooth, stripeAvg, tiaAvg, frame, load);
}

}  // namespace shading

Rgb ShadeSample(float smoothIter, int32_t maxIterations, float colorPhase, int32_t colorStyle,
                float logMaxIter, float stripeAvg, float tiaAvg, uint32_t hueIndex) {
    // Inside samples cost nothing more than this test.
    if (smoothIter >= static_cast<float>(maxIterations) - 0.5f) return {};
    // One sample through the body that shades the rows, eight lanes of it.
    float smooth[8], stripe[8], tia[8];
    std::fill(std::begin(smooth), std::end(smooth), smoothIter);
    std::fill(std::begin(stripe), std::end(stripe), stripeAvg);
    std::fill(std::begin(tia), std::end(tia), tiaAvg);
    const shading::Color<shading::Float8> c = shading::ShadeEight(
        smooth, stripe, tia, {maxIterations, colorPhase, colorStyle, logMaxIter, hueIndex});
    return {c.red[0], c.green[0], c.blue[0]};
}

Rgb PaletteColor(float t, uint32_t hueIndex) {
    const shading::Color<float> c = shading::PaletteColorT(t, hueIndex, CosinePairs().data());
    return {c.red, c.green, c.blue};
}

Rgb HueTint(uint32_t hueIndex, float w) {
    const shading::Color<float> c = shading::HueTintT(hueIndex, w);
    return {c.red, c.green, c.blue};
}

}  // namespace fractal
