#pragma once

// The ice path: a wave runs along the ground and a path volume grows behind it from the launch point at the
// wave's speed. Every enemy the wave or the path touches is struck once per cast (the card's damage and
// modifiers, no push); the wave passes through enemies, and the path keeps striking newcomers for five
// seconds after the wave has stopped. Enemy avatars that cross the path in astral form are struck as soon
// as that form ends while they are still on it.

#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "match/spells/projectiles/ProjectileModel.h"

#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT::Gameplay::Abilities {

class IcePathProjectileModel : public ProjectileModel {
    VT_NETWORK_CLASS(IcePathProjectileModel);

public:
    // After the wave stops, the path stays this long before its vanishing sound, then this long more.
    static constexpr float PathStay = 4.0F;
    static constexpr float PathFade = 1.0F;

    Engine::Event<void()> OnWaveDestroyed;
    Engine::Event<void()> OnPlayDestroySound;

    // Template nodes: the path's root (detached at start-up so the path stays where it was laid), its trigger
    // volume (whose children carry the trigger relay), the wave's visible part and the path's effect.
    Engine::Ref<Engine::Transform> _icePathParent;
    Engine::Ref<Engine::Transform> _icePathTrigger;
    Engine::Ref<Engine::GameObject> _projectile;
    Engine::Ref<Engine::Transform> _particleTransform;

    bool CanBeReflected() const override { return false; }
    float PathSize() const { return _pathSize; }
    bool IsMoving() const { return _isMoving; }

    void OnPathTriggered(Engine::Collider* other);
    void OnPathTriggerExit(Engine::Collider* other);

protected:
    void Initialize() override;
    void Reset() override;
    void OnShoot(Engine::Vector3 position, Engine::Vector3 direction) override;
    void OnReachedMaxDistance() override;
    std::optional<Engine::Task<>> BeforeDestroy() override;
    void OnAttack(Gameplay::Model::DamageAgent& attacked, std::int32_t damage, bool push, bool destroy) override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> StopWave();
    void WalkStayingAgents();

    bool _isMoving = false;
    std::vector<Engine::Ref<Gameplay::Model::DamageAgent>> _hitList;
    float _pathSize = 1.0F;
    std::vector<Engine::Ref<Gameplay::Model::DamageAgent>> _stayInPathAgents;
    bool _relaySubscribed = false;
};

} // namespace VT::Gameplay::Abilities
