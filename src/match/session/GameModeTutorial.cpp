/*
 * Runs the tutorial match, whose end is decided by its script and not by the number of survivors
 * alone. The script fills the shared settings and spawn references first; each entering avatar is
 * then placed, taken through the base set-up and adjusted. That adjustment has to come afterwards,
 * because the base freezes the avatar and sets its health. The script ends the match through
 * DeclareWinner, which opens the win check that the session also polls.
 */
#include "match/session/GameModeTutorial.h"

#include "core/lifetime/ResetUtility.h"
#include "data/localization/Localization.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/session/AvatarControlParts.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/Spawner.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageParts.h"
#include "profile/model/Profile.h"

namespace VT {

Engine::PerWorld<std::int32_t> GameModeTutorial::_hp =
    ResetUtility::Register<GameModeTutorial, std::int32_t>("HP", [] { return 1000; });
Engine::PerWorld<std::string> GameModeTutorial::_nickname =
    ResetUtility::Register<GameModeTutorial, std::string>("Nickname", [] { return std::string("Pellow"); });
Engine::PerWorld<bool> GameModeTutorial::_regenActive =
    ResetUtility::Register<GameModeTutorial, bool>("RegenActive", [] { return true; });
Engine::PerWorld<bool> GameModeTutorial::_active = ResetUtility::Register<GameModeTutorial, bool>("Active");
Engine::PerWorld<bool> GameModeTutorial::_spawnInSpawns =
    ResetUtility::Register<GameModeTutorial, bool>("SpawnInSpawns");

VT_DESCRIBE(GameModeTutorial) {
    t.Field<&GameModeTutorial::_hp>("HP").Private();
    t.Field<&GameModeTutorial::_nickname>("Nickname").Private();
    t.Field<&GameModeTutorial::_regenActive>("RegenActive").Private();
    t.Field<&GameModeTutorial::_active>("Active").Private();
    t.Field<&GameModeTutorial::_spawnInSpawns>("SpawnInSpawns").Private();
}

VT_NETWORK_DESCRIBE(GameModeTutorial, GameMode) {
    t.ServerOnly(&GameModeTutorial::DeclareWinner, "VT::Player* VT::GameModeTutorial::DeclareWinner()");
}

namespace {
// Where the player stands in a tutorial without spawn points: ahead of the arena's centre.
const Engine::Vector3 TutorialUp(0, 1.73F, 0);
constexpr float TutorialBack = 7.5F;
} // namespace

bool GameModeTutorial::CheckWin() {
    if (!ServerGuard(&GameMode::CheckWin)) {
        return false;
    }
    // Until the script allows it, one avatar alone is no win. Otherwise the fight would end
    // whenever the player stands alone in the arena, such as between two bots.
    if (!IsWin) {
        return false;
    }
    // The survivor, not whoever the script had in mind: a win with the player dead goes to the one left.
    _winner = dynamic_cast<Player*>(SoleSurvivor());
    return _winner != nullptr;
}

Player* GameModeTutorial::DeclareWinner() {
    if (!ServerGuard(&GameModeTutorial::DeclareWinner)) {
        return nullptr;
    }
    // Set before the check, which refuses without it. It stays set when several are alive, so the
    // session's own check can still end the match once a single avatar is left.
    IsWin = true;
    if (!CheckWin()) {
        return nullptr;
    }
    _winner->Win();
    return _winner.Get();
}

void GameModeTutorial::Place(Player& avatar) {
    Engine::Vector3 position;
    // The sources are tried in order: the fixed spot, the player's own spawn, the special bot
    // spawn, a free point from the spawner, and finally where the avatar already stands. The fixed
    // spot is the level offset raised by 1.73 and moved 7.5 against the forward direction.
    if (!SpawnInSpawns()) {
        position = Gameplay::Model::DamageServices::Current().LevelOffset + TutorialUp -
                   Engine::Vector3::forward * TutorialBack;
    } else if (&avatar == Player::My() && _playerSpawn) {
        _playerSpawn->Use();
        position = _playerSpawn->transform().position();
    } else if (_specialBotSpawn && !_specialBotSpawn->IsUsed()) {
        _specialBotSpawn->Use();
        position = _specialBotSpawn->transform().position();
    } else if (Engine::Transform* place = TakeSpawn(avatar, false, 0, true)) {
        position = place->position();
    } else {
        position = avatar.transform().position();
    }
    avatar.transform().setPosition(position);
    avatar.transform().setRotation(Engine::Quaternion::identity);
    if (auto* movement = avatar.GetComponent<IAvatarMovementControl>()) {
        movement->SetHeight(position.y);
    }
}

void GameModeTutorial::InitialPlayer(Player& avatar) {
    if (!ServerGuard(&GameMode::InitialPlayer)) {
        return;
    }
    if (avatar.PlayerPhysicsBehaviour && avatar.PlayerPhysicsBehaviour->NeedPlacement.Get()) {
        Place(avatar);
    }
    GameMode::InitialPlayer(avatar);
    // A person is released from the base's spawn freeze at once and keeps the health of their
    // level; everything below applies to bots alone.
    if (!avatar.IsBot()) {
        if (avatar.PlayerPhysicsBehaviour) {
            avatar.PlayerPhysicsBehaviour->UnfreezeOnServer();
        }
        return;
    }
    // A bot stands idle only when the script asked neither for active bots nor for placement at
    // spawn points.
    if (!Active() && !SpawnInSpawns() && avatar.AiController) {
        avatar.AiController->IsIdle = true;
    }
    // Replaces the level health the base has just set, so full and remaining health start equal.
    if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(avatar.DamageAgent.Get())) {
        agent->FullHealth = HP();
        agent->RemainHealth = HP();
    }
    // Counted up before use, so the first bot's name comes from the key TUTORIAL_BOT_NAME_1.
    ++_count;
    avatar.Nickname(Localization::GetText("TUTORIAL_BOT_NAME_" + std::to_string(_count)));
    if (auto* regeneration = avatar.GetComponent<Gameplay::Model::ARegenerationSwitch>()) {
        regeneration->SetRegenerationActive(RegenActive());
    }
}

void GameModeTutorial::AcceptAllPlayer(KnownPlayers& knownPlayers, PlayerController& controller) {
    if (ServerGuard(&GameMode::AcceptAllPlayer)) {
        AcceptWhileRoom(knownPlayers, controller, [](KnownPlayer& player) {
            Profile* profile = Profile::Instance();
            // The newcomer gets the profile held by this process directly, without a request to
            // the backend. With no Profile instance it is set to null.
            player.Profile(profile ? profile->CurrentProfile() : nullptr);
        });
    }
}

} // namespace VT
