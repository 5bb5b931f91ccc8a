#pragma once

// The ring of force around the caster: after the card's delay a sphere trigger grows from nothing to the
// card's radius around the cast point, and every enemy unit it reaches is damaged once and pushed outward.

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/spells/AbilityModel.h"

namespace Engine {
class SphereCollider;
}

namespace VT::DataContainers {
class PhysicsDataModule;
}

namespace VT::Gameplay::Abilities {

class AroundAbilityModel : public AbilityModel, public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(AroundAbilityModel);

public:
    Engine::Event<void()> OnActivate;
    Engine::Event<void()> OnDeactivate;
    // How long the ring follows the caster from the start of the cast (template).
    float _followTime = 1.0F;

    bool Hit() const { return _hit; }
    void SetActive(bool value);
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool aimmed) override;
    Engine::Task<> FollowCaster(float duration);
    void OnAgentHit(Gameplay::Model::DamageAgent& damageAgent, Engine::Vector3 impactPoint) override;
    void OnTriggerEnter(Engine::Collider& other) override;

    void RpcOnActivate();
    void RpcOnDeactivate();

protected:
    void Awake() override;
    Engine::Task<> Initialize() override;

private:
    Engine::Ref<Engine::SphereCollider> _collider;
    const DataContainers::PhysicsDataModule* _physicsData = nullptr;
    bool _hit = false;
};

} // namespace VT::Gameplay::Abilities
