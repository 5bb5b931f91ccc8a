#pragma once

// The roots: after the card's delay the spell object at the aimed spot is a live area for the card's
// duration. Enemy players standing in it (seen through a box collider) carry the card's modifier until they
// leave; every enemy unit within its reach takes the card's damage `tickCount` times over the duration, and
// where two areas overlap only the stronger one damages.

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/spells/AbilityModel.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Engine {
class CapsuleCollider;
}

namespace VT::DataContainers {
class ModifierDataModule;
}

namespace VT::Gameplay::Abilities {

class RootsAbility : public AbilityModel, public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(RootsAbility);

public:
    static constexpr const char* StasisModifier = "300057";

    Engine::Event<void(Engine::Vector3 position)> OnShow;
    Engine::Event<void(Engine::Vector3 position)> OnAttack;
    std::int32_t tickCount = 11;

    bool IsActive() const { return _isActive; }
    float ActiveTimer() const { return _activeTimer; }
    // Damage dealt to each unit in the current area (reported and emptied when it ends).
    const std::map<std::uint32_t, std::int32_t>& Stats() const { return _stats; }

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    void Disable();
    bool TargetIsAvailable(const Gameplay::Model::DamageAgent& agent) const;
    bool TargetInAbilityRadius(const Gameplay::Model::DamageAgent& agent) const;
    void AttackTarget(Gameplay::Model::DamageAgent& agent);
    void Tick();

    void OnTriggerEnter(Engine::Collider& other) override { Touching(other); }
    void OnTriggerStay(Engine::Collider& other) override { Touching(other); }
    void OnTriggerExit(Engine::Collider& other) override;

    void RpcShow(Engine::Vector3 targetPosition);
    void RpcOnAttack(Engine::Vector3 position);

protected:
    void Awake() override;
    Engine::Task<> Initialize() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> Initial();
    Engine::Task<> Ticks();
    void Touching(Engine::Collider& other);
    float Duration();
    void SendStats();
    void ClearModifiers();

    Engine::Ref<Engine::CapsuleCollider> _collider;
    bool _isActive = false;
    Engine::TaskHandle _initialRoutine;
    Engine::TaskHandle _tickRoutine;
    float _activeTimer = 0;
    float _activatedTime = 0;
    std::map<std::uint32_t, std::int32_t> _stats;
    std::vector<Engine::Ref<RootsAbility>> _collidedRootsAbilities;
    const DataContainers::ModifierDataModule* _modifierData = nullptr;
    std::vector<Engine::Ref<VT::Player>> _playersInRadius;
};

} // namespace VT::Gameplay::Abilities
