#pragma once

#include "app/IDiscovery.h"
#include "app/NetworkManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

#include <string>
#include <vector>

namespace VT::Testing {

// The connection manager without the match: it raises the connection event after the base handling.
class TestNetworkManager : public VT::NetworkManager {
public:
    ConnectionEvent OnClientToServerConnectionEstablished;
    ConnectionEvent& ClientToServerConnectionEstablished() override { return OnClientToServerConnectionEstablished; }
    void OnClientConnect(const std::shared_ptr<Engine::NetworkConnection>& connection) override {
        Engine::NetworkManager::OnClientConnect(connection);
        OnClientToServerConnectionEstablished.Invoke(connection);
    }
    // The error the last client disconnection reports, as a test sets it.
    Engine::NetworkError lastClientError = Engine::NetworkError::Ok;
    Engine::NetworkError LastClientError() const override { return lastClientError; }
    // No monitors: the match layer makes them.
    IReadOnlyObservable<MonitoringPtr>& ConnectionMonitoringOnClient() override { return _monitoringOnClient; }
    const std::vector<MonitoringPtr>& ConnectionMonitoringOnServer() const override { return _monitoringOnServer; }

private:
    ObservableValue<MonitoringPtr> _monitoringOnClient{nullptr};
    std::vector<MonitoringPtr> _monitoringOnServer;
};

// A discovery that only records: tests raise its broadcasts themselves.
class FakeDiscovery final : public Engine::MonoBehaviour, public IDiscovery {
public:
    std::string message;
    bool searching = false;
    bool broadcasting = false;
    BroadcastReceivedEvent OnBroadcastReceived;

    const std::string& BroadcastingMessage() const override { return message; }
    void BroadcastingMessage(std::string value) override { message = std::move(value); }
    void Search() override { searching = !broadcasting; }
    void Broadcast() override { broadcasting = !searching; }
    void Stop() override { searching = broadcasting = false; }
    bool IsSearching() const override { return searching; }
    bool IsBroadcasting() const override { return broadcasting; }
    BroadcastReceivedEvent& BroadcastReceived() override { return OnBroadcastReceived; }
};

// The transport components of the application object in app tests.
inline void AddTestTransport(Engine::GameObject& root) {
    root.AddComponent<TestNetworkManager>();
    root.AddComponent<FakeDiscovery>();
}

} // namespace VT::Testing
