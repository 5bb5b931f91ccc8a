#include "tutorial/battle/BattleOperations.h"
#include "tutorial/battle/EventManager.h"
#include "tutorial/battle/FirstBigStep.h"
#include "tutorial/battle/GameplayTutorialHelperNew.h"
#include "tutorial/battle/HelperHelper.h"
#include "tutorial/battle/Step.h"
#include "tutorial/battle/TutorialBattleScene.h"
#include "tutorial/battle/TutorialTapChecker.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::Tutorial {
namespace {

struct BattleScriptTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;

    void SetUp() override {
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        runtime.Run([] { ResetUtility::Reset(); });
    }
    void TearDown() override { Engine::Resources::SetRoot({}); }

    static Step* StepNamed(const std::string& name) {
        Engine::GameObject* object = Engine::GameObject::Find(name);
        return object ? object->GetComponent<Step>() : nullptr;
    }
};

// The built-in script binds only operations that exist, with the arguments they take, and gives the first
// battle its runner.
TEST_F(BattleScriptTest, TheBuiltInScriptBindsOnlyRealOperations) {
    runtime.Run([] { AddTutorialBattleParts(); });
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0U)
        << ::testing::PrintToString(log.Messages(Engine::LogLevel::Error));
    runtime.Run([] {
        Engine::GameObject* runner = Engine::GameObject::Find("Runner0");
        ASSERT_NE(runner, nullptr);
        EXPECT_EQ(runner->GetComponent<Runner>()->index, 0);
        EXPECT_FALSE(runner->GetComponent<StepsRunner>()->enabled()) << "enabled by its runner at scene start";
        EXPECT_FALSE(runner->GetComponentsInChildren<Step>(true).empty());
        EXPECT_NE(Engine::Object::FindObjectOfType<FirstBigStep>(true), nullptr);
    });
}

// A call's arguments pick the overload of their types, in order; a whole number goes to a float where there is no
// int. A call naming no operation, or arguments its operation does not take, is logged and left out.
TEST_F(BattleScriptTest, ACallsArgumentPicksItsOverloadAndABadCallIsLeftOut) {
    const struct {
        const char* Call;
        int Bound;
        const char* Logged;
    } cases[] = {
        {R"({"Call": "EventFireer.Fire", "Argument": "Tap"})", 1, nullptr},
        {R"({"Call": "Leave.LeaveGame"})", 1, nullptr},
        {R"({"Call": "Leave.LeaveGame", "Argument": 2})", 1, nullptr},
        {R"({"Call": "Leave.LeaveGame", "Argument": 2.5})", 1, nullptr},
        {R"({"Call": "FirstBigStep.SetMana", "Argument": 3})", 1, nullptr},
        {R"({"Call": "FirstBigStep.SetMana", "Argument": "3"})", 0, "not that operation's argument"},
        {R"({"Call": "Leave.LeaveGame", "Argument": true})", 0, "not that operation's argument"},
        {R"({"Call": "HintFingerStarter.SetActive", "On": "MovementStick", "Argument": true})", 1, nullptr},
        {R"({"Call": "HintFingerStarter.SetActive", "On": 3, "Argument": true})", 0,
         "not that operation's argument or target"},
        {R"({"Call": "TutorialTapChecker.Activate", "Arguments": ["Go", 2]})", 1, nullptr},
        {R"({"Call": "TutorialTapChecker.Activate", "Arguments": ["Go"]})", 1, nullptr},
        {R"({"Call": "GameplayTutorialHelperNew.SetActiveAbilityButton", "Arguments": [1, false]})", 1, nullptr},
        {R"({"Call": "GameplayTutorialHelperNew.SetActiveAbilityButton", "Arguments": [false, 1]})", 0,
         "not that operation's argument"},
        {R"({"Call": "GameplayTutorialHelperNew.SetActiveAbilityButton", "Arguments": [1]})", 0,
         "not that operation's argument"},
        {R"({"Call": "TutorialTapChecker.Activate", "Argument": "Go", "Arguments": [2]})", 0,
         "not that operation's argument"},
        {R"({"Call": "TutorialTapChecker.Activate", "Arguments": ["Go", [2]]})", 0, "not that operation's argument"},
        {R"({"Call": "TutorialTapChecker.Activate", "Arguments": "Go"})", 0, "not that operation's argument"},
        {R"({"Call": "Nobody.Knows"})", 0, "which is no operation"},
        {R"("EventFireer.Fire")", 0, "which is no operation"},
    };
    for (const auto& c : cases) {
        log.Clear();
        const int bound = runtime.Run([&] {
            Engine::GameObject& root = BuildTutorialBattle(std::string(R"({"Runners": [{"Index": 0, "Steps": [)") +
                                                           R"({"Name": "Only", "OnTrigger": [)" + c.Call + "]}]}]}");
            const int count = root.GetComponentInChildren<Step>(true)->OnTriggerEvent.GetListenerCount();
            Engine::Object::DestroyImmediate(&root);
            return count;
        });
        EXPECT_EQ(bound, c.Bound) << c.Call;
        if (c.Logged) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.Logged)) << c.Call;
        } else {
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0U) << c.Call;
        }
    }
}

