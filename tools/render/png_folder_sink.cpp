/*
 * Saves frames as numbered pictures, writing each to a .partial file that is then renamed. Open
 * makes the folder and comes before the first Write. The frame number moves on only after a rename
 * has worked, and partialPath_ stays set after a failure so that the destructor can delete what is
 * left.
 */
#include "tools/render/png_folder_sink.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/render/png_output.h"

namespace render_tool {

namespace fs = std::filesystem;

namespace {

// Paths on the command line are UTF-8 on every platform.
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

}  // namespace

PngFolderSink::PngFolderSink(std::string folder) : folder_(std::move(folder)) {
    // FrameName is appended straight to folder_, so it has to end in a slash: out becomes out/.
    if (folder_.empty() || folder_.back() != '/') folder_.push_back('/');
}

PngFolderSink::~PngFolderSink() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal without throwing, as a destructor
    // must not throw.
    if (!partialPath_.empty()) fs::remove(PathOf(partialPath_), ignored);
}

std::string PngFolderSink::FrameName(int64_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05lld.png", static_cast<long long>(index));
    return name;
}

bool PngFolderSink::Open() {
    std::error_code error;
    fs::create_directories(PathOf(folder_), error);
    if (error || !fs::is_directory(PathOf(folder_))) {
        error_ = "cannot make the folder '" + folder_ + "'";
        return false;
    }
    return true;
}

bool PngFolderSink::Write(const wsse::PixelView& frame) {
    const std::string finalPath = folder_ + FrameName(next_);
    partialPath_ = finalPath + ".partial";
    if (!WritePng(frame, partialPath_)) {
        error_ = "cannot write PNG file '" + partialPath_ + "'";
        return false;
    }
    std::error_code error;
    fs::rename(PathOf(partialPath_), PathOf(finalPath), error);
    if (error) {
        error_ = "cannot rename '" + partialPath_ + "' to '" + finalPath + "'";
        return false;
    }
    partialPath_.clear();
    ++next_;
    return true;
}

}  // namespace render_tool
