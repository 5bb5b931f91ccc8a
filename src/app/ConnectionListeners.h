#pragma once

// The passive listeners that turn the push connection and the match connection into connection statuses,
// and the holder of the push connection's components.

#include "app/ConnectionMonitoring.h"
#include "app/GameplayIndicator.h"
#include "app/TelemetryInterfaces.h"
#include "backend/push/WebSocketClient.h"
#include "core/lifetime/Singleton.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace VT {

class IGameplayIndicator;
class WebSocketHandler;
class WebSocketReconnect;

// Open is Yes, Closed is No, anything else (no client included) is Checking.
class ServicesConnectionListener : public Engine::MonoBehaviour, public IServicesConnectionListener {
public:
    // Set by the environment holder.
    ObservableValue<IWebSocketClient*> WebSocketClient{nullptr};

    IReadOnlyObservable<ConnectionStatus>& Status() override { return _status; }
    virtual void Bind();
    virtual void Unbind();

protected:
    void OnEnable() override { Bind(); }
    void OnDisable() override { Unbind(); }

private:
    void OnClientChanged(IWebSocketClient* oldClient, IWebSocketClient* newClient);
    void OnStateChanged(WebSocketClientState oldState, WebSocketClientState newState);

    ObservableValue<ConnectionStatus> _status{ConnectionStatus::No};
};

// Yes once the battle has ended; No without a battle, a manager or a monitor; Checking while the monitor
// cannot tell; Yes otherwise.
class GameplayConnectionListener : public Engine::MonoBehaviour, public IGameplayConnectionListener {
public:
    // Set by the environment holder.
    ObservableValue<IGameplayIndicator*> GameplayIndicator{nullptr};
    ObservableValue<INetworkManager*> NetworkManager{nullptr};

    IReadOnlyObservable<ConnectionStatus>& Status() override { return _status; }
    virtual void Bind();
    virtual void Unbind();

protected:
    void OnEnable() override { Bind(); }
    void OnDisable() override { Unbind(); }

private:
    void OnIndicatorChanged(IGameplayIndicator* oldIndicator, IGameplayIndicator* newIndicator);
    void OnManagerChanged(INetworkManager* oldManager, INetworkManager* newManager);
    void OnMonitorChanged(INetworkManager::MonitoringPtr oldMonitor, INetworkManager::MonitoringPtr newMonitor);
    void OnMonitorStateChanged(ConnectionState oldState, ConnectionState newState);
    void Recompute(ConnectionState state);

    ObservableConnectionStatus _status{ConnectionStatus::No};
};

// Holds the push connection's client, handler and reconnector (components of its own object), connects the
// reconnector to the client, and switches the reconnector off for good once the account is taken over.
class ClientsSingleton : public Singleton<ClientsSingleton> {
public:
    VT::WebSocketClient* WebSocketClient() const { return _webSocketClient.Get(); }
    VT::WebSocketHandler* WebSocketHandler() const { return _webSocketHandler.Get(); }
    VT::WebSocketReconnect* WebSocketReconnect() const { return _webSocketReconnect.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAuthorityLostChanged(bool oldValue, bool newValue);

    Engine::Ref<VT::WebSocketClient> _webSocketClient;
    Engine::Ref<VT::WebSocketHandler> _webSocketHandler;
    Engine::Ref<VT::WebSocketReconnect> _webSocketReconnect;
};

} // namespace VT
