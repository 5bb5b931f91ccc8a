#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace VT {

class TestBackend;

// Which push socket connection belongs to which player, so that routes can push to a player: the inbox
// and the group chat share one map. Thread-safe.
class PlayerSockets {
public:
    explicit PlayerSockets(TestBackend& backend) : _backend(backend) {}

    // The player's connections are those opened with this token (the client reconnects with the same one).
    void Bind(const std::string& player, std::string token);
    // Pushes the frame to the player's open connection accepted last; false when there is none.
    bool Push(const std::string& player, std::string frame) const;

private:
    TestBackend& _backend;
    mutable std::mutex _lock;
    std::map<std::string, std::string> _tokens;
};

} // namespace VT
