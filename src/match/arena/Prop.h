#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Animator;
class Collider;
class MeshCollider;
class PhysicsWorld;
class Rigidbody;
} // namespace Engine

namespace VT {

namespace DataContainers {
class PropsServerData;
}
namespace Gameplay::Model {
class DamageAgent;
struct AttackData;
struct DeathData;
} // namespace Gameplay::Model

// A loose prop: breaks free at its first collision, and sinks and vanishes once the ground under it is lava.
// Each peer runs its own.
class Prop : public Engine::MonoBehaviour, public Engine::ICollisionCallbacks {
public:
    static constexpr const char* LavaTag = "Lava";

    Engine::Ref<Engine::MeshCollider> meshCollider;
    Engine::Ref<Engine::Rigidbody> Rigidbody;
    bool lavaRayCast = true;
    bool broken = false;
    // The "Ground" layer only.
    int layerMask = 0;
    float timeDrowning = 5;
    float speedDrowing = 0.1F;

    // Breaks the prop free; once.
    virtual void Break();

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Engine::Task<> Drown();
    // The ground collider under a ray from there, kept while the ground and the prop stand as they were.
    Engine::Collider* GroundUnder(const Engine::Vector3& from);

    Engine::PhysicsWorld* _groundWorld = nullptr; // none until the first ray
    std::uint64_t _groundStamp = 0;
    Engine::Vector3 _groundFrom;
    int _groundMask = 0;
    Engine::Ref<Engine::Collider> _ground;
};

// A destructible prop in a match: health from its record, and its destruction played on every peer.
class PropsAnimationNetwork : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(PropsAnimationNetwork);

public:
    static constexpr const char* DieTrigger = "Die";

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Gameplay::Model::DamageAgent> _damageAgent;
    Engine::Ref<Engine::Collider> _collider;
    std::shared_ptr<DataContainers::PropsServerData> _data;
    Engine::Event<void()> OnAttacked;

    void PlayDestruct();
    void Attacked() { OnAttacked.Invoke(); }
    void OnBattlegroundReset();

    // No client owns a prop, so the networking layer refuses this from every client.
    void CmdPlayDestruct();
    void RpcPlayDestruct();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnDamageReceived(const Gameplay::Model::AttackData& data);
    void OnDied(const Gameplay::Model::DeathData& data);
};

} // namespace VT
