/*
 * Checks phase order, time arithmetic, changes to the system list during a run and work posted by
 * another thread. A ManualClock drives the loop, so each test chooses the delta of its frames.
 * Systems leave marks in captured locals, often letters in a trace string, and the expectations
 * compare these after the frames. The static calls of Time reach the fixture's loop because its
 * constructor made it current on the test's thread.
 */
#include "engine/time/PlayerLoop.h"
#include "engine/time/Time.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace Engine {
namespace {

// The clock is declared before the loop because members are built in that order and the loop takes
// it in its constructor.
struct Fixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    PlayerLoop loop{clock};
};

using PlayerLoopTest = Fixture;

// Phases are added last to first, so only sorting can give the expected trace. The u has order -1
// and precedes U; Q is posted before the frame but comes last, as the queue drains after
// EndOfFrame.
TEST_F(PlayerLoopTest, PhasesRunInFrameOrderWithFixedStepsFirst) {
    std::string trace;
    loop.AddSystem(PlayerLoopPhase::EndOfFrame, [&] { trace += "E"; });
    loop.AddSystem(PlayerLoopPhase::LateUpdate, [&] { trace += "L"; });
    loop.AddSystem(PlayerLoopPhase::TaskResume, [&] { trace += "T"; });
    loop.AddSystem(PlayerLoopPhase::Update, [&] { trace += "U"; });
    loop.AddSystem(PlayerLoopPhase::FixedUpdate, [&] { trace += "F"; });
    loop.AddSystem(PlayerLoopPhase::Input, [&] { trace += "I"; });
    loop.AddSystem(
        PlayerLoopPhase::Update, [&] { trace += "u"; }, -1);
    loop.MainThread()->Post([&] { trace += "Q"; });
    loop.RunFrames(1, 0.05); // 0.05 s at a fixed delta of 0.02: two fixed steps
    EXPECT_EQ(trace, "IFFuUTLEQ");
}

TEST_F(PlayerLoopTest, TimeAdvancesScaledAndUnscaled) {
    // At half scale each 0.1 frame adds 0.05 to time and 0.1 to unscaled time: 0.2 and 0.4 after
    // four frames.
    Time::setTimeScale(0.5f);
    loop.RunFrames(4, 0.1);
    EXPECT_EQ(Time::frameCount(), 4);
    EXPECT_NEAR(Time::time(), 0.2, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.4, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.4, 1e-6);

    Time::setTimeScale(0.0f);
    int fixedSteps = 0;
    // Added only now, when the steps due up to 0.2 have run, so a count could come only from the
    // paused frames. Real time goes on: 0.4 + 10 * 0.1 = 1.4.
    loop.AddSystem(PlayerLoopPhase::FixedUpdate, [&] { ++fixedSteps; });
    loop.RunFrames(10, 0.1);
    EXPECT_NEAR(Time::time(), 0.2, 1e-6);
    EXPECT_EQ(fixedSteps, 0);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.4, 1e-6);
}

TEST_F(PlayerLoopTest, DeltaIsCappedAndFixedStepReportsFixedDelta) {
    float fixedDelta = 0;
    bool inFixed = false;
    loop.AddSystem(PlayerLoopPhase::FixedUpdate, [&] {
        fixedDelta = Time::deltaTime();
        inFixed = Time::inFixedTimeStep();
    });
    // The capped delta of 1/3 leaves room for 16 fixed steps of 0.02 (0.32), not the 250 that five
    // seconds would hold. After the frame, deltaTime gives the frame's delta again.
    loop.RunFrames(1, 5.0); // a five-second hitch
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_FLOAT_EQ(fixedDelta, 0.02f);
    EXPECT_TRUE(inFixed);
    EXPECT_FALSE(Time::inFixedTimeStep());
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0, 1e-6);
}

TEST_F(PlayerLoopTest, InvalidTimeSettingsAreRefused) {
    LogCapture capture;
    Time::setTimeScale(-1.0f);
    Time::setFixedDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
}

// The first system's removal marks b, which the snapshot already holds, so the run skips it; c
// enters the list after the snapshot was taken. Only a is left to run.
TEST_F(PlayerLoopTest, SystemRemovedDuringAPhaseDoesNotRunAndAddedOneWaitsForTheNextRun) {
    std::string trace;
    // Captured by reference, since the id exists only after the second AddSystem, while the first
    // system needs it at run time.
    PlayerLoop::SystemId second = 0;
    loop.AddSystem(PlayerLoopPhase::Update, [&] {
        trace += "a";
        loop.RemoveSystem(second);
        loop.AddSystem(PlayerLoopPhase::Update, [&] { trace += "c"; });
    });
    second = loop.AddSystem(PlayerLoopPhase::Update, [&] { trace += "b"; });
    loop.RunFrames(1, 0.016);
    EXPECT_EQ(trace, "a");
}

