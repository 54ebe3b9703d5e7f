#include "tools/render/video_sink.h"

namespace render_tool {

// The Windows build writes flights as PNG pictures only; the encoder runs on the native build.
std::unique_ptr<FrameSink> OpenVideoSink(const VideoSettings&, VideoOpenError& failure, std::string& error) {
    failure = VideoOpenError::EncoderMissing;
    error = "this build writes a flight as PNG pictures only (--out DIR/); use the native build for MP4";
    return nullptr;
}

}  // namespace render_tool
