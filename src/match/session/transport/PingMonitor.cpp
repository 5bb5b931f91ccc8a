/*
 * While the server is active, Update compares the monitor's state with the avatar's flag each
 * frame. It keeps the monitor it found until that one is disabled, then FindPingMonitoring
 * searches again, from user id to connection to monitor. While there is no enabled monitor the
 * flag keeps its last value.
 */
#include "match/session/transport/PingMonitor.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "match/session/transport/EngineNetworkConnectionWrapper.h"

namespace VT::Transport {

using Orvanta::Voidtide::Transport::ConnectionState;
using Orvanta::Voidtide::Transport::EngineNetworkConnectionWrapper;

void PingMonitor::Awake() {
    _player = gameObject().GetComponent<IWatchedAvatar>();
    if (!Manager) {
        // Its own world's manager: the process-wide instance is whichever manager woke last, another
        // world's when a process holds several.
        Manager = dynamic_cast<INetworkManager*>(Engine::Object::FindObjectOfType<::VT::NetworkManager>(true));
    }
}

bool PingMonitor::ServerActive() const {
    return ::VT::NetworkPeers::IsServerActive();
}

void PingMonitor::Update() {
    // A bot has no controller, so no monitoring: it is never looked up.
    if (!_player || _player->IsBot() || !ServerActive()) {
        return;
    }
    // The found flag is set together with the pointer, so testing it first guards the access.
    // After a reconnect the user id can lead to a new connection with its own monitor.
    if (!_connectionMonitoringFound || !_connectionMonitoringForConnection->Enabled()) {
        FindPingMonitoring();
    }
    if (!_connectionMonitoringFound || !_connectionMonitoringForConnection->Enabled()) {
        return;
    }
    const bool connected = _connectionMonitoringForConnection->State().Value() == ConnectionState::Connected;
    if (_player->IsConnected() == connected) {
        return;
    }
    if (!connected) {
        _player->IsConnected(false);
    } else if (Controllers && Controllers->Exists(_player->UserId())) {
        _player->IsConnected(true);
    }
}

void PingMonitor::FindPingMonitoring() {
    _connectionMonitoringForConnection = nullptr;
    _connectionMonitoringFound = false;
    if (!Controllers || !Manager) {
        return;
    }
    std::shared_ptr<Engine::NetworkConnection> connection = Controllers->ConnectionOf(_player->UserId());
    // Has to stop here, since the wrapper's constructor throws on a null connection.
    if (!connection) {
        return;
    }
    // A throwaway search key: Equals compares the engine connections inside the wrappers, not the
    // wrappers.
    const EngineNetworkConnectionWrapper wanted(connection);
    for (const auto& monitoring : Manager->ConnectionMonitoringOnServer()) {
        if (monitoring->Connection()->Equals(&wanted)) {
            _connectionMonitoringForConnection = monitoring;
            _connectionMonitoringFound = true;
            return;
        }
    }
}

} // namespace VT::Transport
