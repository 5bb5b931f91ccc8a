#pragma once

// The menu tutorial's engine: the step graph walked from the built-in step records, the profile operations
// held back during the hard tutorial, and the scene parts that hear its actions and send its triggers.

#include "data/meta/TutorialStepServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/shell/TutorialSystemAccess.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {
class ProfileModel;
}

namespace VT::Requests {
class AUpdateProfileOperation;
}

namespace VT::Shell {
class IHomeScreenAnimationPresenter;
}

namespace VT::MainMenu::Tutorial {

// Calls a component's scene-bound callbacks in order, skipping empty entries.
void Fire(const std::vector<std::function<void()>>& callbacks);

// The big states of the profile's tutorial.
struct IdHelperTutorial {
    static constexpr std::int32_t GAMEPLAY_TUTORIAL = 0;
    static constexpr std::int32_t UI_HARD_TUTORIAL = 1;
    static constexpr std::int32_t UI_SOFT_TUTORIAL = 2;
    static constexpr std::int32_t TUTORIAL_END = 3;
};

using StepPtr = std::shared_ptr<DataContainers::ITutorialStepServerData>;
using OperationPtr = std::shared_ptr<Requests::AUpdateProfileOperation>;

class ITutorialSystemModel {
public:
    virtual ~ITutorialSystemModel() = default;
    virtual Engine::Event<void(std::int32_t bigState)>& OnTutorialBigStateChanged() = 0;
    virtual void Initialize() = 0;
    virtual void SaveUIStep(const std::string& stepId, const std::optional<std::string>& bigStepId) = 0;
    virtual void SaveBigStep(std::int32_t stepId) = 0;
    virtual void UpdateNextSteps(const DataContainers::ITutorialStepServerData& data) = 0;
    virtual std::vector<std::shared_ptr<DataContainers::TutorialStepClientData>>& GetNextSteps() = 0;
    virtual bool ContainsStep(const std::string& id) const = 0;
    virtual StepPtr GetStepData(const std::string& id) const = 0;
    virtual void AddRequest(OperationPtr operation) = 0;
    virtual void ClearRequests() = 0;
};

// Indexes the step records, keeps the current step's candidates and the held-back operations, and saves.
class TutorialSystemModel : public Engine::MonoBehaviour, public ITutorialSystemModel {
public:
    Engine::Event<void(std::int32_t bigState)>& OnTutorialBigStateChanged() override { return _onBigStateChanged; }
    void Initialize() override;
    void SaveUIStep(const std::string& stepId, const std::optional<std::string>& bigStepId) override;
    void SaveBigStep(std::int32_t stepId) override;
    void UpdateNextSteps(const DataContainers::ITutorialStepServerData& data) override;
    std::vector<std::shared_ptr<DataContainers::TutorialStepClientData>>& GetNextSteps() override { return _nextSteps; }
    bool ContainsStep(const std::string& id) const override { return _stepsDictionary.contains(id); }
    StepPtr GetStepData(const std::string& id) const override;
    void AddRequest(OperationPtr operation) override;
    void ClearRequests() override { _waitingRequests.clear(); }
    std::size_t WaitingCount() const { return _waitingRequests.size(); }

protected:
    void OnDestroy() override;

private:
    void TutorialBigStateChanged(std::int32_t oldValue, std::int32_t newValue);
    void Unsubscribe();

    std::map<std::string, StepPtr, std::less<>> _stepsDictionary;
    std::vector<std::shared_ptr<DataContainers::TutorialStepClientData>> _nextSteps;
    std::vector<OperationPtr> _waitingRequests;
    std::shared_ptr<ProfileModel> _subscribedProfile;
    Engine::Event<void(std::int32_t)> _onBigStateChanged;
};

class ITutorialSystemView {
public:
    virtual ~ITutorialSystemView() = default;
    virtual void MainMenuLoadingComplete() = 0;
    virtual void OnTutorialBigStateChanged(std::int32_t stepId) = 0;
    virtual void ShowWarningText(const std::string& text) = 0;
};

// The nickname counts come from the shell's face, which the nickname window sees.
class ITutorialSystemPresenter : public MainMenu::IChangeNameTutorial {
public:
    virtual Engine::Event<void(const DataContainers::TutorialStepAnalyticsData&)>& OnSendAnalyticsEvent() = 0;
    virtual Engine::Event<void(const std::string& actionId)>& OnRunStep() = 0;
    virtual void PlayTutorial(std::int32_t step) = 0;
    virtual void RunUIStep(const std::string& stepId) = 0;
    virtual void TriggerReceived(const std::string& id) = 0;
    virtual void EndTutorialStep() = 0;
    virtual void ToFinishTutorial() = 0;
    virtual void ShowGetTrainedText() = 0;
    virtual void AddRequest(OperationPtr operation) = 0;
    virtual void RunAction(const std::string& id) = 0;
    virtual void ResetIsFirstRun() = 0;
    virtual void ClearRequests() = 0;
};

// The menu scene's one tutorial presenter: starts the tutorial for the profile's big state, runs steps,
// takes triggers, broadcasts actions, reports analytics and holds back operations handed in.
class TutorialSystemPresenter : public Engine::MonoBehaviour, public ITutorialSystemPresenter {
public:
    static constexpr std::string_view DuplicateError = "Duplicate instance of TutorialSystemPresenter singleton!";

