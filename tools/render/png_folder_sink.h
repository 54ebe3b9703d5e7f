#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "tools/render/frame_sink.h"

namespace render_tool {

// Writes frame k as DIR/frame_NNNNN.png (k from 0, at least five digits).
// Each picture is written under a temporary name and renamed when complete,
// so every frame_*.png in the folder is a whole picture.
class PngFolderSink final : public FrameSink {
public:
    explicit PngFolderSink(std::string folder);
    ~PngFolderSink() override;

    // Creates the folder if needed; false with Error() if it cannot be made.
    bool Open();
    bool Write(const wsse::PixelView& frame) override;
    bool Finish() override { return true; }
    std::string Error() const override { return error_; }

    // The name of frame `index` in the folder.
    static std::string FrameName(int64_t index);

private:
    std::string folder_;
    std::string partialPath_;  // the picture being written, if any
    int64_t next_ = 0;
    std::string error_;
};

}  // namespace render_tool
