#pragma once

// The modifier spells with a behaviour of their own while their modifier lasts: haste and movement taunt
// (contact damage, once per unit and cast), heal (an area heal when its channel ran its whole course), ice
// prison (no invisibility, then a heal), invisibility (breaks the life drains on the caster), mana totem
// (extra damage after the next card) and purify (its effect follows the caster).

#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "match/combat/VisibilityBuffs.h"
#include "match/session/MatchEventRecords.h"
#include "match/spells/ModifierAbilityModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT::DataContainers {
class HealingDataModule;
class MovementTauntDataModule;
} // namespace VT::DataContainers

namespace VT::Gameplay::Abilities {

// Contact damage dealt by a unit for a while: every enemy unit within reach is damaged once per cast; the
// handled owner ids (the caster's from the start) are forgotten when the time runs out.
class ContactDamageState {
public:
    ContactDamageState() {
        _collisionList.reserve(HandledRoom);
        _agentsRoom.reserve(AgentsRoom);
    }
    bool Active() const { return _active; }
    float Timer() const { return _timer; }
    // The handled owner ids, in order.
    const std::vector<std::uint32_t>& CollisionList() const { return _collisionList; }
    void Arm(float duration, std::uint32_t ownerId);
    // Each unit not yet handled and within the radius of the centre: `hit` (its agent) unless its owner is on
    // `friendOf`'s team; then it is handled.
    template <class Hit>
    void Step(Engine::Vector3 centre, float radius, std::uint32_t friendOf, float deltaTime, Hit&& hit);

private:
    bool _active = false;
    float _timer = 0;
    void Handle(std::uint32_t ownerId);
    // A cast handles a few owners: a sorted list with room for a full arena's never allocates in a fight.
    static constexpr std::size_t HandledRoom = 16;
    // The arena's damageable units: the avatars, and the boxes and creatures among them.
    static constexpr std::size_t AgentsRoom = 32;
    std::vector<std::uint32_t> _collisionList;
    std::vector<Engine::Ref<Gameplay::Model::DamageAgent>> _agentsRoom; // Step's copy of the agents, kept between steps
};

class HasteAbility : public ModifierAbilityModel {
    VT_NETWORK_CLASS(HasteAbility);

public:
    // The contact radius (template).
    float _collisionRadius = 1.0F;
    const ContactDamageState& Contact() const { return _contact; }

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;

protected:
    void Update() override;

private:
    ContactDamageState _contact;
};

class MovementTauntAbility : public ModifierAbilityModel {
    VT_NETWORK_CLASS(MovementTauntAbility);

public:
    const ContactDamageState& Contact() const { return _contact; }
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;

protected:
    Engine::Task<> Initialize() override;
    void Update() override;

private:
    const DataContainers::MovementTauntDataModule* _tauntData = nullptr;
    std::string _tauntModifierId;
    ContactDamageState _contact;
};

class HealAbility : public ModifierAbilityModel {
    VT_NETWORK_CLASS(HealAbility);

public:
    static constexpr const char* HealModifier = "300015";
    Engine::Event<void()> OnAfterSerialize;
    // The heal radius (template).
    float _radius = 3.0F;

    void OnModifierStart(Modifier* mod, bool isAlly) override;
    void OnModifierEnd(Modifier* mod) override;

protected:
    Engine::Task<> Initialize() override;

private:
    float _duration = 0;
    double _time = 0;
};

class IcePrisonAbility : public ModifierAbilityModel {
    VT_NETWORK_CLASS(IcePrisonAbility);

public:
    void OnModifierStart(Modifier* mod, bool isAlly) override;
    void OnModifierEnd(Modifier* mod) override;

protected:
    Engine::Task<> Initialize() override;

private:
    const DataContainers::HealingDataModule* _healingData = nullptr;
    Gameplay::Model::Modifiers::Experimental::BlockInvisibleBuff _buff;
    bool _blocking = false;
};

class InvisibilityAbility : public ModifierAbilityModel {
    VT_NETWORK_CLASS(InvisibilityAbility);

public:
    void OnModifierStart(Modifier* mod, bool isAlly) override;
    void OnModifierEnd(Modifier* mod) override;

private:
    void MoveToModel();
};

class ManaTotemAbilityModel : public ModifierAbilityModel {
    VT_NETWORK_CLASS(ManaTotemAbilityModel);

public:
    static constexpr std::int32_t ExtraDamage = 30;
    void OnModifierStart(Modifier* mod, bool isAlly) override;

private:
    Engine::Task<> Process();
};

class PurifyAbility : public ModifierAbilityModel {
    VT_NETWORK_CLASS(PurifyAbility);

public:
    bool IsActiveEffect() const { return _isActiveEffect; }
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    void OnModifierEnd(Modifier* mod) override;
    void RpcOnModifierCast();

protected:
    void Update() override;

private:
    bool _isActiveEffect = false;
};

} // namespace VT::Gameplay::Abilities
