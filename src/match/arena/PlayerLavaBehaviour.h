#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/tasks/Task.h"

#include <cstdint>

namespace Engine {
class AudioEmitter;
class ParticleSystem;
class Renderer;
} // namespace Engine

namespace VT {

class Player;
namespace Gameplay::Model {
class DamageAgent;
struct AttackData;
struct DeathData;
} // namespace Gameplay::Model

// Carries one avatar's in-zone state to the clients and plays that avatar's zone feedback: the burn sound
// on its owner's client, and on water arenas the particle effects where zone damage lands.
class PlayerLavaBehaviour : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(PlayerLavaBehaviour);

public:
    static constexpr const char* ClipMaskProperty = "_ClipMaskIntence";
    // The mystic effect plays on this long after a death, seconds.
    static constexpr float MysticAfterDeath = 6.7F;

    Engine::Ref<Engine::ParticleSystem> MysticWaterEffect;
    Engine::Ref<Engine::ParticleSystem> ElectricWaterEffect;
    // Its renderer's material carries the clip mask.
    Engine::Ref<Engine::Renderer> ElectricWaterRenderer;
    Engine::Ref<Engine::ParticleSystem> ElectricWaterEffectSparks;
    Engine::Ref<Engine::AudioEmitter> SoundEmitter;

    bool InLava() const { return _inLava; }
    void StopEffects();

    void RpcLavaStateChange(std::uint32_t playerId, bool inLava);
    void RpcStopEffects();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnLavaStateChange(std::uint32_t playerId, bool inLava);
    void Enter();
    void StopLocalEffects();
    // Leaving the zone, or (atDeath) handing the effects over to the death.
    void FadeOutEffects(bool atDeath);
    Engine::Task<> StopMysticLater();
    void OnDamageReceived(const Gameplay::Model::AttackData& data);
    void OnDeath(const Gameplay::Model::DeathData& data);
    void OnWin();
    void AnimateClipMask(float target, float duration);
    bool IsOwner() const;

    bool _isPlayer = false;
    Engine::Ref<Player> _player;
    bool _inLava = false;
    Engine::Ref<Gameplay::Model::DamageAgent> _damageAgent;
    bool _disableElectricEffect = false;
};

} // namespace VT
