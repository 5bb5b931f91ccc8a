/*
 * Answers lookups by user id from PlayerController's static registry, asking it afresh on each
 * call, so nothing here needs updating when controllers come or go.
 */
#include "match/session/PlayerControllerRegistry.h"

#include "engine/net/NetworkConnection.h"
#include "match/session/PlayerController.h"

namespace VT {

std::shared_ptr<PlayerControllerRegistry> PlayerControllerRegistry::Instance() {
    static const auto instance = std::make_shared<PlayerControllerRegistry>();
    return instance;
}

bool PlayerControllerRegistry::Exists(std::string_view userId) const {
    return PlayerController::GetByUserId(userId) != nullptr;
}

std::shared_ptr<Engine::NetworkConnection> PlayerControllerRegistry::ConnectionOf(std::string_view userId) const {
    for (const auto& entry : PlayerController::PlayersControllers()) {
        // Unlike Exists, letter case counts: with "Ann" registered, "ANN" exists but yields no
        // connection here.
        if (const PlayerController* controller = entry.Get(); controller && controller->UserId() == userId) {
            return controller->connectionToClient();
        }
    }
    return nullptr;
}

} // namespace VT
