/*
 * Tests the scheduler by running small coroutines on a manual-clock loop, with frames of 0.1 s
 * unless a test passes another length. Many tests let tasks and loop systems append letters to one
 * string, so a single comparison checks phase, order and frame together. Others count guards
 * destroyed with coroutine frames, which shows when a stopped task really goes. Start runs a task
 * up to its first wait before returning, so effects seen before the first Frames call come from
 * that synchronous part.
 */
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tasks/test/TaskFixture.h"

#include "engine/log/Log.h"
#include "engine/time/PlayerLoop.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {
namespace {

using Testing::FrameGuard;
using TaskSchedulerTest = Testing::TaskFixture;

// Runs an action when the coroutine frame holding it is destroyed. Copying is deleted so that the
// action runs once, and it must not throw, because an exception leaving a destructor ends the
// program.
struct OnDestroy {
    explicit OnDestroy(std::function<void()> action) : Action(std::move(action)) {}
    OnDestroy(const OnDestroy&) = delete;
    OnDestroy& operator=(const OnDestroy&) = delete;
    ~OnDestroy() { Action(); }
    std::function<void()> Action;
};

// Gives false after `left` tests, counting them.
struct Countdown final : CustomYieldInstruction {
    explicit Countdown(int count) : Left(count) {}
    bool keepWaiting() override {
        ++Tests;
        // The old value is compared before the decrement: Countdown(1) gives true once and then
        // false. The test made at the await counts too, so a task waiting on Countdown(3) resumes
        // in the third frame, at the fourth test.
        return Left-- > 0;
    }
    int Left;
    int Tests = 0;
};

// Capitals mark the synchronous run inside Start, small letters the later resumes, and a bar ends
// each frame. In frame 1 the Update system starts b, giving "UB", and then only a resumes. Frame 2
// resumes both, a for the last time; frame 3 resumes b for the last time, and frame 4 has no task
// left.
TEST_F(TaskSchedulerTest, NextFrameResumesInTheTaskResumePhaseOfTheFollowingFrame) {
    std::string trace;
    auto task = [&](char name) -> Task<> {
        trace += static_cast<char>(std::toupper(name));
        co_await NextFrame();
        trace += name;
        co_await NextFrame();
        trace += name;
    };
    loop.AddSystem(PlayerLoopPhase::Update, [&] {
        trace += "U";
        if (Frame() == 1) {
            scheduler.Start(task('b')); // started in Update: not resumed in this frame's TaskResume
        }
    });
    loop.AddSystem(PlayerLoopPhase::LateUpdate, [&] { trace += "L|"; });
    scheduler.Start(task('a'));
    EXPECT_EQ(trace, "A");
    Frames(4);
    EXPECT_EQ(trace, "AUBaL|UabL|UbL|UL|");
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

// In frame 1 the starter resumes third and starts d, whose synchronous part puts "D" in the middle
// of the pass, before e. From frame 2 on, d resumes after e because it was started last, so that
// frame adds "abced".
TEST_F(TaskSchedulerTest, TasksResumeInStartOrderAndOneStartedDuringThePassWaitsForTheNextFrame) {
    std::string trace;
    auto looper = [&](char name) -> Task<> {
        trace += static_cast<char>(std::toupper(name));
        for (;;) {
            co_await NextFrame();
            trace += name;
        }
    };
    auto starter = [&]() -> Task<> {
        trace += "C";
        for (;;) {
            co_await NextFrame();
            trace += "c";
            if (Frame() == 1) {
                scheduler.Start(looper('d'));
            }
        }
    };
    scheduler.Start(looper('a'));
    scheduler.Start(looper('b'));
    scheduler.Start(starter());
    scheduler.Start(looper('e'));
    Frames(1);
    EXPECT_EQ(trace, "ABCEabcDe");
    Frames(1);
    EXPECT_EQ(trace, "ABCEabcDeabced");
    EXPECT_EQ(scheduler.RunningCount(), 5u);
}

// Game-time waits are kept by their end, the other waits are asked every frame: the pass still resumes
// them together in start order, skips what an earlier task stopped, and keeps an ended wait begun in the
// same frame for the next one.
TEST_F(TaskSchedulerTest, WaitsOfEveryKindResumeTogetherInStartOrder) {
    // Start order is switching, d, a, looper, c, e, g, and then f from Update. Frame 1 gives
    // "sdbcg": the game-time wait of d and the real-time wait of g have both ended, and the
    // countdown is over. Frame 2 gives "abf", without the stopped e. In frame 3 the waits of 0.2 s
    // and 0.1 s, begun in frames 1 and 2, end together, giving "SAb".
    std::string trace;
    TaskHandle stoppedLater;
    auto timed = [&](char name, double first, double second) -> Task<> {
        co_await WaitForSeconds(first);
        trace += name;
        co_await WaitForSeconds(second);
        trace += static_cast<char>(std::toupper(name));
    };
    auto switching = [&]() -> Task<> {
        co_await NextFrame();
        trace += 's';
        co_await WaitForSeconds(0.2);
        trace += 'S';
        co_await NextFrame();
        trace += 's';
    };
    auto looper = [&]() -> Task<> {
        for (;;) {
            co_await NextFrame();
            trace += 'b';
            // The wait of e also ends in frame 2, but e was started after the looper, so this stop
            // comes before its turn in the same pass.
            if (Frame() == 2) {
                scheduler.Stop(stoppedLater);
            }
        }
    };
    Countdown countdown(1);
    auto custom = [&]() -> Task<> {
        co_await countdown;
        trace += 'c';
    };
    auto realtime = [&]() -> Task<> {
        co_await WaitForSecondsRealtime(0.1);
        trace += 'g';
    };
    loop.AddSystem(PlayerLoopPhase::Update, [&] {
        if (Frame() == 1) {
            scheduler.Start(timed('f', 0, 10)); // ended at once, but begun in this frame: resumes in the next
        }
    });
    loop.AddSystem(PlayerLoopPhase::LateUpdate, [&] { trace += '|'; });
    scheduler.Start(switching());
    scheduler.Start(timed('d', 0.1, 10));
    scheduler.Start(timed('a', 0.2, 0.1));
    scheduler.Start(looper());
    scheduler.Start(custom());
    stoppedLater = scheduler.Start(timed('e', 0.2, 10));
    scheduler.Start(realtime());
    Frames(4);
    EXPECT_EQ(trace, "sdbcg|abf|SAb|sb|");
    EXPECT_FALSE(stoppedLater.IsRunning());
    EXPECT_EQ(scheduler.RunningCount(), 3u); // d, the looper and f wait on
    // Ends the waiting tasks while the locals their bodies refer to still exist; the fixture's
    // scheduler is destroyed only after this body has returned.
    scheduler.StopAll();
}

struct TimedCase {
    const char* Name;
    bool Realtime;
    float TimeScale;
    double Seconds;
    // Frames run before the task starts, so that a wait counted from time zero would end too
    // early: 0.3 s begun at frame 5 has to end in frame 8, not in frame 3.
    int StartAfterFrames;
    int ExpectedFrame; // -1: still waiting after 100 frames
};

// The shared fixture already derives from the gtest base class, so only the parameter interface is
// added to it.
class TimedWaitTest : public Testing::TaskFixture, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedWaitTest, ResumesInTheFirstFrameWhoseTimeReachesTheEndOfTheWait) {
    const TimedCase& c = GetParam();
    Time::setTimeScale(c.TimeScale);
    Frames(c.StartAfterFrames);
    std::int64_t resumedAt = -1;
    auto task = [&]() -> Task<> {
        if (c.Realtime) {
            co_await WaitForSecondsRealtime(c.Seconds);
        } else {
            co_await WaitForSeconds(c.Seconds);
        }
        resumedAt = Frame();
    };
    scheduler.Start(task());
    // Stops as soon as the task has resumed, and after 100 frames at the latest, which leaves
    // resumedAt at -1 for a wait that never ends.
    loop.RunUntil([&] { return resumedAt >= 0; }, 0.1, 100);
    EXPECT_EQ(resumedAt, c.ExpectedFrame);
    scheduler.StopAll();
}

// The expected frame is the first whose time reaches the end: 0.25 s falls between frames 2 and 3
// and gives 3, and 0.3 s of game time at half speed takes six steps of 0.05 s. Real-time cases
// give the same frame at every scale, while scale 0 freezes game time and gives -1.
INSTANTIATE_TEST_SUITE_P(
    Waits, TimedWaitTest,
    ::testing::Values(
        TimedCase{"Scaled", false, 1, 0.3, 0, 3}, TimedCase{"ScaledBetweenFrames", false, 1, 0.25, 0, 3},
        TimedCase{"ZeroWaitsOneFrame", false, 1, 0, 0, 1}, TimedCase{"NegativeWaitsOneFrame", false, 1, -1, 0, 1},
        TimedCase{"NaNWaitsOneFrame", false, 1, std::numeric_limits<double>::quiet_NaN(), 0, 1},
        TimedCase{"HalfSpeed", false, 0.5f, 0.3, 0, 6}, TimedCase{"CountsFromTheAwait", false, 1, 0.3, 5, 8},
        TimedCase{"FrozenAtScaleZero", false, 0, 0.1, 0, -1}, TimedCase{"RealtimeAtScaleZero", true, 0, 0.3, 0, 3},
        TimedCase{"RealtimeAtHalfSpeed", true, 0.5f, 0.3, 0, 3},
        TimedCase{"RealtimeCountsFromTheAwait", true, 1, 0.3, 5, 8}),
    [](const ::testing::TestParamInfo<TimedCase>& param) { return param.param.Name; });

// The three timed tasks share one constant wait object, and each await begins its own period: 20
// frames are 2 s, which holds four waits of 0.5 s for each task.
TEST_F(TaskSchedulerTest, OneWaitObjectServesManyTasksRepeatedly) {
    const WaitForSeconds everyFifth(0.5);
    bool open = false;
    WaitUntil whenOpen([&] { return open; });
    int timed[3] = {0, 0, 0};
    int opened = 0;
    auto timedLoop = [&](int i) -> Task<> {
        for (;;) {
            co_await everyFifth;
            ++timed[i];
        }
    };
    auto openLoop = [&]() -> Task<> {
        for (;;) {
            co_await whenOpen;
            ++opened;
            // Needed for the loop to suspend: once open is true, awaiting whenOpen goes on at
            // once, and without this wait the task would spin forever inside one resume.
            co_await NextFrame();
        }
    };
    for (int i = 0; i < 3; ++i) {
        scheduler.Start(timedLoop(i));
    }
    scheduler.Start(openLoop());
    scheduler.Start(openLoop());
    EXPECT_EQ(opened, 0);
    Frames(20);
    EXPECT_EQ(timed[0], 4);
    EXPECT_EQ(timed[1], 4);
    EXPECT_EQ(timed[2], 4);
    open = true;
    Frames(3);
    EXPECT_EQ(opened, 6); // each task in frames 21, 22 and 23
    scheduler.StopAll();
}

// A frame of 0.05 s holds two or three fixed steps, so resuming once per frame would give 10
// instead of 25. Comparing the two counters inside the task proves that it resumes after the
// system of the same step, in every step.
TEST_F(TaskSchedulerTest, FixedUpdateWaitsResumeAfterEachFixedStepsSystems) {
    int steps = 0;
    int resumes = 0;
    bool afterSystemsInFixedStep = true;
    loop.AddSystem(PlayerLoopPhase::FixedUpdate, [&] { ++steps; });
    auto task = [&]() -> Task<> {
        for (;;) {
            co_await WaitForFixedUpdate();
            ++resumes;
            afterSystemsInFixedStep = afterSystemsInFixedStep && resumes == steps && Time::inFixedTimeStep();
        }
    };
    scheduler.Start(task());
    Frames(10, 0.05); // 0.5 s at a fixed delta of 0.02: 2 or 3 steps a frame
    EXPECT_EQ(steps, 25);
    EXPECT_EQ(resumes, 25);
    EXPECT_TRUE(afterSystemsInFixedStep);

    // With game time standing still no fixed step is run, so the waiting task must not be resumed
    // by the frames alone.
    Time::setTimeScale(0);
    Frames(5, 0.05);
    EXPECT_EQ(resumes, 25);
    scheduler.StopAll();
}

TEST_F(TaskSchedulerTest, EndOfFrameWaitsResumeAfterLateUpdateOfTheSameFrame) {
    std::string trace;
    auto task = [&]() -> Task<> {
        trace += "s";
        co_await WaitForEndOfFrame();
        trace += "e";
        co_await WaitForEndOfFrame(); // awaited during the end of frame: the next one
        trace += "f";
    };
    loop.AddSystem(PlayerLoopPhase::Update, [&] {
        trace += "U";
        if (Frame() == 1) {
            scheduler.Start(task());
        }
    });
    loop.AddSystem(PlayerLoopPhase::LateUpdate, [&] { trace += "L"; });
    loop.AddSystem(PlayerLoopPhase::EndOfFrame, [&] { trace += "E"; });
    // INT_MAX sorts after EndOfFrameOrder (1000), so the bar is written after the resumed tasks
    // and closes each frame. The "E" system keeps the default order and comes before them, which
    // gives "Ee|" in frame 1.
    loop.AddSystem(
        PlayerLoopPhase::EndOfFrame, [&] { trace += "|"; }, INT_MAX);
    Frames(3);
    EXPECT_EQ(trace, "UsLEe|ULEf|ULE|");
}

// Each predicate is tested once at the await and once in each of three frames, which makes 4. The
// test in frame 4 finds open set and is the fifth; the two frames after it show that an ended wait
// is not tested again.
TEST_F(TaskSchedulerTest, ConditionsAreTestedWhenAwaitedAndThenOncePerFrame) {
    int untilTests = 0;
    int whileTests = 0;
    bool open = false;
    std::int64_t untilDone = -1;
    std::int64_t whileDone = -1;
    auto untilTask = [&]() -> Task<> {
        WaitUntil opened([&] {
            ++untilTests;
            return open;
        });
        co_await opened;
        untilDone = Frame();
    };
    auto whileTask = [&]() -> Task<> {
        WaitWhile closed([&] {
            ++whileTests;
            return !open;
        });
        co_await closed;
        whileDone = Frame();
    };
    scheduler.Start(untilTask());
    scheduler.Start(whileTask());
    EXPECT_EQ(untilTests, 1);
    Frames(3);
    EXPECT_EQ(untilTests, 4);
    EXPECT_EQ(whileTests, 4);
    open = true;
    Frames(3);
    EXPECT_EQ(untilDone, 4);
    EXPECT_EQ(whileDone, 4);
    EXPECT_EQ(untilTests, 5);
    EXPECT_EQ(whileTests, 5);

    // Already met, or no predicate at all: the task goes on without waiting.
    LogCapture capture;
    std::string trace;
    auto immediate = [&]() -> Task<> {
        WaitUntil met([] { return true; });
        co_await met;
        WaitWhile notMet([] { return false; });
        co_await notMet;
        WaitUntil empty(nullptr);
        co_await empty;
        trace += "done";
    };
    // No frame is run after this, so "done" in the trace means that none of the three waits
    // suspended the task. The capture is made earlier because the empty predicate is logged when
    // its wait is constructed.
    scheduler.Start(immediate());
    EXPECT_EQ(trace, "done");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "WaitUntil: the predicate is empty"));
}