// A bound call runs the operation on the scene's component with the argument written: the fired name frees the
// step waiting for it.
TEST_F(BattleScriptTest, ABoundCallRunsOnTheScenesComponent) {
    runtime.Run([] {
        BuildTutorialBattle(R"({"Runners": [{"Index": 0, "Steps": [
            {"Name": "Fires", "OnTrigger": [{"Call": "EventFireer.FireProlongated", "Argument": "Go"}]},
            {"Name": "Waits", "Trigger": "Go"}]}]})");
        Engine::GameObject::Find("Runner0")->GetComponent<StepsRunner>()->setEnabled(true);
    });
    runtime.RunFrames(3, 0.1);
    runtime.Run([] {
        EXPECT_NE(Engine::GameObject::Find("WaitsDONE"), nullptr);
        EXPECT_TRUE(EventManager::Instance()->ProlongedKeys().empty());
    });
}

// The built-in script's first step arms the tap gate through the two-argument call, with its trigger and delay.
TEST_F(BattleScriptTest, TheBuiltInScriptArmsTheTapGateWithATriggerAndADelay) {
    runtime.Run([] {
        AddTutorialBattleParts();
        Engine::GameObject::Find("Runner0")->GetComponent<StepsRunner>()->setEnabled(true);
    });
    runtime.RunFrames(2, 0.1);
    runtime.Run([] {
        ASSERT_NE(TutorialTapChecker::Instance(), nullptr);
        EXPECT_FALSE(TutorialTapChecker::Instance()->IsWaitingTap());
        EventManager::Instance()->ProlongedFire("HeroChosen");
    });
    runtime.RunFrames(12, 0.1);
    runtime.Run([] {
        ASSERT_NE(Engine::GameObject::Find("AppearDONE"), nullptr);
        const TutorialTapChecker& gate = *TutorialTapChecker::Instance();
        EXPECT_FALSE(gate.IsWaitingTap()) << "counting down";
        EXPECT_EQ(gate.key, "Tap");
        EXPECT_GT(gate.Delay(), 2.0F);
        EXPECT_LE(gate.Delay(), 3.0F);
    });
    runtime.RunFrames(40, 0.1);
    runtime.Run([] { EXPECT_TRUE(TutorialTapChecker::Instance()->IsWaitingTap()); });
}

// A call naming a scene object acts on that object's component only: none there is logged and nothing runs.
TEST_F(BattleScriptTest, ACallNamingAnObjectWithoutTheComponentRunsNothing) {
    runtime.Run([] {
        BuildTutorialBattle(R"({"Runners": [{"Index": 0, "Steps": [
            {"Name": "Fires", "OnTrigger": [{"Call": "EventFireer.FireProlongated", "On": "Fires", "Argument": "Go"},
                                            {"Call": "EventFireer.FireProlongated", "On": "TutorialBattle", "Argument": "On"}]}]}]})");
        Engine::GameObject::Find("Runner0")->GetComponent<StepsRunner>()->setEnabled(true);
    });
    runtime.RunFrames(2, 0.1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "has no target in the scene on \"Fires\""));
    runtime.Run([] { EXPECT_EQ(EventManager::Instance()->ProlongedKeys(), (std::vector<std::string>{"On"})); });
}

// Entries that are not valid are logged and left out; the rest is built.
TEST_F(BattleScriptTest, AnInvalidEntryIsLeftOutAndTheRestBuilt) {
    runtime.Run([] {
        BuildTutorialBattle(R"({"BotSpawner": ["x", 0, 0], "Runners": [{"Steps": []}, 7,
            {"Index": 2, "Steps": [{"Name": "Bad", "WaitTime": "long"}, {"Name": "Good"}]}]})");
    });
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "without a whole \"Index\""));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "is not valid"));
    runtime.Run([] {
        EXPECT_EQ(Engine::GameObject::Find("Bad"), nullptr);
        EXPECT_NE(StepNamed("Good"), nullptr);
        EXPECT_EQ(Engine::Object::FindObjectOfType<FirstBigStep>(true)->_botSpawner, Engine::Vector3(0, 1.73F, 5));
    });
    log.Clear();
    runtime.Run([] { BuildTutorialBattle("not json"); });
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "not a JSON object"));
}

// The hand is put in the tutorial's order by a table of where each listed card stands; a hand lacking a listed
// card gets no table, so nothing is moved.
TEST(FirstBigStepOrderTest, TheOrderTableNamesWhereEachListedCardStands) {
    EXPECT_EQ(FirstBigStep::OrderTable({"200013", "200003", "200002", "200017"}), (std::vector<int>{2, 3, 1, 0}));
    EXPECT_EQ(FirstBigStep::OrderTable({"200002", "200017", "200003", "200013"}), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(FirstBigStep::OrderTable({"200013", "200003", "200002", "200099"}), std::nullopt);
    EXPECT_EQ(FirstBigStep::OrderTable({}), std::nullopt);
    // The facade's reorder lists the fire burst where the first battle's lists its own deck's card.
    EXPECT_EQ(FirstBigStep::OrderTable({"200017", "200002", "200026", "200003"}, HelperHelper::ReorderList()),
              (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(FirstBigStep::OrderTable({"200017", "200002", "200013", "200003"}, HelperHelper::ReorderList()),
              std::nullopt);
}

} // namespace
} // namespace VT::Tutorial
