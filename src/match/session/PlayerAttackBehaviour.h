#pragma once

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncList.h"

#include <cstdint>
#include <string_view>

namespace VT::Gameplay::Model {

// The avatar's deck for the match: its card ids and, index for index, their levels. The server fills both.
class PlayerAttackBehaviour : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(PlayerAttackBehaviour);

public:
    Engine::SyncListString CardsIds;
    Engine::SyncListInt CardsLevels;

    // The card's level; a card not in the deck reads as the first, one past the levels as the last, and 0
    // without levels.
    std::int32_t CardLevelById(std::string_view id) const;
};

} // namespace VT::Gameplay::Model
