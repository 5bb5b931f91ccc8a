/*
 * Answers side and mode questions from the current session state, read afresh on each call, so a
 * colour picked earlier does not follow a later change of team. A missing avatar, team or session
 * gives false.
 */
#include "match/spells/catalogue/PlacedSpellSides.h"

#include "core/lifetime/SyncListExtensions.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/Team.h"

namespace VT::Gameplay::Abilities::View {

namespace {
constexpr const char* WatchedTeamId = "team1";
constexpr std::int32_t TeamModeType = 1;
} // namespace

bool PlacedSpellSides::OnMyTeam(std::uint32_t ownerId) {
    VT::Player* me = VT::Player::My();
    return me && Team::Same(ownerId, me->AsNetId());
}

bool PlacedSpellSides::OnWatchedTeam(std::uint32_t ownerId) {
    const Team* team = SyncListExtensions::FromNetId<Team>(Team::ByPlayer(ownerId));
    // A team that can't be resolved on this peer counts as not watched.
    return team && team->TeamId.Get() == WatchedTeamId;
}

bool PlacedSpellSides::IsTeamMatch() {
    GameSession* session = GameSession::Instance();
    return session && session->LocalGameModeType.Get() == TeamModeType;
}

bool PlacedSpellSides::IsSpectator() {
    return PlayerController::Spectator();
}

Engine::Color PlacedSpellSides::PlayerMarkerColor(std::uint32_t ownerId, Engine::Color enemy, Engine::Color team,
                                                  Engine::Color deathmatch) {
    // Side is settled before mode, so the match type matters just for spells of the viewer's own
    // team.
    if (!OnMyTeam(ownerId)) {
        return enemy;
    }
    return IsTeamMatch() ? team : deathmatch;
}

} // namespace VT::Gameplay::Abilities::View
