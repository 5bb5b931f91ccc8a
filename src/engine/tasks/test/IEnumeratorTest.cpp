/*
 * Tests the adapters between enumerators and tasks in both directions: AsTask lets the scheduler
 * run an enumerator, and AsEnumerator lets a caller step a task by hand. The first test sends
 * scripted steps through real frames and compares a trace of frame numbers. The next two call
 * MoveNext directly, so no time has to pass, and the last runs one body both ways and compares the
 * frames.
 */
#include "engine/tasks/IEnumerator.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tasks/test/TaskFixture.h"

#include "engine/log/Log.h"
#include "engine/time/PlayerLoop.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
namespace {

using Testing::FrameGuard;
using IEnumeratorTest = Testing::TaskFixture;

// An enumerator whose steps are functions; each returns what its step hands over.
class ScriptEnumerator final : public IEnumerator {
public:
    explicit ScriptEnumerator(std::vector<std::function<YieldValue()>> steps) : _steps(std::move(steps)) {}
    // The index moves on before the step is called, so a step that throws is not run again by a
    // later call, and _current then still holds the previous value.
    bool MoveNext() override {
        if (_next >= _steps.size()) {
            return false;
        }
        _current = _steps[_next++]();
        return true;
    }
    YieldValue Current() const override { return _current; }

private:
    std::vector<std::function<YieldValue()>> _steps;
    std::size_t _next = 0;
    YieldValue _current;
};

// Each trace entry is the frame number and the step. s0 runs inside Start in frame 0 and hands
// over nothing, which costs one frame; s1 in frame 1 waits 0.3 s, so s2 runs in frame 4. The
// nested n0 runs in that same frame, n1 in frame 5, and s3 in frame 6 as soon as the nested one
// has ended. The condition opens after frame 7, so s4 runs in frame 8 and the task ends there.
TEST_F(IEnumeratorTest, AnEnumeratorRunsAsATaskWaitingForWhatEachStepHandsOver) {
    std::string trace;
    bool open = false;
    auto mark = [&](const char* step) { trace += std::to_string(Frame()) + ":" + step + " "; };
    auto nested = std::make_shared<ScriptEnumerator>(std::vector<std::function<YieldValue()>>{
        [&] {
            mark("n0");
            return YieldValue();
        },
        [&] {
            mark("n1");
            return YieldValue(nullptr);
        },
    });
    auto outer = std::make_shared<ScriptEnumerator>(std::vector<std::function<YieldValue()>>{
        [&] {
            mark("s0");
            return YieldValue();
        },
        [&] {
            mark("s1");
            return YieldValue(std::make_shared<WaitForSeconds>(0.3));
        },
        [&] {
            mark("s2");
            return YieldValue(nested);
        },
        [&] {
            mark("s3");
            return YieldValue(std::make_shared<WaitUntil>([&] { return open; }));
        },
        [&] {
            mark("s4"); // an empty nested enumerator costs no frame
            return YieldValue(std::make_shared<ScriptEnumerator>(std::vector<std::function<YieldValue()>>{}));
        },
    });
    TaskHandle handle = scheduler.Start(AsTask(outer));
    Frames(7);
    open = true;
    Frames(1);
    EXPECT_EQ(trace, "0:s0 1:s1 4:s2 4:n0 5:n1 6:s3 8:s4 ");
    EXPECT_FALSE(handle.IsRunning());

    LogCapture capture;
    EXPECT_FALSE(scheduler.Start(AsTask(nullptr)).IsRunning());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "AsTask: the enumerator is null"));
    auto throwing = std::make_shared<ScriptEnumerator>(
        std::vector<std::function<YieldValue()>>{[]() -> YieldValue { throw std::runtime_error("step failed"); }});
    // The step throws during the first run inside Start; the exception is logged instead of
    // reaching this caller, and the handle is already not running.
    EXPECT_FALSE(scheduler.Start(AsTask(throwing)).IsRunning());
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "step failed"));
}

