#pragma once

#include "match/session/transport/IWatchedAvatar.h"

#include <memory>
#include <string_view>

namespace VT {

// The server's identified player controllers (PlayerController::PlayersControllers of the current world) as
// the connection watch of the avatars reads them.
class PlayerControllerRegistry final : public Transport::IPlayerControllers {
public:
    // One for the process: it keeps no state of its own.
    static std::shared_ptr<PlayerControllerRegistry> Instance();

    // As PlayerController::GetByUserId (letter case ignored).
    bool Exists(std::string_view userId) const override;
    // The client connection of the first controller whose user id is exactly that one.
    std::shared_ptr<Engine::NetworkConnection> ConnectionOf(std::string_view userId) const override;
};

} // namespace VT
