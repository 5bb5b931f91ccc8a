/*
 * Runs the client's stage machine. SwitchTo fills a queue that one coroutine, TransitionTask,
 * drains: it finds the transition component for a request, executes that component's command
 * sequence until it completes or is left, and writes Stage on completion. Progress goes out
 * through TransitionState and step times through the timeline. Two inputs bypass the queue: a
 * client connection sets RemoteBattle directly, and the approximate stage is worked out from the
 * application's IsLoaded flag and the presence of a gameplay indicator.
 */
#include "app/ApplicationStageController.h"

#include "app/Application.h"
#include "app/ApplicationStageTransitionBase.h"
#include "app/GameplayIndicator.h"
#include "app/NetworkManager.h"
#include "app/StageTransitions.h"
#include "core/commands/RestorableCommandsSequence.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"

#include <utility>

namespace VT {

VT_DESCRIBE(ApplicationStageController) {
    VT_FIELD(ForceWait);
}

ApplicationStageController* ApplicationStageController::Current() {
    ApplicationStageControllerSingleton* holder = ApplicationStageControllerSingleton::Instance();
    return holder ? holder->ApplicationStageController() : nullptr;
}

void ApplicationStageController::OnValidate() {
    StageObservation().Flush();
    TransitionStateObservation().Flush();
    ApplicationApproximateStageObservation().Flush();
}

// Collected once, so a transition component added later is not found. The order here decides which
// of two transitions with the same From and To wins.
void ApplicationStageController::Awake() {
    for (ApplicationStageTransitionBase* transition : gameObject().GetComponents<ApplicationStageTransitionBase>()) {
        _transitions.emplace_back(transition);
    }
}

void ApplicationStageController::Start() {
    StartCoroutine(FollowClientConnections());
}

void ApplicationStageController::OnEnable() {
    GameplayIndicator::InstanceObservation().Subscribe({this, &ApplicationStageController::OnGameplayIndicatorChanged});
    ApplicationSingleton::InstanceObservation().Subscribe(
        {this, &ApplicationStageController::OnApplicationHolderChanged});
    // The holder may exist already, so its current value is replayed as a change from null; only
    // the subscribing half of the handler can then run.
    OnApplicationHolderChanged(nullptr, nullptr, ApplicationSingleton::InstanceObservation().Value());
}

void ApplicationStageController::OnDisable() {
    GameplayIndicator::InstanceObservation().Unsubscribe(
        {this, &ApplicationStageController::OnGameplayIndicatorChanged});
    ApplicationSingleton::InstanceObservation().Unsubscribe(
        {this, &ApplicationStageController::OnApplicationHolderChanged});
    if (Application* source = _loadedSource.Get()) {
        source->IsLoadedObservation().Unsubscribe({this, &ApplicationStageController::OnIsLoadedChanged});
    }
    _loadedSource = nullptr;
}

// Undone here and not in OnDisable because the subscription is made once, from Start, and enabling
// the object again would not bring it back.
void ApplicationStageController::OnDestroy() {
    if (VT::NetworkManager* manager = _connections.Get()) {
        manager->ClientToServerConnectionEstablished().Unsubscribe(
            {this, &ApplicationStageController::OnClientConnected});
    }
}

void ApplicationStageController::SwitchTo(ApplicationStage stage) {
    _requestedTransitionsQueue.push_back(stage);
    if (!_running) {
        // Set before the task starts, so that a further request, even one made from within a step,
        // joins the queue and does not start a second task.
        _running = true;
        StartCoroutine(TransitionTask());
    }
}

// _currentState is kept until the queue is empty, whereas TransitionState turns null after each
// sequence.
std::shared_ptr<const ApplicationStageTransitionState> ApplicationStageController::GetCurrentTransitionStage() const {
    return _running ? _currentState : nullptr;
}

ApplicationStageTransitionBase* ApplicationStageController::GetTransition(ApplicationStage to) const {
    const ApplicationStage from = const_cast<ApplicationStageController*>(this)->Stage();
    for (const auto& handle : _transitions) {
        ApplicationStageTransitionBase* transition = handle.Get();
        if (transition && transition->From() == from && transition->To() == to) {
            return transition;
        }
    }
    return nullptr;
}

// Time is added up over the attempts and recorded on completion: a step that fails after 300 ms
// and then completes in 200 ms gives one entry of 500.
void ApplicationStageController::OnSequenceStepCompleted(RestorableCommandState state, std::int64_t timeSpent) {
    _currentStepDuration += timeSpent;
    if (state == RestorableCommandState::Completed) {
        _lastTransitionTimeline.push_back(_currentStepDuration);
        _currentStepDuration = 0;
    }
}

Engine::Task<> ApplicationStageController::TransitionTask() {
    while (!_requestedTransitionsQueue.empty()) {
        const ApplicationStage requested = _requestedTransitionsQueue.front();
        _requestedTransitionsQueue.pop_front();
        // Looked up from the stage reached by now: with MainMenu and LocalBattle queued at Ready,
        // the second needs a MainMenu to LocalBattle transition if the first completed, but a
        // Ready to LocalBattle one if it was left. A request with no match is dropped silently.
        ApplicationStageTransitionBase* transition = GetTransition(requested);
        if (!transition) {
            continue;
        }
        const ApplicationStage from = transition->From();
        const ApplicationStage to = transition->To();
        const std::unique_ptr<RestorableCommandsSequence> sequence = transition->SequenceFabric();
        if (!sequence) {
            TransitionState(nullptr);
            continue;
        }
        using ProgressField = Nimbra::ObservableField<RestorableCommandsSequence, float>;
        const ProgressField::ChangedDelegate onProgress(
            [this, from, to, total = sequence->Count](RestorableCommandsSequence*, float, float progress) {
                // Stored before it is published, so an observer that calls
                // GetCurrentTransitionStage gets the same report. Half way through the second of
                // four steps it holds Progress 1.5 and Total 4.
                _currentState = std::make_shared<const ApplicationStageTransitionState>(
                    ApplicationStageTransitionState{from, to, progress, total});
                TransitionState(_currentState);
            });
        sequence->ProgressObservation().Subscribe(onProgress).Flush(onProgress);

        for (;;) {
            RestorableCommandState result = RestorableCommandState::Waiting;
            co_await sequence->Execute([&result](RestorableCommandState state) { result = state; },
                                       {this, &ApplicationStageController::OnSequenceStepCompleted});
            if (result == RestorableCommandState::Completed) {
                // Observers of Stage run while _running is still true, so a SwitchTo they make is
                // picked up by the outer loop.
                Stage(to);
                break;
            }
            if (result == RestorableCommandState::Leaved) {
                break;
            }
            if (result == RestorableCommandState::Failed) {
                // Retried from the failed step, on a later frame and only once forced waiting is off.
                do {
                    co_await Engine::NextFrame();
                } while (ForceWait);
            }
        }
        sequence->ProgressObservation().Unsubscribe(onProgress);
        TransitionState(nullptr);
    }
    _lastTransitionTimeline.clear();
    _currentState = nullptr;
    // No await separates the last check of the queue from this line, so a request cannot be
    // stranded without a task to serve it.
    _running = false;
}

Engine::Task<> ApplicationStageController::FollowClientConnections() {
    Engine::WaitUntil applicationExists([] { return Application::Instance() != nullptr; });
    co_await applicationExists;
    Engine::WaitUntil managerSet([] {
        Application* application = Application::Instance();
        return application && application->NetworkManager;
    });
    co_await managerSet;
    _connections = Application::Instance()->NetworkManager;
    _connections->ClientToServerConnectionEstablished().Subscribe(
        {this, &ApplicationStageController::OnClientConnected});
}

// Takes effect at once from whatever stage is current, with no sequence run; requests served
// afterwards are looked up from RemoteBattle.
void ApplicationStageController::OnClientConnected(const std::shared_ptr<Engine::NetworkConnection>&) {
    Stage(ApplicationStage::RemoteBattle);
}

void ApplicationStageController::OnApplicationHolderChanged(Singleton<ApplicationSingleton>*,
                                                            ApplicationSingleton* oldValue,
                                                            ApplicationSingleton* newValue) {
    if (oldValue) {
        if (Application* source = _loadedSource.Get()) {
            source->IsLoadedObservation().Unsubscribe({this, &ApplicationStageController::OnIsLoadedChanged});
        }
        _loadedSource = nullptr;
        // Publishes InitialLoading, or Gameplay if an indicator is present, before the new holder
        // is looked at. Without an indicator, replacing one loaded application by another passes
        // through InitialLoading on its way to Menu.
        CalculateApplicationState(false);
    }
    if (newValue && newValue->Application()) {
        _loadedSource = newValue->Application();
        _loadedSource->IsLoadedObservation().Subscribe({this, &ApplicationStageController::OnIsLoadedChanged});
        CalculateApplicationState(_loadedSource->IsLoaded());
    }
}

void ApplicationStageController::OnIsLoadedChanged(Application*, bool, bool newValue) {
    CalculateApplicationState(newValue);
}

void ApplicationStageController::OnGameplayIndicatorChanged(GameplayIndicator*, GameplayIndicator*,
                                                            GameplayIndicator* newValue) {
    CalculateApplicationState(std::nullopt, newValue != nullptr);
}

// An argument left empty is read live. The indicator outranks the loaded flag: present and not
// loaded gives Gameplay, absent and loaded gives Menu, absent and not loaded gives InitialLoading.
void ApplicationStageController::CalculateApplicationState(std::optional<bool> loaded,
                                                           std::optional<bool> indicatorPresent) {
    if (!loaded) {
        ApplicationSingleton* holder = ApplicationSingleton::InstanceObservation().Value();
        loaded = holder && holder->Application() && holder->Application()->IsLoaded();
    }
    if (!indicatorPresent) {
        indicatorPresent = GameplayIndicator::Instance() != nullptr;
    }
    ApplicationApproximateStage(*indicatorPresent ? VT::ApplicationApproximateStage::Gameplay
                                : *loaded         ? VT::ApplicationApproximateStage::Menu
                                                  : VT::ApplicationApproximateStage::InitialLoading);
}

} // namespace VT
