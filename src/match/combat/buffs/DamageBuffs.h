#pragma once

// Buffs that change how hard a unit hits and how much it is hurt or healed. The multipliers only register
// themselves; the damage pipeline reads them through the carrier's modifiers.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "match/combat/BuffBase.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>

namespace VT::DataContainers {
class AdditionalDamageBuffData;
class ChangeHitPointValueBuffData;
class DamageBuffData;
class DamageByMoveDistanceBuffData;
class DamageResistBuffData;
class EternalDamageBuffData;
class HealMultiplierBuffData;
class ImmortalityBuffData;
class MeleeDamageBuffData;
} // namespace VT::DataContainers

namespace VT::Gameplay::Model {
class DamageAgent;
class MeleeBehaviourModel;
} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Model::Modifiers::Experimental {

class BuffContainer;

// The product of (1 + value) of the eternal damage buffs among the container's damage buffs (1 when none).
float RuneFactor(const BuffContainer& container);

class DamageBuff final : public BuffBase,
                         public IDamageBuff,
                         public IRageFFA,
                         public IHealIncreaseBuff,
                         public IShieldIncreaseBuff {
public:
    explicit DamageBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    float GetValue() const override { return _damageMultilier; }

private:
    float _damageMultilier = 0;
    const DataContainers::DamageBuffData* _data;
};

// Grows with every activation of the same object and keeps its value.
class EternalDamageBuff final : public BuffBase, public IDamageBuff {
public:
    explicit EternalDamageBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    float GetValue() const override { return _damageMultilier; }

private:
    float _damageMultilier = 0;
    const DataContainers::EternalDamageBuffData* _data;
};

// Its value is the share of incoming damage kept.
class DamageResistBuff final : public BuffBase, public IDamageResistBuff {
public:
    explicit DamageResistBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    float GetValue() const override { return _damageResistMultilier; }

private:
    float _damageResistMultilier = 0;
    const DataContainers::DamageResistBuffData* _data;
};

class MeleeDamageBuff final : public BuffBase {
public:
    explicit MeleeDamageBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;

private:
    Engine::Ref<Gameplay::Model::MeleeBehaviourModel> _meleeBehaviourModel;
    const DataContainers::MeleeDamageBuffData* _damageBuffData;
    std::int32_t _damageValue = 0;
};

// An extra hit on everything the carrier hits.
class AdditionalDamageBuff final : public BuffBase, public IAdditionalDamageBuff {
public:
    explicit AdditionalDamageBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    void OnDamageDealt(const Gameplay::Model::AttackData& data);

private:
    const DataContainers::AdditionalDamageBuffData* _data;
    std::int32_t _level = 0;
    Engine::Ref<Gameplay::Model::DamageAgent> _caster;
};

// A heal or a hit at each activation (each tick under the tick decorator).
class ChangeHitPointValueBuff final : public BuffBase {
public:
    explicit ChangeHitPointValueBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;

private:
    void Stat(const std::string& name, float value);

    const DataContainers::ChangeHitPointValueBuffData* _data;
};

// Damage for every stretch the carrier walks (server).
class DamageByMoveDistanceBuff final : public BuffBase {
public:
    explicit DamageByMoveDistanceBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnUpdate(float deltaTime) override;

private:
    Engine::Vector3 CarrierPosition() const;
    void CheckDistance();
    void Attack(std::int32_t count);

    const DataContainers::DamageByMoveDistanceBuffData* _data;
    std::int32_t _totalDamage = 0;
    std::int32_t _damageCounter = 0;
    float _timer = 0;
    float _checkrate = 0;
    float _triggerDistance = 0;
    float _moveDistance = 0;
    std::int32_t _tickCount = 12;
    Engine::Vector3 _lastPos;
    Engine::Ref<Gameplay::Model::DamageAgent> _attackerDamageAgent;
    ModifierMessage _message;
};

// Invulnerable while active; an enemy's buff hits when it ends.
class ImmortalityBuff final : public BuffBase, public IImmortalityBuff {
public:
    explicit ImmortalityBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;

private:
    Engine::Ref<Gameplay::Model::DamageAgent> _damageAgent;
    std::uint32_t _attackerId = 0;
    const DataContainers::ImmortalityBuffData* _data;
    std::int32_t _level = 0;
};

class GodLikeBuff final : public BuffBase, public IImmortalityBuff {
public:
    explicit GodLikeBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;

private:
    Engine::Ref<Gameplay::Model::DamageAgent> _agent;
};

// The carrier's received heals are scaled by the last one registered.
class HealMultiplierBuff final : public BuffBase, public IHealMultiplier {
public:
    explicit HealMultiplierBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    float GetMultiplier() const override;

private:
    const DataContainers::HealMultiplierBuffData* _data;
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
