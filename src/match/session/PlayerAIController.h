#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT::DataContainers::AI {
class BotDifficultySetting;
class BotRatingData;
} // namespace VT::DataContainers::AI

namespace VT {

class GameSession;
class Player;

// Tells every peer whether the avatar is a bot, whether the bot stays idle, and its power rating and
// difficulty. On the server it switches the bot's decision-making object on when the fight starts (never
// for an idle bot, never in the local tutorial) and off at its death or win, and drives the auto-shoot of
// training dummies: every few seconds back to the idle point, mana refilled, the next slot cast ahead.
class PlayerAIController : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(PlayerAIController);

public:
    static constexpr std::int32_t AutoShootMana = 12;
    static constexpr int AutoShootSlots = 6;
    static constexpr float AutoShootDistance = 5;

    // The bot data holder's rating data (its difficulty settings), set by the bot subsystem.
    static std::shared_ptr<DataContainers::AI::BotRatingData>& RatingData() { return *_ratingData; }

    Engine::SyncVar<bool> IsBot;
    Engine::SyncVar<bool> IsIdle;
    Engine::SyncVar<std::int32_t> Rating;
    Engine::SyncVar<std::int32_t> BotDifficulty;

    // Every "Waypoint" object of the scene, shuffled at start-up.
    std::vector<Engine::Ref<Engine::GameObject>> WayPoints;
    float _autoShootDuration = 3.5F;
    float _autoShootTime = 0;
    int _spellIndex = 0;
    // Server only; set by the avatar creation from the known player.
    bool AutoShoot = false;
    Engine::Vector3 IdlePosition;
    // The bot's decision-making object; set by the avatar's template.
    Engine::Ref<Engine::GameObject> DecisionMaker;
    // The avatar's nickname, cached from its nickname event.
    std::string Nickname;

    // The first difficulty setting of BotDifficulty; none when no setting has it.
    const DataContainers::AI::BotDifficultySetting* GetDifficultySetting() const;
    const std::string& GetCharacterName(const std::string& /*skin*/) const { return Nickname; }
    void OnNicknameChanged(std::string nickname) { Nickname = std::move(nickname); }
    // The decision-making object is active exactly for a bot that is not idle.
    void SwitchOn();
    void OnPlayerWin();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void SetDecisionMakerActive(bool value);
    void OnDied(const Gameplay::Model::DeathData& data);

    static Engine::PerWorld<std::shared_ptr<DataContainers::AI::BotRatingData>> _ratingData;

    Engine::Ref<GameSession> _gameSession;
    Engine::Ref<Player> _player;
    bool _wasServer = false;
    bool _subscribedSession = false;
};

} // namespace VT
