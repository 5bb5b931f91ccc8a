/*
 * Derives a connection state from how long the incoming packet count has stood still. Update,
 * called with the elapsed time, checks for a broken connection or unreadable count first, then for
 * a changed count, and adds to the silence time only when neither applies.
 */
#include "match/session/transport/ConnectionMonitoring.h"

#include "core/util/KLogger.h"

#include <exception>
#include <stdexcept>

namespace Orvanta::Voidtide::Transport {

ConnectionMonitoring::ConnectionMonitoring(std::shared_ptr<INetworkConnection> connection)
    : _connection(std::move(connection)) {
    if (!_connection) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'connection')");
    }
}

void ConnectionMonitoring::Update(float deltaTime) {
    if (!_enabled) {
        return;
    }
    if (!_connection->IsConnected()) {
        _state.Value(ConnectionState::NotConnected);
        return;
    }
    Engine::NetworkError error = Engine::NetworkError::Ok;
    int count = 0;
    try {
        count = _connection->GetIncomingPacketCount(error);
    } catch (...) {
        VT::KLogger::LogException(std::current_exception());
        _state.Value(ConnectionState::NotConnected);
        return;
    }
    if (error != Engine::NetworkError::Ok) {
        _state.Value(ConnectionState::NotConnected);
        return;
    }
    if (count != _lastPacketCount) {
        _lastPacketCount = count;
        _noPacketsDuration = 0.0F;
        _state.Value(ConnectionState::Connected);
        return;
    }
    _noPacketsDuration += deltaTime;
    // The longer limit is tested first because passing it also passes the shorter one. With 5 and
    // 30, a silence of exactly 5 changes nothing, 5.1 gives Undeterminate and 30.1 NotConnected.
    if (_noPacketsDuration > SureDisconnectTimeout) {
        _state.Value(ConnectionState::NotConnected);
    } else if (_noPacketsDuration > PotentialDisconnecTimeout) {
        _state.Value(ConnectionState::Undeterminate);
    }
}

} // namespace Orvanta::Voidtide::Transport
