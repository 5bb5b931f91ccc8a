/*
 * Declares buffs that are each two things at once: a BuffBase, switched on and off by OnActivate
 * and OnDeactivate, and one or more small interfaces through which other components read the
 * current numbers. The getters only return stored fields or constants, so they cost nothing to
 * poll and change only when an activation or deactivation runs. Plain and eternal variants share
 * the same interface and differ in whether values are replaced or accumulated.
 */
#pragma once

// Buffs that feed health and mana regeneration and the mana price of cards. They only publish numbers; the
// regeneration and mana components add up whatever is registered.

#include "match/combat/BuffBase.h"

#include <cstdint>

namespace VT::DataContainers {
// Forward declarations are enough because the buffs hold only pointers to these records; the
// source file includes the full types.
class EternalHealRegenerationBuffData;
class EternalManaRegenerationBuffData;
class HealRegenerationBuffData;
class ManaCostModifierBuffData;
class ManaRegenerationBuffData;
} // namespace VT::DataContainers

namespace VT::Gameplay::Model::Modifiers::Experimental {

// Recomputed at each activation, zeroed at the end.
class HealRegenerationBuff final : public BuffBase, public IHealthRegeneration, public IVitalityFFA {
public:
    explicit HealRegenerationBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    // Health points are whole numbers, whereas the mana buffs below return fractions.
    std::int32_t GetPointValue() const override { return _healingPointValue; }
    float GetPercentValue() const override { return _healingPercentValue; }

private:
    // A plain pointer, not owned. It is set in the constructor and read again at every activation,
    // so the record must outlive the buff.
    const DataContainers::HealRegenerationBuffData* _healRegenerationBuffData;
    // Zero until the first activation and again after a deactivation.
    float _healingPercentValue = 0;
    std::int32_t _healingPointValue = 0;
};

// Grows with every activation of the same object and keeps its values.
class EternalHealRegenerationBuff final : public BuffBase, public IHealthRegeneration {
public:
    explicit EternalHealRegenerationBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    std::int32_t GetPointValue() const override { return _healingPointValue; }
    float GetPercentValue() const override { return _healingPercentValue; }

private:
    const DataContainers::EternalHealRegenerationBuffData* _healRegenerationBuffData;
    // Running sums over all activations of this object. Nothing here sets them back to zero, so
    // only a new object starts afresh.
    float _healingPercentValue = 0;
    std::int32_t _healingPointValue = 0;
};

// The mana counterpart of HealRegenerationBuff: values are replaced at each activation and zeroed
// at the end.
class ManaRegenerationBuff final : public BuffBase, public IManaRegeneration, public IMysteryFFA {
public:
    explicit ManaRegenerationBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    float GetPointValue() const override { return _manaRegenPointValue; }
    float GetPercentValue() const override { return _manaRegenPercentValue; }
    // This buff only contributes numbers and never asks for regeneration to stop; OverloadManaBuff
    // is the one that answers true.
    bool ShouldPauseRegen() const override { return false; }

private:
    const DataContainers::ManaRegenerationBuffData* _healRegenerationBuffData;
    float _manaRegenPercentValue = 0;
    float _manaRegenPointValue = 0;
};

// Accumulates like EternalHealRegenerationBuff. It is not an IMysteryFFA, so code that looks for
// that interface finds only the plain variant.
class EternalManaRegenerationBuff final : public BuffBase, public IManaRegeneration {
public:
    explicit EternalManaRegenerationBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    float GetPointValue() const override { return _manaRegenPointValue; }
    float GetPercentValue() const override { return _manaRegenPercentValue; }
    bool ShouldPauseRegen() const override { return false; }

private:
    const DataContainers::EternalManaRegenerationBuffData* _healRegenerationBuffData;
    float _manaRegenPercentValue = 0;
    float _manaRegenPointValue = 0;
};

// Fills the mana at once and pauses its regeneration while it lasts.
class OverloadManaBuff final : public BuffBase, public IOverloadManaBuff, public IManaRegeneration {
public:
    explicit OverloadManaBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    // Zero in both getters keeps this buff neutral when the registered values are added up; its
    // whole effect is the pause flag.
    float GetPointValue() const override { return 0; }
    float GetPercentValue() const override { return 0; }
    bool ShouldPauseRegen() const override { return true; }
};

// Publishes one whole number per level for the mana price. Reactivation replaces it.
class ManaCostModifierBuff final : public BuffBase, public IManaCostModification {
public:
    explicit ManaCostModifierBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    std::int32_t ManaCostMod() const override { return _manaCostModifier; }

private:
    const DataContainers::ManaCostModifierBuffData* _manaCostModifierData;
    // Keeps its last value after a deactivation, so it is meaningful only while the buff is
    // registered.
    std::int32_t _manaCostModifier = 0;
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
