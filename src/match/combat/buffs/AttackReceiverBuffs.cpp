/*
 * Changes the damage of a hit on its way to the carrier and triggers side effects of being hit.
 * AttackRecieverBuff builds its receivers from a record, registers itself under IAttackReciever
 * and feeds the amount returned by one receiver into the next. The inner buffs absorb, block,
 * reduce or pass on that amount, and some count hits or add modifiers. They share the composite's
 * modifier, so a shield that breaks or a hit count that runs out asks for the removal of that
 * whole modifier.
 */
#include "match/combat/buffs/AttackReceiverBuffs.h"

#include "core/util/KLogger.h"
#include "data/records/LevelValues.h"
#include "data/records/ModifierServerData.h"
#include "match/combat/BuffFabric.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/buffs/DamageBuffs.h"
#include "match/combat/buffs/detail/BuffRecord.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT::Gameplay::Model::Modifiers::Experimental {

namespace DC = DataContainers;
using Detail::DataOf;

// AttackRecieverBuff

AttackRecieverBuff::AttackRecieverBuff(const ModifierArgs& args) : _data(args) {
    const auto& record = static_cast<const DC::AttackRecieverBuffData&>(*args.Data);
    for (const auto& inner : record.BuffList) {
        BuffBuildResult built = BuffFabric::CreateNewObject({args.Modifier, inner, nullptr});
        // A failed inner buff is logged and skipped, so the composite still works with the
        // remaining ones.
        if (!built.Buff) {
            KLogger::LogError("Modifier " + args.Modifier->Id() + ": " + built.Error);
            continue;
        }
        // An inner buff that isn't a receiver is dropped here and destroyed with the build result.
        // For the others, _elements owns the object and _buffList points to the same one, so both
        // lists must change together.
        if (auto* receiver = dynamic_cast<IAttackReciever*>(built.Buff.get())) {
            _buffList.push_back(receiver);
            // The weight is the sum over the receivers: a blocker (1) and a reflective buff (100)
            // give 101.
            _weight += receiver->GetWeight();
            _elements.push_back(std::move(built.Buff));
        }
    }
}

AttackRecieverBuff::~AttackRecieverBuff() = default;

void AttackRecieverBuff::OnActivate(const ModifierMessage& message) {
    _modifierArgs = message;
    for (IAttackReciever* receiver : _buffList) {
        receiver->OnActivate(message);
    }
    // Registering comes last, so that a hit arriving through the container finds the receivers
    // already activated.
    _data.Modifier->GetModifiersBehaviour().BuffContainer.Add<IAttackReciever>(this);
}

void AttackRecieverBuff::OnUpdate(float deltaTime) {
    for (IAttackReciever* receiver : _buffList) {
        receiver->OnUpdate(deltaTime);
    }
}

void AttackRecieverBuff::OnDeactivate() {
    for (IAttackReciever* receiver : _buffList) {
        receiver->OnDeactivate();
    }
    _data.Modifier->GetModifiersBehaviour().BuffContainer.Remove<IAttackReciever>(this);
}

std::int32_t AttackRecieverBuff::Recieve(std::uint32_t attackerId, std::int32_t damageAmount, DamageReason damageReason,
                                         const std::string& abilityName, Engine::Vector3 attackPoint) {
    for (IAttackReciever* receiver : _buffList) {
        // The record's order matters. With a blocker before an absorber, the shield gets 0 and
        // keeps its pool; with the absorber first, the pool pays for the hit before the blocker
        // returns 0.
        damageAmount = receiver->Recieve(attackerId, damageAmount, damageReason, abilityName, attackPoint);
    }
    // Zone damage raises no event; other hits do, even when the receivers brought them down to 0.
    if (damageReason != DamageReason::DamageZone) {
        _data.Modifier->SpecialEvent(_modifierArgs.SenderId, _modifierArgs.RecieverId, "OnEnemyAttacked");
    }
    return damageAmount;
}

// DamageAbsorberBuff

DamageAbsorberBuff::DamageAbsorberBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IAttackReciever, IDamageAbsorber, IBuffElement>()),
      _data(DataOf<DC::DamageAbsorberBuffData>(args)) {}

void DamageAbsorberBuff::OnActivate(const ModifierMessage& message) {
    _modifierMessage = message;
    // The pool is filled before the buff is registered, so whoever finds it under IDamageAbsorber
    // reads its real size.
    SetHealth(message);
    _modifiersBehaviour->BuffContainer.Add<IDamageAbsorber>(this);
    BuffBase::OnActivate(message);
}

void DamageAbsorberBuff::SetHealth(const ModifierMessage& message) {
    std::int32_t base = DC::AtLevel(_data->AbsorbDamageList, message.Level);
    if (const ModifiersBehaviour* sender = ModifiersBehaviour::ByNetId(message.SenderId)) {
        float power = 1;
        sender->BuffContainer.ForEach<IShieldIncreaseBuff>(
            [&](IShieldIncreaseBuff* buff) { power *= 1 + buff->GetValue(); });
        // Shield buffs multiply each other and the cast drops the fraction: base 50 with two buffs
        // of 0.5 and a rune factor of 1 gives 2.25 * 50 = 112.5, kept as 112. A dead boost of 1.5
        // below then makes it 168. If the sender isn't found, the step is skipped and the base
        // stays.
        base = static_cast<std::int32_t>(power * RuneFactor(sender->BuffContainer) * static_cast<float>(base));
    }
    if (const auto* agent = Gameplay::Model::DamageAgent::Find(message.SenderId)) {
        base = static_cast<std::int32_t>(agent->GetDeadBoostMultiplier() * static_cast<float>(base));
    }
    _absorbDamage = _maxAbsorbDamage = base;
}

