#pragma once

// The loading observers' way of following the stage machine: the transition handler moves from the old
// controller to the new one and hears the new one's current state at once.

#include "app/ApplicationStageController.h"
#include "engine/core/Ref.h"

namespace VT::AnalyticsClasses {

template <class Observer, auto Handler>
void FollowTransitions(Observer* observer, Engine::Ref<ApplicationStageController>& followed,
                       ApplicationStageController* controller) {
    if (controller == followed.Get() && controller != nullptr) {
        return;
    }
    if (ApplicationStageController* old = followed.Get()) {
        old->TransitionStateObservation().Unsubscribe({observer, Handler});
    }
    followed = controller;
    if (controller) {
        controller->TransitionStateObservation().Subscribe({observer, Handler}).Flush({observer, Handler});
    }
}

} // namespace VT::AnalyticsClasses
