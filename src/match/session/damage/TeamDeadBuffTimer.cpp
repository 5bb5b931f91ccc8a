/*
 * Keeps a countdown that a watched member's death restarts and that switches itself off at zero.
 * On the server, with the boost enabled, Start launches a coroutine that waits for the match to be
 * in progress and then subscribes PlayerDie to the agents of this object's team. PlayerDie also
 * lets updates run again, and Update holds them once the time is up.
 */
#include "match/session/damage/TeamDeadBuffTimer.h"

#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"

namespace VT::Gameplay::Model {

VT_NETWORK_DESCRIBE(TeamDeadBuffTimer, Engine::NetworkBehaviour) {}

void TeamDeadBuffTimer::Start() {
    // Update acts only while a boost runs: out of the pass until a death starts one.
    HoldUpdates(!_active);
    auto data = RecordsRegistryData::PlayerServerData();
    const DataContainers::PlayerServerData defaults;
    DeadBoost = data ? data->DeadBoost : defaults.DeadBoost;
    BoostDuration = static_cast<float>(data ? data->BoostDuration : defaults.BoostDuration);
    if (DeadBoost && isServer()) {
        StartCoroutine(Subscribe());
        _timer = BoostDuration;
    }
}

Engine::Task<> TeamDeadBuffTimer::Subscribe() {
    Engine::WaitUntil started([] {
        GameSession* session = GameSession::Instance();
        return session && session->State.Get() == GameSessionState::InProgress;
    });
    co_await started;
    Team* team = GetComponent<Team>();
    if (!team) {
        co_return;
    }
    // Read only after the wait, so the list is the one at that moment; a member added later is not
    // watched.
    for (std::uint32_t id : team->PlayersIds) {
        VT::Player* player = VT::Player::GetPlayerByNetID(id);
        if (auto* agent = player ? dynamic_cast<DamageAgent*>(player->DamageAgent.Get()) : nullptr) {
            agent->OnDieEvent.Subscribe({this, &TeamDeadBuffTimer::PlayerDie});
            _watched.emplace_back(agent);
        }
    }
}

void TeamDeadBuffTimer::OnDestroy() {
    for (const auto& agent : _watched) {
        if (agent) {
            agent->OnDieEvent.Unsubscribe({this, &TeamDeadBuffTimer::PlayerDie});
        }
    }
}

void TeamDeadBuffTimer::PlayerDie() {
    _active = true;
    // Replaces what was left instead of adding to it: a death with 3 of 10 seconds left makes it
    // 10 again.
    _timer = BoostDuration;
    HoldUpdates(false);
}

void TeamDeadBuffTimer::Update() {
    if (!_active) {
        return;
    }
    _timer -= Engine::Time::deltaTime();
    if (_timer <= 0) {
        _active = false;
        HoldUpdates(true);
    }
}

} // namespace VT::Gameplay::Model
