#include "tutorial/battle/GameplayTutorialAnalytics.h"
#include "tutorial/battle/Step.h"
#include "tutorial/battle/TutorialBattleScene.h"

#include "app/AnalyticsHub.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::Tutorial {
namespace {

// The "tutorial" events as the maker's collector gets them: type, key, branch and tries, in that order.
struct Reports final : IAnalyticsHub {
    std::vector<std::string> seen;
    void LogEvent(int service, std::string_view eventName, const AnalyticsProperties& properties) override {
        if (service != KSTATS || eventName != "tutorial") {
            return;
        }
        std::string text;
        for (const auto& [name, value] : properties) {
            text += name + "=";
            if (const auto* number = value.As<int>()) {
                text += std::to_string(*number);
            } else if (const auto* word = value.As<std::string>()) {
                text += *word;
            }
            text += ";";
        }
        seen.push_back(text);
    }
};

struct StepAnalyticsTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Reports reports;
    GameplayTutorialAnalytics* analytics = nullptr;
    Step* step = nullptr;

    void SetUp() override {
        // The scene's labels read the texts; without the resources the texts stay unloaded for later suites.
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        runtime.Run([this] {
            ResetUtility::Reset();
            AnalyticsHub::Install(reports);
            Engine::GameObject::Create("Counter").AddComponent<TouchCounter>();
            Engine::GameObject& object = Engine::GameObject::Create("Step");
            step = object.AddComponent<Step>();
            analytics = object.AddComponent<GameplayTutorialAnalytics>();
            object.AddComponent<TutorialEventHandler>();
            analytics->AnalyticsData.TutorialType = "battle_2";
            analytics->AnalyticsData.StepKey = "4";
            analytics->AnalyticsData.Branch = "stored";
        });
        runtime.RunFrames(1, 0.02);
    }
    void TearDown() override {
        runtime.Run([this] { AnalyticsHub::Uninstall(reports); });
        Engine::Resources::SetRoot({});
    }
    void Touch(int times) {
        for (int i = 0; i < times; ++i) {
            runtime.Run([] { Engine::Input::BeginTouch(1, {10, 10}); });
            runtime.RunFrames(1, 0.02);
            runtime.Run([] { Engine::Input::EndTouch(1); });
            runtime.RunFrames(2, 0.02);
        }
    }
    static std::string Report(const std::string& branch, int tries) {
        return "tutorial_type=battle_2;step_key=4;branch=" + branch + ";num_try=" + std::to_string(tries) + ";";
    }
};

// Each counted report carries the touches since the report before; one with its own count neither counts nor
// moves the remembered touches, so the next counted report includes the touches made before it.
TEST_F(StepAnalyticsTest, TriesAreTheTouchesSinceTheLastCountedReport) {
    Touch(3);
    runtime.Run([&] { analytics->Send(); });
    Touch(2);
    runtime.Run([&] { analytics->Send(); });
    Touch(1);
    runtime.Run([&] { analytics->SendCustomWithNumTry(7); }); // not custom: the stored count, 2
    runtime.Run([&] {
        analytics->AnalyticsData.CustomNumTry = true;
        analytics->SendCustomWithNumTry(7);
        analytics->SendCustomWithNumTry("given", 5);
        analytics->AnalyticsData.CustomNumTry = false;
    });
    Touch(1);
    runtime.Run([&] { analytics->Send(); });
    EXPECT_EQ(reports.seen, (std::vector<std::string>{Report("stored", 3), Report("stored", 2), Report("stored", 2),
                                                      Report("stored", 7), Report("given", 5), Report("stored", 2)}));
}

// A branch given to one report leaves the stored one; a stored branch goes with every later report; a touch held
// across frames is one touch.
TEST_F(StepAnalyticsTest, AGivenBranchIsForThatReportOnly) {
    runtime.Run([] { Engine::Input::BeginTouch(1, {10, 10}); });
    runtime.RunFrames(5, 0.02);
    runtime.Run([&] {
        analytics->Send(std::string("medecine"));
        analytics->Send();
        analytics->SetBrunch("none");
        analytics->SendCustomWithNumTry("player", 0);
        analytics->Send();
    });
    EXPECT_EQ(reports.seen, (std::vector<std::string>{Report("medecine", 1), Report("stored", 0), Report("player", 0),
                                                      Report("none", 0)}));
}

// With WithFails the tries come from the preferences under the key, 0 when nothing is stored there; the step's
// end sends the report.
TEST_F(StepAnalyticsTest, TriesFromThePreferencesAndTheReportAtTheStepsEnd) {
    const struct {
        const char* key;
        int tries;
    } cases[] = {{"tutorial_fails_stored", 4}, {"tutorial_fails_absent", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        reports.seen.clear();
        runtime.Run([&] {
            Engine::PlayerPrefs::SetInt("tutorial_fails_stored", 4);
            analytics->WithFails = true;
            analytics->FailsKey = c.key;
            step->StartCoroutine(step->Wait(false));
        });
        runtime.RunFrames(1, 0.02);
        EXPECT_EQ(reports.seen, std::vector<std::string>{Report("stored", c.tries)});
    }
}

// The battle script's step reports are built onto the steps that name them; a new scene's counter starts the
// touches afresh.
TEST_F(StepAnalyticsTest, TheScriptPutsTheReportOnItsStep) {
    Touch(2);
    runtime.Run([&] {
        analytics->Send();
        ASSERT_EQ(GameplayTutorialAnalytics::_lastTouchCount(), 2);
        BuildTutorialBattle(R"({"Runners": [{"Index": 5, "Steps": [
            {"Name": "Reported", "Analytics": {"Type": "battle_1", "Key": "0", "Branch": "b"}},
            {"Name": "Silent"}, {"Name": "Bad", "Analytics": {"Key": "1"}}]}]})");
    });
    runtime.RunFrames(1, 0.02);
    runtime.Run([&] {
        std::vector<std::string> carrying;
        for (auto* each : Engine::Object::FindObjectsOfType<GameplayTutorialAnalytics>(true)) {
            if (each != analytics) {
                carrying.push_back(each->gameObject().name() + ":" + each->AnalyticsData.TutorialType + "/" +
                                   each->AnalyticsData.StepKey + "/" + each->AnalyticsData.Branch);
                EXPECT_NE(each->GetComponent<TutorialEventHandler>(), nullptr);
            }
        }
        // The first battle's scene also carries the hero choice's reports, its opening sent as the scene started.
        EXPECT_EQ(carrying, (std::vector<std::string>{"HeroChoice:character_selection/0/", "Reported:battle_1/0/b"}));
        EXPECT_EQ(GameplayTutorialAnalytics::_lastTouchCount(), 0);
    });
}

// The newest counter is the live one: an older one going leaves it, its own going leaves none.
TEST_F(StepAnalyticsTest, OnlyTheLiveCounterGoingClearsIt) {
    TouchCounter* older = runtime.Run([] { return TouchCounter::Instance(); });
    TouchCounter* newer = runtime.Run([] { return Engine::GameObject::Create("Newer").AddComponent<TouchCounter>(); });
    runtime.Run([&] { Engine::Object::Destroy(&older->gameObject()); });
    runtime.RunFrames(1, 0.02);
    EXPECT_EQ(runtime.Run([] { return TouchCounter::Instance(); }), newer);
    runtime.Run([&] { Engine::Object::Destroy(&newer->gameObject()); });
    runtime.RunFrames(1, 0.02);
    EXPECT_EQ(runtime.Run([] { return TouchCounter::Instance(); }), nullptr);
}

} // namespace
} // namespace VT::Tutorial
