#include "fractal/flight/view_log.h"

namespace fractal {

void WriteViewLine(std::FILE* log, int64_t index, const RenderParams& view, float ripplePhase) {
    std::fprintf(log,
                 "frame=%lld center=%.17g,%.17g height=%.17g iterations=%d style=%d hue=%u phase=%.9g "
                 "level=%.9g ripple=%.9g route=%d\n",
                 static_cast<long long>(index), view.centerX, view.centerY, view.viewHeight, view.maxIterations,
                 view.colorStyle, view.hueIndex, static_cast<double>(view.colorPhase),
                 static_cast<double>(view.brightness), static_cast<double>(ripplePhase), view.routeIndex);
}

}  // namespace fractal
