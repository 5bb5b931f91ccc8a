#pragma once

// Whose side a ground spell belongs to, as the local viewer sees it: the markers of the placed spells take
// their colours from these answers.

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
};

} // namespace VT::Gameplay::Abilities::View
