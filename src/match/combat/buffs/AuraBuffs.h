#pragma once

// Effects on other units near the carrier: an aura keeps a modifier on every suitable avatar in range and in
// sight of its centre; a collision buff fires its inner buff once at every enemy that comes within reach.
// Neither reports statuses of its own. The modifiers they give are added and removed by the server only.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "match/combat/BuffElements.h"
#include "match/combat/Modifier.h"
#include "match/combat/TickableBuff.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Transform;
}

namespace VT::DataContainers {
class AuraBuffData;
class InvokeOnCollisionData;
} // namespace VT::DataContainers

namespace VT::Gameplay::Model {
class ModifiersBehaviour;
}

namespace VT::Gameplay::Model::Modifiers::Experimental {

class AuraBuff final : public IBuffElement, public IModifierAura {
public:
    static constexpr float RangeMargin = 0.5F;
    static constexpr float SightPeriod = 0.3F;

    explicit AuraBuff(const ModifierArgs& args);
    ~AuraBuff() override;

    void OnActivate(const ModifierMessage& message) override;
    void OnUpdate(float deltaTime) override;
    void OnDeactivate() override;
    std::int32_t Level() const override { return _level; }
    std::uint32_t Owner() const override { return _owner; }
    const std::string& AbilityId() const override { return _abilityId; }

    void UpdatePosition();
    void SearchTargets();
    void UpdateVisiblePlayers();
    void UpdateVisibleTargets(float deltaTime);
    bool IsTargetInRadius(const Engine::Transform& target) const;
    bool IsPlayerVisible(const Engine::Transform& target) const;
    bool CheckTargetCondition(const ModifiersBehaviour& target) const;
    std::size_t TargetCount() const { return _targets.size(); }

private:
    struct Target {
        Engine::Ref<ModifiersBehaviour> Holder;
        OwnableBehaviour* Ownable;
    };
    bool InSightList(const Engine::Transform& target) const;
    void Release(Target& target);

    float _radius;
    int _mask;
    std::vector<Engine::Ref<Engine::Transform>> _visibleTargets;
    float _timeToUpdateVisiblePlayers = SightPeriod;
    float _elapsedTimeToUpdateVisiblePlayers = 0;
    const DataContainers::AuraBuffData* _data;
    ModifierArgs _modArg;
    std::int32_t _level = 0;
    std::uint32_t _owner = 0;
    std::string _abilityId;
    std::string ModifierId;
    Engine::Vector3 _position;
    std::vector<Target> _targets;
};

class InvokeOnCollision final : public BaseBuffDecorator {
public:
    InvokeOnCollision(std::unique_ptr<IBuffElement> buff, const ModifierArgs& args);

    void OnActivate(const ModifierMessage& message) override;
    void OnUpdate(float deltaTime) override;
    void OnDeactivate() override;
    void Collision(ModifiersBehaviour& target);
    void CheckCollisionList();

private:
    const DataContainers::InvokeOnCollisionData* _data;
    ModifierMessage _modifiersMessege;
    ModifierArgs _initialData;
    ModifiersBehaviour* _modifierBehaviour;
    std::vector<Engine::Ref<ModifiersBehaviour>> _collisionList;
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
