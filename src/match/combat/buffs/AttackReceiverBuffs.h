#pragma once

// The buffs between a hit and the carrier's health. The composite registers with the carrier and passes
// each hit through the receivers built from its record; the unit's damage receiver orders the composites.

#include "match/combat/BuffBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT::DataContainers {
class CallEffectOnAttackBuffData;
class DamageAbsorberBuffData;
class DamageReducerBuffData;
class RemoveByAttackCountBuffData;
} // namespace VT::DataContainers

namespace VT::Gameplay::Model::Modifiers::Experimental {

class AttackRecieverBuff final : public IAttackReciever {
public:
    explicit AttackRecieverBuff(const ModifierArgs& args);
    ~AttackRecieverBuff() override;

    void OnActivate(const ModifierMessage& message) override;
    void OnUpdate(float deltaTime) override;
    void OnDeactivate() override;
    std::int32_t Recieve(std::uint32_t attackerId, std::int32_t damageAmount, DamageReason damageReason,
                         const std::string& abilityName, Engine::Vector3 attackPoint) override;
    std::int32_t GetWeight() const override { return _weight; }

private:
    std::vector<std::unique_ptr<IBuffElement>> _elements;
    std::vector<IAttackReciever*> _buffList;
    ModifierArgs _data;
    std::int32_t _weight = 0;
    ModifierMessage _modifierArgs;
};

// A shield pool; the overflow of the hit that empties it goes on, and the modifier ends.
class DamageAbsorberBuff final : public BuffBase, public IAttackReciever, public IDamageAbsorber {
public:
    explicit DamageAbsorberBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    std::int32_t Recieve(std::uint32_t attackerId, std::int32_t damageAmount, DamageReason damageReason,
                         const std::string& abilityName, Engine::Vector3 attackPoint) override;
    std::int32_t GetWeight() const override { return 0; }
    std::int32_t AbsorbDamage() override { return _absorbDamage; }
    std::int32_t MaxAbsorbDamage() const override { return _maxAbsorbDamage; }
    std::uint32_t SenderId() const override { return _modifierMessage.SenderId; }
    // The pool: the base at the level times the sender's shield and rune multipliers and dead boost.
    void SetHealth(const ModifierMessage& message);
    void Remove();

private:
    std::int32_t _absorbDamage = 0;
    std::int32_t _maxAbsorbDamage = 0;
    const DataContainers::DamageAbsorberBuffData* _data;
};

class DamageBlockerBuff final : public BuffBase, public IAttackReciever, public IDamageBlocker {
public:
    explicit DamageBlockerBuff(const ModifierArgs& args);
    std::int32_t Recieve(std::uint32_t, std::int32_t, DamageReason, const std::string&, Engine::Vector3) override {
        return 0;
    }
    std::int32_t GetWeight() const override { return 1; }
};

class DamageReducerBuff final : public BuffBase, public IAttackReciever {
public:
    explicit DamageReducerBuff(const ModifierArgs& args);
    std::int32_t Recieve(std::uint32_t attackerId, std::int32_t damageAmount, DamageReason damageReason,
                         const std::string& abilityName, Engine::Vector3 attackPoint) override;
    std::int32_t GetWeight() const override { return 0; }

private:
    const DataContainers::DamageReducerBuffData* _data;
};

// Passes hits on; its status makes projectiles bounce off the carrier.
class ReflectiveBuff final : public BuffBase, public IAttackReciever, public IReflective {
public:
    explicit ReflectiveBuff(const ModifierArgs& args);
    std::int32_t Recieve(std::uint32_t, std::int32_t damageAmount, DamageReason, const std::string&,
                         Engine::Vector3) override {
        return damageAmount;
    }
    std::int32_t GetWeight() const override { return 100; }
    // Reflection is the projectiles' business: nothing calls this.
    void Reflect() override;
};

// Swallows hits and ends the modifier after a number of them; zone hits are not counted.
class RemoveByAttackCountBuff final : public BuffBase, public IAttackReciever {
public:
    explicit RemoveByAttackCountBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    std::int32_t Recieve(std::uint32_t attackerId, std::int32_t damageAmount, DamageReason damageReason,
                         const std::string& abilityName, Engine::Vector3 attackPoint) override;
    std::int32_t GetWeight() const override { return 0; }
    void Remove();

private:
    std::int32_t _hitCount = 0;
    const DataContainers::RemoveByAttackCountBuffData* _data;
};

// Puts a modifier on whoever hits the carrier with a weapon (and optionally one on the carrier).
class CallEffectOnAttackBuff final : public BuffBase, public IAttackReciever {
public:
    explicit CallEffectOnAttackBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    std::int32_t Recieve(std::uint32_t attackerId, std::int32_t damageAmount, DamageReason damageReason,
                         const std::string& abilityName, Engine::Vector3 attackPoint) override;
    std::int32_t GetWeight() const override { return 0; }

private:
    std::string _modId;
    ModifierMessage _message;
    const DataContainers::CallEffectOnAttackBuffData* data;
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
