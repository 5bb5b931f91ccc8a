#pragma once

#include "app/ApplicationStage.h"
#include "core/lifetime/Singleton.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace VT {

class ApplicationStageController;
class ApplicationStageControllerSingleton;

// Makes the UI event system look for its input modules again whenever the stage changes, the application
// regains focus or the application is paused.
class EventSystemResetter : public Engine::MonoBehaviour {
protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;

    virtual void RefreshInputModules();

private:
    void OnHolderChanged(Singleton<ApplicationStageControllerSingleton>* sender,
                         ApplicationStageControllerSingleton* oldValue, ApplicationStageControllerSingleton* newValue);
    void OnStageChanged(ApplicationStageController* sender, ApplicationStage oldValue, ApplicationStage newValue);

    Engine::Ref<ApplicationStageController> _controller;
};

} // namespace VT