TEST_F(IEnumeratorTest, ATaskSeenAsAnEnumeratorStepsFromWaitToWait) {
    std::string trace;
    WaitUntil never([] { return false; });
    // The lambda is kept in a variable because a coroutine reaches its captures through the
    // closure object, which has to live as long as the coroutine does.
    auto child = []() -> Task<> { co_await WaitForSecondsRealtime(2); };
    auto body = [&]() -> Task<> {
        trace += "a";
        co_await NextFrame();
        trace += "b";
        co_await WaitForSeconds(0.5);
        co_await child();
        co_await never;
        co_await WaitForFixedUpdate();
        co_await WaitForEndOfFrame();
        trace += "c";
    };
    std::unique_ptr<IEnumerator> steps = AsEnumerator(body());
    EXPECT_TRUE(trace.empty());

    // Nothing runs until the first MoveNext; each call then runs the body up to its next wait and
    // leaves that wait in Current. The caller decides when to go on, so the durations do not
    // elapse and even the wait that never ends is stepped past.
    ASSERT_TRUE(steps->MoveNext());
    EXPECT_EQ(trace, "a");
    EXPECT_TRUE(steps->Current().IsNothing());

    ASSERT_TRUE(steps->MoveNext());
    EXPECT_EQ(trace, "ab");
    const YieldInstruction* wait = steps->Current().Instruction();
    ASSERT_NE(dynamic_cast<const WaitForSeconds*>(wait), nullptr);
    EXPECT_EQ(wait->Seconds(), 0.5);

    ASSERT_TRUE(steps->MoveNext());
    wait = steps->Current().Instruction();
    ASSERT_NE(dynamic_cast<const WaitForSecondsRealtime*>(wait), nullptr); // the child's wait
    EXPECT_EQ(wait->Seconds(), 2.0);

    ASSERT_TRUE(steps->MoveNext());
    EXPECT_EQ(steps->Current().Custom(), &never);

    ASSERT_TRUE(steps->MoveNext());
    EXPECT_NE(dynamic_cast<const WaitForFixedUpdate*>(steps->Current().Instruction()), nullptr);
    ASSERT_TRUE(steps->MoveNext());
    EXPECT_NE(dynamic_cast<const WaitForEndOfFrame*>(steps->Current().Instruction()), nullptr);

    EXPECT_FALSE(steps->MoveNext());
    EXPECT_EQ(trace, "abc");
    EXPECT_FALSE(steps->MoveNext());

    EXPECT_FALSE(AsEnumerator(Task<>())->MoveNext());
}

TEST_F(IEnumeratorTest, AnEnumeratedTaskRethrowsFromMoveNextAndIsDestroyedWithTheEnumerator) {
    auto failing = []() -> Task<> {
        co_await NextFrame();
        throw std::runtime_error("task failed");
    };
    std::unique_ptr<IEnumerator> steps = AsEnumerator(failing());
    EXPECT_TRUE(steps->MoveNext());
    // The exception leaves through MoveNext to whoever steps the task, and the enumerator counts
    // as ended afterwards.
    EXPECT_THROW(steps->MoveNext(), std::runtime_error);
    EXPECT_FALSE(steps->MoveNext());

    int destroyed = 0;
    auto guarded = [&]() -> Task<> {
        FrameGuard guard(destroyed);
        co_await NextFrame();
    };
    steps = AsEnumerator(guarded());
    EXPECT_TRUE(steps->MoveNext());
    // The task is suspended at its wait here, so destroying the enumerator has to destroy the
    // coroutine frame and the guard in it.
    steps.reset();
    EXPECT_EQ(destroyed, 1);
}

// Wrapping a task as an enumerator and back must not change when anything happens.
TEST_F(IEnumeratorTest, ATaskRoundTrippedThroughAnEnumeratorKeepsItsTiming) {
    auto body = [&](std::vector<std::int64_t>& frames) -> Task<> {
        frames.push_back(Frame());
        co_await NextFrame();
        frames.push_back(Frame());
        co_await WaitForSeconds(0.25);
        frames.push_back(Frame());
        co_await WaitForFixedUpdate();
        frames.push_back(Frame());
        WaitUntil ninthFrame([] { return Time::frameCount() >= 9; });
        co_await ninthFrame;
        frames.push_back(Frame());
        co_await WaitForEndOfFrame();
        frames.push_back(Frame());
        co_await WaitForSecondsRealtime(0.3);
        frames.push_back(Frame());
    };
    std::vector<std::int64_t> direct;
    std::vector<std::int64_t> wrapped;
    Frames(2);
    TaskHandle a = scheduler.Start(body(direct));
    TaskHandle b = scheduler.Start(AsTask(AsEnumerator(body(wrapped))));
    Time::setTimeScale(0.5f);
    Frames(20);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    // Both start in frame 2 and go on in frame 3. At half speed a frame adds 0.05 s of game time,
    // so 0.25 s ends in frame 8. The fixed-step wait begun there resumes in frame 9, where the
    // condition is already met and the end of frame follows. The last wait uses real time, 0.1 s a
    // frame whatever the scale, and ends in frame 12.
    EXPECT_EQ(direct, (std::vector<std::int64_t>{2, 3, 8, 9, 9, 9, 12}));
    EXPECT_EQ(wrapped, direct);
}

} // namespace
} // namespace Engine
