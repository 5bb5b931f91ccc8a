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

// Message types with a fixed meaning on the wire. Types 0 to 47 belong to the network layer (handlers for
// them cannot be registered); other numbers are free for custom messages (the match uses 1002 and 1003).
namespace MessageTypes {
// Server to client: an object is gone (packed net id).
inline constexpr std::uint16_t ObjectDestroy = 1;
// A call to clients: operation id (packed), target network id (packed), then the arguments.
inline constexpr std::uint16_t Rpc = 2;
// Server to client: a new object from a template (net id, template path, position, rotation, full state).
inline constexpr std::uint16_t ObjectSpawn = 3;
// Server to client: the object is the client's player (net id, player controller id).
inline constexpr std::uint16_t Owner = 4;
// A command from a client to the server, framed like Rpc.
inline constexpr std::uint16_t Command = 5;
// Server to client: a networked event, framed like Rpc.
inline constexpr std::uint16_t SyncEvent = 7;
// Server to client: changed synchronised variables of one object: net id, the number of components with a
// change, then each such component's index on the object (rising) and its masks and values.
inline constexpr std::uint16_t UpdateVars = 8;
// Server to client: one change of a synchronised list (net id, list id, operation, index, item).
inline constexpr std::uint16_t SyncList = 9;
// Server to client: a scene object gets its net id (net id, scene id, position, rotation, full state).
inline constexpr std::uint16_t ObjectSpawnScene = 10;
// Server to client: a ready client's initial objects begin (0) or are complete (1).
inline constexpr std::uint16_t SpawnFinished = 12;
// Server to client: the client gains (1) or loses (0) authority over an object (net id, flag).
inline constexpr std::uint16_t ClientAuthority = 15;
// Client to server: the client has loaded the scene and wants the objects.
inline constexpr std::uint16_t Ready = 35;
// Server to client: stop expecting objects until the next Ready (a scene change is coming).
inline constexpr std::uint16_t NotReady = 36;
// Client to server: asks for a player object (player controller id).
inline constexpr std::uint16_t AddPlayer = 37;
// Server to client: load the scene (its name).
inline constexpr std::uint16_t Scene = 39;
// The highest type the layer keeps for itself.
inline constexpr std::uint16_t Highest = 47;

constexpr bool IsReserved(std::uint16_t messageType) {
    return messageType <= Highest;
}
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
