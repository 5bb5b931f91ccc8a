#pragma once

#include "engine/core/MonoBehaviour.h"
#include "match/session/transport/ConnectionMonitoring.h"
#include "match/session/transport/IWatchedAvatar.h"
#include "match/session/transport/NetworkManager.h"

#include <memory>

namespace VT::Transport {

// On every avatar, server side: keeps the avatar's connected flag in line with the monitoring of its
// player's client connection. Not Connected (Undeterminate already) marks it not connected; Connected marks
// it connected again only while the player's controller exists. A bot never finds a monitoring.
class PingMonitor : public Engine::MonoBehaviour {
public:
    // The server's controllers and the manager whose server monitors are read; the manager defaults to its
    // world's.
    std::shared_ptr<IPlayerControllers> Controllers;
    INetworkManager* Manager = nullptr;

protected:
    void Awake() override;
    void Update() override;

private:
    void FindPingMonitoring();
    bool ServerActive() const;

    IWatchedAvatar* _player = nullptr;
    std::shared_ptr<IConnectionMonitoring> _connectionMonitoringForConnection;
    bool _connectionMonitoringFound = false;
};

} // namespace VT::Transport
