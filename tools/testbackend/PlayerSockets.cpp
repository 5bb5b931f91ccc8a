#include "testbackend/PlayerSockets.h"

#include "testbackend/TestBackend.h"

namespace VT {

void PlayerSockets::Bind(const std::string& player, std::string token) {
    std::lock_guard lock(_lock);
    _tokens[player] = std::move(token);
}

bool PlayerSockets::Push(const std::string& player, std::string frame) const {
    std::string token;
    {
        std::lock_guard lock(_lock);
        const auto found = _tokens.find(player);
        if (found == _tokens.end()) {
            return false;
        }
        token = found->second;
    }
    const std::vector<SocketConnection> connections = _backend.SocketConnections();
    for (auto it = connections.rbegin(); it != connections.rend(); ++it) {
        if (it->Open && it->Token == token) {
            return _backend.PushSocketFrame(std::move(frame), it->Id);
        }
    }
    return false;
}

} // namespace VT
