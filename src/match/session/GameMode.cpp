/*
 * Holds the steps that match modes share: preparing and placing an avatar on the server, admitting
 * players to the known list, making bots and picking spawn points. InitialPlayer ends by calling
 * Spawn, while AcceptWhileRoom leaves the mode's own additions to a callback. CheckWin answers
 * false here, and AcceptAllPlayer admits nobody.
 */
#include "match/session/GameMode.h"

#include "core/util/KLogger.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/SessionServices.h"
#include "match/session/Spawner.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>
#include <string>

namespace VT {

// The methods listed as server-only are the ones that pass the same member pointer to ServerGuard,
// so keep the list and the guards in step.
VT_NETWORK_DESCRIBE(GameMode, Engine::NetworkBehaviour) {
    t.SyncVar("_type", &GameMode::_type);
    t.ServerOnly(&GameMode::CheckWin, "bool VT::GameMode::CheckWin()");
    t.ServerOnly(&GameMode::InitialPlayer, "void VT::GameMode::InitialPlayer(VT::Player&)");
    t.ServerOnly(&GameMode::AcceptAllPlayer,
                 "void VT::GameMode::AcceptAllPlayer(VT::KnownPlayers&, VT::PlayerController&)");
    t.ServerOnly(&GameMode::Spawn, "void VT::GameMode::Spawn(VT::Player&, Engine::Vector3, Engine::Quaternion)");
}

bool GameMode::CheckWin() {
    ServerGuard(&GameMode::CheckWin);
    return false;
}

// Gives null both when nobody is alive and when several are. With two alive, survivor holds the
// second one found, but alive is 2 and the result is null.
SessionAvatar* GameMode::SoleSurvivor() {
    // Counted in place: the win checks run every frame, and a list of the living would be made each time.
    GameSession* session = GameSession::Instance();
    SessionAvatar* survivor = nullptr;
    int alive = 0;
    if (session) {
        for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
            if (avatar->IsAlive()) {
                survivor = avatar;
                ++alive;
            }
        }
    }
    return alive == 1 ? survivor : nullptr;
}

void GameMode::InitialPlayer(Player& avatar) {
    if (!ServerGuard(&GameMode::InitialPlayer)) {
        return;
    }
    // An agent of another type fails the cast and keeps the health it has.
    if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(avatar.DamageAgent.Get())) {
        auto data = RecordsRegistryData::PlayerServerData();
        // Without the record, a default-constructed one supplies the health for the level, so the
        // agent still gets a value.
        const std::int32_t health =
            data ? data->GetHealth(avatar.Level()) : DataContainers::PlayerServerData{}.GetHealth(avatar.Level());
        agent->FullHealth = health;
        agent->RemainHealth = health;
    }
    // Attacking is switched off and the body frozen before the spawn, which uses the avatar's
    // present position and rotation.
    if (avatar.AbilitiesBehaviour) {
        avatar.AbilitiesBehaviour->SetCanAttack(false);
    }
    if (avatar.PlayerPhysicsBehaviour) {
        avatar.PlayerPhysicsBehaviour->FreezeOnServer();
    }
    Spawn(avatar, avatar.transform().position(), avatar.transform().rotation());
}

void GameMode::AcceptAllPlayer(KnownPlayers& /*knownPlayers*/, PlayerController& /*controller*/) {
    ServerGuard(&GameMode::AcceptAllPlayer);
}

void GameMode::Spawn(Player& avatar, Engine::Vector3 position, Engine::Quaternion rotation) {
    if (ServerGuard(&GameMode::Spawn) && avatar.PlayerPhysicsBehaviour) {
        avatar.PlayerPhysicsBehaviour->Spawn(position, rotation);
    }
}

std::shared_ptr<KnownPlayer> GameMode::AddBot(bool isIdle, Engine::Vector3 position, Engine::Quaternion rotation,
                                              bool autoShoot) {
    GameSession* session = GameSession::Instance();
    auto bot = std::make_shared<KnownPlayer>();
    // Two bots of one id would share an avatar's user id, its profile and its team.
    do {
        // Draws again until no known player has the id; without a session the first draw stands.
        // The bot is not added to the list here, so the caller must add it before asking for
        // another, or the two are not compared.
        bot->UserId = "bot" + std::to_string(Engine::Random::Range(1000, 10000));
    } while (session && IsKnown(session->GetKnownPlayers(), bot->UserId));
    // Using its own id as the team id puts the bot in a team of its own.
    bot->TeamId = bot->UserId;
    bot->IsBot = true;
    bot->AutoShoot = autoShoot;
    // The position and rotation are stored either way; this flag marks whether the spawn is fixed.
    bot->HasFixedSpawn = isIdle;
    bot->FixedSpawnPosition = position;
    bot->FixedSpawnRotation = rotation;
    return bot;
}

// Makes each player a team of one and overwrites any team id set earlier.
void GameMode::AssignTeams(KnownPlayers& knownPlayers) {
    for (const auto& player : knownPlayers) {
        player->TeamId = player->UserId;
    }
}

void GameMode::RequestProfile(const std::string& userId, bool battleProfile) {
    const std::shared_ptr<IMatchBackend> backend = MatchServices::Current().Backend;
    if (!backend) {
        return;
    }
    // The reply is dropped, so the caller learns neither the result nor whether the request
    // succeeded.
    auto ignore = [](bool, std::vector<std::shared_ptr<ProfileModel>>) {};
    if (battleProfile) {
        backend->GetBattleProfiles({userId}, ignore);
    } else {
        backend->GetProfiles({userId}, ignore);
    }
}

bool GameMode::IsKnown(const KnownPlayers& knownPlayers, const std::string& userId) {
    return std::any_of(knownPlayers.begin(), knownPlayers.end(),
                       [&](const auto& known) { return known->UserId == userId; });
}

void GameMode::AcceptWhileRoom(KnownPlayers& knownPlayers, PlayerController& controller,
                               const std::function<void(KnownPlayer& player)>& added) const {
    // Tested before the room check, so a player already listed is confirmed again even when the
    // match is full, and gets no second entry.
    if (IsKnown(knownPlayers, controller.UserId())) {
        controller.ConfirmRoleOnServer(true);
        return;
    }
    // With a maximum of 10, the tenth player finds 9 listed and enters; the eleventh finds 10 and
    // is refused.
    if (static_cast<std::int32_t>(knownPlayers.size()) >= MaximumPlayerCount()) {
        controller.ConfirmRoleOnServer(false);
        return;
    }
    auto player = std::make_shared<KnownPlayer>();
    player->UserId = controller.UserId();
    player->TeamId = controller.UserId();
    // The list shares the entry passed to the callback, so what the callback changes there also
    // shows in the list, and it is done before the role is confirmed.
    knownPlayers.push_back(player);
    added(*player);
    controller.ConfirmRoleOnServer(true);
}

Engine::Transform* GameMode::TakeSpawn(Player& avatar, bool forTeam, std::int32_t teamSpawnNumber, bool shuffle) {
    Spawner* spawner = Spawner::Instance();
    if (!spawner) {
        KLogger::LogError("GameMode: no spawner to place \"" + avatar.UserId() + "\"");
        return nullptr;
    }
    Engine::Transform* place = spawner->GetFreeSpawnTransform(forTeam, teamSpawnNumber, shuffle);
    // When no place is found the avatar keeps its old slot and the caller gets null, as it does
    // without a spawner. The avatar is not moved here; that is left to the caller.
    if (place) {
        avatar.PlayerSlot = spawner->GetSlotNumberFromTransform(place);
    }
    return place;
}

} // namespace VT
