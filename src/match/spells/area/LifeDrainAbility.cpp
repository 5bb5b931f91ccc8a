/*
 * Runs the drain on the server and mirrors its state to the clients. A cast that finds an enemy
 * reaches OnTargetHit, which sets the target, starts the ticks and sends RpcActivateOnClient. Tick
 * attacks and keeps the stats, while the healing hangs on the caster's own damage event. BreakLink
 * ends the tether, for a recast or a cast that finds nobody among others, and sends the stats. The
 * flags _healing, _buffShown and _followsInterrupts pair what was subscribed or added with its
 * removal.
 */
#include "match/spells/area/LifeDrainAbility.h"

#include "engine/core/Transform.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/LifeDrainInterrupts.h"
#include "match/spells/area/detail/SpellParts.h"

namespace VT::Gameplay::Abilities {

namespace {
namespace Exp = Gameplay::Model::Modifiers::Experimental;
using Gameplay::Model::DamageAgent;
} // namespace

VT_NETWORK_DESCRIBE(LifeDrainAbility, Model::TetherAbility) {
    t.ClientRpc("RpcActivateOnClient", &LifeDrainAbility::RpcActivateOnClient).Channel(0);
}

Engine::Task<> LifeDrainAbility::Initialize() {
    if (isServer()) {
        LifeDrainInterrupts::OnInterruptAllFor().Subscribe({this, &LifeDrainAbility::InterruptFor});
        _followsInterrupts = true;
    }
    _damage = PerTick(Damage());
    co_await TetherAbility::Initialize();
}

void LifeDrainAbility::OnDestroy() {
    // Asks the flag rather than isServer(), so only a subscription that was really made is taken
    // back.
    if (_followsInterrupts) {
        LifeDrainInterrupts::OnInterruptAllFor().Unsubscribe({this, &LifeDrainAbility::InterruptFor});
    }
    // The container was given the address of _buff, so a buff still shown has to leave it before
    // this object goes.
    if (auto* modifiers = Detail::ModifiersOf(Owner()); modifiers && _buffShown) {
        modifiers->BuffContainer.Remove<Exp::IBlockInvisibility>(&_buff);
    }
    TetherAbility::OnDestroy();
}

// The event reaches the life drains of every caster, so each compares its own target. The test for
// a target comes first because a player without an agent would otherwise match a tether without
// one.
void LifeDrainAbility::InterruptFor(VT::Player* player) {
    if (_active && Target() && Target() == Detail::AgentOf(player)) {
        Interrupt();
    }
}

Engine::Task<> LifeDrainAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    // A recast ends the running tether before it looks for the new one.
    if (_active) {
        BreakLink();
    }
    co_await UnitAbilityModel::Cast(direction, targetPosition, isAutoAimed);
}

bool LifeDrainAbility::IsSuitableTarget(DamageAgent* agent) {
    if (!TetherAbility::IsSuitableTarget(agent)) {
        return false;
    }
    // Only an agent that has both modifiers and an astral status is refused here; if either is
    // absent, the base class's yes stands.
    Gameplay::Model::IDamageStatus* status = agent->Status();
    return !agent->Modifiers() || !status || !status->IsAstral();
}

void LifeDrainAbility::OnTargetHit(DamageAgent& agent) {
    // A friend is never drained: no tether, nothing to follow, nothing shown.
    if (DamageAgent::IsFriendly(OwnerId, agent.OwnerId())) {
        return;
    }
    SetTarget(agent);
    SubscribeBreaks(true);
    // _healing stops a second subscription, which would heal twice for one hit.
    if (DamageAgent* ownAgent = Detail::AgentOf(Owner()); ownAgent && !_healing) {
        ownAgent->OnDamageDealt.Subscribe({this, &LifeDrainAbility::OnDamageDealt});
        _healing = true;
    }
    StartTicks();
    SetActive(true);
    SendRpc(&LifeDrainAbility::RpcActivateOnClient, true, agent.AsNetId());
}

void LifeDrainAbility::Tick(std::int32_t level) {
    DamageAgent* target = Target();
    if (!target) {
        return;
    }
    const std::int32_t dealt = AttackTarget(level, _damage);
    AddStat(_stats, target->AsNetId(), dealt);
    SetHealStats(OwnerId, dealt);
}

// Hears the caster's hits from other spells too, hence the id check. The heal follows the
// attempted damage: 50 attempted heals by 50, even if the target lost less.
void LifeDrainAbility::OnDamageDealt(const Gameplay::Model::AttackData& data) {
    if (data.AbilityId != DataId.Get()) {
        return;
    }
    if (DamageAgent* ownAgent = Detail::AgentOf(Owner())) {
        ownAgent->Heal(ownAgent->AsNetId(), data.DamageAttempted, Gameplay::Model::HealSource::AbilityModifier, DataId,
                       true);
    }
}

void LifeDrainAbility::SetHealStats(std::uint32_t unitId, std::int32_t heal) {
    std::int32_t& entry = _healStats[unitId];
    DamageAgent* ownAgent = Detail::AgentOf(Owner());
    // A heal counts only if it fits whole into the missing health. With 1000 full and 950 left, 40
    // is added, while 60 adds nothing, not even the 50 that would fit.
    if (ownAgent && ownAgent->FullHealth.Get() - heal - ownAgent->RemainHealth.Get() >= 0) {
        entry += heal;
    }
}

void LifeDrainAbility::BreakLink() {
    if (!isServer()) {
        return;
    }
    StopTicks();
    if (DamageAgent* ownAgent = Detail::AgentOf(Owner()); ownAgent && _healing) {
        ownAgent->OnDamageDealt.Unsubscribe({this, &LifeDrainAbility::OnDamageDealt});
    }
    _healing = false;
    UnsubscribeBreaks();
    SetActive(false);
    SendStats(_stats, _healStats);
    SendRpc(&LifeDrainAbility::RpcActivateOnClient, false, 0U);
}

void LifeDrainAbility::SetActive(bool value) {
    // Stored before the event, so a listener that asks IsActive() already gets the new value.
    _active = value;
    InvokeOnActiveStatusChange(value, Threshold::LOCAL);
}

void LifeDrainAbility::RpcActivateOnClient(bool activate, std::uint32_t unitId) {
    auto* modifiers = Detail::ModifiersOf(Owner());
    if (activate) {
        if (DamageAgent* agent = DamageAgent::Find(unitId)) {
            SetTarget(*agent);
        }
        if (modifiers && !_buffShown) {
            modifiers->BuffContainer.Add<Exp::IBlockInvisibility>(&_buff);
            _buffShown = true;
        }
    } else {
        if (!isServer()) {
            ClearTarget();
        }
        if (modifiers && _buffShown) {
            modifiers->BuffContainer.Remove<Exp::IBlockInvisibility>(&_buff);
            _buffShown = false;
        }
    }
    // On a host the server side has already set the state; setting it again would raise the status
    // change twice.
    if (!isServer()) {
        SetActive(activate);
    }
    OnActivate.Invoke(activate);
}

} // namespace VT::Gameplay::Abilities
