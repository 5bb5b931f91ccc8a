#pragma once

// What every buff is (IBuffElement), the values it is built and activated with, and the buff interfaces by
// which a buff declares what it does. A kind is the type of one interface (or, in one place, a buff class).

#include "engine/math/Vector3.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace VT::DataContainers {
class BuffData;
}

namespace VT::Gameplay::Model::Modifiers::Experimental {

class Modifier;
class TickableBehaviour;

using Kind = std::type_index;
template <class... T> std::vector<Kind> KindsOf() {
    return {Kind(typeid(T))...};
}

struct ModifierMessage {
    std::uint32_t SenderId = 0;
    std::uint32_t RecieverId = 0;
    std::int32_t Level = 0;
    std::string SourceId;
    float Progress = 0;
    std::int32_t TickCounts = 0;
};

struct ModifierArgs {
    Experimental::Modifier* Modifier = nullptr;
    std::shared_ptr<const DataContainers::BuffData> Data;
    Experimental::TickableBehaviour* TickableBehaviour = nullptr;
};

class IBuffElement {
public:
    virtual ~IBuffElement() = default;
    virtual void OnActivate(const ModifierMessage& message) = 0;
    virtual void OnUpdate(float deltaTime) = 0;
    virtual void OnDeactivate() = 0;
};

// Kinds that are only counted.
class ICastDisable : public virtual IBuffElement {};
class IFearBuff : public virtual IBuffElement {};
class IMoveDisable : public virtual IBuffElement {};
class IControlDisable : public virtual IBuffElement {};
class IMeleeDisable : public virtual IBuffElement {};
class IAstral : public virtual IBuffElement {};
class ILayerChanger : public virtual IBuffElement {};
class IAdditionalDamageBuff : public virtual IBuffElement {};
class IOverloadManaBuff : public virtual IBuffElement {};
class IBlockInvisibility : public virtual IBuffElement {};
class IVitalityFFA : public virtual IBuffElement {};
class IRageFFA : public virtual IBuffElement {};
class IMysteryFFA : public virtual IBuffElement {};
class IDamageBlocker : public virtual IBuffElement {};
// Not a buff element itself: its buffs are, through BuffBase.
class IImmortalityBuff {
public:
    virtual ~IImmortalityBuff() = default;
};

// Kinds that also give values.
class IMoveSpeedBuff : public virtual IBuffElement {
public:
    virtual float GetSpeed() const = 0;
};
// A move-speed buff whose slows add up with those of the same sender (a needle slow); not a kind of its own.
class INeedleMoveSpeedBuff {
public:
    virtual ~INeedleMoveSpeedBuff() = default;
    virtual std::uint32_t SenderId() const = 0;
};
class IInvisibility : public virtual IBuffElement {
public:
    virtual bool IsBush() const = 0;
    virtual bool GetHideFromAttack() const = 0;
    virtual bool VisibleFor(std::uint32_t target) const = 0;
};
class IReflective : public virtual IBuffElement {
public:
    virtual void Reflect() = 0;
};
class IAttackReciever : public virtual IBuffElement {
public:
    virtual std::int32_t Recieve(std::uint32_t attackerId, std::int32_t damageAmount, DamageReason damageReason,
                                 const std::string& abilityName, Engine::Vector3 attackPoint) = 0;
    virtual std::int32_t GetWeight() const = 0;
};
class IDamageBuff : public virtual IBuffElement {
public:
    virtual float GetValue() const = 0;
};
class IHealIncreaseBuff : public virtual IBuffElement {
public:
    virtual float GetValue() const = 0;
};
class IShieldIncreaseBuff : public virtual IBuffElement {
public:
    virtual float GetValue() const = 0;
};
class IDamageResistBuff : public virtual IBuffElement {
public:
    virtual float GetValue() const = 0;
};
class IManaRegeneration : public virtual IBuffElement {
public:
    virtual float GetPointValue() const = 0;
    virtual float GetPercentValue() const = 0;
    virtual bool ShouldPauseRegen() const = 0;
};
class IManaCostModification : public virtual IBuffElement {
public:
    virtual std::int32_t ManaCostMod() const = 0;
};
class IHealthRegeneration : public virtual IBuffElement {
public:
    virtual std::int32_t GetPointValue() const = 0;
    virtual float GetPercentValue() const = 0;
};
class IHealMultiplier : public virtual IBuffElement {
public:
    virtual float GetMultiplier() const = 0;
};
class IDamageAbsorber : public virtual IBuffElement {
public:
    virtual std::int32_t AbsorbDamage() = 0;
    virtual std::int32_t MaxAbsorbDamage() const = 0;
    virtual std::uint32_t SenderId() const = 0;
};
class IBotAgressionBooster : public virtual IBuffElement {
public:
    virtual std::string GetId() const = 0;
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
