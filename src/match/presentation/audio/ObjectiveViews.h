#pragma once

// What a client shows and plays of three arena objectives whose rules live in the arena: the airdrop box (its
// hits and its shaking when nearly broken), the mana regeneration point's sounds (heard only by the local
// player standing in it) and the mana sphere's states and sounds (its hum near the local player).

#include "app/audio/AudioEvent.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/arena/ManasphereModel.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class Tweener;
} // namespace Engine

namespace VT::Gameplay::Model {
class DamageAgent;
}

namespace VT {

class Airdrop;
class ManaRegenPoint;

class AirdropView : public Engine::MonoBehaviour {
public:
    // The share of full health at and below which the box shakes.
    static constexpr float ShakeShare = 0.4F;

    Engine::Ref<Engine::GameObject> _spawnParticles;
    Engine::Ref<Engine::ParticleSystem> _impactEffect;
    Engine::Ref<Engine::GameObject> _box;
    Engine::Event<void()> _onStartSpawn;
    Engine::Event<void()> _onSpawn;
    Engine::Event<void()> _onDisable;
    Engine::Event<void()> _onDie;
    float _shakeDistance = 0.12F;
    float _shakeSpeed = 0.17F;
    Engine::Ref<Engine::ParticleSystem> _charge;
    Engine::Ref<Engine::ParticleSystem> _start;
    Engine::Ref<Engine::ParticleSystem> _area;
    Engine::Ref<Engine::ParticleSystem> _timer;

    bool Shaking() const { return _shakeTween != nullptr; }
    void DeactivateShakes();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnLanded(Airdrop* box);
    void OnSpawnInitiate(Engine::Vector3 position);
    void OnDisabled(Airdrop* box);
    void OnDestroyed();
    void OnHit(const Gameplay::Model::AttackData& data);
    void OnHealthChanged(Gameplay::Model::DamageAgent* agent, std::int32_t health);
    void Shake();
    // The fall's particles, timed to the box's fall time.
    void TimeParticles();

    Engine::Ref<Airdrop> _airdrop;
    Engine::Ref<Gameplay::Model::DamageAgent> _agent;
    std::shared_ptr<Engine::Tweener> _shakeTween;
    bool _watchingHealth = false;
    bool _subscribed = false;
};

// The point's flight from the dying player to its drop spot, along the bounce curve's height.
class ManaRegenPointView : public Engine::MonoBehaviour {
public:
    Engine::Event<void()> _onSpawnInititate;
    Engine::Event<void()> _onSpawn;
    Engine::Event<void()> _onDisable;
    Engine::Ref<Engine::GameObject> _manaRegenPointRenderer;
    Engine::AnimationCurve _bounceCurve;

    bool Flying() const { return _flying; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSpawnInitiate(Engine::Vector3 playerPosition, Engine::Vector3 spawnPosition);
    void OnSpawn() { _onSpawn.Invoke(); }
    void OnDisabled() { _onDisable.Invoke(); }

    Engine::Ref<ManaRegenPoint> _model;
    Engine::Vector3 _from;
    Engine::Vector3 _to;
    float _flightTimer = 0;
    bool _flying = false;
};

class ManaRegenPointSound : public Engine::MonoBehaviour, public Engine::ITriggerCallbacks {
public:
    Engine::Ref<ManaRegenPoint> _model;
    AudioEvent _appearSound{"event:/AMBIENT/manasphere/manaregensphere_appear"};
    AudioEvent _idleSound{"event:/AMBIENT/manasphere/manaregensphere_idle_loop"};
    AudioEvent _pickupSound{"event:/AMBIENT/manasphere/manaregensphere_pickup"};

    bool Muted() const { return _muted; }
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSpawn();
    void OnDisable();
    static bool IsLocalAvatar(const Engine::Collider& other);

    bool _muted = true;
};

class ManasphereView : public Engine::MonoBehaviour {
public:
    using State = ManasphereModel::State;
    struct AudioParameter {
        std::string Id;
        AudioEvent Event;
    };
    // The local player hears the sphere's hum within this distance.
    static constexpr float HearingDistance = 3.0F;
    static constexpr const char* MaxManaSound = "inferface_manasphere_maxmana";

    Engine::Event<void()> OnInactivate;
    Engine::Event<void()> OnLoad;
    Engine::Event<void()> OnActivate;
    Engine::Event<void()> OnCollect;
    Engine::Gradient _activeManasphereCoreGradient;
    Engine::Gradient _inActiveManasphereCoreGradient;
    Engine::Ref<Engine::SpriteRenderer> _manasphereCore;
    std::vector<AudioParameter> _audioEvents;

    State Shown() const { return _state; }
    bool IsEntered() const { return isEntered; }
    void ShowState(State state);
    // Bound to the sphere's hide: it shrinks away over 2 s and is switched off.
    void PlayHide();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> ShowWhenMatchExists();
    void OnFailed();
    void PlaySound(const std::string& id);
    void StopSound(const std::string& id);

    Engine::Ref<ManasphereModel> _model;
    State _state = State::Inactive;
    bool isEntered = false;
};

} // namespace VT
