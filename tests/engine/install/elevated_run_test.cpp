#include "engine/install/elevated_run.h"

#include <gtest/gtest.h>

namespace wsse {
namespace {

using L = ElevatedLaunch;

// The elevated copy's own result reaches the caller, failures included; a refused
// prompt is told apart from a copy that could not be started.
TEST(ElevatedRunTest, TheCallerGetsTheElevatedCopysExitCode) {
    struct Case {
        const char* name;
        L launch;
        unsigned long copyExitCode;
        int exitCode;
        std::optional<UiTextKey> message;
    };
    const Case cases[] = {
        {"copy installed", L::Finished, 0, 0, std::nullopt},
        {"copy failed to install", L::Finished, 1, 1, std::nullopt},
        {"copy reported a cancelled prompt of its own", L::Finished, 2, 2, std::nullopt},
        {"prompt cancelled", L::Cancelled, 0, kElevationCancelledExitCode, ElevationCancelled},
        {"copy not started", L::Failed, 0, 1, AdminRequired},
    };
    for (const Case& c : cases) {
        const ElevatedRunResult result = JudgeElevatedRun(c.launch, c.copyExitCode);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
    }
    EXPECT_NE(kElevationCancelledExitCode, 0);
    EXPECT_NE(kElevationCancelledExitCode, 1);
}

}  // namespace
}  // namespace wsse
