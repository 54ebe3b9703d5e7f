#include "engine/install/elevated_run.h"

#include <gtest/gtest.h>

namespace wsse {
namespace {

using L = ElevatedLaunch;

// Only the three results the file part gives itself pass through; every other code means
// the copy did not end by itself (a crash, or another process ended it), and must never
// read as success or as a failure already told: the caller tells it, naming the code.
TEST(ElevatedRunTest, OnlyTheFilePartsOwnResultsPassThrough) {
    struct Case {
        const char* name;
        L launch;
        unsigned long copyExitCode;
        int exitCode;
        std::optional<UiTextKey> message;
        unsigned long messageCode;
    };
    const Case cases[] = {
        {"copy installed", L::Finished, 0, 0, std::nullopt, 0},
        {"copy failed and said so", L::Finished, 1, 1, std::nullopt, 0},
        {"copy left a file for the restart", L::Finished, kDeletedAtRestartExitCode, kDeletedAtRestartExitCode,
         std::nullopt, 0},
        {"copy crashed", L::Finished, 0xC0000005ul, 1, ElevatedPartFailed, 0xC0000005ul},
        {"copy ended by another install", L::Finished, 995, 1, ElevatedPartFailed, 995},
        {"a copy never answers 2 itself", L::Finished, 2, 1, ElevatedPartFailed, 2},
        {"code cut to 8 bits elsewhere", L::Finished, 256, 1, ElevatedPartFailed, 256},
        {"prompt cancelled", L::Cancelled, 0, kElevationCancelledExitCode, ElevationCancelled, 0},
        {"copy not started", L::Failed, 0, 1, AdminRequired, 0},
    };
    for (const Case& c : cases) {
        const ElevatedRunResult result = JudgeElevatedRun(c.launch, c.copyExitCode);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
        if (c.message == ElevatedPartFailed) {
            EXPECT_EQ(result.messageCode, c.messageCode) << c.name;
        }
    }
}

}  // namespace
}  // namespace wsse
