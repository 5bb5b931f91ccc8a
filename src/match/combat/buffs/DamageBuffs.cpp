/*
 * Changes damage, healing and hit points for the carrier of a buff. Some buffs only publish a
 * value: they enter the carrier's BuffContainer at activation, leave it at deactivation and are
 * found there by interface, as RuneFactor does. Others act themselves, striking or healing through
 * DamageAgent, adding to the melee bonus or switching IsGodlike. Values kept in lists are picked
 * by the message's level. Container entries and event subscriptions hold the buff's own address,
 * so what OnActivate adds OnDeactivate has to take back.
 */
#include "match/combat/buffs/DamageBuffs.h"

#include "data/records/LevelValues.h"
#include "data/records/ModifierServerData.h"
#include "engine/core/Transform.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/buffs/detail/BuffRecord.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace VT::Gameplay::Model::Modifiers::Experimental {

namespace DC = DataContainers;
using Detail::DataOf;
using Gameplay::Model::DamageAgent;

namespace {

// The stats the hit-point buffs write into their run.
const std::string HealDealtStat = "HEAL_DEALED";
const std::string DamageDealtStat = "DAMAGE_DEALED";
const std::string DamageAmountStat = "DAMAGE_AMOUNT";

// Names the stats to the run up front, in the buff's constructor, before values are written to
// them. A modifier without a TickableBehaviour has no run, and nothing is kept.
void KeepStats(const ModifierArgs& args, std::initializer_list<const std::string*> names) {
    if (args.TickableBehaviour) {
        for (const std::string* name : names) {
            args.TickableBehaviour->KeepStat(*name);
        }
    }
}

// Drops the height, so that directions and distances are measured on the ground plane.
Engine::Vector3 Horizontal(Engine::Vector3 v) {
    v.y = 0;
    return v;
}

} // namespace

// Multiplies the bonuses of the eternal damage buffs in the container: values of 0.2 and 0.5 give
// 1.2 * 1.5 = 1.8, and a container without such buffs gives 1.
float RuneFactor(const BuffContainer& container) {
    float factor = 1;
    container.ForEach<IDamageBuff>([&](IDamageBuff* buff) {
        // Other damage buffs, such as DamageBuff, share the interface but are passed over here.
        if (const auto* eternal = dynamic_cast<const EternalDamageBuff*>(buff)) {
            factor *= 1 + eternal->GetValue();
        }
    });
    return factor;
}

// DamageBuff

DamageBuff::DamageBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IDamageBuff, IRageFFA, IHealIncreaseBuff, IShieldIncreaseBuff, IBuffElement>()),
      _data(DataOf<DC::DamageBuffData>(args)) {}

void DamageBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    // Set before the buff enters the container, so that whoever finds it there reads the value for
    // this level.
    _damageMultilier = DC::AtLevel(_data->DamageMultiplier, message.Level);
    auto& container = _modifiersBehaviour->BuffContainer;
    // The same object is entered under four interfaces, and each entry needs its own Remove in
    // OnDeactivate.
    container.Add<IDamageBuff>(this);
    container.Add<IRageFFA>(this);
    container.Add<IHealIncreaseBuff>(this);
    container.Add<IShieldIncreaseBuff>(this);
}

void DamageBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    auto& container = _modifiersBehaviour->BuffContainer;
    container.Remove<IDamageBuff>(this);
    container.Remove<IRageFFA>(this);
    container.Remove<IHealIncreaseBuff>(this);
    container.Remove<IShieldIncreaseBuff>(this);
    // Cleared only after the buff has left the container.
    _damageMultilier = 0;
}

// EternalDamageBuff

EternalDamageBuff::EternalDamageBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IDamageBuff, IBuffElement>()), _data(DataOf<DC::EternalDamageBuffData>(args)) {}

void EternalDamageBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    // Adds to the value instead of replacing it, so repeated activations build up: two of them at
    // 0.1 contribute 0.2.
    _damageMultilier += DC::AtLevel(_data->DamageMultiplier, message.Level);
    _modifiersBehaviour->BuffContainer.Add<IDamageBuff>(this);
}

void EternalDamageBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _modifiersBehaviour->BuffContainer.Remove<IDamageBuff>(this);
}

// DamageResistBuff

DamageResistBuff::DamageResistBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IDamageResistBuff, IBuffElement>()), _data(DataOf<DC::DamageResistBuffData>(args)) {}

void DamageResistBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _damageResistMultilier = DC::AtLevel(_data->DamageResistMultiplier, message.Level);
    _modifiersBehaviour->BuffContainer.Add<IDamageResistBuff>(this);
}

void DamageResistBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _modifiersBehaviour->BuffContainer.Remove<IDamageResistBuff>(this);
    // As in DamageBuff, the value is reset last, once no lookup through the container can reach
    // it.
    _damageResistMultilier = 0;
}

// MeleeDamageBuff

MeleeDamageBuff::MeleeDamageBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IBuffElement>()), _damageBuffData(DataOf<DC::MeleeDamageBuffData>(args)) {}

void MeleeDamageBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _damageValue = DC::AtLevel(_damageBuffData->Damage, message.Level);
    // The record holds a plain amount and a flag for its sign: 20 with IsPositive off becomes -20
    // and lowers the bonus.
    if (!_damageBuffData->IsPositive) {
        _damageValue = -_damageValue;
    }
    _meleeBehaviourModel = _modifiersBehaviour->GetComponent<Gameplay::Model::MeleeBehaviourModel>();
    if (auto* melee = _meleeBehaviourModel.Get()) {
        melee->BonusDamage += _damageValue;
    }
}

// Takes back exactly the signed amount that was added, so a bonus of -20 returns 20. The value
// must therefore stay untouched until the subtraction is done.
void MeleeDamageBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    if (auto* melee = _meleeBehaviourModel.Get()) {
        melee->BonusDamage -= _damageValue;
    }
    _damageValue = 0;
}

// AdditionalDamageBuff

AdditionalDamageBuff::AdditionalDamageBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IAdditionalDamageBuff, IBuffElement>()),
      _data(DataOf<DC::AdditionalDamageBuffData>(args)) {}

void AdditionalDamageBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _modifiersBehaviour->BuffContainer.Add<IAdditionalDamageBuff>(this);
    _level = message.Level;
    // The receiver of the modifier is the one whose hits are watched and who deals the extra
    // damage.
    _caster = DamageAgent::Find(message.RecieverId);
    if (auto* caster = _caster.Get()) {
        caster->OnDamageDealt.Subscribe({this, &AdditionalDamageBuff::OnDamageDealt});
    }
}

// Follows each hit of the carrier with an extra one, which must not set off another in turn. A
// one-off buff ends itself before it strikes, which removes the subscription. A lasting one
// recognises its own hits by their reason and ability id and ignores them.
void AdditionalDamageBuff::OnDamageDealt(const Gameplay::Model::AttackData& data) {
    if (_data->IsOneOff) {
        OnDeactivate();
    } else if (data.Reason == DamageReason::Modifier && data.AbilityId == _data->Id) {
        return;
    }
    if (auto* caster = _caster.Get()) {
        caster->AttackOther(data.TargetId, DC::AtLevel(_data->AdditionalDamageList, _level), _data->Id,
                            DamageReason::Modifier, _modifierMessage.SourceId, Engine::Vector3::zero, _level,
                            Engine::Vector3::zero, false, true);
    }
}

// Also reached from OnDamageDealt when the buff is one-off, not just when the modifier ends.
void AdditionalDamageBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _modifiersBehaviour->BuffContainer.Remove<IAdditionalDamageBuff>(this);
    if (auto* caster = _caster.Get()) {
        caster->OnDamageDealt.Unsubscribe({this, &AdditionalDamageBuff::OnDamageDealt});
    }
}

// ChangeHitPointValueBuff

ChangeHitPointValueBuff::ChangeHitPointValueBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IBuffElement>()), _data(DataOf<DC::ChangeHitPointValueBuffData>(args)) {
    // The stats kept here must match the branch OnActivate takes: healing writes one, damage
    // writes two.
    if (_data && _data->IsPositive) {
        KeepStats(args, {&HealDealtStat});
    } else {
        KeepStats(args, {&DamageDealtStat, &DamageAmountStat});
    }
}

void ChangeHitPointValueBuff::Stat(const std::string& name, float value) {
    if (_modifierData.TickableBehaviour) {
        _modifierData.TickableBehaviour->SetStats(name, value);
    }
}