// A task awaits a predicate wait by name; one built inside co_await does not compile. Other waits and
// tasks hold no caller's predicate and may be awaited as temporaries.
template <class W>
concept Awaitable = requires(Detail::TaskPromise<void>& promise, W&& wait) {
    // Forwarding keeps the value category under test: a plain type or W&& arrives as a temporary
    // would, and W& as a named object.
    promise.await_transform(std::forward<W>(wait));
};
static_assert(Awaitable<WaitUntil&> && Awaitable<WaitWhile&>);
static_assert(!Awaitable<WaitUntil> && !Awaitable<WaitWhile&&>);
// Countdown derives directly from CustomYieldInstruction and not from PredicateWait, so the ban on
// temporaries does not reach it.
static_assert(Awaitable<Countdown> && Awaitable<Countdown&> && Awaitable<WaitForSeconds> && Awaitable<Task<>>);

// Predicates that own what they test: a shared_ptr and a heap-sized string, captured by value. g++ 12
// destroys such captures twice when the wait is built inside co_await (heap corruption under ASan).
TEST_F(TaskSchedulerTest, WaitsKeepThePredicatesTheyOwnIntactAcrossFrames) {
    auto open = std::make_shared<bool>(false);
    const std::string expected(64, 'x'); // beyond the small-string buffer: the capture owns heap memory
    std::string seen;
    bool done = false;
    auto task = [&]() -> Task<> {
        // The closure is moved into the wait, not copied, so while the task is suspended there are
        // just two owners: the local variable and the capture in the frame.
        WaitUntil opened([open] { return *open; });
        co_await opened;
        WaitWhile copied([text = expected, &seen] {
            seen = text;
            // An intact copy has 64 characters, so the condition is false at the await and the
            // task finishes in the same frame that opened the first wait.
            return seen.size() != 64;
        });
        co_await copied;
        done = true;
    };
    scheduler.Start(task());
    EXPECT_EQ(open.use_count(), 2); // the capture
    Frames(3);
    EXPECT_FALSE(done);
    *open = true;
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(open.use_count(), 1); // the finished task's frame is gone, and its capture with it
}

