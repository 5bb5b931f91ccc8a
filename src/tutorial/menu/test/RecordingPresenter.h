#pragma once

// A stand-in for the tutorial presenter that keeps what the actions and window tutorials hand it: the held-back
// operations and the actions they run. The rest is not theirs to call.

#include "tutorial/menu/TutorialSystem.h"

#include <string>
#include <utility>
#include <vector>

namespace VT::MainMenu::Tutorial::TutorialTesting {

struct RecordingPresenter final : ITutorialSystemPresenter {
    std::vector<OperationPtr> Held;
    std::vector<std::string> Actions;
    Engine::Event<void(const DataContainers::TutorialStepAnalyticsData&)> Analytics;
    Engine::Event<void(const std::string&)> Run;
    int ChangeNameAttempsCount() const override { return 0; }
    void ChangeNameAttempsCount(int) override {}
    bool UsedGeneratedName() const override { return false; }
    void UsedGeneratedName(bool) override {}
    Engine::Event<void(const DataContainers::TutorialStepAnalyticsData&)>& OnSendAnalyticsEvent() override {
        return Analytics;
    }
    Engine::Event<void(const std::string&)>& OnRunStep() override { return Run; }
    void PlayTutorial(std::int32_t) override {}
    void RunUIStep(const std::string&) override {}
    void TriggerReceived(const std::string&) override {}
    void EndTutorialStep() override {}
    void ToFinishTutorial() override {}
    void ShowGetTrainedText() override {}
    void AddRequest(OperationPtr operation) override { Held.push_back(std::move(operation)); }
    void RunAction(const std::string& id) override { Actions.push_back(id); }
    void ResetIsFirstRun() override {}
    void ClearRequests() override { Held.clear(); }
};

} // namespace VT::MainMenu::Tutorial::TutorialTesting
