#pragma once
#include <cstdint>

#include "fractal/frame/sample_rows.h"

namespace fractal {

// The view of one frame: written by the zoom flight, completed by the content,
// read by the whole renderer. The member defaults are the content's default view.
struct RenderParams {
    double centerX = -0.5;
    double centerY = 0.0;
    double viewHeight = 3.0;          // extent along the imaginary axis; zoom = 3 / viewHeight
    int32_t maxIterations = 1000;     // at least 1
    double bailoutRadius = 256.0;
    float colorPhase = 0.0f;          // turns
    int32_t colorStyle = 0;           // a ColorStyle value
    uint32_t hueIndex = 0;            // below kHueCount; larger values shade like the last hue
    float brightness = 1.0f;          // fade level applied when a frame is copied to the canvas
    float aspectRatio = 1.0f;         // width / height of the picture
    int32_t routeIndex = 0;           // number of the route being flown (not used by the renderer)
    const char* routeName = "";       // UTF-8 (not used by the renderer)
    // A deep dive's view: its number (0 outside a dive) and the centre less the
    // dive's nucleus, which doubles hold at any depth where centerX, centerY
    // no longer tell neighbouring views apart.
    int32_t diveId = 0;
    double diveOffsetX = 0.0;
    double diveOffsetY = 0.0;
    // Set by the content for a frame past the limit of doubles: the rows come
    // from here instead of the double kernel. It lives until the frame is
    // collected or abandoned.
    const SampleRowSource* sampleRows = nullptr;
};

}  // namespace fractal
