#pragma once

#include "app/ConnectionMonitoring.h"

#include <memory>

namespace Orvanta::Voidtide::Transport {

// Watches one connection for silence: no new packet for longer than PotentialDisconnecTimeout is
// Undeterminate, for longer than SureDisconnectTimeout NotConnected; a new packet is Connected again. A
// connection that is down, or whose count cannot be read, is NotConnected at once. Main thread only.
class ConnectionMonitoring final : public IConnectionMonitoring {
public:
    // A null connection is refused (std::invalid_argument naming "connection").
    explicit ConnectionMonitoring(std::shared_ptr<INetworkConnection> connection);

    float PotentialDisconnecTimeout = 5.0F;
    float SureDisconnectTimeout = 30.0F;

    const std::shared_ptr<INetworkConnection>& Connection() const override { return _connection; }
    bool Enabled() const override { return _enabled; }
    // Off freezes the state and the silence time.
    void Enabled(bool value) override { _enabled = value; }
    VT::IReadOnlyObservable<ConnectionState>& State() override { return _state; }
    void Update(float deltaTime) override;

private:
    ObservableConnectionState _state{ConnectionState::Connected};
    std::shared_ptr<INetworkConnection> _connection;
    int _lastPacketCount = 0;
    float _noPacketsDuration = 0.0F;
    bool _enabled = true;
};

} // namespace Orvanta::Voidtide::Transport
