/*
 * Turns chains of observables into one connection status per listener. A handler at each level
 * leaves the old object's inner observable and follows the new one's, so client to state, and
 * manager to monitor to state, stay subscribed as objects come and go. The match side ends in
 * Recompute, which picks the status from the indicator, the manager and the monitor's state
 * together. The push components' holder uses the same helpers to watch one flag and disable the
 * reconnector. Whatever is followed on enable must be left on disable with the same object and
 * method.
 */
#include "app/ConnectionListeners.h"

#include "app/GameplayIndicator.h"
#include "backend/push/WebSocketHandler.h"
#include "backend/push/WebSocketReconnect.h"
#include "engine/core/GameObject.h"

namespace VT {

namespace {

// Subscribing is followed by a flush through the same handler, so a value that is already present
// gets handled like a change and callers need no separate initial read.
template <class T> void Follow(IReadOnlyObservable<T>& source, const ValueChangedDelegate<T>& handler) {
    ObservableExtensions::Flush(ObservableExtensions::Subscribe(source, handler), handler);
}

// The mirror of Follow: `detached` stands in as the new value, so a handler cleans up through the
// same branches it uses for a real change.
template <class T> void Leave(IReadOnlyObservable<T>& source, const ValueChangedDelegate<T>& handler, T detached) {
    ObservableExtensions::Fake(ObservableExtensions::Unsubscribe(source, handler), handler, std::move(detached));
}

} // namespace

// ---- push connection ----

void ServicesConnectionListener::Bind() {
    Follow<IWebSocketClient*>(WebSocketClient, {this, &ServicesConnectionListener::OnClientChanged});
}

void ServicesConnectionListener::Unbind() {
    // The null sends OnClientChanged through its old-client branch, which also drops the
    // subscription to that client's state.
    Leave<IWebSocketClient*>(WebSocketClient, {this, &ServicesConnectionListener::OnClientChanged}, nullptr);
}

// The old client is left before the new one is followed. In the reverse order the None reported
// for the old client would overwrite the status just taken from the new one.
void ServicesConnectionListener::OnClientChanged(IWebSocketClient* oldClient, IWebSocketClient* newClient) {
    const ValueChangedDelegate<WebSocketClientState> onState{this, &ServicesConnectionListener::OnStateChanged};
    if (oldClient) {
        Leave(oldClient->State(), onState, WebSocketClientState::None);
    }
    if (newClient) {
        Follow(newClient->State(), onState);
    }
}

void ServicesConnectionListener::OnStateChanged(WebSocketClientState /*oldState*/, WebSocketClientState newState) {
    switch (newState) {
    case WebSocketClientState::Open:
        _status.Value(ConnectionStatus::Yes);
        break;
    case WebSocketClientState::Closed:
        _status.Value(ConnectionStatus::No);
        break;
    default:
        // None lands here too, so losing the client reads as Checking, not as No.
        _status.Value(ConnectionStatus::Checking);
        break;
    }
}

// ---- match connection ----

void GameplayConnectionListener::Bind() {
    Follow<IGameplayIndicator*>(GameplayIndicator, {this, &GameplayConnectionListener::OnIndicatorChanged});
    Follow<INetworkManager*>(NetworkManager, {this, &GameplayConnectionListener::OnManagerChanged});
}

void GameplayConnectionListener::Unbind() {
    Leave<IGameplayIndicator*>(GameplayIndicator, {this, &GameplayConnectionListener::OnIndicatorChanged}, nullptr);
    Leave<INetworkManager*>(NetworkManager, {this, &GameplayConnectionListener::OnManagerChanged}, nullptr);
}

void GameplayConnectionListener::OnIndicatorChanged(IGameplayIndicator* /*oldIndicator*/,
                                                    IGameplayIndicator* /*newIndicator*/) {
    // An indicator change carries no connection state, so it is read through the manager; a
    // missing manager or monitor counts as NotConnected.
    const INetworkManager::MonitoringPtr monitor =
        NetworkManager.Value() ? NetworkManager.Value()->ConnectionMonitoringOnClient().Value() : nullptr;
    Recompute(monitor ? monitor->State().Value() : ConnectionState::NotConnected);
}

void GameplayConnectionListener::OnManagerChanged(INetworkManager* oldManager, INetworkManager* newManager) {
    const ValueChangedDelegate<INetworkManager::MonitoringPtr> onMonitor{this,
                                                                         &GameplayConnectionListener::OnMonitorChanged};
    if (oldManager) {
        // Leaving with a null monitor makes OnMonitorChanged unsubscribe from the old monitor's
        // state, so the whole chain below the manager comes down.
        Leave<INetworkManager::MonitoringPtr>(oldManager->ConnectionMonitoringOnClient(), onMonitor, nullptr);
    }
    if (newManager) {
        Follow(newManager->ConnectionMonitoringOnClient(), onMonitor);
    } else {
        // With nothing left to follow, no handler further down would refresh the status.
        Recompute(ConnectionState::NotConnected);
    }
}

void GameplayConnectionListener::OnMonitorChanged(INetworkManager::MonitoringPtr oldMonitor,
                                                  INetworkManager::MonitoringPtr newMonitor) {
    const ValueChangedDelegate<ConnectionState> onState{this, &GameplayConnectionListener::OnMonitorStateChanged};
    if (oldMonitor) {
        // As with the push client, the old monitor goes first so that its NotConnected cannot
        // replace the new monitor's state.
        Leave(oldMonitor->State(), onState, ConnectionState::NotConnected);
    }
    if (newMonitor) {
        Follow(newMonitor->State(), onState);
    } else {
        Recompute(ConnectionState::NotConnected);
    }
}

void GameplayConnectionListener::OnMonitorStateChanged(ConnectionState /*oldState*/, ConnectionState newState) {
    Recompute(newState);
}

// The order of the checks matters: an ended battle gives Yes even when the manager is already
// null. After that, a missing piece gives No whatever `state` says. With all pieces present only
// Undeterminate gives Checking, so NotConnected during a running battle still gives Yes.
void GameplayConnectionListener::Recompute(ConnectionState state) {
    IGameplayIndicator* indicator = GameplayIndicator.Value();
    INetworkManager* manager = NetworkManager.Value();
    if (indicator && indicator->BattleEnded()) {
        _status.Value(ConnectionStatus::Yes);
    } else if (!manager || !manager->ConnectionMonitoringOnClient().Value() || !indicator) {
        _status.Value(ConnectionStatus::No);
    } else if (state == ConnectionState::Undeterminate) {
        _status.Value(ConnectionStatus::Checking);
    } else {
        _status.Value(ConnectionStatus::Yes);
    }
}

// ---- push components ----

void ClientsSingleton::Awake() {
    _webSocketClient = gameObject().GetComponent<VT::WebSocketClient>();
    _webSocketHandler = gameObject().GetComponent<VT::WebSocketHandler>();
    _webSocketReconnect = gameObject().GetComponent<VT::WebSocketReconnect>();
    if (VT::WebSocketReconnect* reconnect = _webSocketReconnect.Get()) {
        reconnect->WebSocketClient.Value(_webSocketClient.Get());
    }
    // The base runs last, once the references are filled and the reconnector has its client.
    Singleton::Awake();
}

void ClientsSingleton::OnEnable() {
    if (VT::WebSocketHandler* handler = _webSocketHandler.Get()) {
        // Following does not change the flag; the handler exposes it read-only.
        auto& lost = const_cast<IReadOnlyObservable<bool>&>(handler->IsAuthorityLost());
        Follow<bool>(lost, {this, &ClientsSingleton::OnAuthorityLostChanged});
    }
}

void ClientsSingleton::OnDisable() {
    if (VT::WebSocketHandler* handler = _webSocketHandler.Get()) {
        auto& lost = const_cast<IReadOnlyObservable<bool>&>(handler->IsAuthorityLost());
        // A detached value of false never meets the condition in OnAuthorityLostChanged, so
        // disabling this object does not switch the reconnector off.
        Leave<bool>(lost, {this, &ClientsSingleton::OnAuthorityLostChanged}, false);
    }
}

void ClientsSingleton::OnAuthorityLostChanged(bool oldValue, bool newValue) {
    // Taken over by another device: the push connection must not be reopened.
    if (!oldValue && newValue) {
        if (VT::WebSocketReconnect* reconnect = _webSocketReconnect.Get()) {
            reconnect->setEnabled(false);
        }
    }
}

} // namespace VT
