/*
 * Runs the bot side of an avatar, from its start to its destruction. Start launches a coroutine
 * that caches the session and the player, then ties handlers to their events: the fight's start
 * can switch the decision-making object on, and a death or a win switches it off. Update is a
 * separate path that works only while AutoShoot is set and needs no event. OnDestroy takes back
 * the subscriptions that the coroutine made.
 */
#include "match/session/PlayerAIController.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/AvatarControlParts.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

namespace VT {

Engine::PerWorld<std::shared_ptr<DataContainers::AI::BotRatingData>> PlayerAIController::_ratingData;

// AutoShoot is not registered here, so this table does not carry it to other peers; a copy where
// nothing sets it keeps false and its Update returns at once.
VT_NETWORK_DESCRIBE(PlayerAIController, Engine::NetworkBehaviour) {
    t.SyncVar("IsBot", &PlayerAIController::IsBot);
    t.SyncVar("IsIdle", &PlayerAIController::IsIdle);
    t.SyncVar("Rating", &PlayerAIController::Rating);
    t.SyncVar("BotDifficulty", &PlayerAIController::BotDifficulty);
}

void PlayerAIController::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> PlayerAIController::StartUp() {
    _gameSession = GameSession::Instance();
    IdlePosition = transform().position();
    _wasServer = isServer();
    GameSession* session = _gameSession.Get();
    // The local tutorial gets no subscription, so the start of the fight does not reach SwitchOn
    // there. _subscribedSession records the choice for OnDestroy.
    if (_wasServer && session && session->LocalGameModeType.Get() != GameModeType::LocalTutorial) {
        session->OnGameStartedOnServer.Subscribe({this, &PlayerAIController::SwitchOn});
        _subscribedSession = true;
    }
    _player = GetComponent<Player>();
    if (Player* player = _player.Get()) {
        player->OnNicknameChanged.Subscribe({this, &PlayerAIController::OnNicknameChanged});
        // The handler is subscribed first, so that a nickname event raised by the flush finds it
        // in place.
        player->FlushNickname();
        player->OnPlayerWin.Subscribe({this, &PlayerAIController::OnPlayerWin});
    }
    WayPoints.clear();
    for (Engine::GameObject* waypoint : Engine::GameObject::FindGameObjectsWithTag("Waypoint")) {
        WayPoints.emplace_back(waypoint);
    }
    Utils::ShuffleArray(WayPoints);
    if (Player* player = _player.Get(); player && player->DamageAgent) {
        player->DamageAgent->OnDied.Subscribe({this, &PlayerAIController::OnDied});
    }
    if (auto* hand = GetComponent<IAutoShootHand>()) {
        // AutoShoot is read once here, so it must be set before this step; a later change reaches
        // Update but not the hand.
        hand->SetDontSwapAbilities(AutoShoot);
    }
    Engine::WaitForSeconds settle(1.0F);
    co_await settle;
}

void PlayerAIController::SwitchOn() {
    // Both flags are read at the moment of the call: a bot with IsIdle set gives false, as does a
    // human. A later change of either flag does nothing until the next call.
    SetDecisionMakerActive(IsBot.Get() && !IsIdle.Get());
}

void PlayerAIController::OnPlayerWin() {
    SetDecisionMakerActive(false);
}

void PlayerAIController::OnDied(const Gameplay::Model::DeathData& /*data*/) {
    SetDecisionMakerActive(false);
}

void PlayerAIController::SetDecisionMakerActive(bool value) {
    if (Engine::GameObject* decisionMaker = DecisionMaker.Get()) {
        decisionMaker->SetActive(value);
    }
}

void PlayerAIController::Update() {
    if (!AutoShoot) {
        return;
    }
    _autoShootTime += Engine::Time::deltaTime();
    // At exactly 3.5 seconds it still waits; the first frame beyond that shoots. The timer then
    // restarts from zero without the excess, so one long frame gives one shot, not several.
    if (_autoShootTime <= _autoShootDuration) {
        return;
    }
    _autoShootTime = 0;
    // The move comes before the attack because the target is measured from the current position:
    // the idle point plus AutoShootDistance along a fixed axis, whatever way the avatar faces.
    transform().setPosition(IdlePosition);
    Player* player = _player.Get();
    if (player && player->ManaBehaviour) {
        player->ManaBehaviour->SetCurrentMana(AutoShootMana);
    }
    if (auto* hand = GetComponent<IAutoShootHand>()) {
        hand->Attack(_spellIndex, transform().position() + Engine::Vector3::forward * AutoShootDistance, false);
    }
    // Slots run 0 to 5 and then start again at 0; the slot advances even when the avatar has no
    // hand to cast it.
    _spellIndex = (_spellIndex + 1) % AutoShootSlots;
}

void PlayerAIController::OnDestroy() {
    if (_subscribedSession) {
        if (GameSession* session = _gameSession.Get()) {
            session->OnGameStartedOnServer.Unsubscribe({this, &PlayerAIController::SwitchOn});
        }
    }
    // The player may already be gone, and its damage agent may be unset, so each is tested before
    // its handlers are removed.
    if (Player* player = _player.Get()) {
        player->OnNicknameChanged.Unsubscribe({this, &PlayerAIController::OnNicknameChanged});
        player->OnPlayerWin.Unsubscribe({this, &PlayerAIController::OnPlayerWin});
        if (player->DamageAgent) {
            player->DamageAgent->OnDied.Unsubscribe({this, &PlayerAIController::OnDied});
        }
    }
    Engine::NetworkBehaviour::OnDestroy();
}

} // namespace VT
