// Runs orbelle-render --flight and checks its videos and pictures against the
// screen saver's renderer and background.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "fractal/compose/backdrop.h"
#include "tests/tools/tool_test_support.h"

// POSIX leaves it to the program to declare environ; posix_spawn below passes it on to the tool.
extern char** environ;

namespace render_tool {
namespace {

using namespace testing_support;

// A view as --verbose prints it.
struct LoggedFrame {
    // The types have to match the sscanf conversions in ParseViewLog: double for %lf, float for
    // %f, unsigned for %u.
    long long index = -1;
    double centerX = 0, centerY = 0, height = 0;
    int iterations = 0, style = 0;
    unsigned hue = 0;
    float phase = 0, level = 0, ripple = 0;
};

// A line counts only if all ten values convert, which skips others such as the "seed=...
// frames=..." summary. Text after the tenth value is ignored, so longer lines are accepted too.
std::vector<LoggedFrame> ParseViewLog(const std::string& text) {
    std::vector<LoggedFrame> frames;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        LoggedFrame f;
        if (std::sscanf(line.c_str(), "frame=%lld center=%lf,%lf height=%lf iterations=%d style=%d hue=%u phase=%f "
                                      "level=%f ripple=%f",
                        &f.index, &f.centerX, &f.centerY, &f.height, &f.iterations, &f.style, &f.hue, &f.phase,
                        &f.level, &f.ripple) == 10) {
            frames.push_back(f);
        }
    }
    return frames;
}

// Output of a shell command, or empty if it failed.
std::string CommandOutput(const std::string& command) {
    std::string text;
    // Reading by byte count keeps the output whole whatever it contains. A non-zero exit status
    // discards what was read, so a command that broke off cannot pass for a short answer.
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        if (pclose(pipe) != 0) text.clear();
    }
    return text;
}

// The PNG of frame k in a flight's folder.
std::string FrameFile(int k) {
    // Five digits with leading zeros: frame 45 is "frames/frame_00045.png", 22 characters, which
    // fits the buffer.
    char name[32];
    std::snprintf(name, sizeof name, "frames/frame_%05d.png", k);
    return name;
}

// The shell's && makes the status zero only when both programs run.
bool HaveFfmpeg() { return std::system("ffmpeg -version >/dev/null 2>&1 && ffprobe -version >/dev/null 2>&1") == 0; }

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // directory_iterator gives no particular order, so the names are sorted before they are
    // compared with a list.
    std::sort(names.begin(), names.end());
    return names;
}

using FlightToolTest = ToolTest;

TEST_F(FlightToolTest, ThreeSecondsAtThirtyFramesMakeANinetyFrameVideoThatItsSeedRepeats) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg/ffprobe are not installed (scripts/deps.sh installs them)";
    const std::string args = "--flight 28 --size 640x360 --fps 30 --seconds 3 --seed 7 --out ";
    const ToolRun first = Run(args + PathOf("a.mp4"));
    ASSERT_EQ(first.exitCode, 0) << first.errorText;
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(first.outputText.rfind("seed=7 frames=90 ", 0), 0u) << first.outputText;
    // ffprobe prints the fields in its own order, not the requested one, which is why pix_fmt
    // comes third. With -count_frames it decodes the stream, so 90 is a count of frames read.
    EXPECT_EQ(CommandOutput("ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                            "stream=width,height,r_frame_rate,nb_read_frames,pix_fmt -of csv=p=0 " + PathOf("a.mp4")),
              "640,360,yuv420p,30/1,90\n");

    const ToolRun second = Run(args + PathOf("b.mp4"));
    ASSERT_EQ(second.exitCode, 0) << second.errorText;
    // The decoded pictures, hashed frame by frame.
    const auto decoded = [](const std::string& path) {
        // framemd5 writes one line per frame after header lines that start with '#', and grep
        // drops those. The pipeline's status is that of grep, so the count of 90 lines below is
        // what shows that the decoding ran to the end.
        std::string hashes = CommandOutput("ffmpeg -v error -i " + path + " -f framemd5 - | grep -v '^#'");
        return hashes;
    };
    const std::string hashes = decoded(PathOf("a.mp4"));
    EXPECT_EQ(std::count(hashes.begin(), hashes.end(), '\n'), 90);
    EXPECT_EQ(hashes, decoded(PathOf("b.mp4")));
    // Nothing but the two videos is left behind.
    EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"a.mp4", "b.mp4"}));
}

