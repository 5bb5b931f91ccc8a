#pragma once

// The ring of force on every client: the cast sound and effect at the caster's cast point when the cast
// begins; the activation sound and effect there when the ring starts to grow, with the props and bushes
// around it thrown; both effects follow the caster until the ring stops.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <string>

namespace Engine {
class ParticleSystem;
class Transform;
} // namespace Engine

namespace VT::Gameplay::Abilities {

class AroundAbilityModel;

class AroundAbilityView : public Engine::MonoBehaviour {
public:
    // Set by the template; an empty sound id plays nothing.
    std::string _castSound;
    std::string _activateSound;
    std::string _impactSound;
    // 0: the impact sound plays as a plain one-shot.
    float _impactDuration = 0;
    Engine::Ref<Engine::ParticleSystem> castParticle;
    Engine::Ref<Engine::ParticleSystem> activateParticle;
    bool _triggerBushes = false;

    bool IsActive() const { return _activate; }

    void OnCast(CastData data);
    void OnActivate();
    void OnDeactivate();
    void OnImpact(HitData hit);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> Initialize();
    void PlayAtCastPoint(Engine::ParticleSystem* effect);
    void PlaySound(const std::string& soundId) const;

    Engine::Ref<AroundAbilityModel> _aroundAbility;
    Engine::Ref<Engine::Transform> _abilityTransform;
    float _radius = 0;
    float _force = 0;
    bool _activate = false;
    bool _subscribed = false;
};

} // namespace VT::Gameplay::Abilities
