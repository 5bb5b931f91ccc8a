/*
 * Keeps the match's view of the engine's connections. The connect and disconnect callbacks run the
 * base handling, raise an event and create or drop a monitor, while Update steps the monitors and
 * derives the role, published through the state field that RTT subscribes to. A monitor is dropped
 * either on its own finding, through the listener set in MakeMonitoring, or on a disconnect
 * callback, and each path copes with the other having come first. Start loads and registers the
 * templates in a coroutine.
 */
#include "match/session/transport/NetworkManager.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/transport/EngineNetworkConnectionWrapper.h"

#include <algorithm>

namespace VT::Transport {

using Orvanta::Voidtide::Transport::ConnectionMonitoring;
using Orvanta::Voidtide::Transport::ConnectionState;
using Orvanta::Voidtide::Transport::EngineNetworkConnectionWrapper;

NetworkManager::NetworkManager() : _self(std::make_shared<NetworkManager*>(this)) {}

NetworkManager::~NetworkManager() {
    *_self = nullptr;
}

// To be called before Start: LoadTemplates walks _prefabPaths across its awaits, and replacing the
// vector meanwhile would leave it with a dangling reference.
void NetworkManager::SetTemplates(TemplatePath playerAvatar, std::vector<TemplatePath> prefabPaths) {
    _playerAvatar = std::move(playerAvatar);
    _prefabPaths = std::move(prefabPaths);
}

NetworkManager::StateField& NetworkManager::StateObservation() {
    // Built on first use, by a subscriber or by the first change of role. The field reads and
    // writes _internalState through the two delegates, so Update can compare that member directly.
    if (!_internalObservableState) {
        _internalObservableState = StateField::Create(this, StateField::SetterDelegate(this, &NetworkManager::SetState),
                                                      StateField::GetterDelegate(this, &NetworkManager::GetState));
    }
    return *_internalObservableState;
}

void NetworkManager::Start() {
    StartCoroutine(LoadTemplates());
}

Engine::Task<> NetworkManager::LoadTemplates() {
    co_await _playerAvatar.LoadTemplateRoutine();
    if (!_playerAvatar.Template.empty()) {
        client().RegisterTemplate(_playerAvatar.Template);
        playerPrefab = _playerAvatar.Template;
    }
    // One after the other, in list order, then registered in the same order.
    for (TemplatePath& path : _prefabPaths) {
        co_await path.LoadTemplateRoutine();
    }
    for (const TemplatePath& path : _prefabPaths) {
        if (!path.Template.empty()) {
            client().RegisterTemplate(path.Template);
        }
    }
    // Set after the last registration, so a reader of AreTemplatesRegistered never sees half the
    // list as done. A path whose template is empty is skipped and does not hold this back.
    _isPrefabsLoaded = true;
}

std::shared_ptr<ConnectionMonitoring>
NetworkManager::MakeMonitoring(const std::shared_ptr<Engine::NetworkConnection>& connection,
                               void (NetworkManager::*onLost)(const MonitoringPtr& monitoring)) {
    auto monitoring =
        std::make_shared<ConnectionMonitoring>(std::make_shared<EngineNetworkConnectionWrapper>(connection));
    monitoring->PotentialDisconnecTimeout = PotentialDisconnectTimeout;
    // The configuration counts milliseconds and the monitor seconds; the number is taken as it is.
    monitoring->SureDisconnectTimeout = static_cast<float>(connectionConfig.DisconnectTimeout);
    // Weak because the listener is stored in the monitor's own state: a strong pointer would make
    // the monitor keep itself alive.
    std::weak_ptr<ConnectionMonitoring> weak = monitoring;
    std::weak_ptr<NetworkManager*> self = _self;
    monitoring->State().SubscribeOnChanged([weak, self, onLost](ConnectionState before, ConnectionState after) {
        // The strong pointer also holds the monitor through onLost, which may drop the manager's
        // reference while the monitor is still notifying.
        auto live = weak.lock();
        auto owner = self.lock();
        if (!live || !owner || !*owner || before == ConnectionState::NotConnected ||
            after != ConnectionState::NotConnected) {
            return;
        }
        // Disabled before it is dropped, because PingMonitor may still hold it and reads Enabled
        // to learn that it must look for another.
        live->Enabled(false);
        ((**owner).*onLost)(live);
    });
    return monitoring;
}

void NetworkManager::OnClientConnect(const std::shared_ptr<Engine::NetworkConnection>& connection) {
    Engine::NetworkManager::OnClientConnect(connection);
    // Raised before the new monitor is made, so a listener that reads ConnectionMonitoringOnClient
    // here still gets the earlier value.
    OnClientToServerConnectionEstablished.Invoke(connection);
    _connectionMonitoringOnClient.Value(MakeMonitoring(connection, &NetworkManager::ForgetClientMonitoring));
    _lastError = Engine::NetworkError::Ok;
}

void NetworkManager::OnClientDisconnect(const std::shared_ptr<Engine::NetworkConnection>& connection) {
    Engine::NetworkManager::OnClientDisconnect(connection);
    OnClientToServerConnectionLose.Invoke(connection);
    _connectionMonitoringOnClient.Value(nullptr);
    _lastError = connection ? connection->LastError() : Engine::NetworkError::Ok;
}

void NetworkManager::OnClientError(const std::shared_ptr<Engine::NetworkConnection>& connection, int errorCode) {
    Engine::NetworkManager::OnClientError(connection, errorCode);
    OnClientErrorOccured.Invoke(connection, errorCode);
    // Without a connection the raw code is all there is, so it is cast to the engine's error type.
    _lastError = connection ? connection->LastError() : static_cast<Engine::NetworkError>(errorCode);
}

void NetworkManager::OnClientSceneChanged(const std::shared_ptr<Engine::NetworkConnection>& connection) {
    Engine::NetworkManager::OnClientSceneChanged(connection);
    OnClientChangedScene.Invoke(connection);
}

void NetworkManager::OnServerConnect(const std::shared_ptr<Engine::NetworkConnection>& connection) {
    Engine::NetworkManager::OnServerConnect(connection);
    OnServerToClientConnectionEstablished.Invoke(connection);
    _connectionMonitoringOnServer.push_back(MakeMonitoring(connection, &NetworkManager::RemoveServerMonitoring));
}

void NetworkManager::ForgetClientMonitoring(const MonitoringPtr& monitoring) {
    // Only the current monitor is cleared. If A was replaced by B after a reconnect, a late loss
    // report from A leaves B in place.
    if (_connectionMonitoringOnClient.Value() == monitoring) {
        _connectionMonitoringOnClient.Value(nullptr);
    }
}

void NetworkManager::RemoveServerMonitoring(const MonitoringPtr& monitoring) {
    // Does nothing when the monitor is already gone. The argument must not refer to an element of
    // this vector, since erasing shifts the elements under it; both callers pass a pointer held
    // elsewhere.
    std::erase(_connectionMonitoringOnServer, monitoring);
}

void NetworkManager::OnServerDisconnect(const std::shared_ptr<Engine::NetworkConnection>& connection) {
    StartCoroutine(HandleServerDisconnect(connection));
}

// The connection is taken by value so that it outlives the frames waited below.
Engine::Task<> NetworkManager::HandleServerDisconnect(std::shared_ptr<Engine::NetworkConnection> connection) {
    if (Engine::NetworkIdentity* player = connection->PlayerObject()) {
        player->gameObject().BroadcastMessage("OnWillBeDestroyed", Engine::SendMessageOptions::DontRequireReceiver);
    }
    // Receivers of OnWillBeDestroyed get two frames before the layer handles the disconnect. The
    // monitor stays in the list meanwhile, is still stepped by Update, and may report the loss
    // itself first.
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    Engine::NetworkManager::OnServerDisconnect(connection);
    OnServerToClientConnectionLose.Invoke(connection);
    EngineNetworkConnectionWrapper lost(connection);
    // Collected first and removed afterwards, because RemoveServerMonitoring erases from the
    // vector being walked. The result is empty when the monitor has already removed itself.
    std::vector<MonitoringPtr> matching;
    for (const MonitoringPtr& monitoring : _connectionMonitoringOnServer) {
        if (monitoring->Connection()->Equals(&lost)) {
            matching.push_back(monitoring);
        }
    }
    for (const MonitoringPtr& monitoring : matching) {
        monitoring->Enabled(false);
        RemoveServerMonitoring(monitoring);
    }
}

void NetworkManager::OnServerSceneChanged(const std::string& sceneName) {
    Engine::NetworkManager::OnServerSceneChanged(sceneName);
    OnServerChangedScene.Invoke(sceneName);
    KLogger::Log("Server Scene Changed - " + sceneName);
}

void NetworkManager::OnServerAddPlayer(const std::shared_ptr<Engine::NetworkConnection>& connection,
                                       std::int16_t playerControllerId) {
    if (AcceptNewPlayers) {
        Engine::NetworkManager::OnServerAddPlayer(connection, playerControllerId);
    } else {
        connection->Reject();
    }
}

void NetworkManager::Update() {
    const float deltaTime = Engine::Time::deltaTime();
    const bool clientActive = client().Active();
    const bool serverActive = server().Active();
    if (clientActive) {
        // The local pointer keeps the monitor alive during its step, which can reset the
        // observable through ForgetClientMonitoring.
        if (MonitoringPtr monitoring = _connectionMonitoringOnClient.Value()) {
            monitoring->Update(deltaTime);
        }
    }
    if (serverActive) {
        // A step may remove its own monitor: walk a copy. The copy takes the room the last frame's left (a
        // nested step finds it taken and makes its own), so a frame allocates nothing.
        static thread_local std::vector<MonitoringPtr> room;
        std::vector<MonitoringPtr> monitors = std::move(room);
        monitors.assign(_connectionMonitoringOnServer.begin(), _connectionMonitoringOnServer.end());
        for (const MonitoringPtr& monitoring : monitors) {
            monitoring->Update(deltaTime);
        }
        monitors.clear();
        room = std::move(monitors);
    }
    NetworkManagerState state = NetworkManagerState::None;
    // Both sides are tested first, otherwise a local host would be taken for a plain client.
    if (clientActive && serverActive) {
        state = NetworkManagerState::Host;
    } else if (clientActive) {
        state = NetworkManagerState::Client;
    } else if (serverActive) {
        state = NetworkManagerState::Server;
    }
    // The role is polled, so subscribers hear of a started or stopped side at the next Update.
    // Going through State on a change only keeps them from being called each frame.
    if (state != _internalState) {
        State(state);
    }
}

} // namespace VT::Transport
