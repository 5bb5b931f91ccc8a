#pragma once

#include "app/NetworkManager.h"
#include "core/observables/ObservableField.h"
#include "core/observables/ObservableValue.h"
#include "core/scene/TemplatePath.h"
#include "engine/net/NetworkManager.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/session/transport/ConnectionMonitoring.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT::Transport {

using Orvanta::Voidtide::Transport::IConnectionMonitoring;

enum class NetworkManagerState : std::int32_t { None = 0, Client = 1, Server = 2, Host = 3 };
VT_ENUM(NetworkManagerState, None, Client, Server, Host);

// The match connection manager of every role (client, local host, dedicated server): the engine's manager
// with the templates of the match, a health monitor per connection, the connection events and the derived
// role. The application sees it as VT::NetworkManager. Main thread only.
class NetworkManager : public ::VT::NetworkManager {
public:
    using StateField = Nimbra::ObservableField<NetworkManager, NetworkManagerState>;

    NetworkManager();
    ~NetworkManager() override;

    // Copied into every new monitor.
    float PotentialDisconnectTimeout = 5.0F;
    // Add-player requests are honoured only while true; otherwise the asker is disconnected.
    bool AcceptNewPlayers = true;

    // The avatar's template and every other networked template, loaded and registered at start.
    void SetTemplates(TemplatePath playerAvatar, std::vector<TemplatePath> prefabPaths);
    bool IsPrefabsLoaded() const { return _isPrefabsLoaded; }
    // The last error of the client connection; Ok after a successful connect.
    Engine::NetworkError LastError() const { return _lastError; }
    bool AreTemplatesRegistered() const override { return _isPrefabsLoaded; }
    Engine::NetworkError LastClientError() const override { return _lastError; }

    NetworkManagerState State() { return StateObservation().Value(); }
    void State(NetworkManagerState value) { StateObservation().Value(value); }
    // Subscribers get (manager, old, new) once per change.
    StateField& StateObservation();

    IReadOnlyObservable<MonitoringPtr>& ConnectionMonitoringOnClient() override {
        return _connectionMonitoringOnClient;
    }
    const std::vector<MonitoringPtr>& ConnectionMonitoringOnServer() const override {
        return _connectionMonitoringOnServer;
    }

    // Each raised after the layer's own handling of the same callback.
    ConnectionEvent OnServerToClientConnectionEstablished;
    ConnectionEvent OnServerToClientConnectionLose;
    ConnectionEvent OnClientToServerConnectionEstablished;
    ConnectionEvent OnClientToServerConnectionLose;
    Engine::Event<void(const std::string& sceneName)> OnServerChangedScene;
    ConnectionEvent OnClientChangedScene;
    Engine::Event<void(const std::shared_ptr<Engine::NetworkConnection>& connection, int errorCode)>
        OnClientErrorOccured;

    ConnectionEvent& ClientToServerConnectionEstablished() override { return OnClientToServerConnectionEstablished; }

    void OnServerConnect(const std::shared_ptr<Engine::NetworkConnection>& connection) override;
    void OnServerDisconnect(const std::shared_ptr<Engine::NetworkConnection>& connection) override;
    void OnServerAddPlayer(const std::shared_ptr<Engine::NetworkConnection>& connection,
                           std::int16_t playerControllerId) override;
    void OnServerSceneChanged(const std::string& sceneName) override;
    void OnClientConnect(const std::shared_ptr<Engine::NetworkConnection>& connection) override;
    void OnClientDisconnect(const std::shared_ptr<Engine::NetworkConnection>& connection) override;
    void OnClientError(const std::shared_ptr<Engine::NetworkConnection>& connection, int errorCode) override;
    void OnClientSceneChanged(const std::shared_ptr<Engine::NetworkConnection>& connection) override;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> LoadTemplates();
    Engine::Task<> HandleServerDisconnect(std::shared_ptr<Engine::NetworkConnection> connection);
    // A monitor of the connection that, once it goes from connected to not connected, stops and is handed to
    // onLost (while the manager lives).
    std::shared_ptr<Orvanta::Voidtide::Transport::ConnectionMonitoring>
    MakeMonitoring(const std::shared_ptr<Engine::NetworkConnection>& connection,
                   void (NetworkManager::*onLost)(const MonitoringPtr& monitoring));
    void RemoveServerMonitoring(const MonitoringPtr& monitoring);
    void ForgetClientMonitoring(const MonitoringPtr& monitoring);
    NetworkManagerState GetState() const { return _internalState; }
    void SetState(NetworkManagerState value) { _internalState = value; }

    TemplatePath _playerAvatar;
    std::vector<TemplatePath> _prefabPaths;
    ObservableValue<MonitoringPtr> _connectionMonitoringOnClient{nullptr};
    std::vector<MonitoringPtr> _connectionMonitoringOnServer;
    bool _isPrefabsLoaded = false;
    Engine::NetworkError _lastError = Engine::NetworkError::Ok;
    NetworkManagerState _internalState = NetworkManagerState::None;
    std::unique_ptr<StateField> _internalObservableState;
    // Cleared on destruction, so a monitor's listener that outlives the manager does nothing.
    std::shared_ptr<NetworkManager*> _self;
};

} // namespace VT::Transport
