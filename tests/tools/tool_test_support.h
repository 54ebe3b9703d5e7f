#pragma once
// Runs the built orbelle-render in a scratch folder and reads what it writes.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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

// The tool started in the background, for tests that signal it while it
// runs; killed if the test leaves it running.
class RunningTool {
public:
    RunningTool(const std::string& args, const std::string& outputFile, const std::string& errorFile) {
        const std::string command =
            "exec " + std::string(ORBELLE_RENDER_PATH) + " " + args + " >" + outputFile + " 2>" + errorFile;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~RunningTool() {
        if (pid_ <= 0 || exited_) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    RunningTool(const RunningTool&) = delete;
    RunningTool& operator=(const RunningTool&) = delete;

    // Waits until `ready` holds while the tool runs; false if it ended first.
    template <class Ready>
    bool WaitUntil(Ready ready) {
        while (!ready()) {
            if (HasEnded()) return false;
            ::usleep(20000);
        }
        return true;
    }
    void Interrupt() const { ::kill(pid_, SIGINT); }
    // The exit code once the tool has ended; -1 if a signal ended it.
    int Wait() {
        if (!exited_) {
            ::waitpid(pid_, &status_, 0);
            exited_ = true;
        }
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

private:
    bool HasEnded() {
        if (!exited_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
        return exited_;
    }

    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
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