// Applies one heal or one hit per activation. Healing needs just the carrier, while damage also
// needs the sender's agent, because the sender is the one who attacks.
void ChangeHitPointValueBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    // Raised ahead of the server check, so the event happens on clients too, while hit points
    // change on the server only.
    _modifierData.Modifier->SpecialEvent(message.SenderId, message.RecieverId, "OnHit");
    if (!_modifiersBehaviour->isServer()) {
        return;
    }
    DamageAgent* carrier = DamageAgent::Find(message.RecieverId);
    if (!carrier) {
        return;
    }
    if (_data->IsPositive) {
        std::int32_t amount = 0;
        if (_data->UseRelativeValue) {
            // Percent is in whole percents of full health: 15 of 2000 gives 300. Neither the level
            // nor the rune factor plays a part here, and the cast drops any fraction.
            amount = static_cast<std::int32_t>(_data->Percent * static_cast<float>(carrier->FullHealth.Get()) / 100);
        } else {
            // The listed value is scaled by the message's tick count and then by the runes: 10 * 3
            // ticks * 1.5 heals 45.
            const auto perTick = DC::AtLevel(_data->ValueList, message.Level) * message.TickCounts;
            amount =
                static_cast<std::int32_t>(RuneFactor(_modifiersBehaviour->BuffContainer) * static_cast<float>(perTick));
        }
        const std::int32_t healed =
            carrier->Heal(message.SenderId, amount, HealSource::AbilityModifier, message.SourceId, false);
        // Records what Heal returned, which need not equal the amount asked for.
        Stat(HealDealtStat, static_cast<float>(healed));
        return;
    }
    DamageAgent* sender = DamageAgent::Find(message.SenderId);
    if (!sender) {
        return;
    }
    const std::int32_t damage = DC::AtLevel(_data->ValueList, message.Level);
    const Engine::Vector3 senderPosition = sender->transform().position();
    // Flat direction from the sender to the carrier, so the ragdoll force has no upward or
    // downward part.
    const Engine::Vector3 direction =
        (Horizontal(carrier->transform().position()) - Horizontal(senderPosition)).normalized();
    const std::int32_t dealt = sender->AttackOther(
        message.RecieverId, damage, message.SourceId, DamageReason::Weapon | DamageReason::Modifier, message.SourceId,
        senderPosition, 0, direction * _data->RagDollForceData.Force, false, false);
    // The first stat is the result returned by the attack, the second the damage requested from
    // the list.
    Stat(DamageDealtStat, static_cast<float>(dealt));
    Stat(DamageAmountStat, static_cast<float>(damage));
}

// DamageByMoveDistanceBuff

DamageByMoveDistanceBuff::DamageByMoveDistanceBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IBuffElement>()), _data(DataOf<DC::DamageByMoveDistanceBuffData>(args)) {
    KeepStats(args, {&DamageDealtStat, &DamageAmountStat});
}

Engine::Vector3 DamageByMoveDistanceBuff::CarrierPosition() const {
    return Horizontal(_modifiersBehaviour->transform().position());
}

// Starts the count afresh: distance, timer and damage already spent return to zero, so a new
// activation has the full total to give again.
void DamageByMoveDistanceBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _message = message;
    _totalDamage = DC::AtLevel(_data->TotalDamage, message.Level);
    _tickCount = DC::AtLevel(_data->TickCount, message.Level);
    _checkrate = _data->CheckRate;
    _triggerDistance = DC::AtLevel(_data->TriggerDistance, message.Level);
    _damageCounter = 0;
    _timer = 0;
    _moveDistance = 0;
    _attackerDamageAgent = DamageAgent::Find(message.SenderId);
    // The starting point for measuring; without it the first check would count the way from an old
    // position.
    _lastPos = CarrierPosition();
}

// Samples the position once per check interval on the server instead of every frame, so a detour
// between two samples counts only as the straight line between them.
void DamageByMoveDistanceBuff::OnUpdate(float deltaTime) {
    if (!_modifiersBehaviour->isServer()) {
        return;
    }
    _timer += deltaTime;
    if (_timer < _checkrate) {
        return;
    }
    const Engine::Vector3 position = CarrierPosition();
    // Steps of up to 0.1 are not counted, but _lastPos stays put as well, so slow movement still
    // adds up until it passes the threshold.
    if (const float distance = Engine::Vector3::Distance(position, _lastPos); distance > 0.1F) {
        _moveDistance += distance;
        _lastPos = position;
    }
    CheckDistance();
    _timer = 0;
}

// Turns the distance walked into whole triggers and keeps the rest for later: 7 walked with a
// trigger distance of 3 makes 2 triggers and leaves 1. The first test also keeps a distance of
// zero out of the division.
void DamageByMoveDistanceBuff::CheckDistance() {
    if (_triggerDistance <= 0 || _moveDistance < _triggerDistance) {
        return;
    }
    const auto count = static_cast<std::int32_t>(_moveDistance / _triggerDistance);
    _moveDistance = std::fmod(_moveDistance, _triggerDistance);
    Attack(count);
}

