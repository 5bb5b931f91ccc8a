#pragma once

#include "app/ConnectionMonitoring.h"

#include <memory>
#include <random>

namespace Engine {
class NetworkConnection;
}

namespace Orvanta::Voidtide::Transport {

// A connection of the networking layer as a monitor sees it. The host's own client connection
// ("localClient") never goes quiet: it is always connected and its count keeps changing.
class EngineNetworkConnectionWrapper : public INetworkConnection {
public:
    // A null connection is refused (std::invalid_argument naming "connection").
    explicit EngineNetworkConnectionWrapper(std::shared_ptr<Engine::NetworkConnection> connection);

    const std::shared_ptr<Engine::NetworkConnection>& Connection() const { return _connection; }

    bool IsConnected() const override;
    int GetIncomingPacketCount(Engine::NetworkError& error) const override;
    // True for a wrapper (of this class or derived) of the very same layer connection.
    bool Equals(const INetworkConnection* other) const override;

private:
    bool IsLocalClient() const;

    std::shared_ptr<Engine::NetworkConnection> _connection;
    // Its own generator: the world's seeded one is the match's and must not be drawn from here.
    mutable std::minstd_rand _random;
};

} // namespace Orvanta::Voidtide::Transport
