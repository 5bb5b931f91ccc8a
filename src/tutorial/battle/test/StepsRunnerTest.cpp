#include "tutorial/battle/EventManager.h"
#include "tutorial/battle/Step.h"

#include "core/lifetime/ResetUtility.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TutorialStepServerData.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::Tutorial {
namespace {

constexpr double RunnerFrame = 0.1;

struct StepsRunnerTest : ::testing::Test {
    Engine::Testing::TempDir resources;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    std::vector<std::string> raised;

    void SetUp() override {
        resources.Write("DataContainers/Server/TutorialSteps/TutorialGPServerData.json",
                        R"({"$type": "VT.DataContainers.TutorialGPServerData, VT.DataContainer",
                            "TutorialGPStepDataList": [{"StepId": "LavaTutorial", "IsActive": false},
                                                       {"StepId": "healtutorial", "IsActive": false},
                                                       {"StepId": "HealTutorial", "IsActive": true},
                                                       {"StepId": "MoveTutorial", "IsActive": true}]})");
        Engine::Resources::SetRoot(resources.Path().string());
        runtime.Run([] { ResetUtility::Reset(); });
    }
    // The registry keeps the switches it loaded: dropped, they are not the next test's.
    void TearDown() override {
        if (const auto switches = MetaRegistryData::TutorialGPServerData()) {
            switches->Destroy();
        }
        Engine::Resources::SetRoot({});
    }

    void Frames(int count) { runtime.RunFrames(count, RunnerFrame); }

    // The hub and a runner object, not yet enabled.
    StepsRunner& MakeRunner(const std::string& name = "Runner") {
        return runtime.Run([&]() -> StepsRunner& {
            if (!EventManager::Instance()) {
                Engine::GameObject::Create("Events").AddComponent<EventManager>();
            }
            auto* runner = Engine::GameObject::Create(name).AddComponent<StepsRunner>();
            runner->setEnabled(false);
            return *runner;
        });
    }
    Step& AddStep(StepsRunner& runner, const std::string& name, const std::string& id, float wait,
                  const std::string& trigger = {}) {
        return runtime.Run([&]() -> Step& {
            Engine::GameObject& object = Engine::GameObject::Create(name);
            object.transform().SetParent(&runner.transform(), false);
            auto* step = object.AddComponent<Step>();
            step->Id = id;
            step->WaitTime = wait;
            step->HasTrigger = !trigger.empty();
            step->Trigger = trigger;
            step->OnTriggerEvent.AddListener([this, name] { raised.push_back(name); });
            step->OnSkipStep.AddListener([this, name] { raised.push_back(name + " skipped"); });
            return *step;
        });
    }
    void Play(StepsRunner& runner) {
        runtime.Run([&] { runner.setEnabled(true); });
    }
    void Fire(const std::string& key, bool prolonged = false) {
        runtime.Run(
            [&] { prolonged ? EventManager::Instance()->ProlongedFire(key) : EventManager::Instance()->Fire(key); });
    }
    void BigState(int state) {
        runtime.Run([&] {
            DataContainers::ProfileData data;
            data.Tutorial_Big_State = state;
            auto profile = std::make_shared<ProfileModel>();
            profile->UpdateFrom(data);
            Profile* holder = Profile::Instance();
            if (!holder) {
                holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
            }
            holder->CurrentProfile(profile);
        });
    }
};

// A step waits in real time, so a stopped game goes on with it; a skipped step lets the next one go without its
// trigger, and each finished step's object is marked done.
TEST_F(StepsRunnerTest, ASkippedStepLetsTheNextGoWithoutItsTriggerAndWaitsRunInRealTime) {
    StepsRunner& runner = MakeRunner();
    AddStep(runner, "First", "MoveTutorial", 2.0F);
    AddStep(runner, "Second", "LavaTutorial", 0, "Tap");
    Step& third = AddStep(runner, "Third", "", 0, "Tap");
    runtime.Run([] { Engine::Time::setTimeScale(0); });
    Play(runner);
    Frames(19);
    EXPECT_TRUE(raised.empty()) << "1.9 s";
    Frames(2);
    EXPECT_EQ(raised, (std::vector<std::string>{"First", "Second skipped", "Third"}));
    runtime.Run([&] {
        EXPECT_EQ(third.gameObject().name(), "ThirdDONE");
        EXPECT_TRUE(runner.Finished());
        EXPECT_TRUE(EventManager::Instance()->SubscribedSteps.empty());
    });
}

// A step without a wait or a trigger finishes as soon as the runner reaches it, in the same frame; one with a
// wait takes it even at a time scale of 0.
TEST_F(StepsRunnerTest, AStepWithoutAWaitFinishesInTheFrameItIsReached) {
    StepsRunner& runner = MakeRunner();
    AddStep(runner, "Zero", "", 0);
    AddStep(runner, "Negative", "", -1);
    AddStep(runner, "Tenth", "", 0.1F);
    Play(runner);
    EXPECT_EQ(raised, (std::vector<std::string>{"Zero", "Negative"}));
    Frames(1);
    EXPECT_EQ(raised, (std::vector<std::string>{"Zero", "Negative", "Tenth"}));
}

