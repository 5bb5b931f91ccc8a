#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class AudioEmitter;
class Material;
class Renderer;
class Transform;
} // namespace Engine

namespace VT {

class Player;
class SessionAvatar;
namespace Gameplay::Model {
struct DeathData;
}

// What a projectile's object tells the creatures it hits: where its shooter stands. The projectile
// models implement it.
class IProjectileShooter {
public:
    virtual ~IProjectileShooter() = default;
    // False when the shooter is gone.
    virtual bool ShooterPosition(Engine::Vector3& position) const = 0;
};

// The common life of an ambient creature: plain and local to each peer, it waits for the scene's ring system
// and leaves once the safe circle has shrunk below a share of the level.
class ArenaCreature : public Engine::MonoBehaviour {
public:
    float _voidtideProgress = 0.4F;
    Engine::Event<void()> _onDisappear;

    // The safe radius over the level radius; 0 without a zone checker or a level.
    static float ZoneShare();

protected:
    void Start() override;
    void OnDestroy() override;
    virtual void OnRingsReady() {}
    // Once at the start and then every second until it answers true.
    virtual bool CheckVoidTideRaidus() = 0;
    // Every player created from now on, and those that exist.
    virtual void OnPlayerCreated(Player& /*player*/) {}
    // A random whole delay of 1 to 10 s before a creature leaves.
    static float LeavingDelay();

private:
    void PlayerCreated(SessionAvatar* avatar);
    Engine::Task<> Live();
};

// A creature the wandering agent walks through the scene's bindings (its triggers "Move", "Run", "Idle").
class WanderingCreature : public ArenaCreature {
public:
    // Other strings are ignored.
    void SetTrigger(const std::string& trigger);
    virtual void Move() = 0;
    virtual void Run() = 0;
    virtual void Idle() = 0;
    // Starts leaving, once.
    virtual void Disappear() = 0;

protected:
    bool CheckVoidTideRaidus() override;
};

// Follows the deaths of every player: the griffin and the beast react to deaths near them.
class DeathWatch {
public:
    using Handler = std::function<void(Player&)>;
    void Watch(Player& player);
    void Forget(Player& player);
    void Clear();
    Handler OnDeath;

private:
    struct Watched;
    std::vector<std::shared_ptr<Watched>> _watched;
};

// The griffin: hops to another spot when a player or a prop touches it, pushes props when it lands, and
// flies off once the zone is small or near.
class GriffinController : public ArenaCreature, public Engine::ITriggerCallbacks {
public:
    // The landing's blast force (a prop's body gets it over 310).
    static constexpr float PropPush = 15000.0F;
    static constexpr int MaxTargetTries = 11;

    Engine::AnimationCurve _flyCurve;
    float _speed = 5;
    Engine::Ref<Engine::Transform> _body;
    float _disappearHeight = 20;
    float _dieDetectRadius = 10;
    Engine::Event<void()> _onFly;
    Engine::Event<void()> _onGround;
    Engine::Event<void()> _onPlayerDie;
    Engine::Event<void()> OnFlyStart;
    Engine::Event<void()> OnFlyEnd;
    Engine::Event<void()> OnDisappear;
    Engine::Event<void()> OnPlayerDie;
    float _heightKoef = 0.25F;
    float _maxHeight = 3;
    float _outerRadius = 10;
    float _innerRadius = 5;
    float _minDistance = 5;

    bool IsFlying() const { return _isFly; }
    bool IsLeaving() const { return _leaving; }
    // The next hop's target, as the touch chooses it.
    Engine::Vector3 ChooseTarget();
    void Leave();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnRingsReady() override;
    bool CheckVoidTideRaidus() override;
    void OnPlayerCreated(Player& player) override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Task<> Hop(Engine::Vector3 target);
    // A straight flight; the hop raises the body by its curve and lands, the leaving switches the object off.
    Engine::Task<> Flight(Engine::Vector3 target, float speed, float delay, Engine::Event<void()>& started,
                          bool leaving);
    void Landed();