// The frame's background where the interior of the set lets it through: the
// tint of the route's first frame, the rings at the frame's phase.
std::vector<uint32_t> Background(const LoggedFrame& first, const LoggedFrame& frame, int32_t width, int32_t height) {
    // Tint and rings come from different frames: the tint is fixed by the route's first frame, so
    // the caller passes log[0], while the ring phase belongs to the frame being checked.
    fractal::BackdropColors colors;
    fractal::BuildBackdropColors(frame.ripple, fractal::BackdropTint(first.phase, first.hue), colors);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    fractal::PaintBackdrop(fractal::BuildDistanceMap(width, height), colors, pixels.data());
    return pixels;
}

TEST_F(FlightToolTest, EachFrameIsTheStillOfItsViewOverTheBackground) {
    // Both sizes must agree with the 160x90 written into the command lines below.
    constexpr int32_t kWidth = 160;
    constexpr int32_t kHeight = 90;
    const ToolRun run = Run("--flight 28 --size 160x90 --fps 30 --seconds 3 --seed 7 --verbose --out " +
                            PathOf("frames/"));
    ASSERT_EQ(run.exitCode, 0) << run.errorText;
    EXPECT_EQ(run.errorText, "");  // the progress line is for terminals only
    const std::vector<LoggedFrame> log = ParseViewLog(run.outputText);
    ASSERT_EQ(log.size(), 90u);
    EXPECT_EQ(FolderEntries(dir_ / "frames").size(), 90u);

    int32_t width = 0, height = 0;
    const std::vector<uint32_t> start = ReadPng(PathOf(FrameFile(0)), width, height);
    EXPECT_EQ(start, std::vector<uint32_t>(kWidth * kHeight, 0xFF000000u));  // level 0: the fade starts from black

    // Frame 89 is the last of the 90. Both frames lie after the fade-in.
    for (int k : {45, 89}) {
        const LoggedFrame& f = log[k];
        ASSERT_EQ(f.index, k);
        // The still is drawn without a fade, so its pixels can equal the frame's only at full
        // level.
        ASSERT_EQ(f.level, 1.0f);
        char still[512];
        // 17 significant digits carry a double through text unchanged and 9 do so for a float.
        // With fewer, the still could show a slightly different view and the exact comparison
        // below would fail.
        std::snprintf(still, sizeof still,
                      "--center %.17g,%.17g --height %.17g --iterations %d --style %d --hue %u --phase %.9g "
                      "--size 160x90 --raw %s",
                      f.centerX, f.centerY, f.height, f.iterations, f.style, f.hue, static_cast<double>(f.phase),
                      PathOf("still.raw").c_str());
        ASSERT_EQ(Run(still).exitCode, 0) << still;
        const std::vector<uint32_t> fractal = ReadRaw(PathOf("still.raw"));
        const std::vector<uint32_t> background = Background(log[0], f, kWidth, kHeight);
        const std::vector<uint32_t> frame = ReadPng(PathOf(FrameFile(k)), width, height);
        ASSERT_EQ(frame.size(), fractal.size());
        int interior = 0;
        for (size_t i = 0; i < frame.size(); ++i) {
            // Opaque black in the still marks the interior, and there the frame must show the
            // background. Everywhere else it must equal the still.
            const bool inside = fractal[i] == 0xFF000000u;
            interior += inside;
            ASSERT_EQ(frame[i], inside ? background[i] : fractal[i]) << "frame " << k << " pixel " << i;
        }
        // At least 5 percent of the picture, more than 720 of 14400 pixels, has to be interior;
        // otherwise the loop could pass with hardly a background pixel compared.
        EXPECT_GT(interior, kWidth * kHeight / 20) << "frame " << k << " shows too little of the interior";
    }
}

