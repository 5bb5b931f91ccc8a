#pragma once

// The hit effects of an avatar: one per kind of spell impact and one for melee hits. When the avatar takes
// damage, the effect of the damaging card's impact kind plays on it, follows it and turns to the camera.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "match/session/MatchEventRecords.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Camera;
class GameObject;
class ParticleSystem;
class Transform;
} // namespace Engine

namespace VT {

namespace DataContainers {
class WeaponCardServerData;
}
namespace Gameplay::Model {
class DamageAgent;
}

class ImpactEffect : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view ContainerName = "ImpactEffects";

    std::string _id;
    float _cooldownEffectTime = 1.0F;
    Engine::Ref<Engine::GameObject> _additionalEffect;

    const std::string& ID() const { return _id; }
    void Initialize(Engine::Transform* target);
    void Play();
    void EnableAdditionalEffect(bool value);
    bool IsPlaying() const { return _cooldownEffectTimer > 0.0F; }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    float _cooldownEffectTimer = 0;
    Engine::Ref<Engine::Transform> _targetTransform;
    Engine::Ref<Engine::Camera> _camera;
    // One scene-level container for every avatar's effects; made again after the scene that held it is gone.
    static inline Engine::PerWorld<Engine::Ref<Engine::GameObject>> _sharedContainer;
};

class ImpactEffectOperator : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view MeleeId = "Melee";
    static constexpr std::string_view MeleeAbilityId = "200045";

    std::vector<Engine::Ref<ImpactEffect>> _impactEffects;

    void Initialize(Gameplay::Model::DamageAgent* agent);
    void OnAttacked(const Gameplay::Model::AttackData& data);

protected:
    void OnDestroy() override;

private:
    ImpactEffect* Find(std::string_view id) const;

    std::vector<std::shared_ptr<DataContainers::WeaponCardServerData>> _weaponCards;
    Engine::Ref<ImpactEffect> _meleeEffect;
    Engine::Ref<Gameplay::Model::DamageAgent> _agent;
    bool _missingMeleeLogged = false;
};

} // namespace VT