    Engine::TaskHandle _moveTask;
    Engine::TaskHandle _disappearTask;
    float _distance = 0;
    int _rayCastCount = 0;
    Engine::Vector3 _previousPosition;
    bool _isFly = false;
    bool _leaving = false;
    DeathWatch _deaths;
};

// The walking beast: walked by the wandering agent through the scene's bindings, taunts at the first death
// of a player near it, dissolves away once the zone is small.
class IndrickController : public WanderingCreature {
public:
    float _dieDetectRadius = 10;
    float _disappearDelay = 2;
    float _teleportInitialDelay = 0;
    Engine::Ref<Engine::Animator> _animator;
    std::shared_ptr<Engine::Material> _dissolveMaterial;
    Engine::Ref<Engine::Renderer> _geometry;
    Engine::Event<void()> _onLockMovement;
    Engine::Event<void()> _onUnlockMovement;
    Engine::Event<void()> _onIdle;
    Engine::Event<void()> _onRun;
    Engine::Event<void()> _onTeleportInitial;

    void Move() override;
    void Run() override;
    void Idle() override;
    void LockMovement() { _onLockMovement.Invoke(); }
    void UnlockMovement() { _onUnlockMovement.Invoke(); }
    void Disappear() override;
    void Teleport(bool value);
    void InitialTeleport() { _onTeleportInitial.Invoke(); }
    void PlayTaunt();
    bool IsLeaving() const { return _leaving; }
    // Its own copy of the dissolve material.
    const std::shared_ptr<Engine::Material>& DissolveMaterial() const { return _material; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPlayerCreated(Player& player) override;

private:
    Engine::Task<> Dissolve(float from, float to, float duration);
    Engine::Task<> TeleportTask(bool value);
    Engine::Task<> Leaving(float delay);
    Engine::Task<> Taunt();

    std::shared_ptr<Engine::Material> _material;
    DeathWatch _deaths;
    bool _leaving = false;
};

// The fire lizard: walked by the wandering agent, breathes fire at whoever shot it, and flies off once the
// zone is small.
class SalamanderController : public WanderingCreature, public Engine::ITriggerCallbacks {
public:
    static constexpr const char* _lizardSpeedParam = "lizard_run";
    static constexpr const char* _lizardFireBreatheEvent = "event:/AMBIENT/objects/fire_lizard";
    static constexpr const char* _lizardDissappearEvent = "event:/AMBIENT/objects/fire_lizard_disapp";
    static constexpr const char* _lizardWingSoundEvent = "event:/AMBIENT/objects/fire_lizard_fly";

    float _disappearDelay = 2;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::AudioEmitter> _walkingEmitter;
    Engine::Event<void()> _onLockMovement;
    Engine::Event<void()> _onUnlockMovement;
    Engine::Event<void()> _onIdle;
    Engine::Event<void()> _onRun;
    Engine::Event<void()> _onFireBreathe;

    void Move() override;
    void Run() override;
    void Idle() override;
    void IdleAction();
    void LockMovement();
    void UnlockMovement();
    void Disappear() override;
    void FireBreathe(const Engine::Vector3& position);
    bool IsBreathing() const { return _breatheAnimation.IsRunning(); }
    bool IsLeaving() const { return _leaving; }

protected:
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void WalkingSound(float speed);
    void SetSpeed(float speed);
    void PlayOneShot(const char* path) const;
    Engine::Task<> Breathe(Engine::Vector3 position);
    Engine::Task<> Leaving(float delay);

    Engine::TaskHandle _breatheAnimation;
    bool _leaving = false;
};

// Puts its object where the target is, every frame.
class FollowPosition : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Transform> _target;

protected:
    void Update() override;
};

// Turns its object steadily, degrees per second about each axis.
class RotateOverTimeByVector : public Engine::MonoBehaviour {
public:
    Engine::Vector3 _rotation;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Vector3 _currentRotation;
};

} // namespace VT
