#pragma once

// Reports the application's first start, from the first scene's waking until the start-up reaches the main
// menu, a local battle or a remote battle, as "login" events of type "login".

#include "app/ApplicationStage.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VT {
class ApplicationStageController;
class ApplicationStageControllerSingleton;
template <class T> class Singleton;
} // namespace VT

namespace VT::AnalyticsClasses {

class ApplicationRunObserver : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view ObjectName = "ApplicationRunObserver";

    // The observer's object in the first scene. The menu's scene replaces that scene before the start-up's
    // last step, so the object is kept across scenes until the finish is sent (a soft reset ends it too).
    static void AddToFirstScene();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Bind();
    void OnStageHolderChanged(Singleton<ApplicationStageControllerSingleton>* sender,
                              ApplicationStageControllerSingleton* oldHolder,
                              ApplicationStageControllerSingleton* newHolder);
    void OnTransitionState(ApplicationStageController* controller,
                           std::shared_ptr<const ApplicationStageTransitionState> oldState,
                           std::shared_ptr<const ApplicationStageTransitionState> newState);
    void Send(const std::string& status, float milliseconds) const;

    const std::string _screenName = "login";
    const std::string _loadingType = "login";
    bool _firstLaunch = false;
    bool _completed = false;
    bool _bound = false;
    // UTC Unix milliseconds at waking.
    std::int64_t _startPoint = 0;
    Engine::Ref<ApplicationStageController> _controller;
};

} // namespace VT::AnalyticsClasses
