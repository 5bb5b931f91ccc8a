/*
 * Carries a tester's match cheats from a client to the server. A public button method sends the
 * matching Cmd method, which asks Allowed first and then acts on the session, its bots or the
 * damage agents. Forced start and end do their work in two server-only methods, and ForceStartGame
 * calls its one directly when it is already on the server. A missing session, system or component
 * makes a command do nothing.
 */
#include "devtools/match/PlayerCheats.h"

#include "devtools/match/Cheats.h"

#include "data/records/BotRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/arena/RuneSystem.h"
#include "match/session/GameSession.h"
#include "match/session/MatchEventRecords.h"
#include "match/session/NetworkRoles.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/SessionPlayers.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"

#include <string>

namespace VT {

using Gameplay::Model::DamageAgent;

// Each Cmd method sent with SendCommand below has an entry here, and the two ServerOnly entries
// are the methods that open with ServerGuard. A new command needs the same.
VT_NETWORK_DESCRIBE(PlayerCheats, Engine::NetworkBehaviour) {
    t.Command("CmdForceStartGame", &PlayerCheats::CmdForceStartGame);
    t.Command("CmdForceEndGame", &PlayerCheats::CmdForceEndGame);
    t.Command("CmdSuicide", &PlayerCheats::CmdSuicide);
    t.Command("CmdFullHPForAll", &PlayerCheats::CmdFullHPForAll);
    t.Command("CmdResetLastChance", &PlayerCheats::CmdResetLastChance);
    t.Command("CmdSpawnRune", &PlayerCheats::CmdSpawnRune);
    t.Command("CmdToggleAI", &PlayerCheats::CmdToggleAI);
    t.Command("CmdToggleRingHex", &PlayerCheats::CmdToggleRingHex);
    t.Command("CmdSpawnBot", &PlayerCheats::CmdSpawnBot);
    t.Command("CmdMaxRatingForBots", &PlayerCheats::CmdMaxRatingForBots);
    t.ServerOnly(&PlayerCheats::ForceStartGameOnServer, "void VT::PlayerCheats::ForceStartGameOnServer()");
    t.ServerOnly(&PlayerCheats::ForceEndGameOnServer, "void VT::PlayerCheats::ForceEndGameOnServer()");
}

namespace {

// Null while no session exists, so callers test one pointer for both cases.
ISessionPlayers* SessionPlayersOrNone() {
    GameSession* session = GameSession::Instance();
    return session ? &session->SessionPlayers() : nullptr;
}

DamageAgent* AgentOf(SessionAvatar* avatar) {
    auto* player = dynamic_cast<Player*>(avatar);
    // Two casts, two ways to get null: an avatar that is no Player, and a Player whose agent is
    // unset or of another type. A null avatar passes through the first cast as null.
    return player ? dynamic_cast<DamageAgent*>(player->DamageAgent.Get()) : nullptr;
}

} // namespace

void PlayerCheats::Start() {
    _player = GetComponent<Player>();
    _damageAgent = GetComponent<DamageAgent>();
}

void PlayerCheats::InvokeDeath() {
    // The component lookup covers a call that comes before Start has filled _player.
    if (Player* player = _player ? _player.Get() : GetComponent<Player>()) {
        player->InvokeDeath();
    }
}

bool PlayerCheats::Allowed(const char* command) const {
    // The server's switch is read on each call, so changing it during a match takes effect with
    // the next command.
    if (HasClientAuthority(*this) || MatchServices::Current().AllowDeveloperCommands) {
        return true;
    }
    RefuseCommand("[PlayerCheats] " + std::string(command) + " refused: developer commands are off on this server",
                  true);
    return false;
}

void PlayerCheats::ForceStartGame() {
    if (isServer()) {
        ForceStartGameOnServer();
    } else {
        SendCommand(&PlayerCheats::CmdForceStartGame);
    }
}

void PlayerCheats::SpawnBot(bool isIdle) {
    SendCommand(&PlayerCheats::CmdSpawnBot, isIdle);
}
void PlayerCheats::SpawnRune() {
    SendCommand(&PlayerCheats::CmdSpawnRune);
}
void PlayerCheats::ResetLastChance() {
    SendCommand(&PlayerCheats::CmdResetLastChance);
}
void PlayerCheats::FullHPForAll() {
    SendCommand(&PlayerCheats::CmdFullHPForAll);
}
void PlayerCheats::ToggleAI() {
    SendCommand(&PlayerCheats::CmdToggleAI);
}
void PlayerCheats::ToggleRingHex() {
    SendCommand(&PlayerCheats::CmdToggleRingHex);
}
void PlayerCheats::MaxRatingForBots() {
    SendCommand(&PlayerCheats::CmdMaxRatingForBots);
}
void PlayerCheats::ForceEndGame() {
    SendCommand(&PlayerCheats::CmdForceEndGame);
}
void PlayerCheats::Suicide() {
    SendCommand(&PlayerCheats::CmdSuicide);
}

void PlayerCheats::ForceStartGameOnServer() {
    if (!ServerGuard(&PlayerCheats::ForceStartGameOnServer)) {
        return;
    }
    if (GameSession* session = GameSession::Instance()) {
        // Sets a flag and nothing more; when the match starts is left to the session.
        session->IsForceStartGame = true;
    }
}

void PlayerCheats::ForceEndGameOnServer() {
    if (!ServerGuard(&PlayerCheats::ForceEndGameOnServer)) {
        return;
    }
    if (GameSession* session = GameSession::Instance()) {
        // Nothing here ends the match itself. The clock is set to zero, and what follows from that
        // is the session's part.
        session->RemainGameDuration = 0.0F;
    }
}

void PlayerCheats::CmdForceStartGame() {
    if (Allowed("CmdForceStartGame")) {
        ForceStartGameOnServer();
    }
}

void PlayerCheats::CmdForceEndGame() {
    if (Allowed("CmdForceEndGame")) {
        ForceEndGameOnServer();
    }
}

void PlayerCheats::CmdSuicide() {
    if (!Allowed("CmdSuicide")) {
        return;
    }
    DamageAgent* agent = _damageAgent.Get();
    if (!agent) {
        return;
    }
    const std::uint32_t self = agent->AsNetId();
    // Death comes from one large hit through ReceiveDamage, not from InvokeDeath, so it is subject
    // to whatever that method applies to a hit. The push is 500 straight up.
    agent->ReceiveDamage(self, SuicideDamage, DamageReason::DamageZone, SuicideAbility, SuicideDataId,
                         transform().position(), Engine::Vector3::up * SuicideForceUp, Engine::Vector3::zero, true);
}

void PlayerCheats::CmdFullHPForAll() {
    if (!Allowed("CmdFullHPForAll")) {
        return;
    }
    // The search takes every damage agent in the scene, not just those of the session's players.
    for (DamageAgent* agent : Engine::Object::FindObjectsOfType<DamageAgent>()) {
        // The dead are passed over, so this never sends a heal to an agent that has already
        // fallen.
        if (agent->IsAlive()) {
            agent->Heal(agent->AsNetId(), FullHeal, Gameplay::Model::HealSource::AbilityModifier, FullHealSourceId,
                        false);
        }
    }
}

void PlayerCheats::CmdResetLastChance() {
    if (!Allowed("CmdResetLastChance")) {
        return;
    }
    if (ISessionPlayers* players = SessionPlayersOrNone()) {
        // Goes through the session's living avatars, unlike the full heal above, which searches
        // the scene; an avatar without an agent is skipped.
        for (SessionAvatar* avatar : players->AlivePlayers()) {
            if (DamageAgent* agent = AgentOf(avatar)) {
                agent->ResetLastChance();
            }
        }
    }
}

void PlayerCheats::CmdSpawnRune() {
    if (!Allowed("CmdSpawnRune")) {
        return;
    }
    if (RuneSystem* runes = RuneSystem::Instance()) {
        runes->ForceSpawn();
    }
}

void PlayerCheats::CmdToggleAI() {
    // The server's own cheat panel (a host's) switches the bots' AI; a server without one has nothing to do.
    if (!Allowed("CmdToggleAI")) {
        return;
    }
    if (Cheats* panel = Cheats::Instance()) {
        panel->ToggleAICheat();
    }
}

void PlayerCheats::CmdToggleRingHex() {
    if (!Allowed("CmdToggleRingHex")) {
        return;
    }
    if (RingHexSystemModel* rings = RingHexSystemModel::Instance()) {
        rings->ToggleHexSystem();
    }
}

void PlayerCheats::CmdSpawnBot(bool isIdle) {
    if (!Allowed("CmdSpawnBot")) {
        return;
    }
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    const Engine::Transform& place = transform();
    // The bot appears in front of the sender and faces the same way: from (1, 0, 1) looking along
    // (0, 0, 1), it stands at (1, 0, 3).
    session->SpawnBot(isIdle, place.position() + place.forward() * BotDistance, place.rotation(), false);
}

void PlayerCheats::CmdMaxRatingForBots() {
    if (!Allowed("CmdMaxRatingForBots")) {
        return;
    }
    const auto& rating = PlayerAIController::RatingData();
    ISessionPlayers* players = SessionPlayersOrNone();
    // Both are needed: the rating data for the number and the session for the bots.
    if (!rating || !players) {
        return;
    }
    for (SessionAvatar* bot : players->Bots()) {
        if (auto* ai = bot->GetComponent<PlayerAIController>()) {
            // Reaches the bots present now; one spawned later keeps the rating it gets at its own
            // spawn until the command runs again.
            ai->Rating = rating->MaxRating;
        }
    }
}

} // namespace VT
