/*
 * Turns the end of a transition into the menu into an observable flag. Start subscribes to the
 * transitions IntoMenu returns, whose completed initialization sets the flag through the
 * observation, and OnDestroy takes the subscriptions back.
 */
#include "app/CanvasController.h"

#include "app/ApplicationStageTransitionBase.h"
#include "app/RemoteBattleTransitions.h"
#include "app/StageTransitions.h"
#include "core/util/KLogger.h"

#include <array>

namespace VT {

namespace {

// The three transitions that end in the main menu.
std::array<ApplicationStageTransitionBase*, 3> IntoMenu() {
    // Without a holder the array is three null pointers, so callers test each entry.
    ApplicationStageControllerSingleton* holder = ApplicationStageControllerSingleton::InstanceObservation().Value();
    if (!holder) {
        return {};
    }
    return {holder->ReadyToMainMenu(), holder->LocalBattleToMainMenu(), holder->RemoteBattleToMainMenu()};
}

} // namespace

CanvasController::Observation& CanvasController::IsMainMenuLoadedObservation() {
    if (!_internalObservableIsMainMenuLoaded) {
        // Created on first use, be it a read or a write. It reaches the field through the two
        // accessors; a direct SetFlag call would change the flag without going through the
        // observation.
        _internalObservableIsMainMenuLoaded =
            std::make_unique<Observation>(this, Observation::SetterDelegate(this, &CanvasController::SetFlag),
                                          Observation::GetterDelegate(this, &CanvasController::GetFlag));
    }
    return *_internalObservableIsMainMenuLoaded;
}

void CanvasController::Awake() {
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of CanvasController singleton!");
        return;
    }
    _instance = this;
}

void CanvasController::Start() {
    for (ApplicationStageTransitionBase* transition : IntoMenu()) {
        if (transition) {
            transition->OnCompleteInitialization.Subscribe({this, &CanvasController::OnMenuInitialized});
        }
    }
}

void CanvasController::OnDestroy() {
    // Only the registered canvas clears the entry: a destroyed duplicate must leave the first one
    // reachable.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
    for (ApplicationStageTransitionBase* transition : IntoMenu()) {
        if (transition) {
            transition->OnCompleteInitialization.Unsubscribe({this, &CanvasController::OnMenuInitialized});
        }
    }
}

} // namespace VT
