#pragma once

#include "engine/core/MonoBehaviour.h"

#include <cstdint>

namespace VT {
class IPlayerClientDataAdapter;
}

namespace VT::DevTools {

// A debug control's hook that moves the player's real rating, beside the menu's league panel; nothing in the
// game's own flow calls it.
class LeagueCheat : public Engine::MonoBehaviour {
public:
    // Null: the menu's player data adapter.
    IPlayerClientDataAdapter* _adapter = nullptr;

    // Changes the real rating by the delta through the profile's rating operation.
    void AddRating(std::int32_t ratingDelta);
};

} // namespace VT::DevTools
