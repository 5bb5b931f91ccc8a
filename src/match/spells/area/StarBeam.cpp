/*
 * Runs the beam on the server and mirrors its start and end to the clients. A candidate passes
 * IsSuitableTarget, which remembers its modifiers and side; OnTargetHit then links it, and the
 * base class's routine calls Tick until something calls BreakLink. BreakLink undoes what
 * OnTargetHit set up and reports the totals. Clients only follow through the two RPCs, which also
 * raise the events for the view.
 */
#include "match/spells/area/StarBeam.h"

#include "data/records/SpellDataModules.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/detail/CardValues.h"
#include "match/spells/area/detail/SpellParts.h"

namespace VT::Gameplay::Abilities {

namespace {
namespace Exp = Gameplay::Model::Modifiers::Experimental;
using Gameplay::Model::DamageAgent;
} // namespace

VT_NETWORK_DESCRIBE(StarBeam, Model::TetherAbility) {
    t.SyncVar("_active", &StarBeam::_active);
    t.ClientRpc("RpcStart", &StarBeam::RpcStart).Channel(0);
    t.ClientRpc("RpcEnd", &StarBeam::RpcEnd).Channel(0);
}

Engine::Task<> StarBeam::Initialize() {
    // A card without a healing module heals 0 per tick.
    const auto* healing = Data() ? Data()->GetDataModule<DataContainers::HealingDataModule>() : nullptr;
    _healAmount = PerTick(healing ? Detail::AtLevel(healing->HealingAmountList(), CardLevel()) : 0);
    _damage = PerTick(Damage());
    co_await TetherAbility::Initialize();
}

void StarBeam::OnDestroy() {
    // The buff was handed over as the address of a member of this spell, so it must be taken back
    // before the spell goes.
    RemoveBuff();
    TetherAbility::OnDestroy();
}

Engine::Task<> StarBeam::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    // The old link has to end first: IsSuitableTarget overwrites _targetModifiers, through which
    // RemoveBuff finds the unit that carries the buff.
    if (Target()) {
        BreakLink();
    }
    co_await UnitAbilityModel::Cast(direction, targetPosition, isAutoAimed);
}

bool StarBeam::IsSuitableTarget(DamageAgent* agent) {
    if (!TetherAbility::IsSuitableTarget(agent)) {
        return false;
    }
    _targetModifiers = Detail::ModifiersOf(*agent);
    _isFriendly = agent->IsFriendly(OwnerId);
    Gameplay::Model::IDamageStatus* status = agent->Status();
    // A unit without modifiers is refused, since the beam could not mark it. An astral foe is
    // refused too, while an astral friend is accepted.
    return _targetModifiers && (_isFriendly || !status || !status->IsAstral());
}

void StarBeam::OnTargetHit(DamageAgent& agent) {
    // The target is set first because SubscribeBreaks and the ticks read it. Turning astral breaks
    // the link only for a foe.
    SetTarget(agent);
    SubscribeBreaks(!_isFriendly);
    if (Gameplay::Model::ModifiersBehaviour* modifiers = _targetModifiers.Get()) {
        modifiers->AddModifierOnServer(_isFriendly ? AllyModifier : EnemyModifier, CardLevel(), OwnerId, DataId);
        modifiers->BuffContainer.Add<Exp::IBlockInvisibility>(&_buff);
        _buffShown = true;
    }
    StartTicks();
    SetActive(true);
    SendRpc(&StarBeam::RpcStart, OwnerId.Get(), agent.AsNetId());
}

void StarBeam::Tick(std::int32_t level) {
    DamageAgent* target = Target();
    if (!target) {
        return;
    }
    if (DamageAgent::IsFriendly(target->AsNetId(), OwnerId)) {
        target->Heal(OwnerId, _healAmount, Gameplay::Model::HealSource::AbilityModifier, DataId, false);
        AddStat(_healStats, target->AsNetId(), _healAmount);
    } else {
        // Records what the attack returned, whereas healing is counted at the full tick amount.
        AddStat(_damageStats, target->AsNetId(), AttackTarget(level, _damage));
    }
}

void StarBeam::FrameCheck() {
    if (DamageAgent* target = Target(); target && target->IsGodlike.Get()) {
        BreakLink();
    }
}

void StarBeam::RemoveBuff() {
    // The flag makes a second call harmless, as when BreakLink is followed by OnDestroy.
    if (Gameplay::Model::ModifiersBehaviour* modifiers = _targetModifiers.Get(); modifiers && _buffShown) {
        modifiers->BuffContainer.Remove<Exp::IBlockInvisibility>(&_buff);
    }
    _buffShown = false;
}

void StarBeam::BreakLink() {
    if (!isServer()) {
        return;
    }
    // Ticks and listeners go first, so the steps below cannot re-enter through them.
    StopTicks();
    UnsubscribeBreaks();
    if (DamageAgent* target = Target()) {
        const bool friend_ = DamageAgent::IsFriendly(target->AsNetId(), OwnerId);
        if (auto* modifiers = Detail::ModifiersOf(*target)) {
            modifiers->RemoveModifierOnServer(friend_ ? AllyModifier : EnemyModifier);
        }
    }
    RemoveBuff();
    // Empties both maps, so the next link counts from zero.
    SendStats(_damageStats, _healStats);
    SetActive(false);
    SendRpc(&StarBeam::RpcEnd);
}

void StarBeam::SetActive(bool value) {
    _active = value;
    InvokeOnActiveStatusChange(value, Threshold::LOCAL);
}

void StarBeam::RpcStart(std::uint32_t casterId, std::uint32_t targetId) {
    // On a host the server side has already set this state, so only the event is left to raise.
    if (!isServer()) {
        if (DamageAgent* agent = DamageAgent::Find(targetId)) {
            SetTarget(*agent);
        }
        SetActive(true);
    }
    OnStart.Invoke(casterId, targetId);
}

void StarBeam::RpcEnd() {
    if (!isServer()) {
        SetActive(false);
    }
    OnEnd.Invoke();
}

} // namespace VT::Gameplay::Abilities
