/*
 * Writes one text line per frame describing its view, and hashes a frame's pixels so that the line
 * can carry the result. The shorter overload only formats the centre from the view's doubles and
 * passes it on.
 */
#include "fractal/flight/view_log.h"

#include <cstdio>

namespace fractal {

void WriteViewLine(std::FILE* log, int64_t index, const RenderParams& view, float ripplePhase) {
    // A double in %.17g takes at most 24 characters, so two with a comma and the terminator fit.
    char centre[64];
    std::snprintf(centre, sizeof centre, "%.17g,%.17g", view.centerX, view.centerY);
    WriteViewLine(log, index, view, ripplePhase, centre);
}

void WriteViewLine(std::FILE* log, int64_t index, const RenderParams& view, float ripplePhase,
                   const std::string& centre, std::optional<uint64_t> pixelHash) {
    std::fprintf(log,
                 "frame=%lld center=%s height=%.17g iterations=%d style=%d hue=%u phase=%.9g "
                 "level=%.9g ripple=%.9g route=%d",
                 static_cast<long long>(index), centre.c_str(), view.viewHeight, view.maxIterations,
                 view.colorStyle, view.hueIndex, static_cast<double>(view.colorPhase),
                 static_cast<double>(view.brightness), static_cast<double>(ripplePhase), view.routeIndex);
    if (view.diveId != 0) std::fprintf(log, " dive=%d", view.diveId);
    if (pixelHash) std::fprintf(log, " pixels=%016llx", static_cast<unsigned long long>(*pixelHash));
    std::fputc('\n', log);
}

uint64_t PixelHash(const uint32_t* pixels, size_t count) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < count; ++i) {
        // Shifts 0, 8 and 16 leave out the top byte: 0xFF102030 feeds in 0x30, 0x20, then 0x10.
        for (int shift = 0; shift < 24; shift += 8) {
            hash ^= (pixels[i] >> shift) & 0xFFu;
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

}  // namespace fractal
