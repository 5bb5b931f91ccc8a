#pragma once

// What the damage pipeline asks of the status effects, the cards and the dead boost of a unit. The modifier
// engine and the match's boost and card data implement these; until then the tests give stand-ins.

#include "engine/math/Vector3.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::Gameplay::Model {

// The mark of a supply box on its object: its death is always final, with no last chance.
class IAirdropBox {
public:
    virtual ~IAirdropBox() = default;
};

// The unit's attack-receiving buffs, heaviest first: each may absorb part or all of a hit. Answers what
// gets through.
class IDamageReceiver {
public:
    virtual ~IDamageReceiver() = default;
    virtual std::int32_t RecieveDamage(std::uint32_t attackerId, std::int32_t damage, DamageReason reason,
                                       const std::string& abilityName, Engine::Vector3 attackPoint) = 0;
};

// What one damage-absorbing buff can still take, and at most.
struct AbsorberState {
    std::int32_t AbsorbDamage = 0;
    std::int32_t MaxAbsorbDamage = 0;
};

// A unit's status component as damage and heals read it: implemented by the unit's modifiers behaviour.
class IDamageStatus {
public:
    virtual ~IDamageStatus() = default;
    // At least one astral status is on.
    virtual bool IsAstral() const = 0;
    // The values of the damage buffs, damage-resist buffs and heal-increase buffs, in container order; each list is
    // the status's own (read at every hit and heal), good until the next call of the same function.
    virtual const std::vector<float>& DamageBuffValues() const = 0;
    virtual const std::vector<float>& DamageResistValues() const = 0;
    virtual const std::vector<float>& HealIncreaseValues() const = 0;
    // The multiplier of the last heal-multiplier buff registered, if any.
    virtual std::optional<float> LastHealMultiplier() const = 0;
    // The modifier of that data identifier is active (an unknown one counts as not).
    virtual bool IsModifierActive(std::string_view modifierId) const = 0;
    // The sender of the first damage-absorbing buff that is active.
    virtual std::optional<std::uint32_t> AbsorberSenderId() const = 0;
    virtual bool VisibleFor(std::uint32_t netId) const = 0;
    // The damage-absorbing buffs, in order; the list is the status's own (read every frame), good until the next call.
    virtual const std::vector<AbsorberState>& Absorbers() const = 0;
    // Built at the agent's server start and again by its flush.
    virtual std::unique_ptr<IDamageReceiver> MakeReceiver() = 0;
};

// A health-regeneration effect of a unit's modifiers: points and percent of full health added to each tick.
struct RegenerationEffect {
    std::int32_t Points = 0;
    float Percent = 0;
};

// The unit's active health-regeneration effects: implemented by the unit's modifiers behaviour.
class IHealthRegenerationEffects {
public:
    virtual ~IHealthRegenerationEffects() = default;
    // The list is the effects' own (read at every regeneration tick), good until the next call.
    virtual const std::vector<RegenerationEffect>& ActiveRegenerations() const = 0;
};

// The parts of a card record an attack reads.
struct DamageCard {
    std::string Id;
    // The modifier its modifier module puts on a hit target; empty without one.
    std::string ModifierId;
    // Its knock-back module.
    bool HasRagDoll = false;
    float RageMultiplier = 1;
    Engine::Vector3 Torque;
};

// The match's card data and boosts as the pipeline reads them (one per world; unset members answer none).
struct DamageServices {
    // The card of that identifier, else the first whose name identifier is abilityName.
    std::function<std::optional<DamageCard>(const std::string& dataId, const std::string& abilityName)> FindCard;
    // The dead-boost multiplier of the avatar of that net id; 1 when unset.
    std::function<float(std::uint32_t playerNetId)> DeadBoostMultiplier;
    // The match's action log: action, target net id, caster net id, full value, applied value, reason id.
    std::function<void(const std::string& action, std::uint32_t targetId, std::uint32_t casterId, std::int32_t full,
                       std::int32_t applied, const std::string& reasonId)>
        ReportAction;

    // The arena as the safe spawn search reads it: the closing zone's current safe radius, the arena's
    // radius and offset, and whether a point lies inside the level.
    std::function<float()> SafeRadius;
    float ArenaRadius = 0;
    Engine::Vector3 LevelOffset;
    std::function<bool(Engine::Vector3)> InLevel;

    static DamageServices& Current();
};

} // namespace VT::Gameplay::Model