std::int32_t DamageAbsorberBuff::Recieve(std::uint32_t, std::int32_t damageAmount, DamageReason, const std::string&,
                                         Engine::Vector3) {
    _absorbDamage -= damageAmount;
    _modifierData.Modifier->SpecialEvent(_modifierMessage.SenderId, _modifierMessage.RecieverId, "OnHit");
    // With a pool of 30, a hit of 30 leaves 0 and is fully absorbed, and the modifier stays on. A
    // hit of 50 leaves -20, so the modifier is removed and 20 is returned for the next receiver.
    if (_absorbDamage >= 0) {
        return 0;
    }
    const std::int32_t overflow = -_absorbDamage;
    Remove();
    return overflow;
}

void DamageAbsorberBuff::Remove() {
    _modifiersBehaviour->RemoveModifierOnServer(_modifierData.Modifier->Id());
}

void DamageAbsorberBuff::OnDeactivate() {
    _modifiersBehaviour->BuffContainer.Remove<IDamageAbsorber>(this);
    _absorbDamage = 0;
    BuffBase::OnDeactivate();
}

// DamageBlockerBuff

DamageBlockerBuff::DamageBlockerBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IAttackReciever, IDamageBlocker, IBuffElement>()) {}

// DamageReducerBuff

DamageReducerBuff::DamageReducerBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IAttackReciever, IBuffElement>()), _data(DataOf<DC::DamageReducerBuffData>(args)) {}

std::int32_t DamageReducerBuff::Recieve(std::uint32_t, std::int32_t damageAmount, DamageReason, const std::string&,
                                        Engine::Vector3) {
    const std::int32_t reduction = DC::AtLevel(_data->DamageReductionList, _modifierMessage.Level);
    _modifierData.Modifier->SpecialEvent(_modifierMessage.SenderId, _modifierMessage.RecieverId, "OnHit");
    // The result never exceeds the incoming damage, even with a negative reduction: 50 - 20 gives
    // 30, 10 - 20 gives 0, and 10 with a reduction of -5 stays 10. The inner max keeps the upper
    // bound at 0 or more, since std::clamp needs its bounds in order.
    return std::clamp(damageAmount - reduction, 0, std::max(0, damageAmount));
}

// ReflectiveBuff

ReflectiveBuff::ReflectiveBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IAttackReciever, IReflective, IBuffElement>()) {}

void ReflectiveBuff::Reflect() {
    KLogger::LogError("ReflectiveBuff.Reflect is not implemented: the projectiles reflect themselves.");
}

// RemoveByAttackCountBuff

RemoveByAttackCountBuff::RemoveByAttackCountBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IAttackReciever, IBuffElement>()), _data(DataOf<DC::RemoveByAttackCountBuffData>(args)) {}

void RemoveByAttackCountBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _hitCount = DC::AtLevel(_data->HitCountList, message.Level);
}

void RemoveByAttackCountBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _hitCount = 0;
}

std::int32_t RemoveByAttackCountBuff::Recieve(std::uint32_t, std::int32_t, DamageReason damageReason,
                                              const std::string&, Engine::Vector3) {
    if (damageReason == DamageReason::DamageZone) {
        return 0;
    }
    // The hit that ends the count is swallowed as well: with a count of 3, the third counted hit
    // reaches 0, asks for the removal and still returns 0. A count of 0 or less from the record
    // ends at the first counted hit.
    if (--_hitCount <= 0) {
        Remove();
    }
    return 0;
}

void RemoveByAttackCountBuff::Remove() {
    _modifiersBehaviour->RemoveModifierOnServer(_modifierData.Modifier->Id());
}

// CallEffectOnAttackBuff

CallEffectOnAttackBuff::CallEffectOnAttackBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IAttackReciever, IBuffElement>()),
      data(&dynamic_cast<const DC::CallEffectOnAttackBuffData&>(*args.Data)) {
    // An empty id means that the record names no modifier for the attacker; Recieve tests for it.
    _modId = data->Data ? data->Data->Id : std::string();
}

void CallEffectOnAttackBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _message = message;
}

std::int32_t CallEffectOnAttackBuff::Recieve(std::uint32_t attackerId, std::int32_t damageAmount,
                                             DamageReason damageReason, const std::string&, Engine::Vector3) {
    ModifiersBehaviour* attacker = ModifiersBehaviour::ByNetId(attackerId);
    // The damage is passed on unchanged on every path; an attacker without a behaviour or a hit
    // without the weapon reason just adds no modifiers.
    if (!attacker || !HasReason(damageReason, DamageReason::Weapon)) {
        return damageAmount;
    }
    if (!_modId.empty()) {
        // The attacker's modifier gets the level and source of this buff's own activation, along
        // with the carrier's id.
        attacker->AddModifierOnServer(_modId, _message.Level, _message.RecieverId, _message.SourceId);
    }
    if (data->ReceiverData) {
        if (ModifiersBehaviour* carrier = ModifiersBehaviour::ByNetId(_message.RecieverId)) {
            carrier->AddModifierOnServer(data->ReceiverData->Id, _message.Level, _message.RecieverId,
                                         _message.SourceId);
        }
    }
    return damageAmount;
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
