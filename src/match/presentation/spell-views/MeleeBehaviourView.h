#pragma once

// Shows the avatar's melee swings: the swing event for the animator, the bolt flying from the avatar to its
// target with its launch, flight and impact effects and sounds, and the melee-reloaded cue for the local
// player.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class ParticleSystem;
class Transform;
} // namespace Engine

namespace VT {

class Player;

namespace Gameplay::Model {
class MeleeBehaviourModel;
}

class MeleeBehaviourView : public Engine::MonoBehaviour {
public:
    static constexpr Engine::Vector3 EMPOWERED_PROJECTILE_SIZE{1.35F, 1.0F, 1.0F};
    static constexpr float TARGET_REACHED_DISTANCE = 0.05F;
    static constexpr float STASIS_TARGET_REACHED_DISTANCE = 1.0F;

    std::string _useSound;
    std::string _hitSound;
    std::string _owerPowerHitSound;
    float _effectDelay = 0.12F;
    Engine::Ref<Engine::ParticleSystem> _projectileStartEffect;
    Engine::Ref<Engine::ParticleSystem> _projectileEffect;
    Engine::Ref<Engine::ParticleSystem> _projectileImpactEffect;
    Engine::Ref<Engine::ParticleSystem> _projectileEmpoweredImpactEffect;
    Engine::Ref<Engine::ParticleSystem> _projectileOverpowerEffect;
    Engine::Ref<Engine::ParticleSystem> _projectileOverpowerImpactEffect;

    // With the swing variant, at every swing.
    Engine::Event<void(int variant)> OnMeleeAttack;

    // A swing of the avatar's melee model (its variant and target's net id).
    void PlayAnimation(int variant, std::uint32_t target);

    // The bolt's distance to the target at which it counts as arrived.
    static float ReachOf(bool stasis) { return stasis ? STASIS_TARGET_REACHED_DISTANCE : TARGET_REACHED_DISTANCE; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void PlayReloadSound(int variant);
    Engine::Task<> Swing(int variant, std::uint32_t target);
    Engine::Task<> Fly(Engine::Ref<Player> target);
    Engine::Task<> ReloadCue();
    bool Active(std::string_view modifierId) const;
    void PlayAtView(const std::string& path);

    Engine::Ref<Player> _player;
    Engine::Ref<Gameplay::Model::MeleeBehaviourModel> _meleeBehaviourModel;
};

// Plays the system at the source's pose until it no longer plays, then stops it.
Engine::Task<> ShowEffect(Engine::Ref<Engine::ParticleSystem> effect, Engine::Ref<Engine::Transform> source);

} // namespace VT
