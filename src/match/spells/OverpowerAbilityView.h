#pragma once

// The overpower spell on every peer: an effect at each elbow of the caster's model while the spell's modifier
// runs, made again for every new rig of the model and put out when the caster dies.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

namespace Engine {
class ParticleSystem;
class Transform;
} // namespace Engine

namespace VT {
class ADamageAgent;
class ARendererManager;
} // namespace VT

namespace VT::Gameplay::Abilities {

class ModifierAbilityModel;

class OverpowerAbilityView : public Engine::MonoBehaviour {
public:
    static constexpr const char* LeftElbow = "ElbowL";
    static constexpr const char* RightElbow = "ElbowR";

    // Set by the template.
    Engine::Ref<Engine::ParticleSystem> _overpowerParticleTemplate;

    Engine::ParticleSystem* LeftParticles() const { return _overpowerParticlesLeft.Get(); }
    Engine::ParticleSystem* RightParticles() const { return _overpowerParticlesRight.Get(); }

    void OnStart();
    void OnEnd();
    void OnDied(const Gameplay::Model::DeathData& data);
    void OnRigChanged(Engine::Transform* rig);
    void InstantiateOverpowerParticles(Engine::Transform& rig);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Initialize();

    Engine::Ref<ModifierAbilityModel> _ability;
    Engine::Ref<Engine::ParticleSystem> _overpowerParticlesLeft;
    Engine::Ref<Engine::ParticleSystem> _overpowerParticlesRight;
    Engine::Ref<ARendererManager> _rendererManager;
    Engine::Ref<ADamageAgent> _ownerAgent;
    bool _subscribed = false;
};

} // namespace VT::Gameplay::Abilities
