#pragma once

// The blink on every client: the vanishing (sound, the caster's "Blink" trigger, props and bushes pushed, the
// vanish effect), the arrival a moment later, a sound at every unit the wave hits and the wave's effect at
// the caster. On the caster's own client the camera holds still while the caster is away.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <string>

namespace Engine {
class ParticleSystem;
class Transform;
} // namespace Engine

namespace VT::Gameplay::Abilities {

class BlinkAbility;

class BlinkAbilityView : public Engine::MonoBehaviour {
public:
    static constexpr const char* BlinkTrigger = "Blink";
    static constexpr float PropsRadius = 2.0F;
    static constexpr float PropsForce = 21000.0F;

    // Height above a point at which the vanish and arrival effects are placed.
    float _effectYoffset = 2.0F;
    // Set by the template.
    Engine::Ref<Engine::ParticleSystem> _blinkInEffect;
    Engine::Ref<Engine::ParticleSystem> _blinkOutEffect;
    std::string _blinkInSoundEffect;
    std::string _blinkOutSoundEffect;
    std::string _blinkImpactSoundEffect;

    void InEffect(Engine::Vector3 position);
    void OutEffect(Engine::Vector3 position);
    void OnImpact(HitData hit);
    void ActivateWaveEffect();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Initialize();
    // The caster is this peer's own avatar.
    bool ControlsCaster() const;
    void SetCameraFollow(bool value) const;
    void PlayAt(Engine::ParticleSystem* effect, Engine::Vector3 position) const;
    // The sound, the props and bushes pushed and the effect (raised by the effect height) at a point the caster
    // leaves or reaches.
    void Burst(const std::string& sound, Engine::ParticleSystem* effect, Engine::Vector3 position) const;

    Engine::Ref<BlinkAbility> _blink;
    Engine::Ref<Engine::Transform> _abilityTransform;
    int _blinkHash = 0;
    bool _subscribed = false;
};

} // namespace VT::Gameplay::Abilities
