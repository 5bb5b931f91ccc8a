#pragma once

// Reports the loadings between the main menu and a match (starting, reconnecting, ending, disconnecting) and
// the wait for the services connection after the application regains focus, as "login" events. Kept across
// scene changes, on the users flow observer's object.

#include "app/ApplicationStage.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <memory>
#include <optional>
#include <string>

namespace VT {
class ApplicationStageController;
class ApplicationStageControllerSingleton;
template <class T> class Singleton;
} // namespace VT

namespace VT::AnalyticsClasses {

class UsersFlowAnalyticObserver;

class LoadingAnalyticObserver : public Engine::MonoBehaviour {
public:
    struct Loading {
        std::string ScreenName = "unknown";
        std::string LoadingType = "unknown";
        // Real seconds since start-up, whatever the time scale.
        float StartTime = 0.0F;
        ApplicationStage From = ApplicationStage::Initialization;
        ApplicationStage To = ApplicationStage::Initialization;
    };

    // The step durations of the last stage transition joined by spaces; "-1" without a stage machine or steps.
    static std::string LoadingStepsTime();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    Engine::Task<> Bind();
    Engine::Task<> MeasureFocusReturn();
    void OnStageHolderChanged(Singleton<ApplicationStageControllerSingleton>* sender,
                              ApplicationStageControllerSingleton* oldHolder,
                              ApplicationStageControllerSingleton* newHolder);
    void OnTransitionState(ApplicationStageController* controller,
                           std::shared_ptr<const ApplicationStageTransitionState> oldState,
                           std::shared_ptr<const ApplicationStageTransitionState> newState);
    static void Send(const std::string& screenName, const std::string& loadingType, const std::string& status,
                     float seconds);

    Engine::Ref<UsersFlowAnalyticObserver> _usersFlow;
    bool _focusSeen = false;
    bool _bound = false;
    std::optional<Loading> _loading;
    Engine::Ref<ApplicationStageController> _controller;
};

} // namespace VT::AnalyticsClasses
