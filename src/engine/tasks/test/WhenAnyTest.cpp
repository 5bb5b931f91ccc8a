/*
 * Runs WhenAny over a table of task pairs that end, fail or are stopped at chosen frames. For each
 * case a third task waits on both handles and records the winner's index and the frame, while the
 * loop steps the scheduler until there is a winner or six frames have passed.
 */
#include "engine/tasks/WhenAny.h"

#include "engine/tasks/YieldInstruction.h"
#include "engine/tasks/test/TaskFixture.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace Engine {
namespace {

using WhenAnyTest = Testing::TaskFixture;

// With a count of 0 it never suspends and is over before Start returns, which is how the "already
// done" cases come about.
Task<> WaitFrames(int count) {
    for (int i = 0; i < count; ++i) {
        co_await NextFrame();
    }
}

Task<> FailAfter(int count) {
    co_await WaitFrames(count);
    throw std::runtime_error("probe failed");
}

TEST_F(WhenAnyTest, GivesTheTaskThatEndedFirstInTheFrameItEndedAndLeavesTheOtherRunning) {
    constexpr int Never = 1000;
    struct Case {
        const char* name;
        int first;  // frames until the first task ends
        int second; // ... the second
        int stopSecondAt = -1;
        bool secondFails = false;
        int winner = 0;
        int frames = 0; // until the wait ends
    };
    const Case cases[] = {
        {"first sooner", 2, 5, -1, false, 0, 2},       {"second sooner", 5, 2, -1, false, 1, 2},
        {"first already done", 0, 3, -1, false, 0, 0}, {"both already done", 0, 0, -1, false, 0, 0},
        {"the same frame", 3, 3, -1, false, 0, 3},     {"second stopped", Never, Never, 1, false, 1, 1},
        {"second failed", 4, 2, -1, true, 1, 2},
    };
    LogCapture capture; // the failing task is logged
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame counter runs on from case to case, so the results are measured from here.
        const std::int64_t start = Frame();
        TaskHandle first = scheduler.Start(WaitFrames(c.first));
        TaskHandle second = scheduler.Start(c.secondFails ? FailAfter(c.second) : WaitFrames(c.second));
        int winner = -1;
        std::int64_t endedAt = -1;
        auto wait = [&]() -> Task<> {
            winner = co_await WhenAny(first, second);
            endedAt = Frame();
        };
        scheduler.Start(wait());
        for (int frame = 1; frame <= 6 && winner < 0; ++frame) {
            // Stopped before the frame is stepped, so a stop at 1 ends the wait in frame 1.
            if (frame == c.stopSecondAt) {
                scheduler.Stop(second);
            }
            Frames(1);
        }
        EXPECT_EQ(winner, c.winner);
        EXPECT_EQ(endedAt - start, c.frames);
        // The loser is not stopped by the wait.
        if (c.first > c.frames) {
            EXPECT_TRUE(first.IsRunning());
        }
        // Ends the loser, and the waiter too if it never finished, before the locals they refer to
        // go out of scope.
        scheduler.StopAll();
    }
}

} // namespace
} // namespace Engine