// The gameplay switches decide by the first entry naming the id in any letter case; an empty id or one they do
// not name is active.
TEST_F(StepsRunnerTest, TheSwitchesDecideByTheFirstEntryIgnoringCase) {
    const struct {
        const char* Id;
        bool Active;
    } cases[] = {{"", true},
                 {"LavaTutorial", false},
                 {"lavatutorial", false},
                 {"HealTutorial", false},
                 {"MoveTutorial", true},
                 {"RuneTutorial", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(runtime.Run([&] { return StepsRunner::StepIsActive(c.Id); }), c.Active) << c.Id;
    }
}

// A plain trigger fired before the step subscribes is lost; a prolonged one is held and frees the step on the
// first frame after it subscribes, and is consumed by it.
TEST_F(StepsRunnerTest, APlainTriggerFiredEarlyIsLostAProlongedOneWaitsForItsStep) {
    for (const bool prolonged : {false, true}) {
        raised.clear();
        StepsRunner& runner = MakeRunner(prolonged ? "Prolonged" : "Plain");
        AddStep(runner, "Tap", "", 0.5F, "Tap");
        Play(runner);
        Frames(2);
        Fire("Tap", prolonged);
        const auto subscribed = [this] {
            return runtime.Run([] { return !EventManager::Instance()->SubscribedSteps.empty(); });
        };
        for (int frame = 0; frame < 10 && !subscribed(); ++frame) {
            Frames(1);
        }
        ASSERT_TRUE(subscribed()) << prolonged;
        EXPECT_TRUE(raised.empty()) << prolonged << ": the frame it subscribed in";
        Frames(1);
        EXPECT_EQ(raised.size(), prolonged ? 1U : 0U) << prolonged;
        EXPECT_TRUE(runtime.Run([] { return EventManager::Instance()->ProlongedKeys().empty(); }));
    }
}

// One fire frees every step waiting for exactly that name; a name differing in letter case frees none, and a
// prolonged name no step waits for stays held.
TEST_F(StepsRunnerTest, OneFireFreesEveryStepWaitingForExactlyThatName) {
    StepsRunner& one = MakeRunner("One");
    StepsRunner& two = MakeRunner("Two");
    AddStep(one, "A", "", 0, "Attack");
    AddStep(two, "B", "", 0, "Attack");
    Play(one);
    Play(two);
    Frames(1);
    Fire("attack");
    Fire("attack", true);
    Frames(2);
    EXPECT_TRUE(raised.empty());
    Fire("Attack");
    Frames(1);
    EXPECT_EQ(raised, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(runtime.Run([] { return EventManager::Instance()->ProlongedKeys(); }),
              std::vector<std::string>{"attack"});
}

// A step destroyed while it waits, for its time or for its trigger, ends without its events and leaves the hub's
// list; the runner goes on with the next step.
TEST_F(StepsRunnerTest, AStepDestroyedWhileItWaitsEndsAndTheRunnerGoesOn) {
    StepsRunner& runner = MakeRunner();
    Step& timed = AddStep(runner, "Timed", "", 2);
    Step& awaiting = AddStep(runner, "Awaiting", "", 0, "Tap");
    AddStep(runner, "Last", "", 0);
    Play(runner);
    Frames(10);
    runtime.Run([&] { Engine::Object::Destroy(&timed.gameObject()); });
    Frames(12);
    EXPECT_TRUE(raised.empty()) << "the destroyed step raises nothing";
    EXPECT_EQ(runtime.Run([] { return EventManager::Instance()->SubscribedSteps.size(); }), 1U);
    runtime.Run([&] { Engine::Object::Destroy(&awaiting.gameObject()); });
    Frames(2);
    EXPECT_EQ(raised, std::vector<std::string>{"Last"});
    EXPECT_TRUE(runtime.Run([] { return EventManager::Instance()->SubscribedSteps.empty(); }));
    EXPECT_TRUE(runtime.Run([&] { return runner.Finished(); }));
}

// A second hub destroys its own object; the first keeps serving.
TEST_F(StepsRunnerTest, ASecondHubDestroysItselfAndTheFirstServes) {
    StepsRunner& runner = MakeRunner();
    EventManager* first = runtime.Run([] { return EventManager::Instance(); });
    runtime.Run([] { Engine::GameObject::Create("Events2").AddComponent<EventManager>(); });
    Frames(1);
    EXPECT_EQ(runtime.Run([] { return EventManager::Instance(); }), first);
    EXPECT_EQ(runtime.Run([] { return Engine::GameObject::Find("Events2"); }), nullptr);
    AddStep(runner, "Tap", "", 0, "Tap");
    Play(runner);
    Frames(1);
    Fire("Tap");
    Frames(1);
    EXPECT_EQ(raised, std::vector<std::string>{"Tap"});
}

// The runner whose index equals the big state plays; big state 3 plays none of runners 0 and 2.
TEST_F(StepsRunnerTest, OnlyTheRunnerOfTheBigStatePlays) {
    for (const int state : {0, 2, 3}) {
        raised.clear();
        BigState(state);
        for (const int index : {0, 2}) {
            StepsRunner& runner = MakeRunner("Runner" + std::to_string(index));
            AddStep(runner, std::to_string(index), "", 0);
            runtime.Run([&] { runner.gameObject().AddComponent<Runner>()->index = index; });
        }
        Frames(2);
        EXPECT_EQ(raised, state == 3 ? std::vector<std::string>{} : std::vector<std::string>{std::to_string(state)})
            << state;
    }
}

} // namespace
} // namespace VT::Tutorial
