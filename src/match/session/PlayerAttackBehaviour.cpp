/*
 * Synchronises a deck's two parallel lists and finds a level through the card's index.
 */
#include "match/session/PlayerAttackBehaviour.h"

#include <algorithm>
#include <string>

namespace VT::Gameplay::Model {

VT_NETWORK_DESCRIBE(PlayerAttackBehaviour, Engine::NetworkBehaviour) {
    t.SyncList("CardsIds", &PlayerAttackBehaviour::CardsIds);
    t.SyncList("CardsLevels", &PlayerAttackBehaviour::CardsLevels);
}

std::int32_t PlayerAttackBehaviour::CardLevelById(std::string_view id) const {
    const int count = static_cast<int>(CardsLevels.Count());
    if (count == 0) {
        // Returns before the clamp, which needs an upper bound of at least 0.
        return 0;
    }
    // With 3 levels, a card at index 4 reads level 2.
    const int index = std::clamp(CardsIds.IndexOf(std::string(id)), 0, count - 1);
    return CardsLevels[static_cast<std::size_t>(index)];
}

} // namespace VT::Gameplay::Model