TEST_F(TaskSchedulerTest, CustomWaitsAreAskedOncePerFrameAndTheirFailuresEndOnlyTheirTask) {
    Countdown countdown(3);
    std::int64_t resumedAt = -1;
    auto waiting = [&]() -> Task<> {
        co_await countdown;
        resumedAt = Frame();
    };
    scheduler.Start(waiting());
    Frames(5);
    EXPECT_EQ(resumedAt, 3);
    EXPECT_EQ(countdown.Tests, 4);

    struct Throwing final : CustomYieldInstruction {
        int Tests = 0;
        bool keepWaiting() override {
            // The first test happens at the await and returns true so that the task suspends. The
            // second is made by the scheduler's frame pass, so the exception starts outside the
            // task's own body and still has to end that task alone.
            if (++Tests == 2) {
                throw std::runtime_error("condition failed");
            }
            return true;
        }
    };
    LogCapture capture;
    int destroyed = 0;
    int siblingFrames = 0;
    auto failing = [&]() -> Task<> {
        FrameGuard guard(destroyed);
        co_await Throwing();
    };
    auto sibling = [&]() -> Task<> {
        for (;;) {
            co_await NextFrame();
            ++siblingFrames;
        }
    };
    TaskHandle failed = scheduler.Start(failing());
    scheduler.Start(sibling());
    Frames(2);
    EXPECT_FALSE(failed.IsRunning());
    EXPECT_EQ(destroyed, 1);
    // The sibling was started after the failing task, so a count of 2 shows that the pass of frame
    // 1 went on past the failure.
    EXPECT_EQ(siblingFrames, 2);
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "condition failed"));

    // A condition that stops its own task (its object is destroyed) and then reads its own state: the
    // wait object lives in the task's frame, which must outlive the call.
    struct StopsItsTask final : CustomYieldInstruction {
        explicit StopsItsTask(std::function<void()> stop) : Stop(std::move(stop)) {}
        bool keepWaiting() override {
            if (++Tests == 2) {
                Stop();
            }
            // Reads the object after Stop has returned, which works only if the scheduler delays
            // destroying the frame until this call is over. The result is true, yet the task must
            // not go on waiting, because it has been stopped.
            return Tests > 0;
        }
        std::function<void()> Stop;
        int Tests = 0;
    };
    auto stopping = [&]() -> Task<> {
        FrameGuard guard(destroyed);
        co_await StopsItsTask([&] { scheduler.StopOwner(5); });
    };
    TaskHandle stopped = scheduler.Start(stopping(), 5);
    Frames(1);
    EXPECT_FALSE(stopped.IsRunning());
    EXPECT_EQ(destroyed, 2);
    scheduler.StopAll();
}