TEST_F(PlayerLoopTest, ASystemMayRemoveItselfOrRunANestedFrameAndThePhaseGoesOn) {
    std::string trace;
    // A capture too big to be stored inline: removing the system must not free it while it runs.
    std::string label = "self-removing system with a long label";
    PlayerLoop::SystemId self = 0;
    self = loop.AddSystem(PlayerLoopPhase::Update, [&trace, &self, this, label] {
        loop.RemoveSystem(self);
        // Reads the captured label after the removal, which works only while the removed system is
        // kept alive.
        trace += label.substr(0, 4);
    });
    bool nested = false;
    loop.AddSystem(PlayerLoopPhase::Update, [&] {
        trace += "b";
        if (!nested) {
            nested = true;
            // The clock has not moved since the outer frame read it, so the nested frame has a
            // delta of 0 but still runs Update.
            loop.RunFrame(); // runs b again (self is gone), then this phase goes on to c
        }
    });
    loop.AddSystem(PlayerLoopPhase::Update, [&] { trace += "c"; });
    loop.RunFrames(1, 0.016);
    // self, then the outer b, the nested b and c, and the outer c. The second frame adds just bc.
    EXPECT_EQ(trace, "selfbbcc");
    loop.RunFrames(1, 0.016);
    EXPECT_EQ(trace, "selfbbccbc");
}

TEST_F(PlayerLoopTest, ASystemRemovedInANestedFrameIsSkippedByTheOuterPhaseRun) {
    std::string trace;
    bool nested = false;
    PlayerLoop::SystemId last = 0;
    loop.AddSystem(PlayerLoopPhase::Update, [&] {
        trace += "a";
        if (!nested) {
            nested = true;
            loop.RunFrame();
        }
    });
    loop.AddSystem(PlayerLoopPhase::Update, [&] {
        trace += "b";
        if (nested && last != 0) {
            // The exchange zeroes the id, so b removes the system once, in the nested frame, and
            // its outer run leaves the list alone.
            loop.RemoveSystem(std::exchange(last, 0));
        }
    });
    // A capture too big to be stored inline: the outer run still holds the system when the nested one removes it.
    std::string label = "c: a system removed from inside a nested frame";
    last = loop.AddSystem(PlayerLoopPhase::Update, [&trace, label] { trace += label.substr(0, 1); });
    loop.RunFrames(1, 0.016);
    // Outer a, nested a and b, outer b. c is missing twice: the nested run and the outer one both
    // find it marked as removed.
    EXPECT_EQ(trace, "aabb");
    loop.RunFrames(1, 0.016);
    EXPECT_EQ(trace, "aabbab");
}

TEST_F(PlayerLoopTest, ARemovedSystemIsReleasedAtOnceOrWhenTheOutermostPhaseRunEnds) {
    auto outsideToken = std::make_shared<int>(0);
    auto insideToken = std::make_shared<int>(0);
    // The tokens move into the systems' captures, so a weak pointer expires exactly when its
    // system is freed.
    const std::weak_ptr<int> outsideWatch = outsideToken;
    const std::weak_ptr<int> insideWatch = insideToken;
    const PlayerLoop::SystemId outside = loop.AddSystem(PlayerLoopPhase::Update, [token = std::move(outsideToken)] {});
    const PlayerLoop::SystemId inside =
        loop.AddSystem(PlayerLoopPhase::LateUpdate, [token = std::move(insideToken)] {});
    loop.RemoveSystem(outside);
    EXPECT_TRUE(outsideWatch.expired()) << "no phase run holds it";
    bool heldDuringTheRun = false;
    loop.AddSystem(PlayerLoopPhase::Update, [&] {
        // The system belongs to LateUpdate and is in no snapshot yet, but a removal during any
        // phase run is deferred alike.
        loop.RemoveSystem(inside);
        heldDuringTheRun = !insideWatch.expired();
    });
    loop.RunFrames(1, 0.016);
    EXPECT_TRUE(heldDuringTheRun) << "a phase run may still hold it";
    EXPECT_TRUE(insideWatch.expired()) << "released when the run ends, not kept to the next";
}

TEST_F(PlayerLoopTest, WorkerPostsRunOnTheMainThreadInOrderAndFailuresAreContained) {
    std::vector<int> seen;
    // The worker takes its own shared_ptr to the queue, not a reference to the loop.
    std::thread worker([q = loop.MainThread(), &seen] {
        for (int i = 0; i < 100; ++i) {
            q->Post([i, &seen] { seen.push_back(i); });
        }
        q->Post([] { throw std::runtime_error("boom"); });
        q->Post([&seen] { seen.push_back(-1); });
    });
    // Joining first puts all posts before the drain and lets this thread read seen without a lock.
    // It is still empty, as posting runs nothing.
    worker.join();
    EXPECT_TRUE(seen.empty());
    LogCapture capture;
    loop.RunFrames(1, 0.016);
    // The 100 numbers and the -1; the throwing action adds nothing, and the -1 behind it shows
    // that the drain went on.
    ASSERT_EQ(seen.size(), 101u);
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[99], 99);
    EXPECT_EQ(seen.back(), -1);
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "boom"));
}

TEST_F(PlayerLoopTest, RunUntilStopsWhenThePredicateHolds) {
    // The predicate is tested before each frame, so the run stops at three frames without starting
    // a fourth.
    EXPECT_TRUE(loop.RunUntil([] { return Time::frameCount() >= 3; }, 0.1, 10));
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_FALSE(loop.RunUntil([] { return false; }, 0.1, 5));
}

} // namespace
} // namespace Engine
