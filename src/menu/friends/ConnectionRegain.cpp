/*
 * Calls _regained when the chosen connection status turns to Yes, and keeps following it when the
 * EnvironmentSingleton instance is replaced. Start subscribes to instance changes and handles the
 * current instance by hand; each change moves the status subscription to the new telemetry. Stop
 * undoes both and also runs on destruction.
 */
#include "menu/friends/ConnectionRegain.h"

#include "app/Telemetry.h"

#include <utility>

namespace VT::MainMenu::Friend {

ConnectionRegain::ConnectionRegain(Status status, std::function<void()> regained)
    : _status(status), _regained(std::move(regained)) {}

ConnectionRegain::~ConnectionRegain() {
    Stop();
}

void ConnectionRegain::Start() {
    // A second Start would otherwise subscribe twice.
    if (_following) {
        return;
    }
    _following = true;
    EnvironmentSingleton::InstanceObservation().Subscribe({this, &ConnectionRegain::EnvironmentChanged});
    EnvironmentChanged(nullptr, nullptr, EnvironmentSingleton::InstanceObservation().Value());
}

void ConnectionRegain::Stop() {
    if (!_following) {
        return;
    }
    _following = false;
    EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &ConnectionRegain::EnvironmentChanged});
    Follow(_telemetry.Get(), false);
    _telemetry = nullptr;
}

void ConnectionRegain::EnvironmentChanged(Singleton<EnvironmentSingleton>*, EnvironmentSingleton*,
                                          EnvironmentSingleton* newValue) {
    // The old telemetry is left before _telemetry is overwritten, as nothing else here leads back
    // to it.
    Follow(_telemetry.Get(), false);
    _telemetry = newValue ? newValue->Telemetry() : nullptr;
    Follow(_telemetry.Get(), true);
    if (Telemetry* telemetry = _telemetry.Get()) {
        const ConnectionStatus now = StatusOf(*telemetry).Value();
        Changed(now, now);
    }
}

void ConnectionRegain::Follow(Telemetry* telemetry, bool subscribe) {
    if (!telemetry) {
        return;
    }
    ValueChangedDelegate<ConnectionStatus> handler{this, &ConnectionRegain::Changed};
    if (subscribe) {
        StatusOf(*telemetry).SubscribeOnChanged(handler);
    } else {
        StatusOf(*telemetry).UnsubscribeOnChanged(handler);
    }
}

IReadOnlyObservable<ConnectionStatus>& ConnectionRegain::StatusOf(Telemetry& telemetry) const {
    return _status == Status::Internet ? telemetry.InternetConnectionStatus() : telemetry.ServicesConnectionStatus();
}

// Only a change into Yes counts. The same value passed twice, as EnvironmentChanged does, never
// calls _regained.
void ConnectionRegain::Changed(ConnectionStatus oldValue, ConnectionStatus newValue) {
    if (oldValue != ConnectionStatus::Yes && newValue == ConnectionStatus::Yes && _regained) {
        _regained();
    }
}

} // namespace VT::MainMenu::Friend