TEST_F(TaskSchedulerTest, ATaskStoppedFromInsideItsChainEndsAtItsNextSuspension) {
    int destroyed = 0;
    bool resumedAfterStop = false;
    TaskHandle self;
    auto grandchild = [&]() -> Task<> {
        FrameGuard guard(destroyed);
        // Besides suspending the chain, this lets Start return and fill self before the next line
        // uses it.
        co_await NextFrame();
        scheduler.Stop(self);
        EXPECT_FALSE(self.IsRunning());
        EXPECT_EQ(scheduler.RunningCount(), 0u);
        EXPECT_EQ(destroyed, 0); // still running: its frames go when it suspends
        co_await NextFrame();
        resumedAfterStop = true;
    };
    auto child = [&]() -> Task<> {
        FrameGuard guard(destroyed);
        co_await grandchild();
        resumedAfterStop = true;
    };
    auto root = [&]() -> Task<> {
        FrameGuard guard(destroyed);
        co_await child();
        resumedAfterStop = true;
    };
    self = scheduler.Start(root());
    Frames(1);
    // One guard each for root, child and grandchild: the whole awaited chain went when the
    // innermost coroutine suspended, though the handle refers to the root task.
    EXPECT_EQ(destroyed, 3);
    Frames(2);
    EXPECT_FALSE(resumedAfterStop);

    // Stopped during its first synchronous run (its owner is destroyed by what it does).
    auto suicidal = [&]() -> Task<> {
        FrameGuard guard(destroyed);
        // Start has not returned yet, so no handle exists and the task can be reached only through
        // its owner number. The frame lives until the wait below and is gone when Start returns,
        // which raises the count from 3 to 4.
        scheduler.StopOwner(9);
        co_await NextFrame();
        resumedAfterStop = true;
    };
    TaskHandle handle = scheduler.Start(suicidal(), 9);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(destroyed, 4);
    Frames(1);
    EXPECT_FALSE(resumedAfterStop);
}

