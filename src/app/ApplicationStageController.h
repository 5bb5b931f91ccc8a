#pragma once

#include "app/ApplicationStage.h"
#include "core/commands/RestorableCommand.h"
#include "core/lifetime/Singleton.h"
#include "core/observables/ObservableMembers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkConnection.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace VT {

class Application;
class ApplicationSingleton;
class ApplicationStageTransitionBase;
class GameplayIndicator;
class NetworkManager;

// The client's top-level state. The stage changes only by a transition: stage requests are queued and served
// one after the other by one task, each looked up when it is served against the stage reached by then, and
// run as the transition's resumable step sequence. It publishes the stage, the running transition's
// progress and a coarse view of where the application is. The transitions are the components of the same
// object.
class ApplicationStageController : public Engine::MonoBehaviour {
    VT_REFLECTABLE(ApplicationStageController);
    VT_OBSERVABLE_OWNER(ApplicationStageController);
    VT_OBSERVABLE(ApplicationStage, Stage, ApplicationStage::Initialization);
    // The last progress report of the running transition; null while no sequence runs.
    VT_OBSERVABLE(std::shared_ptr<const ApplicationStageTransitionState>, TransitionState);
    VT_OBSERVABLE(VT::ApplicationApproximateStage, ApplicationApproximateStage,
                  VT::ApplicationApproximateStage::InitialLoading);

public:
    // The controller of the stage machine's holder; null when there is none.
    static ApplicationStageController* Current();

    // While true, a failed transition is not retried.
    bool ForceWait = false;

    // Queues the request and, when no transition task runs, starts it at once.
    void SwitchTo(ApplicationStage stage);
    bool IsTransitioning() const { return _running; }
    // The last progress report while the task runs; null otherwise.
    std::shared_ptr<const ApplicationStageTransitionState> GetCurrentTransitionStage() const;
    // Milliseconds spent in each completed step since the task started, failed attempts included.
    const std::vector<std::int64_t>& LastTransitionTimeline() const { return _lastTransitionTimeline; }
    // The first transition from the current stage to the one given; null when there is none.
    ApplicationStageTransitionBase* GetTransition(ApplicationStage to) const;
    void OnSequenceStepCompleted(RestorableCommandState state, std::int64_t timeSpent);

    // Re-announces the three observables to their subscribers.
    virtual void OnValidate();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<> TransitionTask();
    Engine::Task<> FollowClientConnections();
    void OnClientConnected(const std::shared_ptr<Engine::NetworkConnection>& connection);

    void OnApplicationHolderChanged(Singleton<ApplicationSingleton>* sender, ApplicationSingleton* oldValue,
                                    ApplicationSingleton* newValue);
    void OnIsLoadedChanged(Application* sender, bool oldValue, bool newValue);
    void OnGameplayIndicatorChanged(GameplayIndicator* sender, GameplayIndicator* oldValue,
                                    GameplayIndicator* newValue);
    void CalculateApplicationState(std::optional<bool> loaded = std::nullopt,
                                   std::optional<bool> indicatorPresent = std::nullopt);

    std::vector<Engine::Ref<ApplicationStageTransitionBase>> _transitions;
    std::deque<ApplicationStage> _requestedTransitionsQueue;
    bool _running = false;
    std::shared_ptr<const ApplicationStageTransitionState> _currentState;
    std::vector<std::int64_t> _lastTransitionTimeline;
    std::int64_t _currentStepDuration = 0;
    Engine::Ref<Application> _loadedSource;
    Engine::Ref<VT::NetworkManager> _connections;
};

} // namespace VT
