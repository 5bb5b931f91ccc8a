#pragma once

// The match connection's health as the application reads it. The monitors and the manager that makes them
// live in the match layer (match/session/transport); the application only sees these interfaces.

#include "backend/client/ObservableConnectionState.h"
#include "core/observables/ObservableValue.h"
#include "engine/transport/NetworkError.h"

#include <memory>
#include <vector>

namespace Orvanta::Voidtide::Transport {

using VT::ConnectionState;
using VT::ObservableConnectionState;

// What a connection monitor needs of a connection.
class INetworkConnection {
public:
    virtual ~INetworkConnection() = default;
    virtual bool IsConnected() const = 0;
    // Packets received so far; error tells whether the count could be read.
    virtual int GetIncomingPacketCount(Engine::NetworkError& error) const = 0;
    // Whether the other stands for the same connection; by default only the same object does.
    virtual bool Equals(const INetworkConnection* other) const { return other == this; }
};

// Watches one connection for silence.
class IConnectionMonitoring {
public:
    virtual ~IConnectionMonitoring() = default;
    virtual const std::shared_ptr<INetworkConnection>& Connection() const = 0;
    virtual bool Enabled() const = 0;
    virtual void Enabled(bool value) = 0;
    virtual VT::IReadOnlyObservable<ConnectionState>& State() = 0;
    virtual void Update(float deltaTime) = 0;
};

} // namespace Orvanta::Voidtide::Transport

namespace VT {

using Orvanta::Voidtide::Transport::IConnectionMonitoring;

// The match connection manager's monitors.
class INetworkManager {
public:
    using MonitoringPtr = std::shared_ptr<IConnectionMonitoring>;

    virtual ~INetworkManager() = default;
    // The client connection's monitor; none while there is no client connection.
    virtual IReadOnlyObservable<MonitoringPtr>& ConnectionMonitoringOnClient() = 0;
    // One monitor per accepted connection, in accept order.
    virtual const std::vector<MonitoringPtr>& ConnectionMonitoringOnServer() const = 0;
};

} // namespace VT
