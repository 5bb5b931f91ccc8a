#pragma once

// Whose side a ground spell belongs to, as the local viewer sees it: the markers of the placed spells take
// their colours from these answers.

#include "engine/math/Color.h"

#include <cstdint>

namespace VT::Gameplay::Abilities::View {

struct PlacedSpellSides {
    // The local avatar exists and the owner is on its team.
    static bool OnMyTeam(std::uint32_t ownerId);
    // The owner's team is "team1" (the team a spectator's view shows as its own).
    static bool OnWatchedTeam(std::uint32_t ownerId);
    // The match is a team battle.
    static bool IsTeamMatch();
    // This peer only watches the match.
    static bool IsSpectator();
    // A player's marker colour for the owner's spell: `team` for the own team's in a team battle, `deathmatch`
    // for the own team's in other modes, `enemy` for everyone else's (and without a local avatar).
    static Engine::Color PlayerMarkerColor(std::uint32_t ownerId, Engine::Color enemy, Engine::Color team,
                                           Engine::Color deathmatch);
};

} // namespace VT::Gameplay::Abilities::View
