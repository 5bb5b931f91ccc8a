// The menu tutorial's skip buttons against a tutorial that records what it is asked.

#include "devtools/menu/TutorialSkipButtonMainMenu.h"

#include "engine/core/GameObject.h"
#include "testing/ManualRuntime.h"
#include "tutorial/menu/TutorialSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::DevTools {
namespace {

using MainMenu::Tutorial::ITutorialSystemPresenter;

struct RecordingTutorial final : ITutorialSystemPresenter {
    std::vector<std::string> asked;
    Engine::Event<void(const DataContainers::TutorialStepAnalyticsData&)> analytics;
    Engine::Event<void(const std::string&)> runStep;

    int ChangeNameAttempsCount() const override { return 0; }
    void ChangeNameAttempsCount(int) override {}
    bool UsedGeneratedName() const override { return false; }
    void UsedGeneratedName(bool) override {}
    Engine::Event<void(const DataContainers::TutorialStepAnalyticsData&)>& OnSendAnalyticsEvent() override {
        return analytics;
    }
    Engine::Event<void(const std::string&)>& OnRunStep() override { return runStep; }
    void PlayTutorial(std::int32_t) override { asked.push_back("play"); }
    void RunUIStep(const std::string&) override { asked.push_back("run step"); }
    void TriggerReceived(const std::string&) override { asked.push_back("trigger"); }
    void EndTutorialStep() override { asked.push_back("end step"); }
    void ToFinishTutorial() override { asked.push_back("finish"); }
    void ShowGetTrainedText() override {}
    void AddRequest(MainMenu::Tutorial::OperationPtr) override {}
    void RunAction(const std::string&) override { asked.push_back("action"); }
    void ResetIsFirstRun() override {}
    void ClearRequests() override {}
};

struct TutorialSkipButtonMainMenuTest : ::testing::Test, Testing::ManualRuntime {};

TEST_F(TutorialSkipButtonMainMenuTest, OneButtonEndsTheStepTheOtherFinishesTheTutorial) {
    RecordingTutorial tutorial;
    auto* buttons = Engine::GameObject::Create("Skip").AddComponent<TutorialSkipButtonMainMenu>();
    buttons->_tutorialSystem = &tutorial;
    buttons->SkipTutorial();
    EXPECT_EQ(tutorial.asked, std::vector<std::string>{"end step"});
    buttons->SkipAllTutorial();
    EXPECT_EQ(tutorial.asked, (std::vector<std::string>{"end step", "finish"}));
}

TEST_F(TutorialSkipButtonMainMenuTest, WithoutAMenuTutorialTheButtonsDoNothing) {
    auto* buttons = Engine::GameObject::Create("Skip").AddComponent<TutorialSkipButtonMainMenu>();
    buttons->SkipTutorial();
    buttons->SkipAllTutorial();
    EXPECT_EQ(buttons->_tutorialSystem, nullptr);
}

} // namespace
} // namespace VT::DevTools
