#include "core/commands/BaseBehaviour.h"
#include "core/commands/DelayedAction.h"
#include "core/commands/DelayedEvent.h"
#include "core/commands/VideoPlayerExtensions.h"
#include "core/commands/WaitAndInstantiateTemplateIntoSelf.h"
#include "core/commands/WaitForProfile.h"
#include "core/commands/WaitUntilWithTimeout.h"
#include "core/commands/YieldUtils.h"
#include "core/lifetime/ResetUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Task.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

struct WaitsTest : ::testing::Test {
    std::vector<std::string> trace;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    void Frames(int count, double dt = 0.02) { runtime.RunFrames(count, dt); }
};

TEST(YieldUtilsTest, CallersWithTheSameWholeMillisecondsShareOneWait) {
    const Engine::WaitForSeconds& half = YieldUtils::WaitForSeconds(0.5F);
    EXPECT_EQ(&YieldUtils::WaitForSeconds(0.5F), &half);
    EXPECT_EQ(&YieldUtils::WaitForSeconds(0.5004F), &half);
    EXPECT_EQ(&YieldUtils::WaitForMilliseconds(500), &half);
    EXPECT_DOUBLE_EQ(half.Seconds(), 0.5);

    const std::vector<std::pair<float, std::int32_t>> truncation = {{0.0015F, 1},
                                                                    {2.9999F, 2999},
                                                                    {0.7F, 700},
                                                                    {0.0F, 0},
                                                                    {-0.25F, -250},
                                                                    {std::numeric_limits<float>::quiet_NaN(), 0},
                                                                    {1e12F, std::numeric_limits<std::int32_t>::max()}};
    for (const auto& [seconds, milliseconds] : truncation) {
        EXPECT_EQ(&YieldUtils::WaitForSeconds(seconds), &YieldUtils::WaitForMilliseconds(milliseconds)) << seconds;
    }
}

TEST_F(WaitsTest, YieldUtilsWaitsCountScaledGameTime) {
    runtime.Tasks().Start([](std::vector<std::string>& out) -> Engine::Task<> {
        co_await YieldUtils::WaitForSeconds(0.1F);
        out.push_back("done");
    }(trace));
    Frames(4);
    EXPECT_TRUE(trace.empty());
    Frames(1);
    EXPECT_EQ(trace, std::vector<std::string>{"done"});
}

// A clip of 0.1 s plays five frames of 0.02 s and ends; the wait for it ends in the same frame.
TEST_F(WaitsTest, AVideoPlaysOnTheWorldsClockAndItsWaitEndsWithIt) {
    auto* player = Engine::GameObject::Create("Intro").AddComponent<Engine::VideoPlayer>();
    player->setClip(std::make_shared<Engine::VideoClip>(Engine::VideoClip{"intro", 0.1}));
    player->loopPointReached += [this](Engine::VideoPlayer*) { trace.push_back("ended"); };
    player->Play();
    runtime.Tasks().Start([](const Engine::VideoPlayer& video, std::vector<std::string>& out) -> Engine::Task<> {
        co_await VideoPlayerExtensions::WaitForComplete(video);
        out.push_back("waited");
    }(*player, trace));
    Frames(4);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(trace.empty());
    Frames(1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0.1);
    EXPECT_EQ(trace.size(), 2u);
    Frames(5);
    EXPECT_EQ(trace.size(), 2u) << "the end is raised once per play";

    auto* empty = Engine::GameObject::Create("NoClip").AddComponent<Engine::VideoPlayer>();
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    runtime.Tasks().Start([](const Engine::VideoPlayer& video, std::vector<std::string>& out) -> Engine::Task<> {
        co_await VideoPlayerExtensions::WaitForComplete(video);
        out.push_back("no wait");
    }(*empty, trace));
    Frames(1);
    EXPECT_EQ(trace.back(), "no wait");
}

// The frames a task waits on the WaitUntilWithTimeout before it ends; -1 when it has not within maxFrames.
int FramesUntilEnd(WaitUntilWithTimeout& wait, Engine::Runtime& runtime, double dt, int maxFrames) {
    bool ended = false;
    runtime.Tasks().Start([](WaitUntilWithTimeout& w, bool& end) -> Engine::Task<> {
        co_await w;
        end = true;
    }(wait, ended));
    int frames = 0;
    while (!ended && frames < maxFrames) {
        runtime.RunFrames(1, dt);
        ++frames;
    }
    return ended ? frames : -1;
}

TEST_F(WaitsTest, WaitUntilWithTimeoutEndsOnTheConditionOrTheTimeout) {
    int calls = 0;
    WaitUntilWithTimeout alreadyTrue([&] { return ++calls > 0; }, 5.0F);
    EXPECT_FALSE(alreadyTrue.keepWaiting());

    WaitUntilWithTimeout noTime([] { return false; }, 0.0F);
    EXPECT_FALSE(noTime.keepWaiting());

    WaitUntilWithTimeout noPredicate(nullptr, 5.0F);
    EXPECT_FALSE(noPredicate.keepWaiting());

    bool ready = false;
    WaitUntilWithTimeout condition([&] { return ready; }, 5.0F);
    int frames = 0;
    runtime.Tasks().Start([](WaitUntilWithTimeout& w, std::vector<std::string>& out) -> Engine::Task<> {
        co_await w;
        out.push_back("ended");
    }(condition, trace));
    while (trace.empty() && frames < 20) {
        ready = frames == 9;
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 10);
}

