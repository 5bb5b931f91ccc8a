#pragma once

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

namespace Engine {

class NetworkConnection;

// Message types with a fixed meaning on the wire. Other numbers are free for custom messages (the match
// uses 1002 and 1003).
namespace MessageTypes {
// A call to all clients: operation id (packed), target network id (packed), then the arguments.
inline constexpr std::uint16_t Rpc = 2;
// A command from a client to the server, framed like Rpc.
inline constexpr std::uint16_t Command = 5;
} // namespace MessageTypes

// A message body with its own wire form.
template <class T>
concept NetworkSerializable = requires(T& value, const T& constValue, NetworkWriter& writer, NetworkReader& reader) {
    constValue.Serialize(writer);
    value.Deserialize(reader);
};

// One received message while its handler runs. The reader covers exactly the frame's payload and is valid
// only during the call. A handler that finds a value it refuses calls Reader.Fail: the message then counts
// as malformed towards the connection's fault limit.
struct NetworkMessage {
    std::uint16_t MessageType;
    std::uint8_t Channel;
    std::shared_ptr<NetworkConnection> Connection;
    NetworkReader& Reader;
};

using NetworkMessageDelegate = std::function<void(NetworkMessage&)>;

// One handler per message type; registering a type again replaces its handler. A handler may register and
// unregister handlers (including its own) while it runs.
class NetworkMessageHandlers {
public:
    void Register(std::uint16_t messageType, NetworkMessageDelegate handler) {
        if (!handler) {
            Unregister(messageType);
            return;
        }
        _handlers[messageType] = std::make_shared<const NetworkMessageDelegate>(std::move(handler));
    }
    void Unregister(std::uint16_t messageType) { _handlers.erase(messageType); }
    bool Contains(std::uint16_t messageType) const { return _handlers.contains(messageType); }
    void Clear() { _handlers.clear(); }
    // Shared, so the handler survives being replaced while it runs.
    std::shared_ptr<const NetworkMessageDelegate> Find(std::uint16_t messageType) const {
        auto it = _handlers.find(messageType);
        return it == _handlers.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::uint16_t, std::shared_ptr<const NetworkMessageDelegate>> _handlers;
};

// Wraps a handler of a typed message: the body is read first, and the handler runs only for a complete,
// well-formed body with nothing left over; anything else counts as a faulty message.
template <NetworkSerializable T, class Handler>
requires std::invocable<Handler&, NetworkMessage&, const T&>
    NetworkMessageDelegate MakeMessageHandler(Handler handler) {
    return [handler = std::move(handler)](NetworkMessage& message) mutable {
        T value{};
        value.Deserialize(message.Reader);
        if (!message.Reader.Ok()) {
            return;
        }
        if (!message.Reader.AtEnd()) {
            message.Reader.Fail(ReadError::Oversized);
            return;
        }
        handler(message, static_cast<const T&>(value));
    };
}

} // namespace Engine
