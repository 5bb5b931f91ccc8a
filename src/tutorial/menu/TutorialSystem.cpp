/*
 * Walks the menu tutorial as a graph of steps and ties it to the player's profile. The model
 * indexes the step records, keeps the candidates that may follow the current step and holds
 * operations back until a step saves. The presenter runs a step by broadcasting its action ids,
 * which listeners in the scene answer; triggers come back through TriggerReceived and pick the
 * next step among the candidates. Changes of the profile's big state travel from the model through
 * the presenter to the view. Run fills the index and so has to precede any step, which is why both
 * Start and RunUIStep call it.
 */
#include "tutorial/menu/TutorialSystem.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/SessionStores.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/meta/MetaRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/YieldInstruction.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/PlayerSendCombinedRequests.h"
#include "profile/operations/TutorialOperations.h"

#include <stdexcept>
#include <utility>

namespace VT::MainMenu::Tutorial {

// Walks the caller's own list, not a copy, so a callback must not add to or remove from that list
// while it runs.
void Fire(const std::vector<std::function<void()>>& callbacks) {
    for (const auto& callback : callbacks) {
        if (callback) {
            callback();
        }
    }
}

namespace {

// Shared by the presenters. The two pointers own nothing: a presenter clears those that name it in
// OnDestroy.
struct PresenterStatics {
    TutorialSystemPresenter* Instance = nullptr;
    // The presenter whose hand-ins the shell's access point holds.
    const TutorialSystemPresenter* HandInOwner = nullptr;
    Engine::Event<void()> OnFinished;
    Engine::Event<void(TutorialSystemPresenter*)> InstanceObservation;
};

PresenterStatics& Statics() {
    static Engine::PerWorld<PresenterStatics> statics;
    return *statics;
}

std::int32_t CurrentBigState() {
    auto profile = Profile::Current();
    // Without a profile the tutorial counts as ended, so PlayTutorial falls to its default case
    // and starts nothing.
    return profile ? profile->TutorialBigState().Value() : IdHelperTutorial::TUTORIAL_END;
}

} // namespace

// Model.

void TutorialSystemModel::Initialize() {
    // Dropping the old subscription and state first lets Initialize be called again without
    // hearing the profile twice.
    Unsubscribe();
    _stepsDictionary.clear();
    _nextSteps.clear();
    _waitingRequests.clear();
    // The built-in steps with the balance document's overlay.
    for (const auto& record : MetaRegistryData::TutorialStepServerData()) {
        const StepPtr step = record;
        if (!step) {
            continue;
        }
        // A repeated id ends the whole method: records before it stay indexed, later ones are left
        // out, and the profile subscription below is not reached.
        if (_stepsDictionary.contains(step->GetId())) {
            KLogger::LogError("GAME_LOG: Tutorial: steps " + step->GetId() + " already exist\n");
            return;
        }
        _stepsDictionary.emplace(step->GetId(), step);
    }
    // The profile is kept so that Unsubscribe detaches from this same object, even if
    // Profile::Current() has changed by then.
    _subscribedProfile = Profile::Current();
    if (_subscribedProfile) {
        auto& state = _subscribedProfile->TutorialBigState();
        state.OnChanged().Subscribe({this, &TutorialSystemModel::TutorialBigStateChanged});
        state.Flush({this, &TutorialSystemModel::TutorialBigStateChanged});
    }
}

void TutorialSystemModel::Unsubscribe() {
    if (_subscribedProfile) {
        _subscribedProfile->TutorialBigState().OnChanged().Unsubscribe(
            {this, &TutorialSystemModel::TutorialBigStateChanged});
        _subscribedProfile.reset();
    }
}

void TutorialSystemModel::OnDestroy() {
    Unsubscribe();
}

void TutorialSystemModel::TutorialBigStateChanged(std::int32_t, std::int32_t newValue) {
    _onBigStateChanged.Invoke(newValue);
}

// Saves the step together with whatever was held back. With nothing held the step request goes out
// alone; with two operations held, one combined request carries three entries, the step first and
// then the two in the order they were added.
void TutorialSystemModel::SaveUIStep(const std::string& stepId, const std::optional<std::string>& bigStepId) {
    auto step = std::make_shared<Requests::TutorialSaveStepRequest>();
    step->UITutorialStepId = stepId;
    step->TutorialBigStepId = bigStepId;
    if (_waitingRequests.empty()) {
        step->Execute();
        return;
    }
    auto combined = std::make_shared<Requests::PlayerSendCombinedRequests>();
    combined->Requests.push_back({std::move(step), nullptr, nullptr});
    for (auto& held : _waitingRequests) {
        combined->Requests.push_back({std::move(held), nullptr, nullptr});
    }
    // The held pointers were moved out above and are null now. Emptying the list before Execute
    // also means that an operation added during the call stays for the next save.
    _waitingRequests.clear();
    combined->Execute();
}

void TutorialSystemModel::SaveBigStep(std::int32_t stepId) {
    auto request = std::make_shared<Requests::TutorialSaveBigStepRequest>();
    request->StepId = stepId;
    request->Execute();
}

// Replaces the candidates with those of the given step. A step without next ids leaves the list
// empty, so no trigger leads on from it; an id that isn't found is logged and skipped, and the
// others still count.
void TutorialSystemModel::UpdateNextSteps(const DataContainers::ITutorialStepServerData& data) {
    _nextSteps.clear();
    for (const std::string& id : data.GetNextStepsIds().value_or(std::vector<std::string>{})) {
        // Looked up in the registry, not in the index, which a duplicate id may have cut short.
        auto next = RegistryData::GetDataById<DataContainers::TutorialStepServerDataNew>(id);
        if (!next) {
            KLogger::LogError("GAME_LOG: Cannot find nextStep: " + id);
            continue;
        }
        _nextSteps.push_back(next->CreateClientData());
    }
}

StepPtr TutorialSystemModel::GetStepData(const std::string& id) const {
    auto found = _stepsDictionary.find(id);
    return found == _stepsDictionary.end() ? nullptr : found->second;
}

// Only holds the operation. It is executed with the next SaveUIStep, or dropped by ClearRequests.
void TutorialSystemModel::AddRequest(OperationPtr operation) {
    if (operation) {
        _waitingRequests.push_back(std::move(operation));
    }
}

// Presenter.

TutorialSystemPresenter* TutorialSystemPresenter::Instance() {
    return Statics().Instance;
}

Engine::Event<void()>& TutorialSystemPresenter::OnFinished() {
    return Statics().OnFinished;
}

Engine::Event<void(TutorialSystemPresenter*)>& TutorialSystemPresenter::InstanceObservation() {
    return Statics().InstanceObservation;
}

void TutorialSystemPresenter::SetInstance(TutorialSystemPresenter* value) {
    if (Statics().Instance == value) {
        return;
    }
    // Stored before the observers are told, so one that asks Instance() from its handler already
    // gets the new value. Setting the same value again tells nobody.
    Statics().Instance = value;
    Statics().InstanceObservation.Invoke(value);
}

void TutorialSystemPresenter::Construct(ITutorialSystemModel& model, ITutorialSystemView& view,
                                        Shell::IHomeScreenAnimationPresenter* homeScreenAnimationPresenter) {
    _model = &model;
    _view = &view;
    _homeScreenAnimationPresenter = homeScreenAnimationPresenter;
    if (_homeScreenAnimationPresenter) {
        _homeScreenAnimationPresenter->OnShowAnimationComplete().Subscribe(
            {this, &TutorialSystemPresenter::HomeScreenShowAnimationCompleteHandler});
    }
}

void TutorialSystemPresenter::Awake() {
    if (!Instance()) {
        SetInstance(this);
    } else {
        // The first presenter stays the instance. A second is only logged, not stopped, so its
        // Start still runs.
        KLogger::LogError(DuplicateError);
    }
}

// Does its work once, and not before Construct has supplied a model. A call that comes too early
// leaves _running false, so a later one can still succeed.
void TutorialSystemPresenter::Run() {
    if (_running || !_model) {
        return;
    }
    _running = true;
    // The shell's access point hands in to this presenter's queue while it lives.
    MainMenu::TutorialSystemAccess::AddTutorialRequest() = [this](OperationPtr operation) {
        AddRequest(std::move(operation));
    };
    MainMenu::TutorialSystemAccess::ClearTutorialRequests() = [this] { ClearRequests(); };
    MainMenu::TutorialSystemAccess::ChangeNameTutorial() = this;
    // The last presenter to run owns the access point, which need not be the one Instance()
    // returns.
    Statics().HandInOwner = this;
    // Subscribed ahead of Initialize, so that a big state the model passes on while it initializes
    // already reaches the view.
    _model->OnTutorialBigStateChanged().Subscribe({this, &TutorialSystemPresenter::ViewBigStateChanged});
    _model->Initialize();
}

void TutorialSystemPresenter::Start() {
    Run();
    PlayTutorial(CurrentBigState());
}

void TutorialSystemPresenter::OnDestroy() {
    if (Instance() == this) {
        SetInstance(nullptr);
    }
    // The hand-in callbacks capture this and must not outlive it. The owner check keeps a
    // presenter from wiping the callbacks of another that has run since.
    if (_running && Statics().HandInOwner == this) {
        MainMenu::TutorialSystemAccess::AddTutorialRequest() = nullptr;
        MainMenu::TutorialSystemAccess::ClearTutorialRequests() = nullptr;
        MainMenu::TutorialSystemAccess::ChangeNameTutorial() = nullptr;
        Statics().HandInOwner = nullptr;
    }
    if (_running) {
        _model->OnTutorialBigStateChanged().Unsubscribe({this, &TutorialSystemPresenter::ViewBigStateChanged});
    }
    if (_homeScreenAnimationPresenter) {
        _homeScreenAnimationPresenter->OnShowAnimationComplete().Unsubscribe(
            {this, &TutorialSystemPresenter::HomeScreenShowAnimationCompleteHandler});
    }
}

void TutorialSystemPresenter::HomeScreenShowAnimationCompleteHandler() {
    if (_view) {
        _view->MainMenuLoadingComplete();
    }
}

void TutorialSystemPresenter::ViewBigStateChanged(std::int32_t bigState) {
    if (_view) {
        _view->OnTutorialBigStateChanged(bigState);
    }
}

// Big state 0 leads to the tutorial battle, 1 and 2 resume the UI step stored in the profile, and
// any other value, such as 3 for the end, does nothing.
void TutorialSystemPresenter::PlayTutorial(std::int32_t step) {
    switch (step) {
    case IdHelperTutorial::GAMEPLAY_TUTORIAL:
        // A callback set from outside takes precedence and bypasses the checks for an application
        // and its network manager.
        if (StartTutorialBattle) {
            StartTutorialBattle();
        } else if (const Application* application = Application::Instance();
                   !application || !application->NetworkManager) {
            // Going would only bring the player back here, and again.
            KLogger::LogError("GAME_LOG: Main menu tutorial cannot start the tutorial battle: nothing can host it");
        } else if (ApplicationStageController* controller = ApplicationStageController::Current()) {
            // The menu's way to a local battle hosts the tutorial at big state 0.
            controller->SwitchTo(ApplicationStage::LocalBattle);
        }
        break;
    case IdHelperTutorial::UI_HARD_TUTORIAL:
    case IdHelperTutorial::UI_SOFT_TUTORIAL:
        if (auto profile = Profile::Current()) {
            RunUIStep(profile->UITutorialStep);
        }
        break;
    default:
        break;
    }
}

// Makes the step current, broadcasts its actions, then saves and reports it if the record asks for
// that. An unknown id is logged and leaves the current step and its candidates as they were.
void TutorialSystemPresenter::RunUIStep(const std::string& stepId) {
    Run();
    if (!_model || !_model->ContainsStep(stepId)) {
        KLogger::LogError("GAME_LOG: Main menu tutorial cannot find step with id: |" + stepId + "|");
        return;
    }
    StepPtr data = _model->GetStepData(stepId);
    _prevStepId = _currentStepId;
    _currentStepId = data->CreateClientData()->Id;
    // The candidates must be in place before the actions go out, because a listener may send a
    // trigger from inside the broadcast. Such a trigger runs the next step nested in this one, and
    // this step's remaining actions, save and analytics follow afterwards.
    _model->UpdateNextSteps(*data);
    for (const std::string& action : data->GetActionIds().value_or(std::vector<std::string>{})) {
        _onRunStep.Invoke(action);
    }
    // Saving comes after the actions, so operations that listeners hand in during the broadcast go
    // out with this very save.
    if (data->GetWithSave()) {
        // Stays empty unless the record also saves a big step, so the request can tell no big step
        // from a given one.
        std::optional<std::string> bigStep;
        if (data->GetWithSaveBigStep()) {
            bigStep = data->GetSaveBigStepId();
        }
        _model->SaveUIStep(data->GetSaveStepId(), bigStep);
    }
    if (data->GetWithAnalytics()) {
        // The record's own analytics object is reported, so the nickname counts are written into it.
        auto& analytics = const_cast<DataContainers::TutorialStepAnalyticsData&>(data->GetAnalyticsData());
        if (analytics.TutorialType == "nickname" && analytics.StepKey == "1") {
            analytics.NumTry = _changeNameAttempsCount;
            analytics.CustomNumTry = true;
            analytics.Branch = _usedGeneratedName ? "generated" : "custom";
        }
        _onSendAnalyticsEvent.Invoke(analytics);
    }
}

// Runs the first candidate that accepts the trigger and ignores the rest: if the second and third
// of three both accept it, only the second runs. A trigger no candidate accepts changes nothing.
void TutorialSystemPresenter::TriggerReceived(const std::string& id) {
    if (!_model) {
        return;
    }
    // A step run from here replaces the list: walk the candidates held when the trigger came.
    auto candidates = _model->GetNextSteps();
    for (const auto& candidate : candidates) {
        if (candidate && candidate->CheckTrigger(id)) {
            RunUIStep(candidate->Id);
            return;
        }
    }
}

// Moves the big state on by one while the hard tutorial is active, so state 1 saves 2. State 0 is
// not saved from here; it goes straight to PlayTutorial, which starts the battle.
void TutorialSystemPresenter::EndTutorialStep() {
    auto profile = Profile::Current();
    if (!profile || !profile->HardTutorialIsActive()) {
        return;
    }
    const std::int32_t state = profile->TutorialBigState().Value();
    if (state > 0 && _model) {
        _model->SaveBigStep(state + 1);
    }
    // The state is read from the profile again instead of using state + 1, so what plays is what
    // the profile holds after the save call.
    PlayTutorial(profile->TutorialBigState().Value());
}

void TutorialSystemPresenter::ToFinishTutorial() {
    OnFinished().Invoke();
}

void TutorialSystemPresenter::ShowGetTrainedText() {
    if (_view) {
        _view->ShowWarningText(Localization::GetText("TUTORIAL_NOTIFY_TXT_TUTORFIRST"));
    }
}

void TutorialSystemPresenter::AddRequest(OperationPtr operation) {
    if (_model) {
        _model->AddRequest(std::move(operation));
    }
}

void TutorialSystemPresenter::ClearRequests() {
    if (_model) {
        _model->ClearRequests();
    }
}

void TutorialSystemPresenter::ResetIsFirstRun() {
    AppSession::GetInstance().IsFirstRun(true);
}

// Scene parts.

void TutorialActionListener::Construct(ITutorialSystemPresenter* tutorialSystem, std::string id,
                                       std::function<void()> action) {
    _tutorialSystem = tutorialSystem;
    _id = std::move(id);
    _action = std::move(action);
    if (_tutorialSystem) {
        _tutorialSystem->OnRunStep().Subscribe({this, &TutorialActionListener::Handle});
    }
}

// The presenter's event refers to this listener by address, so the subscription has to end with
// it.
void TutorialActionListener::OnDestroy() {
    if (_tutorialSystem) {
        _tutorialSystem->OnRunStep().Unsubscribe({this, &TutorialActionListener::Handle});
    }
}

// The broadcast reaches every subscribed listener; each picks out its own action by exact id, so
// several listeners may share one id.
void TutorialActionListener::Handle(const std::string& id) {
    if (id == _id && _action) {
        _action();
    }
}

// Without a presenter the trigger is lost: the exception is built only for the log, not thrown, so
// the calling control carries on.
void TutorialSendTrigger::Send(const std::string& id) {
    if (_tutorialSystem) {
        _tutorialSystem->TriggerReceived(id);
        return;
    }
    KLogger::LogException(std::runtime_error("[TUTORIAL][UI] trigger sended: " + id +
                                             "; instance active: False. Object name: " + gameObject().name()));
}

void TutorialTimerView::OnTimerComplete() {
    for (const auto& callback : _onComplete) {
        if (callback) {
            callback();
        }
    }
}

void TutorialTimerPresenter::StartTimer() {
    // The duration is passed by value, so SetDuration affects later starts only. Starts at 0 and 1
    // seconds with a duration of 2 complete separately, at about 2 and 3 seconds.
    StartCoroutine(Wait(_duration));
}

Engine::Task<> TutorialTimerPresenter::Wait(float duration) {
    co_await Engine::WaitForSeconds(duration);
    // Checked after the wait, so the view set at that moment is the one told, not the one present
    // at the start.
    if (_view) {
        _view->OnTimerComplete();
    }
}

} // namespace VT::MainMenu::Tutorial
