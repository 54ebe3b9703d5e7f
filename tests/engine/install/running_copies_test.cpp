#include "engine/install/running_copies.h"

#include <gtest/gtest.h>

#include <vector>

namespace wsse {
namespace {

constexpr unsigned long kTimeout = 258;  // WAIT_TIMEOUT

// A process that ends some time after it is asked to (never, with kNever), on a clock
// that only the waits move.
struct FakeCopy : IRunningCopy {
    static constexpr uint64_t kNever = UINT64_MAX;
    FakeCopy(uint64_t& clock, uint64_t endsAfter, unsigned long refusal = 0)
        : clock(clock), endsAfter(endsAfter), refusal(refusal) {}
    unsigned long RequestEnd() override {
        asked = true;
        if (refusal == 0 && endsAfter != kNever) endsAt = clock + endsAfter;
        return refusal;
    }
    bool WaitForEnd(uint32_t milliseconds) override {
        waitedFor = milliseconds;
        if (endsAt <= clock + milliseconds) {
            clock = std::max(clock, endsAt);
            return true;
        }
        clock += milliseconds;
        return false;
    }
    uint64_t& clock;
    uint64_t endsAfter;
    unsigned long refusal;
    uint64_t endsAt = kNever;
    bool asked = false;
    uint32_t waitedFor = 0;
};

unsigned long EndAll(std::vector<FakeCopy>& copies, uint64_t& clock, uint64_t deadline) {
    std::vector<IRunningCopy*> pointers;
    for (FakeCopy& copy : copies) pointers.push_back(&copy);
    return EndRunningCopies(pointers, deadline, [&clock] { return clock; }, kTimeout);
}

// One deadline for all: a copy that will not end fails the install once the deadline has
// passed, and the copies after it are still asked to end, without waiting any longer.
TEST(RunningCopiesTest, CopiesThatWillNotEndShareOneDeadline) {
    uint64_t clock = 1000;
    std::vector<FakeCopy> copies{{clock, 200}, {clock, FakeCopy::kNever}, {clock, FakeCopy::kNever}, {clock, 0}};
    EXPECT_EQ(EndAll(copies, clock, 6000), kTimeout);
    EXPECT_EQ(clock, 6000u);  // the whole wait is the deadline, not four times it
    for (const FakeCopy& copy : copies) EXPECT_TRUE(copy.asked);
    EXPECT_EQ(copies[0].waitedFor, 5000u);
    EXPECT_EQ(copies[1].waitedFor, 4800u);
    EXPECT_EQ(copies[2].waitedFor, 0u);
    EXPECT_EQ(copies[3].waitedFor, 0u);
}

TEST(RunningCopiesTest, EndsWhenEveryCopyHasEndedAndTellsTheFirstFailure) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint64_t, unsigned long>> copies;  // ends after, refusal
        unsigned long result;
    };
    const Case cases[] = {
        {"no copies", {}, 0},
        {"every copy ends in time", {{0, 0}, {4999, 0}, {1, 0}}, 0},
        {"one ends just after the deadline", {{100, 0}, {4901, 0}}, kTimeout},
        {"a refused request is told", {{0, 0}, {0, 5}, {FakeCopy::kNever, 0}}, 5},
        {"the first failure is told", {{FakeCopy::kNever, 0}, {0, 5}}, kTimeout},
    };
    for (const Case& c : cases) {
        uint64_t clock = 0;
        std::vector<FakeCopy> copies;
        for (auto [endsAfter, refusal] : c.copies) copies.emplace_back(clock, endsAfter, refusal);
        EXPECT_EQ(EndAll(copies, clock, 5000), c.result) << c.name;
        EXPECT_LE(clock, 5000u) << c.name;
    }
}

// An ended copy must never look like one that finished its work.
TEST(RunningCopiesTest, AnEndedCopyExitsWithAFailure) { EXPECT_NE(kEndedByInstallExitCode, 0u); }

}  // namespace
}  // namespace wsse
