#include "match/session/GameMode.h"

#include "engine/math/Random.h"

#include <string>

namespace VT {

VT_NETWORK_DESCRIBE(GameMode, Engine::NetworkBehaviour) {
    t.SyncVar("_type", &GameMode::_type);
    t.ServerOnly(&GameMode::CheckWin, "bool VT::GameMode::CheckWin()");
    t.ServerOnly(&GameMode::AcceptAllPlayer,
                 "void VT::GameMode::AcceptAllPlayer(VT::KnownPlayers&, VT::PlayerController&)");
}

bool GameMode::CheckWin() {
    ServerGuard(&GameMode::CheckWin);
    return false;
}

void GameMode::InitialPlayer(Player& /*avatar*/) {
    // The base set-up (health by level, no attacking yet, the spawn freeze, the spawn) comes with the
    // damage pipeline and the avatar's physics.
}

void GameMode::AcceptAllPlayer(KnownPlayers& /*knownPlayers*/, PlayerController& /*controller*/) {
    ServerGuard(&GameMode::AcceptAllPlayer);
}

std::shared_ptr<KnownPlayer> GameMode::AddBot(bool isIdle, Engine::Vector3 position, Engine::Quaternion rotation,
                                              bool autoShoot) {
    auto bot = std::make_shared<KnownPlayer>();
    bot->UserId = "bot" + std::to_string(Engine::Random::Range(1000, 10000));
    bot->TeamId = bot->UserId;
    bot->IsBot = true;
    bot->AutoShoot = autoShoot;
    bot->HasFixedSpawn = isIdle;
    bot->FixedSpawnPosition = position;
    bot->FixedSpawnRotation = rotation;
    return bot;
}

void GameMode::AssignTeams(KnownPlayers& knownPlayers) {
    for (const auto& player : knownPlayers) {
        player->TeamId = player->UserId;
    }
}

} // namespace VT
