/*
 * Exercises the coroutine Task type and the scheduler that drives it: lazy start, results handed
 * from child to parent, waits across frames, flat stack use, exceptions and misused awaits. Each
 * test builds coroutines from lambdas or the small helpers at the top and passes them to the
 * fixture's scheduler, whose Start runs a task up to its first suspension; Frames(n) then steps
 * time. Strings and counters captured by reference record what ran and in which order. A capturing
 * lambda has to outlive its coroutine, because the coroutine reaches the captures through the
 * closure.
 */
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/test/TaskFixture.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace Engine {
namespace {

using Testing::FrameGuard;
using TaskTest = Testing::TaskFixture;

// A task can be handed over but not duplicated, checked at compile time on a mix of Task<> and
// Task<int>. The moves must not throw either.
static_assert(!std::is_copy_constructible_v<Task<>> && !std::is_copy_assignable_v<Task<int>>);
static_assert(std::is_nothrow_move_constructible_v<Task<int>> && std::is_nothrow_move_assignable_v<Task<>>);

Task<int> Constant(int value) {
    co_return value;
}

Task<std::unique_ptr<std::string>> MoveOnlyResult(std::string text) {
    co_return std::make_unique<std::string>(std::move(text));
}

// The awaits run one after the other: the task for b is not even created until a's result is in.
Task<int> Sum(int a, int b) {
    int x = co_await Constant(a);
    int y = co_await Constant(b);
    co_return x + y;
}

// The text is taken by value so that it lives in the coroutine frame: the body runs later than the
// call, when a temporary made from a literal is already gone. The trace and the flag are
// references and must outlive the task.
Task<> Record(std::string& trace, std::string text, bool& ran) {
    ran = true;
    trace += text;
    co_return;
}

TEST_F(TaskTest, NothingRunsUntilTheTaskIsStartedAndAnUnstartedTaskFreesItsFrame) {
    int destroyed = 0;
    bool ran = false;
    auto body = [&]() -> Task<> {
        FrameGuard guard(destroyed);
        ran = true;
        co_return;
    };
    {
        // Moving must not start the body, and the end of this block destroys a task that was never
        // started.
        Task<> task = body();
        Task<> moved = std::move(task);
        EXPECT_FALSE(ran);
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(destroyed, 0); // the body never ran, so its guard was never built

    std::string trace;
    Task<> lazy = Record(trace, "x", ran);
    EXPECT_TRUE(trace.empty());
    scheduler.Start(std::move(lazy));
    EXPECT_EQ(trace, "x");
}

TEST_F(TaskTest, AwaitedChildrenRunToTheirEndAndHandOverTheirResults) {
    std::string trace;
    bool ran = false;
    // The expected trace follows the steps: "a", then "5" from Sum(2, 3), then "c" ahead of "b"
    // because the child starts only at its co_await, then "d" from the move-only result. Nothing
    // here suspends, so the whole chain ends inside Start.
    auto parent = [&]() -> Task<> {
        trace += "a";
        int sum = co_await Sum(2, 3);
        trace += std::to_string(sum);
        Task<> child = Record(trace, "b", ran);
        trace += "c"; // a task that is only created does not run
        co_await child;
        std::unique_ptr<std::string> text = co_await MoveOnlyResult("d");
        trace += *text;
    };
    TaskHandle handle = scheduler.Start(parent());
    EXPECT_EQ(trace, "a5cbd");
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(TaskTest, ParentContinuesInTheFrameInWhichItsSuspendedChildFinishes) {
    std::int64_t childEnd = -1;
    std::int64_t parentEnd = -1;
    auto child = [&]() -> Task<int> {
        // Start brings the child to this first wait in frame 0, so the two waits put its end in
        // frame 2.
        co_await NextFrame();
        co_await NextFrame();
        childEnd = Frame();
        co_return 7;
    };
    auto parent = [&]() -> Task<> {
        int value = co_await child();
        EXPECT_EQ(value, 7);
        parentEnd = Frame();
    };
    TaskHandle handle = scheduler.Start(parent());
    Frames(1);
    EXPECT_TRUE(handle.IsRunning());
    Frames(1);
    EXPECT_EQ(childEnd, 2);
    // The same number as the child's end: the parent goes on as soon as the child finishes, not
    // one frame later.
    EXPECT_EQ(parentEnd, 2);
    EXPECT_FALSE(handle.IsRunning());
}

// The awaiter must not nest a stack frame per synchronously finished child: a loop of awaits that each
// finish at once would otherwise overflow the stack long before ten million under the sanitizers.
TEST_F(TaskTest, TenMillionSynchronousAwaitsRunInConstantStack) {
    constexpr std::int64_t Awaits = 10'000'000;
    std::int64_t sum = 0;
    auto noop = []() -> Task<> { co_return; };
    auto loopBody = [&]() -> Task<> {
        // Half of the awaits return a value and the other half return nothing, so both kinds of
        // task are covered. Each adds one to the sum, five million per loop.
        for (std::int64_t i = 0; i < Awaits / 2; ++i) {
            sum += co_await Constant(1);
        }
        for (std::int64_t i = 0; i < Awaits / 2; ++i) {
            co_await noop();
            ++sum;
        }
    };
    scheduler.Start(loopBody());
    EXPECT_EQ(sum, Awaits);
}

// Mixed: children that finish at once and children that suspend, across frames, resumed by the scheduler.
TEST_F(TaskTest, LongLoopsOfSuspendingAndSynchronousChildrenKeepTheStackFlat) {
    std::int64_t done = 0;
    auto child = [](std::int64_t i) -> Task<std::int64_t> {
        // Suspends for i = 0, 1000, 2000 and so on up to 999000, which is 1000 times in a million.
        // Start stops at i = 0, and each frame then runs 1000 children up to the next wait, so
        // exactly 1000 frames finish the loop.
        if (i % 1000 == 0) {
            co_await NextFrame();
        }
        co_return 1;
    };
    auto parent = [&]() -> Task<> {
        for (std::int64_t i = 0; i < 1'000'000; ++i) {
            done += co_await child(i);
        }
    };
    TaskHandle handle = scheduler.Start(parent());
    Frames(1000);
    EXPECT_EQ(done, 1'000'000);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(TaskTest, ExceptionsReachTheAwaitingParentAndEndOnlyTheTaskTheyEscape) {
    // Has to exist before the first Start, since a task that fails at once is logged during that
    // call.
    LogCapture capture;
    auto failing = [](bool suspendFirst) -> Task<int> {
        if (suspendFirst) {
            co_await NextFrame();
        }
        throw std::runtime_error("child failed");
    };
    std::string caught;
    auto catching = [&](bool suspendFirst) -> Task<> {
        try {
            co_await failing(suspendFirst);
        } catch (const std::runtime_error& e) {
            caught += e.what();
            caught += ";";
        }
    };
    int siblingFrames = 0;
    auto sibling = [&]() -> Task<> {
        for (;;) {
            co_await NextFrame();
            ++siblingFrames;
        }
    };
    auto uncaught = [&]() -> Task<> {
        co_await NextFrame();
        co_await failing(false); // through a parent that does not catch
    };

    scheduler.Start(catching(false));
    scheduler.Start(catching(true));
    scheduler.Start(sibling());
    TaskHandle failed = scheduler.Start(uncaught());
    auto throwsAtOnce = []() -> Task<> {
        throw std::runtime_error("failed at once");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the plain call throwsAtOnce() before the scheduler had a task to run.
        co_return;
    };
    scheduler.Start(throwsAtOnce());
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "failed at once"));
    // Frame 1 resumes the second catching task, the sibling and the uncaught one, which fails
    // there. Frame 2 shows that the sibling carries on after that failure.
    Frames(2);

    EXPECT_EQ(caught, "child failed;child failed;");
    EXPECT_FALSE(failed.IsRunning());
    EXPECT_EQ(siblingFrames, 2);
    EXPECT_EQ(scheduler.RunningCount(), 1u);
    // One for "failed at once" and one for the uncaught child. The two exceptions that were caught
    // are not logged.
    EXPECT_EQ(capture.Count(LogLevel::Exception), 2u);
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "child failed"));
}

TEST_F(TaskTest, MisusedAwaitsFailInTheAwaitingTask) {
    std::string errors;
    auto waitsForever = []() -> Task<> {
        for (;;) {
            co_await NextFrame();
        }
    };
    auto shared = std::make_shared<Task<>>(waitsForever());
    auto awaitShared = [&]() -> Task<> {
        try {
            // Awaits the task in place, so both parents refer to the same one. The first leaves it
            // suspended in its endless loop, and the second finds it running and gets the
            // exception.
            co_await *shared;
        } catch (const std::logic_error& e) {
            errors += e.what();
            errors += ";";
        }
    };
    auto awaitEmpty = [&]() -> Task<> {
        Task<int> empty;
        try {
            co_await empty;
        } catch (const std::logic_error& e) {
            errors += e.what();
            errors += ";";
        }
    };
    scheduler.Start(awaitShared());
    scheduler.Start(awaitShared()); // the shared task is already being awaited by the first
    scheduler.Start(awaitEmpty());
    EXPECT_EQ(errors, "awaited a task that is already running;awaited an empty task;");
    // The first parent is still suspended on the shared task here. The scheduler belongs to the
    // fixture and outlives this function's locals, so the parent has to be stopped before they are
    // destroyed.
    scheduler.StopAll(); // before the shared task goes
}

} // namespace
} // namespace Engine
