#pragma once
// Where the samples of a row lie, for the benchmarks' own loops: the same
// placement as the kernel's, written out here so that those loops stay
// independent of it.
#include <cstdint>

#include "fractal/frame/render_params.h"

namespace bench {

struct SampleRowGeometry {
    double x0 = 0.0;  // real part of column 0
    double dx = 0.0;  // step between columns
    double y = 0.0;   // imaginary part of the row
};

inline SampleRowGeometry RowGeometry(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                                     int32_t sampleRows) {
    const double width = static_cast<double>(params.aspectRatio) * params.viewHeight;
    return {params.centerX + width * (0.5 / sampleCols - 0.5), width / sampleCols,
            params.centerY + params.viewHeight * ((sampleRow + 0.5) / sampleRows - 0.5)};
}

}  // namespace bench