// Deals the share of several triggers in one hit and ends the modifier once the total is spent.
void DamageByMoveDistanceBuff::Attack(std::int32_t count) {
    const std::int32_t part = _tickCount == 0 ? 0 : _totalDamage / _tickCount;
    // Caps the hit at what is left of the total. With a total of 100 in 3 ticks a part is 33;
    // three single triggers spend 99, and the fourth deals the remaining 1. The inner max keeps
    // the upper bound from falling below 0, as std::clamp requires.
    const std::int32_t damage = std::clamp(part * count, 0, std::max(0, _totalDamage - _damageCounter));
    std::int32_t dealt = 0;
    if (auto* attacker = _attackerDamageAgent.Get()) {
        dealt = attacker->AttackOther(_message.RecieverId, damage, _message.SourceId,
                                      DamageReason::Weapon | DamageReason::Modifier, _message.SourceId,
                                      _modifiersBehaviour->transform().position(), 0,
                                      Engine::Vector3::up * _data->RagDollForceData.Force, false, false);
    }
    // Counts the damage requested, not the damage dealt, so the total runs down even when the
    // attacker is gone or the hit is reduced.
    _damageCounter += damage;
    _modifierData.Modifier->SpecialEvent(_message.SenderId, _message.RecieverId, "OnAttack");
    if (_modifierData.TickableBehaviour) {
        _modifierData.TickableBehaviour->SetStats(DamageDealtStat, static_cast<float>(dealt));
        _modifierData.TickableBehaviour->SetStats(DamageAmountStat, static_cast<float>(damage));
    }
    if (_damageCounter >= _totalDamage) {
        _modifiersBehaviour->RemoveModifierOnServer(_modifierData.Modifier->Id());
    }
}

// ImmortalityBuff

ImmortalityBuff::ImmortalityBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IImmortalityBuff, IBuffElement>()), _data(DataOf<DC::ImmortalityBuffData>(args)) {}

// Remembers the sender and the level, since the closing hit in OnDeactivate is worked out from
// them.
void ImmortalityBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _damageAgent = DamageAgent::Find(message.RecieverId);
    _attackerId = message.SenderId;
    _level = message.Level;
    if (auto* agent = _damageAgent.Get()) {
        agent->IsGodlike = true;
    }
}

void ImmortalityBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    auto* agent = _damageAgent.Get();
    if (!agent) {
        return;
    }
    // Cleared before the attack below, so the closing hit does not meet a carrier still flagged as
    // godlike.
    agent->IsGodlike = false;
    DamageAgent* attacker = DamageAgent::Find(_attackerId);
    // A carrier protected by a friendly sender gets no closing hit; neither does one whose sender
    // is no longer found.
    if (attacker && !DamageAgent::IsFriendly(_attackerId, agent->AsNetId())) {
        attacker->AttackOther(agent->AsNetId(), DC::AtLevel(_data->DamageList, _level), _data->Id,
                              DamageReason::Modifier, _modifierMessage.SourceId, Engine::Vector3::zero, _level,
                              Engine::Vector3::zero, true, false);
    }
}

// GodLikeBuff

GodLikeBuff::GodLikeBuff(const ModifierArgs& args) : BuffBase(args, KindsOf<IImmortalityBuff, IBuffElement>()) {}

void GodLikeBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _agent = DamageAgent::Find(message.RecieverId);
    if (auto* agent = _agent.Get()) {
        agent->IsGodlike = true;
    }
}

void GodLikeBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    if (auto* agent = _agent.Get()) {
        agent->IsGodlike = false;
        // Forgetting the agent makes a second deactivation leave the flag alone.
        _agent = nullptr;
    }
}

// HealMultiplierBuff

HealMultiplierBuff::HealMultiplierBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IHealMultiplier, IBuffElement>()), _data(DataOf<DC::HealMultiplierBuffData>(args)) {}

void HealMultiplierBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _modifiersBehaviour->BuffContainer.Add<IHealMultiplier>(this);
}

void HealMultiplierBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _modifiersBehaviour->BuffContainer.Remove<IHealMultiplier>(this);
}

// Read from the record on each call and the same at every level, so nothing has to be stored at
// activation.
float HealMultiplierBuff::GetMultiplier() const {
    return _data->Multiplier;
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
