#pragma once
// Renders the samples of a deep view by perturbation against one reference
// orbit: the same outputs per sample as the double kernel's IterateSampleRow
// (smooth count, stripe and TIA averages), so the same shading makes pixels
// of them.
#include <cstdint>
#include <memory>
#include <optional>

#include "fractal/deep/float_exp.h"
#include "fractal/deep/perturbation.h"
#include "fractal/deep/reference_orbit.h"
#include "fractal/frame/render_params.h"
#include "fractal/simd/simd_dispatch.h"

namespace fractal::deep {

// Below this view height the deltas between neighbouring samples come near the
// end of the double range (about 1e-289, where the scaled squares that the
// loop compares stop being normal; see ScaledNorm), and the renderer
// computes them as FloatExp.
inline const FloatExp kFloatExpBelowHeight = FloatExp(1e-280);

// One frame of a deep view. The reference point may lie anywhere near the
// frame (a flight keeps one reference for every frame): `offset` is the
// frame's centre less the reference point.
struct DeepFrame {
    const ReferenceOrbit* orbit = nullptr;
    double referenceRe = 0.0, referenceIm = 0.0;  // the reference point in doubles, for |c| of the TIA style
    FloatExp offsetRe, offsetIm;
    FloatExp viewHeight = FloatExp(3.0);
    float aspectRatio = 1.0f;  // width / height, as the double kernel takes it
    int32_t maxIterations = 1000;
    double bailoutRadius = RenderParams{}.bailoutRadius;
    int32_t colorStyle = 0;
    bool useApproximation = true;  // false: single perturbation steps only (for comparisons)
    std::optional<SimdPath> lanesPath;  // the lanes' vector path; none: the process's (for comparisons)
    bool floatExpDeltas = false;        // FloatExp deltas even where doubles hold them (for comparisons)
};

class PerturbationRenderer {
public:
    // Builds the approximation table for the frame's samples on a
    // sampleCols x sampleRows grid. The orbit must outlive the renderer.
    PerturbationRenderer(const DeepFrame& frame, int32_t sampleCols, int32_t sampleRows);
    ~PerturbationRenderer();
    PerturbationRenderer(const PerturbationRenderer&) = delete;
    PerturbationRenderer& operator=(const PerturbationRenderer&) = delete;

    // Fills one sample row as fractal::IterateSampleRow does. Safe to call on
    // many threads at once. Returns the steps taken (for benchmarks).
    int64_t IterateSampleRow(int32_t sampleRow, float* smoothIter, float* stripeAvg, float* tiaAvg) const;


    // How the orbit of one sample ended.
    SampleEnd IterateSample(int32_t sampleCol, int32_t sampleRow) const;

    bool UsesFloatExp() const;

private:
    class Impl;
    template <class T>
    class TypedImpl;
    std::unique_ptr<Impl> impl_;
    int32_t sampleCols_;
};

}  // namespace fractal::deep
