#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/render/video_sink.h"

extern char** environ;

namespace render_tool {
namespace {

// The encoder's command line: raw frames in on stdin, in the pixel words'
// memory order (bytes blue, green, red, alpha), an MP4 out.
std::vector<std::string> EncoderArguments(const VideoSettings& s, const std::string& outputPath) {
    return {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
            "-f", "rawvideo", "-pixel_format", "bgra",
            "-video_size", std::to_string(s.width) + "x" + std::to_string(s.height),
            "-framerate", std::to_string(s.fps), "-i", "-",
            "-c:v", "libx264", "-preset", "medium", "-crf", std::to_string(s.crf), "-pix_fmt", "yuv420p",
            "-movflags", "+faststart", "-f", "mp4", outputPath};
}

// Owns the spawn attributes and file actions for one posix_spawnp.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // The child reads `input` as its stdin and runs in a process group of its
    // own, so a Ctrl-C on the terminal reaches only this tool, which decides
    // what becomes of the file. Its signals start at their defaults.
    void Configure(int input) {
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGINT, SIGTERM, SIGPIPE}) sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    }

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
};

class FfmpegSink final : public FrameSink {
public:
    FfmpegSink(std::string finalPath, std::string partialPath, pid_t encoder, int input)
        : finalPath_(std::move(finalPath)), partialPath_(std::move(partialPath)), encoder_(encoder), input_(input) {}

    ~FfmpegSink() override {
        if (encoder_ > 0) {
            // Unfinished: the encoder's output is of no use, so it need not end cleanly.
            kill(encoder_, SIGKILL);
            CloseInputAndWait();
        }
        if (!partialPath_.empty()) std::remove(partialPath_.c_str());
    }

    bool Write(const wsse::PixelView& frame) override {
        const char* bytes = reinterpret_cast<const char*>(frame.pixels);
        size_t left = static_cast<size_t>(frame.width) * frame.height * sizeof(uint32_t);
        while (left > 0) {
            const ssize_t written = write(input_, bytes, left);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                error_ = "ffmpeg stopped taking frames (see its message above)";
                return false;
            }
            bytes += written;
            left -= static_cast<size_t>(written);
        }
        return true;
    }

    bool Finish() override {
        const int status = CloseInputAndWait();
        encoder_ = 0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            error_ = "ffmpeg could not make '" + finalPath_ + "' (see its message above)";
            return false;
        }
        if (std::rename(partialPath_.c_str(), finalPath_.c_str()) != 0) {
            error_ = "cannot rename '" + partialPath_ + "' to '" + finalPath_ + "': " + std::strerror(errno);
            return false;
        }
        partialPath_.clear();
        return true;
    }

    std::string Error() const override { return error_; }

private:
    // Closing stdin tells the encoder the frames are done; returns its wait status.
    int CloseInputAndWait() {
        if (input_ >= 0) close(input_);
        input_ = -1;
        int status = 0;
        while (waitpid(encoder_, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }

    std::string finalPath_;
    std::string partialPath_;
    pid_t encoder_;
    int input_;
    std::string error_;
};

}  // namespace

std::unique_ptr<FrameSink> OpenVideoSink(const VideoSettings& settings, VideoOpenError& failure, std::string& error) {
    failure = VideoOpenError::Failed;
    // A unique name beside the final file, so the rename at the end stays on one file system.
    std::string partial = settings.path + ".XXXXXX";
    const int placeholder = mkstemp(partial.data());
    if (placeholder < 0) {
        error = "cannot write beside '" + settings.path + "': " + std::strerror(errno);
        return nullptr;
    }
    // mkstemp makes the file private; the video gets the permissions of any new file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(placeholder, 0666 & ~mask);
    close(placeholder);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        std::remove(partial.c_str());
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return nullptr;
    }
    // A write to an encoder that has died then fails with EPIPE instead of ending this process.
    signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> arguments = EncoderArguments(settings, partial);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    SpawnSetup setup;
    setup.Configure(pipeEnds[0]);
    pid_t encoder = 0;
    const int spawned = posix_spawnp(&encoder, "ffmpeg", &setup.actions, &setup.attributes, argv.data(), environ);
    close(pipeEnds[0]);
    if (spawned != 0) {
        close(pipeEnds[1]);
        std::remove(partial.c_str());
        failure = spawned == ENOENT ? VideoOpenError::EncoderMissing : VideoOpenError::Failed;
        error = spawned == ENOENT
                    ? "ffmpeg not found: install Debian's ffmpeg package to write MP4 files, or give --out DIR/"
                    : std::string("cannot start ffmpeg: ") + std::strerror(spawned);
        return nullptr;
    }
    failure = VideoOpenError::None;
    return std::make_unique<FfmpegSink>(settings.path, partial, encoder, pipeEnds[1]);
}

}  // namespace render_tool
