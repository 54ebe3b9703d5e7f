#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "tools/render/frame_sink.h"

namespace render_tool {

struct VideoSettings {
    std::string path;  // the final MP4 file, UTF-8
    int32_t width = 0;
    int32_t height = 0;
    int32_t fps = 60;
    int32_t crf = 20;
};

// Why a video could not be opened.
enum class VideoOpenError {
    None,
    EncoderMissing,  // no ffmpeg to run
    Failed,          // anything else; the message says what
};

// Starts ffmpeg to encode the frames as H.264 (yuv420p) into an MP4 file.
// The file is written under a temporary name beside the final one and
// renamed only by a successful Finish.
std::unique_ptr<FrameSink> OpenVideoSink(const VideoSettings& settings, VideoOpenError& failure, std::string& error);

}  // namespace render_tool
