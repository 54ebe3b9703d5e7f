#pragma once
// Runs the built orbelle-render in a scratch folder and reads what it writes.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace render_tool::testing_support {

namespace fs = std::filesystem;

struct ToolRun {
    int exitCode = -1;
    std::string outputText;
    std::string errorText;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("orbelle_render_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the tool with the arguments; `environment` (NAME=value ...) goes before it on the shell line.
    ToolRun Run(const std::string& args, const std::string& environment = "") const {
        const std::string outputFile = PathOf("stdout.txt");
        const std::string errorFile = PathOf("stderr.txt");
        const std::string command = environment + " " + std::string(ORBELLE_RENDER_PATH) + " " + args + " >" +
                                    outputFile + " 2>" + errorFile;
        const int status = std::system(command.c_str());
        ToolRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.outputText = ReadText(outputFile);
        run.errorText = ReadText(errorFile);
        fs::remove(outputFile);
        fs::remove(errorFile);
        return run;
    }

    fs::path dir_;
};

inline std::vector<uint32_t> ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(in), {});
    std::vector<uint32_t> pixels(bytes.size() / 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 |
                    static_cast<uint32_t>(bytes[4 * i + 3]) << 24;
    }
    return pixels;
}

// The picture as 0xFF000000 | rgb words, through libpng's simplified API.
inline std::vector<uint32_t> ReadPng(const std::string& path, int32_t& width, int32_t& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(PNG_IMAGE_SIZE(image) / 4);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = static_cast<int32_t>(image.width);
    height = static_cast<int32_t>(image.height);
    return pixels;
}

}  // namespace render_tool::testing_support
