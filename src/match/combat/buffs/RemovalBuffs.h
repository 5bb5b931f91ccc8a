#pragma once

// Buffs that end, renew or follow up their own modifier, or end other modifiers: at once, on a card use, a
// spell hit, a hit on an avatar, melee hits or damage taken; the timer restarted by melee hits; a follow-up
// when the time runs out; purges by the modifiers' nature. Ending and adding modifiers takes effect from
// the server only, so the conditions count as the server sees them.

#include "engine/core/Ref.h"
#include "match/combat/BuffBase.h"
#include "match/combat/buffs/EventBinding.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT {
class AAbilitiesBehaviour;
class Player;
} // namespace VT

namespace VT::DataContainers {
class PurgeBuffData;
class RemoveOnPlayerAttackBuffData;
class RemoveOnTakeDamageBuffData;
} // namespace VT::DataContainers

namespace VT::Gameplay::Model {
class DamageAgent;
class MeleeBehaviourModel;
} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Model::Modifiers::Experimental {

// The base of the buffs that end their own modifier.
class RemovalBuff : public BuffBase {
protected:
    using BuffBase::BuffBase;
    // On the server: removes the modifier and tells the clients (once, however many bindings fire).
    void EndModifier();
    // Ends the modifier at its next update, as if its time were up: an activation is never cut short in the
    // middle, and the clients hear of the removal after the addition.
    void EndAfterActivation();
};

// Astral for as long as it lasts, and it lasts until the modifier's next update, first application included.
class RemoveModifier final : public RemovalBuff, public IAstral {
public:
    explicit RemoveModifier(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
};

// Ends the modifier on the carrier's first hit with anything but melee.
class RemoveOnAbilityAttackBuff final : public RemovalBuff {
public:
    explicit RemoveOnAbilityAttackBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    void RemoveModifierOnAttack(const AttackData& data);

private:
    EventBinding<DamageAgent, void(const AttackData&)> _damageAgent;
};

// Ends the modifier when the carrier uses any card but the melee one.
class RemoveOnAbilityCastBuff final : public RemovalBuff {
public:
    explicit RemoveOnAbilityCastBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    void RemoveModifierOnAbilityCast(std::uint32_t casterId, std::string cardId, bool autoAimed);
    int Bindings() const { return _abilitiesBehaviour.Count(); }

private:
    EventBinding<AAbilitiesBehaviour, void(std::uint32_t, std::string, bool)> _abilitiesBehaviour;
};

// Ends the modifier after `Attacks` successful melee hits (the first when 0).
class RemoveOnMeleeAttackBuff final : public RemovalBuff {
public:
    explicit RemoveOnMeleeAttackBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    void RemoveModifierOnAttack();

private:
    EventBinding<MeleeBehaviourModel, void()> _meleeBahaviour;
    std::int32_t _successfulAttacks = 0;
    std::int32_t _attacks;
};

// Ends the modifier when the carrier hits an avatar; with OnSuccessAttack only a hit that leaves it alive.
class RemoveOnPlayerAttackBuff final : public RemovalBuff {
public:
    explicit RemoveOnPlayerAttackBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    void OnDamageDealt(const AttackData& data);
    void RemoveOnSuccessOnAttack(const AttackData& data);

private:
    using Binding = EventBinding<DamageAgent, void(const AttackData&)>;
    Binding _damageAgent;
    // With OnSuccessAttack: one binding on every other avatar of the match.
    std::vector<std::unique_ptr<Binding>> _others;
    const DataContainers::RemoveOnPlayerAttackBuffData* _data;
    Engine::Ref<Player> _player;
};

// Ends the modifier on damage of a reason in the mask, from ActivationDelay seconds after its activation.
class RemoveOnTakeDamageBuff final : public RemovalBuff {
public:
    explicit RemoveOnTakeDamageBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    void RemoveModifierOnAttacked(const AttackData& data);
    int Bindings() const { return _damageAgent.Count(); }

private:
    EventBinding<DamageAgent, void(const AttackData&)> _damageAgent;
    const DataContainers::RemoveOnTakeDamageBuffData* _data;
    float _activationTime = 0;
};

// Every successful melee hit of the carrier starts the running modifier's time again.
class ResetModifierDurationOnMeleeAttack final : public BuffBase {
public:
    explicit ResetModifierDurationOnMeleeAttack(const ModifierArgs& args);
    void ResetTime();

private:
    EventBinding<MeleeBehaviourModel, void()> _melee;
};

// Adds the follow-up modifier when its own modifier's time runs out (not when it ends earlier).
class CallModifierOnFinishBuff final : public BuffBase {
public:
    explicit CallModifierOnFinishBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnUpdate(float deltaTime) override;
    void InvokeNextModifier();

private:
    std::string _modId;
    ModifierMessage _message;
    float _timer = 0;
};

// Ends the carrier's purgable modifiers of one nature.
class PurgeBuff final : public RemovalBuff {
public:
    static constexpr const char* StasisPurgeId = "Stasispurge";
    static constexpr const char* StasisModifierId = "300025";

    explicit PurgeBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void RemoveModifiers(const ModifierMessage& message);

private:
    const DataContainers::PurgeBuffData* _data;
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