// --deep: route 27 ends in a dive past 1e-20, whose views the log names with
// every digit of their centres, and the same seed flies the same dive.
TEST_F(FlightToolTest, DeepDivesGoPastDoublesAndTheirSeedRepeatsThem) {
    // No --seconds here: the length is left to the route, so the number of frames is taken from
    // the log and not written into the test.
    const std::string args = "--flight 27 --deep --size 32x18 --fps 30 --seed 7 --verbose --out ";
    const ToolRun first = Run(args + PathOf("a/"));
    ASSERT_EQ(first.exitCode, 0) << first.errorText;
    const ToolRun second = Run(args + PathOf("b/"));
    ASSERT_EQ(second.exitCode, 0) << second.errorText;
    // The two runs write to different folders, so this also requires that the output does not name
    // the folder.
    EXPECT_EQ(first.outputText, second.outputText);

    std::istringstream lines(first.outputText);
    double deepest = 1.0;
    // Starting at 1.0 and 0, both figures fail their checks below if the log has no dive line at
    // all.
    size_t digits = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" dive=") == std::string::npos) continue;
        // 8 is the length of " center=" and of " height=". The characters up to the comma are
        // counted, a sign and the decimal point included.
        const size_t centre = line.find(" center=") + 8;
        digits = std::max(digits, line.find(',', centre) - centre);
        // strtod stops at the first character that is not part of the number, so the rest of the
        // line does no harm.
        deepest = std::min(deepest, std::strtod(line.c_str() + line.find(" height=") + 8, nullptr));
    }
    EXPECT_LT(deepest, 1e-20);
    EXPECT_GT(digits, 40u);  // far more than the 17 of a double
    const std::vector<LoggedFrame> log = ParseViewLog(first.outputText);
    ASSERT_FALSE(log.empty());
    // One picture for each view in the log, through the ordinary part of the flight and the dive
    // alike.
    EXPECT_EQ(FolderEntries(dir_ / "a").size(), log.size());
}

TEST_F(FlightToolTest, WithoutFfmpegAVideoIsRefusedWithOneLine) {
    // With this PATH the tool finds no ffmpeg even on a machine that has it, so the test needs no
    // skip.
    const ToolRun run = Run("--flight 28 --size 64x36 --seconds 1 --out " + PathOf("v.mp4"), "PATH=/nonexistent");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errorText.rfind("orbelle-render: ffmpeg not found", 0), 0u) << run.errorText;
    EXPECT_EQ(std::count(run.errorText.begin(), run.errorText.end(), '\n'), 1) << run.errorText;
    // The refusal must come before anything is created in the output folder.
    EXPECT_TRUE(FolderEntries(dir_).empty());
}

// Waits up to `limit` for the process to end; its wait status, or -1.
int WaitForExit(pid_t pid, std::chrono::seconds limit) {
    // The steady clock keeps the limit right when the system time is changed.
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        // WNOHANG returns at once while the process still runs. The status is handed back
        // undecoded, for WIFEXITED and WEXITSTATUS.
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Past the limit the process is killed and then waited for, so that no zombie remains. The -1
    // returned does not satisfy WIFEXITED, so the caller's assertion fails.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

TEST_F(FlightToolTest, CtrlCLeavesNoFileUnderTheFinalName) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed (scripts/deps.sh installs it)";
    const std::string video = PathOf("v.mp4");
    // 600 seconds at 30 fps are 18000 frames, which keeps the tool busy until the signal arrives.
    std::vector<std::string> args = {ORBELLE_RENDER_PATH, "--flight", "28", "--size", "320x180", "--fps", "30",
                                     "--seconds", "600", "--out", video};
    // The pointers lead into the strings of args, which must stay unchanged until the spawn. The
    // closing null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn takes argv[0] as a path without searching PATH, and returns its error number
    // instead of setting errno.
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Frames are flowing once the encoder's partial file has grown.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Any non-empty file in the folder will do, whatever its name. If none appears within 60
    // seconds, the signal is sent all the same.
    while (std::chrono::steady_clock::now() < end) {
        bool growing = false;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            growing |= entry.is_regular_file() && entry.file_size() > 0;
        }
        if (growing) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGINT);
    const int status = WaitForExit(pid, std::chrono::seconds(60));
    // The tool has to catch SIGINT and exit by itself. Death by the signal would fail here; 130 is
    // the shell's convention of 128 plus signal number 2.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 130);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(FolderEntries(dir_).empty()) << FolderEntries(dir_).front();
}

}  // namespace
}  // namespace render_tool