    static TutorialSystemPresenter* Instance();
    // Raised by ToFinishTutorial: the tutorial has reached its end.
    static Engine::Event<void()>& OnFinished();
    // Who hears of the instance as it comes and goes.
    static Engine::Event<void(TutorialSystemPresenter*)>& InstanceObservation();

    // Starts a tutorial battle; the switch to the local battle stage unless set.
    std::function<void()> StartTutorialBattle;

    void Construct(ITutorialSystemModel& model, ITutorialSystemView& view,
                   Shell::IHomeScreenAnimationPresenter* homeScreenAnimationPresenter);

    int ChangeNameAttempsCount() const override { return _changeNameAttempsCount; }
    void ChangeNameAttempsCount(int value) override { _changeNameAttempsCount = value; }
    bool UsedGeneratedName() const override { return _usedGeneratedName; }
    void UsedGeneratedName(bool value) override { _usedGeneratedName = value; }
    Engine::Event<void(const DataContainers::TutorialStepAnalyticsData&)>& OnSendAnalyticsEvent() override {
        return _onSendAnalyticsEvent;
    }
    Engine::Event<void(const std::string&)>& OnRunStep() override { return _onRunStep; }
    void PlayTutorial(std::int32_t step) override;
    void RunUIStep(const std::string& stepId) override;
    void TriggerReceived(const std::string& id) override;
    void EndTutorialStep() override;
    void ToFinishTutorial() override;
    void ShowGetTrainedText() override;
    void AddRequest(OperationPtr operation) override;
    void RunAction(const std::string& id) override { _onRunStep.Invoke(id); }
    void ResetIsFirstRun() override;
    void ClearRequests() override;

    const std::string& CurrentStepId() const { return _currentStepId; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void SetInstance(TutorialSystemPresenter* value);
    void Run();
    void HomeScreenShowAnimationCompleteHandler();
    void ViewBigStateChanged(std::int32_t bigState);

    ITutorialSystemModel* _model = nullptr;
    ITutorialSystemView* _view = nullptr;
    Shell::IHomeScreenAnimationPresenter* _homeScreenAnimationPresenter = nullptr;
    bool _running = false;
    std::string _prevStepId;
    std::string _currentStepId;
    int _changeNameAttempsCount = 0;
    bool _usedGeneratedName = false;
    Engine::Event<void(const DataContainers::TutorialStepAnalyticsData&)> _onSendAnalyticsEvent;
    Engine::Event<void(const std::string&)> _onRunStep;
};

// Fires its callbacks when the presenter broadcasts its action id.
class TutorialActionListener : public Engine::MonoBehaviour {
public:
    void Construct(ITutorialSystemPresenter* tutorialSystem, std::string id, std::function<void()> action);
    const std::string& Id() const { return _id; }

protected:
    void OnDestroy() override;

private:
    void Handle(const std::string& id);

    ITutorialSystemPresenter* _tutorialSystem = nullptr;
    std::string _id;
    std::function<void()> _action;
};

// Reports a trigger id to the presenter; scene controls call Send.
class TutorialSendTrigger : public Engine::MonoBehaviour {
public:
    ITutorialSystemPresenter* _tutorialSystem = nullptr;

    void Send(const std::string& id);
};

class ITutorialTimerView {
public:
    virtual ~ITutorialTimerView() = default;
    virtual void OnTimerComplete() = 0;
};

// Fires its callbacks when its timer completes.
class TutorialTimerView : public Engine::MonoBehaviour, public ITutorialTimerView {
public:
    std::vector<std::function<void()>> _onComplete;

    void OnTimerComplete() override;
};

// Completes its view a set time after each start; no start cancels another.
class TutorialTimerPresenter : public Engine::MonoBehaviour {
public:
    ITutorialTimerView* _view = nullptr;
    float _duration = 0.0F;

    void StartTimer();
    void SetDuration(float value) { _duration = value; }

private:
    Engine::Task<> Wait(float duration);
};

} // namespace VT::MainMenu::Tutorial
