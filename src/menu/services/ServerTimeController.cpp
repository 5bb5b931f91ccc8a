/*
 * Passes the server clock's updates on to this component's own event, so menu code subscribes here
 * and not to the informer. Awake subscribes, and Unbind and OnDestroy both detach.
 */
#include "menu/services/ServerTimeController.h"

#include "backend/push/ServerTimeInformer.h"
#include "profile/operations/ServerClock.h"

namespace VT {

void ServerTimeController::Awake() {
    _informer = Requests::ServerClock::Informer();
    if (_informer) {
        _informer->OnServerTimeUpdated() += {this, &ServerTimeController::ServerTimeUpdated};
    }
}

void ServerTimeController::Detach() {
    // Only while the clock subscribed to is still the one serving.
    if (_informer && Requests::ServerClock::Informer() == _informer) {
        _informer->OnServerTimeUpdated() -= {this, &ServerTimeController::ServerTimeUpdated};
    }
    _informer = nullptr;
}

// Removing one handler also ends the clock subscription, so the handlers that remain get no
// further updates from it.
void ServerTimeController::Unbind(const Engine::Delegate<void()>& action) {
    Detach();
    _onTimeUpdated -= action;
}

void ServerTimeController::OnDestroy() {
    Detach();
}

DateTime ServerTimeController::GetNowTime() {
    return Requests::ServerClock::Now();
}

DateTime ServerTimeController::GetUtcNowTime() {
    return Requests::ServerClock::UtcNow();
}

} // namespace VT
