/*
 * Runs one endless server coroutine that heals the avatar each period, while damage and death
 * events steer what it does. A hit raises a flag that cuts the passive share to one point until a
 * real-time wait ends. Tick adds the amounts of active effects, and the healing given during them
 * gathers in a counter. That counter is handed to the action log and zeroed by the next tick
 * without effects, by a death, or by the session's pre-finish event.
 */
#include "match/session/damage/RegenerationBehaviour.h"

#include "core/util/IdHelper.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

#include <algorithm>

namespace VT::Gameplay::Model {

VT_NETWORK_DESCRIBE(RegenerationBehaviour, Engine::NetworkBehaviour) {
    t.SyncVar("IsRegenerationActive", &RegenerationBehaviour::IsRegenerationActive);
    t.SyncVar("RegenerationPeriod", &RegenerationBehaviour::RegenerationPeriod);
    t.ServerOnly(&RegenerationBehaviour::RegenerationLoop,
                 "Engine::Task<> VT::Gameplay::Model::RegenerationBehaviour::RegenerationLoop()");
}

void RegenerationBehaviour::OnStartServer() {
    auto data = RecordsRegistryData::PlayerServerData();
    const DataContainers::PlayerServerData defaults;
    _passiveRegenerationIsDelayed = false;
    PassiveRegenerationDelay = data ? data->RegerationDelayAfterDamage : defaults.RegerationDelayAfterDamage;
    RegenerationValue = data ? data->RegenerationValue : defaults.RegenerationValue;
    StartCoroutine(RegenerationLoop());
    // The loop above runs even with no agent, since Tick checks for one again; only the event
    // handlers need it here.
    if (!Agent) {
        return;
    }
    // Remembers that handlers were attached, so OnDestroy does nothing for an object that attached
    // none.
    _subscribed = true;
    if (OwnPlayer) {
        if (GameSession* session = GameSession::Instance()) {
            session->OnGamePreFinishedOnServer.Subscribe({this, &RegenerationBehaviour::RegenerationRuneReport});
        }
        Agent->OnDied.Subscribe({this, &RegenerationBehaviour::OnDied});
    }
    Agent->OnDamageReceived.Subscribe({this, &RegenerationBehaviour::OnDamageReceived});
}

void RegenerationBehaviour::OnDestroy() {
    if (!_subscribed) {
        return;
    }
    if (Agent) {
        Agent->OnDamageReceived.Unsubscribe({this, &RegenerationBehaviour::OnDamageReceived});
        Agent->OnDied.Unsubscribe({this, &RegenerationBehaviour::OnDied});
    }
    if (GameSession* session = GameSession::Instance(); session && OwnPlayer) {
        session->OnGamePreFinishedOnServer.Unsubscribe({this, &RegenerationBehaviour::RegenerationRuneReport});
    }
}

void RegenerationBehaviour::OnDied(const DeathData& /*data*/) {
    RegenerationRuneReport();
}

void RegenerationBehaviour::OnDamageReceived(const AttackData& /*data*/) {
    StartCoroutine(RegerationDelay());
}

Engine::Task<> RegenerationBehaviour::RegerationDelay() {
    _passiveRegenerationIsDelayed = true;
    Engine::WaitForSecondsRealtime wait(PassiveRegenerationDelay);
    co_await wait;
    _passiveRegenerationIsDelayed = false;
}

Engine::Task<> RegenerationBehaviour::RegenerationLoop() {
    if (!ServerGuard(&RegenerationBehaviour::RegenerationLoop)) {
        co_return;
    }
    for (;;) {
        // Built anew each turn, so a changed RegenerationPeriod counts from the next wait on.
        Engine::WaitForSeconds wait(RegenerationPeriod.Get());
        co_await wait;
        Tick();
    }
}

std::int32_t RegenerationBehaviour::GetPassiveRegenerationAmount() const {
    if (_passiveRegenerationIsDelayed || !Agent) {
        return 1;
    }
    // Truncated, then raised to at least 1: a value of 0.015 at 500 health gives 7, at 50 health 0
    // and so 1.
    return std::max(1, static_cast<std::int32_t>(RegenerationValue * static_cast<float>(Agent->FullHealth.Get())));
}

void RegenerationBehaviour::Tick() {
    DamageAgent* agent = Agent.Get();
    if (!IsRegenerationActive || !agent || !agent->IsAlive() || agent->IsSpirit || !OwnPlayer ||
        !OwnPlayer->ModifiersBehaviour) {
        return;
    }
    _regenAmount = GetPassiveRegenerationAmount();
    const auto* source = dynamic_cast<IHealthRegenerationEffects*>(OwnPlayer->ModifiersBehaviour.Get());
    static const std::vector<RegenerationEffect> none;
    const std::vector<RegenerationEffect>& effects = source ? source->ActiveRegenerations() : none;
    const std::int32_t full = agent->FullHealth.Get();
    // Limits a heal to the health missing: 255 wanted at 990 of 1000 gives 10. The inner max keeps
    // the upper bound at 0 when health is above full, since std::clamp needs its bounds in order.
    auto clamp = [&] { return std::clamp(_regenAmount, 0, std::max(0, full - agent->RemainHealth.Get())); };
    if (!effects.empty()) {
        for (const RegenerationEffect& effect : effects) {
            // Each effect is truncated on its own: 5 points and 25 percent at 1000 full health add
            // 255 to the passive share.
            _regenAmount += static_cast<std::int32_t>(static_cast<float>(effect.Points) +
                                                      effect.Percent * 0.01F * static_cast<float>(full));
        }
        const std::int32_t heal = clamp();
        _healCounter += heal;
        agent->Heal(agent->AsNetId(), heal, HealSource::Rune, std::string(IdHelper::Rune::HEALTH_REGENERATION), false);
        return;
    }
    // No effect runs now, so what the last ones healed goes out as a single report; with the
    // counter at 0 nothing is sent.
    RegenerationRuneReport();
    agent->Heal(agent->AsNetId(), clamp(), HealSource::Regeneration, "Regeneration", false);
}

void RegenerationBehaviour::RegenerationRuneReport() {
    const auto& report = DamageServices::Current().ReportAction;
    if (_healCounter >= 1 && report && Agent) {
        report("heal", Agent->AsNetId(), Agent->AsNetId(), _healCounter, _healCounter,
               std::string(IdHelper::Rune::HEALTH_REGENERATION));
    }
    // Cleared even when nothing could be reported, so the total never carries into a later effect.
    _healCounter = 0;
}

} // namespace VT::Gameplay::Model
