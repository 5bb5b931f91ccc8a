/*
 * Checks both ways of waiting on a handle, awaiting it in a task and stepping it as an enumerator,
 * against frames advanced by hand. The fixture drives a scheduler from a manual clock, so the
 * frame in which a task resumes can be compared exactly. The remaining tests need no scheduler and
 * step a handle directly.
 */
#include "data/backend/AsyncOperation.h"
#include "engine/tasks/IEnumerator.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/PlayerLoop.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace VT {
namespace {

// Members are built in the order they are declared: the loop needs the clock and the scheduler
// needs the loop, so the order must stay.
struct AsyncOperationTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::PlayerLoop loop{clock};
    Engine::TaskScheduler scheduler{loop};

    void Frames(int count) { loop.RunFrames(count, 0.1); }
};

// Takes the handle by value so the suspended coroutine keeps it alive. The two results are
// references, so the caller's variables must outlive the task.
Engine::Task<> AwaitAndRecord(std::shared_ptr<AsyncOperation<bool>> operation, std::int64_t& resumedAt, bool& data) {
    co_await *operation;
    resumedAt = Engine::Time::frameCount();
    data = operation->Data();
}

TEST_F(AsyncOperationTest, ACompletedHandleDoesNotCostAFrame) {
    Frames(2);
    auto operation = std::make_shared<AsyncOperation<bool>>();
    operation->CompleteWithData(true);
    // No frame has the number -1, so this value shows that the task has not resumed.
    std::int64_t resumedAt = -1;
    bool data = false;
    auto handle = scheduler.Start(AwaitAndRecord(operation, resumedAt, data));
    // Start runs the task at once, and a complete handle does not suspend it, so it has ended
    // before any further frame.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(resumedAt, Engine::Time::frameCount());
    EXPECT_TRUE(data);

    // As a step sequence, the first step already ends it.
    auto fresh = std::make_shared<AsyncOperation<int>>();
    fresh->CompleteWithData(3);
    EXPECT_FALSE(fresh->MoveNext());
}

TEST_F(AsyncOperationTest, AWaitingTaskResumesInTheFrameAfterCompletion) {
    auto operation = std::make_shared<AsyncOperation<bool>>();
    std::int64_t resumedAt = -1;
    bool data = false;
    auto handle = scheduler.Start(AwaitAndRecord(operation, resumedAt, data));
    Frames(3);
    EXPECT_TRUE(handle.IsRunning());
    // Completion happens between frames, so the waiting task resumes in the next one: its recorded
    // frame is this number plus 1.
    const std::int64_t completedAt = Engine::Time::frameCount();
    operation->CompleteWithData(true);
    Frames(1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(resumedAt, completedAt + 1);
    EXPECT_TRUE(data);
}

TEST_F(AsyncOperationTest, RunsAsAnEnumeratorStepByStep) {
    auto operation = std::make_shared<AsyncOperation<bool>>();
    bool finished = false;
    // The lambda captures nothing and receives all it needs as parameters, so the coroutine does
    // not depend on the lambda object.
    auto waiter = [](std::shared_ptr<Engine::IEnumerator> steps, bool& done) -> Engine::Task<> {
        co_await Engine::AsTask(std::move(steps));
        done = true;
    };
    scheduler.Start(waiter(operation, finished));
    EXPECT_TRUE(operation->Current().IsNothing()); // "wait one frame"
    Frames(2);
    EXPECT_FALSE(finished);
    operation->Complete();
    Frames(1);
    EXPECT_TRUE(finished);
    // Stepping a finished handle again must keep giving false.
    EXPECT_FALSE(operation->MoveNext());
    EXPECT_FALSE(operation->MoveNext());
}

TEST(AsyncOperationData, IsTheDefaultUntilCompletedAndReplaceable) {
    AsyncOperation<bool> operation;
    EXPECT_FALSE(operation.IsComplete());
    EXPECT_FALSE(operation.Data());
    EXPECT_TRUE(operation.MoveNext());
    operation.CompleteWithData(true);
    EXPECT_TRUE(operation.IsComplete());
    EXPECT_TRUE(operation.Data());
    // The second completion replaces the data, and the plain Complete after it leaves both the
    // data and the state as they are.
    operation.CompleteWithData(false).Complete();
    EXPECT_TRUE(operation.IsComplete());
    EXPECT_FALSE(operation.Data());

    AsyncOperation<std::shared_ptr<int>> absent;
    EXPECT_EQ(absent.Data(), nullptr);
}

TEST(AsyncOperationRunner, ADerivedWaitIsTheOneUsed) {
    struct TwoSteps : Engine::IEnumerator {
        int steps = 0;
        // Gives true for steps 1 and 2 and false from step 3 on.
        bool MoveNext() override { return ++steps <= 2; }
        Engine::YieldValue Current() const override { return {}; }
    };
    struct Custom : AsyncOperation<> {
        std::unique_ptr<Engine::IEnumerator> Wait() override { return std::make_unique<TwoSteps>(); }
    };
    // This handle is never completed, so the sequence can end only through the overridden Wait.
    Custom operation;
    EXPECT_TRUE(operation.MoveNext());
    EXPECT_TRUE(operation.MoveNext());
    EXPECT_FALSE(operation.MoveNext());
}

} // namespace
} // namespace VT
