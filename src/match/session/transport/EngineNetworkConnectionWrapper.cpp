/*
 * Lets a monitor read an engine connection through INetworkConnection, with the state and packet
 * count of the host's own client made up here.
 */
#include "match/session/transport/EngineNetworkConnectionWrapper.h"

#include "engine/net/NetworkConnection.h"

#include <stdexcept>

namespace Orvanta::Voidtide::Transport {

EngineNetworkConnectionWrapper::EngineNetworkConnectionWrapper(std::shared_ptr<Engine::NetworkConnection> connection)
    : _connection(std::move(connection)) {
    if (!_connection) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'connection')");
    }
}

bool EngineNetworkConnectionWrapper::IsLocalClient() const {
    return _connection->Address() == "localClient";
}

bool EngineNetworkConnectionWrapper::IsConnected() const {
    return IsLocalClient() || _connection->IsConnected();
}

int EngineNetworkConnectionWrapper::GetIncomingPacketCount(Engine::NetworkError& error) const {
    if (IsLocalClient()) {
        error = Engine::NetworkError::Ok;
        // Both bounds are inclusive, so two draws in a row are equal only about once in 9999.
        return std::uniform_int_distribution<int>(0, 9998)(_random);
    }
    return _connection->GetIncomingPacketCount(error);
}

// Null or another class fails the cast and gives false. Separate wrappers of one connection are
// equal, so callers can search with a temporary one.
bool EngineNetworkConnectionWrapper::Equals(const INetworkConnection* other) const {
    const auto* wrapper = dynamic_cast<const EngineNetworkConnectionWrapper*>(other);
    return wrapper && wrapper->_connection == _connection;
}

} // namespace Orvanta::Voidtide::Transport
