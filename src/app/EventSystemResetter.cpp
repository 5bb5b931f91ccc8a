/*
 * Follows two levels of change: the singleton that holds the stage controller, and the stage of
 * the controller found there. OnHolderChanged moves the stage subscription from the old controller
 * to the new one, and OnStageChanged, like the focus and pause callbacks, ends in
 * RefreshInputModules.
 */
#include "app/EventSystemResetter.h"

#include "app/ApplicationStageController.h"
#include "app/StageTransitions.h"
#include "engine/ui/EventSystem.h"

namespace VT {

void EventSystemResetter::Awake() {
    ApplicationStageControllerSingleton::InstanceObservation().Subscribe({this, &EventSystemResetter::OnHolderChanged});
    // Called by hand so that a controller which already exists is attached now and not only at the
    // next change of the holder.
    OnHolderChanged(nullptr, nullptr, ApplicationStageControllerSingleton::InstanceObservation().Value());
}

void EventSystemResetter::OnDestroy() {
    ApplicationStageControllerSingleton::InstanceObservation().Unsubscribe(
        {this, &EventSystemResetter::OnHolderChanged});
    // A null holder runs only the detaching half, which removes the stage subscription from the
    // last controller.
    OnHolderChanged(nullptr, nullptr, nullptr);
}

void EventSystemResetter::OnHolderChanged(Singleton<ApplicationStageControllerSingleton>*,
                                          ApplicationStageControllerSingleton*,
                                          ApplicationStageControllerSingleton* newValue) {
    // The old controller is released before _controller is overwritten, since afterwards nothing
    // here would know where to unsubscribe.
    if (ApplicationStageController* old = _controller.Get()) {
        old->StageObservation().Unsubscribe({this, &EventSystemResetter::OnStageChanged});
    }
    _controller = newValue ? newValue->ApplicationStageController() : nullptr;
    if (ApplicationStageController* controller = _controller.Get()) {
        controller->StageObservation()
            .Subscribe({this, &EventSystemResetter::OnStageChanged})
            .Flush({this, &EventSystemResetter::OnStageChanged});
    }
}

void EventSystemResetter::OnStageChanged(ApplicationStageController*, ApplicationStage oldValue,
                                         ApplicationStage newValue) {
    // Notifications that carry the same stage twice cause no refresh.
    if (oldValue != newValue) {
        RefreshInputModules();
    }
}

void EventSystemResetter::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        RefreshInputModules();
    }
}

void EventSystemResetter::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) {
        RefreshInputModules();
    }
}

void EventSystemResetter::RefreshInputModules() {
    if (Engine::EventSystem* events = Engine::EventSystem::current()) {
        events->UpdateModules();
    }
}

} // namespace VT
