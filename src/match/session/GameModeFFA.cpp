/*
 * Decides spawn, admission and victory for matches without teams. An entering avatar is put on a
 * spawn point by a helper both modes share, and then goes through the base set-up, which has to
 * come last because it spawns the avatar where it stands. The session polls the win check during
 * the fight, and the winner it finds is kept for later queries. The training mode reuses the
 * placement, but admits people under looser rules.
 */
#include "match/session/GameModeFFA.h"

#include "engine/core/Transform.h"
#include "match/session/AvatarControlParts.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerPhysicsBehaviour.h"

namespace VT {

VT_NETWORK_DESCRIBE(GameModeFFA, GameMode) {
    t.ServerOnly(&GameModeFFA::GetWinner, "VT::Player* VT::GameModeFFA::GetWinner()");
}

VT_NETWORK_DESCRIBE(GameModeTraining, GameModeFFA) {}

namespace {
bool NeedsPlace(const Player& avatar) {
    return avatar.PlayerPhysicsBehaviour && avatar.PlayerPhysicsBehaviour->NeedPlacement.Get();
}

} // namespace

bool GameModeFFA::CheckWin() {
    if (!ServerGuard(&GameMode::CheckWin)) {
        return false;
    }
    SessionAvatar* survivor = SoleSurvivor();
    // The cast of a null survivor is null, so a check with nobody or several alive also clears an
    // earlier winner.
    _winner = dynamic_cast<Player*>(survivor);
    return survivor != nullptr;
}

Player* GameModeFFA::GetWinner() {
    if (!ServerGuard(&GameModeFFA::GetWinner)) {
        return nullptr;
    }
    if (!_winner) {
        CheckWin();
    }
    return _winner.Get();
}

Engine::Transform* GameModeFFA::PlaceAtFreeSpawn(Player& avatar, bool shuffle) {
    Engine::Transform* place = TakeSpawn(avatar, false, 0, shuffle);
    if (!place) {
        return nullptr;
    }
    auto* movement = avatar.GetComponent<IAvatarMovementControl>();
    // A bot's agent is warped before the transform moves, so both end at the same point.
    if (movement && avatar.IsBot()) {
        movement->WarpAgent(place->position());
    }
    avatar.transform().setPosition(place->position());
    avatar.transform().setRotation(place->rotation());
    if (movement) {
        movement->SetHeight(place->position().y);
    }
    return place;
}

void GameModeFFA::InitialPlayer(Player& avatar) {
    if (!ServerGuard(&GameMode::InitialPlayer)) {
        return;
    }
    if (NeedsPlace(avatar)) {
        // With no free point the avatar stays where it is and the base set-up spawns it there.
        if (Engine::Transform* place = PlaceAtFreeSpawn(avatar, Type() == GameModeType::Deathmatch)) {
            if (auto* movement = avatar.GetComponent<IAvatarMovementControl>()) {
                movement->ForceTeleportOnServer(place->position(), place->rotation());
            }
        }
    }
    GameMode::InitialPlayer(avatar);
}

void GameModeFFA::AcceptAllPlayer(KnownPlayers& knownPlayers, PlayerController& controller) {
    if (!ServerGuard(&GameMode::AcceptAllPlayer)) {
        return;
    }
    // An unknown spectator is turned away here, because AcceptWhileRoom would add them as a
    // participant. A known user passes even when spectating.
    if (!IsKnown(knownPlayers, controller.UserId()) && controller.IsSpectator()) {
        controller.ConfirmRoleOnServer(false);
        return;
    }
    AcceptWhileRoom(knownPlayers, controller, [](KnownPlayer& player) { RequestProfile(player.UserId, true); });
}

void GameModeTraining::InitialPlayer(Player& avatar) {
    if (!ServerGuard(&GameMode::InitialPlayer)) {
        return;
    }
    if (NeedsPlace(avatar)) {
        PlaceAtFreeSpawn(avatar, true);
    }
    GameMode::InitialPlayer(avatar);
}

void GameModeTraining::AcceptAllPlayer(KnownPlayers& knownPlayers, PlayerController& controller) {
    if (ServerGuard(&GameMode::AcceptAllPlayer)) {
        // Spectators are not filtered out here, and the plain profile is requested instead of the
        // battle one.
        AcceptWhileRoom(knownPlayers, controller, [](KnownPlayer& player) { RequestProfile(player.UserId, false); });
    }
}

} // namespace VT