// Frame 1 resumes all six tasks as "ascdef". In frame 2 a has already run when the stopper stops
// a, c and d, so only e and f follow and the frame adds "aSef".
TEST_F(TaskSchedulerTest, StoppingSiblingsAndOwnersFromInsideATask) {
    std::string trace;
    int destroyed = 0;
    TaskHandle handles[4];
    auto looper = [&](char name) -> Task<> {
        FrameGuard guard(destroyed);
        for (;;) {
            co_await NextFrame();
            trace += name;
        }
    };
    auto stopper = [&]() -> Task<> {
        co_await NextFrame();
        trace += "s";
        co_await NextFrame();
        trace += "S";
        scheduler.Stop(handles[0]); // already resumed in this pass
        scheduler.Stop(handles[2]); // not yet
        // Both stopped loopers were suspended, so their frames are destroyed inside Stop, even in
        // the middle of the pass.
        EXPECT_EQ(destroyed, 2);
        // The count rises by one only, for d. The stopper also belongs to owner 7 but holds no
        // guard, and being the executing task it runs on to its next wait, so "!" is never
        // written.
        scheduler.StopOwner(7); // its own object is destroyed: the other task of owner 7 too
        EXPECT_EQ(destroyed, 3);
        co_await NextFrame();
        trace += "!";
    };
    handles[0] = scheduler.Start(looper('a'));
    scheduler.Start(stopper(), 7);
    handles[2] = scheduler.Start(looper('c'));
    scheduler.Start(looper('d'), 7);
    scheduler.Start(looper('e'), 8);
    scheduler.Start(looper('f'));
    Frames(2);
    EXPECT_EQ(trace, "ascdefaSef");
    EXPECT_EQ(scheduler.RunningCount(), 2u);
    EXPECT_FALSE(handles[0].IsRunning());
    scheduler.StopOwner(0); // owner 0 is nobody: nothing stops
    Frames(1);
    EXPECT_EQ(trace, "ascdefaSefef");
    scheduler.StopAll();
    EXPECT_EQ(destroyed, 5);
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

// Destroying one frame runs code that calls back into the scheduler, so Stop, Start and StopAll
// are entered again while a Stop is still in progress.
TEST_F(TaskSchedulerTest, FramesBeingDestroyedMayStartAndStopOtherTasks) {
    int destroyed = 0;
    int replacementFrames = 0;
    TaskHandle victim;
    TaskHandle replacement;
    auto looper = [&]() -> Task<> {
        FrameGuard guard(destroyed);
        for (;;) {
            co_await NextFrame();
        }
    };
    auto replacementBody = [&]() -> Task<> {
        for (;;) {
            co_await NextFrame();
            ++replacementFrames;
        }
    };
    auto withCleanup = [&]() -> Task<> {
        OnDestroy cleanup([&] {
            scheduler.Stop(victim);
            replacement = scheduler.Start(replacementBody());
            scheduler.StopAll(); // reaches the replacement too, and this task again
            // Started after the nested StopAll, so this one must survive it. Two frames then give
            // a count of 2; if the first replacement were still alive too, the count would be 4.
            replacement = scheduler.Start(replacementBody());
        });
        for (;;) {
            co_await NextFrame();
        }
    };
    victim = scheduler.Start(looper());
    TaskHandle owner = scheduler.Start(withCleanup());
    Frames(1);
    scheduler.Stop(owner);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(victim.IsRunning());
    EXPECT_TRUE(replacement.IsRunning());
    EXPECT_EQ(scheduler.RunningCount(), 1u);
    Frames(2);
    EXPECT_EQ(replacementFrames, 2);
    scheduler.StopAll();
}

// The inner scheduler shares the fixture's loop, so one frame runs the systems of both. Leaving
// the block destroys it, which must stop its task, remove its systems and make the outer scheduler
// current again.
TEST_F(TaskSchedulerTest, SchedulerDestructionStopsItsTasksAndRestoresThePreviousOne) {
    EXPECT_EQ(TaskScheduler::Current(), &scheduler);
    int destroyed = 0;
    auto looper = [&]() -> Task<> {
        FrameGuard guard(destroyed);
        for (;;) {
            co_await NextFrame();
        }
    };
    TaskHandle handle;
    {
        TaskScheduler inner(loop);
        EXPECT_EQ(TaskScheduler::Current(), &inner);
        handle = inner.Start(looper());
        scheduler.Stop(handle); // another scheduler's task: ignored
        Frames(1);
        EXPECT_TRUE(handle.IsRunning());
    }
    EXPECT_EQ(TaskScheduler::Current(), &scheduler);
    EXPECT_EQ(destroyed, 1);
    // The handle outlives its scheduler; it holds only a weak pointer to the record, so asking it
    // now is valid and gives false.
    EXPECT_FALSE(handle.IsRunning());
    // Neither an ended task's handle nor a default one refers to a running task, so both calls
    // must do nothing.
    scheduler.Stop(handle);
    scheduler.Stop(TaskHandle());
    Frames(1); // the inner scheduler's systems are gone

    LogCapture capture;
    EXPECT_FALSE(scheduler.Start(Task<>()).IsRunning());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "TaskScheduler.Start: the task is empty"));
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

} // namespace
} // namespace Engine
