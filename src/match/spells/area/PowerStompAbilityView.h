#pragma once

// The power stomp on every client: the shake where the cast starts, a spike under the thrown unit and a
// ground trail running from the caster to it over the pre-throw delay with its sounds, and, on the thrown
// player's own client, the camera held at the unit's height until the throw ends.

#include "engine/audio/AudioSystem.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"
#include "match/spells/AbilityView.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class ParticleSystem;
}

namespace VT::DataContainers {
class PowerStompDataModule;
}

namespace VT::Gameplay::Abilities {

class PowerStompAbilityModel;

class PowerStompAbilityView : public Engine::MonoBehaviour {
public:
    static constexpr float SpikeHeight = 0.1F;
    static constexpr float TrailHeight = 0.25F;

    // Set by the template.
    Engine::Ref<Engine::ParticleSystem> _trailParticleTemplate;
    Engine::Ref<Engine::ParticleSystem> _spikeParticleTemplate;
    Engine::Ref<Engine::ParticleSystem> _shakeStartParticle;
    std::string _castSoundId;
    std::string _impactSoundId;

    void ShakeStart(CastData data);
    void SpawnSpike(std::uint32_t unitId);
    // The local player's camera holds the thrown unit's height (only when that unit is the local player).
    static void FreezeCameraY(std::uint32_t unitId);
    static void UnfreezeCameraY(std::uint32_t unitId);
    void PlayCastSound(Engine::ParticleSystem& trail);
    void StopCastSound();
    void PlayImpactSound(Engine::ParticleSystem& trail);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Initialize();
    Engine::Task<> ShowAndDispose(Engine::ParticleSystem& particle, Engine::Vector3 position, Engine::Vector3 lookAt);
    Engine::Task<> ShowPooled(ObjectPool<Engine::ParticleSystem>* pool, Engine::Vector3 position,
                              Engine::Vector3 lookAt);
    Engine::Task<> Trail(Engine::Vector3 start, Engine::Vector3 end);

    Engine::EventInstance _castSound;
    Engine::EventInstance _impactSound;
    std::unique_ptr<ObjectPool<Engine::ParticleSystem>> _spikePool;
    std::unique_ptr<ObjectPool<Engine::ParticleSystem>> _trailPool;
    Engine::Ref<PowerStompAbilityModel> _ability;
    const DataContainers::PowerStompDataModule* _data = nullptr;
    bool _subscribed = false;
};

} // namespace VT::Gameplay::Abilities
