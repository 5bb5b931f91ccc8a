#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class NetworkConnection;
}

namespace VT::Transport {

// What the connection watch needs of an avatar; the networked avatar implements it. Setting the flag on
// the server is what the clients then see.
class IWatchedAvatar {
public:
    virtual ~IWatchedAvatar() = default;
    virtual const std::string& UserId() const = 0;
    virtual bool IsBot() const = 0;
    virtual bool IsConnected() const = 0;
    virtual void IsConnected(bool value) = 0;
};

// The server's player controllers by user id (ordinal comparison); the session's controller list
// implements it. Bots have none.
class IPlayerControllers {
public:
    virtual ~IPlayerControllers() = default;
    // Whether a controller of that user exists.
    virtual bool Exists(std::string_view userId) const = 0;
    // The client connection of that user's controller; null when there is no such controller.
    virtual std::shared_ptr<Engine::NetworkConnection> ConnectionOf(std::string_view userId) const = 0;
};

} // namespace VT::Transport