TEST_F(WaitsTest, AThreeSecondTimeoutAtSixtyFramesASecondEndsAfterAboutOneHundredEightyFrames) {
    const double dt = 1.0 / 60.0;
    Frames(1, dt); // a frame has run, so the first test already takes a frame's time off
    WaitUntilWithTimeout wait([] { return false; }, 3.0F);
    const int frames = FramesUntilEnd(wait, runtime, dt, 400);
    EXPECT_GE(frames, 178);
    EXPECT_LE(frames, 181);
}

TEST_F(WaitsTest, AtTimeScaleZeroTheTimeoutNeverRunsOut) {
    Engine::Time::setTimeScale(0.0F);
    WaitUntilWithTimeout wait([] { return false; }, 0.1F);
    Frames(1);
    EXPECT_EQ(FramesUntilEnd(wait, runtime, 0.02, 300), -1);
    Engine::Time::setTimeScale(1.0F);
}

TEST_F(WaitsTest, WaitForProfileWaitsForTheFlagWhichASoftResetClears) {
    WaitForProfile::isProfileReceived = true;
    WaitForProfile wait; // clears the flag
    EXPECT_TRUE(wait.keepWaiting());
    WaitForProfile::isProfileReceived = true;
    EXPECT_FALSE(wait.keepWaiting());
    ResetUtility::Reset();
    EXPECT_FALSE(WaitForProfile::isProfileReceived);
}

TEST_F(WaitsTest, DelayedActionRunsItsEventAfterTheDelayForEveryStart) {
    auto* action = Engine::GameObject::Create("Delayed").AddComponent<Utils::DelayedAction>();
    action->SetDelayedTime(0.05F);
    action->Action().AddListener([this] { trace.push_back("fired"); });
    action->StartTimer();
    Frames(1);
    action->StartTimer(); // independent: fires 0.02 s after the first
    Frames(1);
    EXPECT_TRUE(trace.empty());
    Frames(1);
    EXPECT_EQ(trace.size(), 1u);
    Frames(1);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(WaitsTest, DelayedEventCanBeCancelledBeforeItsRelease) {
    auto* delayed = Engine::GameObject::Create("Event").AddComponent<DelayedEvent>();
    delayed->Delay = 0.04F;
    delayed->Event.AddListener([this] { trace.push_back("event"); });

    delayed->Invoke();
    delayed->Cancel();
    Frames(5);
    EXPECT_TRUE(trace.empty());

    delayed->Invoke();
    delayed->Invoke(); // a second release
    Frames(3);
    EXPECT_EQ(trace.size(), 2u);
    delayed->Cancel(); // after the release: nothing pending, nothing happens
    Frames(3);
    EXPECT_EQ(trace.size(), 2u);
}

class Blinker : public BaseBehaviour {};

TEST_F(WaitsTest, BaseBehaviourDelaysOnceAndLoopsUntilItsTasksStop) {
    Engine::GameObject& object = Engine::GameObject::Create("Blinker");
    auto* blinker = object.AddComponent<Blinker>();
    blinker->Delay(0.04F, [this] { trace.push_back("once"); });
    blinker->Delay<std::string>(
        0.02F, [this](std::string text) { trace.push_back(text); }, "arg");
    blinker->Loop(0.04F, [this] { trace.push_back("tick"); });
    EXPECT_EQ(trace, std::vector<std::string>{"tick"});
    Frames(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"tick", "arg", "once", "tick", "tick"}));
    object.SetActive(false);
    Frames(4);
    EXPECT_EQ(trace.size(), 5u);
}

TEST_F(WaitsTest, ATemplateIsPutUnderTheObjectAfterTheWaitKeepingItsWorldPlacement) {
    Engine::ObjectTemplates::Register("Templates/BattleLoadingView", [](Engine::GameObject& root) {
        root.transform().setPosition({1.0F, 0.0F, 0.0F});
    });
    Engine::GameObject& holder = Engine::GameObject::Create("Holder");
    holder.transform().setPosition({5.0F, 0.0F, 0.0F});
    auto* loader = holder.AddComponent<Model::WaitAndInstantiateTemplateIntoSelf>();
    loader->WaitTime = 0.1F;
    Engine::GameObject& none = Engine::GameObject::Create("Nothing");
    none.AddComponent<Model::WaitAndInstantiateTemplateIntoSelf>()->WayToTemplate = "Templates/Missing";
    Frames(5);
    EXPECT_EQ(holder.transform().childCount(), 0);
    Frames(2);
    ASSERT_EQ(holder.transform().childCount(), 1);
    EXPECT_EQ(holder.transform().GetChild(0)->position().x, 1.0F);
    Frames(60);
    EXPECT_EQ(none.transform().childCount(), 0);
}

} // namespace
} // namespace VT
