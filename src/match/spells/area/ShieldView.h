#pragma once

// The shield's look on every peer: the barrier's cracks follow its health (the shared material's "_Crack",
// 0 at full health down to -1 at none), its looping sound plays while it stands, and the callbacks set in the
// template run when it rises, takes a hit and drops.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <memory>

namespace Engine {
class AudioEmitter;
class Material;
class ParticleSystem;
} // namespace Engine

namespace VT::Gameplay::Abilities {

class ShieldAbility;

class ShieldView : public Engine::MonoBehaviour {
public:
    static constexpr const char* CrackProperty = "_Crack";

    // Set by the template.
    Engine::Ref<ShieldAbility> _shieldAbility;
    Engine::Ref<Engine::ParticleSystem> _crackMaterialHolder;
    Engine::Ref<Engine::AudioEmitter> _shieldEmitter;
    Engine::Event<void()> OnStart;
    Engine::Event<void()> OnEnd;
    Engine::Event<void()> OnImpact;

    // The cracks shown now (0 without the material).
    float Crack() const;

    void ActivateShield(Engine::Vector3 direction);
    void DeactivateShield();
    void OnTakeDamage();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Initialise();
    void SetCrack(float value);
    void StartSound();
    void StopSound();

    std::shared_ptr<Engine::Material> _crackMaterial;
    bool _subscribed = false;
};

} // namespace VT::Gameplay::Abilities
