#pragma once

// One trap of a trap card: a networked object of its own, made by its spell at start-up and reused for every
// cast. Its logic runs on the server: placed, it arms after a delay, waits for the first enemy to step on it
// (an astral one is remembered until its astral form ends), then bursts and puts the card's modifier on every
// enemy unit near it. Clients learn of each step through its calls and follow the synchronised timer.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <cstdint>
#include <vector>

namespace Engine {
class SphereCollider;
}

namespace VT::Gameplay::Model {
class DamageAgent;
}

namespace VT::Gameplay::Abilities {

class TrapAbility;

class TrapModel : public Engine::NetworkBehaviour, public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(TrapModel);

public:
    // Added to the card's radius for the burst's reach.
    static constexpr float BurstRadiusMargin = 0.5F;

    Engine::SyncVar<std::uint32_t> OwnerId;
    Engine::SyncVar<bool> IsActive;
    Engine::SyncVar<float> _timer;
    Engine::SyncVar<float> FullDuration;

    float _delayBeforeExplode = 0.5F;
    float _activationDelay = 2.0F;

    Engine::Event<void(Engine::Vector3 position, float duration)> OnCreate;
    Engine::Event<void()> OnActivate;
    Engine::Event<void(Gameplay::Model::DamageAgent* agent)> OnTrapPlayer;
    Engine::Event<void(TrapModel* trap)> OnDeactivate;

    // Server: placed, from Create until removal.
    bool IsActivated() const { return _isActivated; }
    float Timer() const { return _timer; }
    TrapAbility* GetTrapAbility() const { return _trapAbility.Get(); }
    // Server: set off, its burst pending.
    bool IsTriggered() const { return _trapTriggered; }
    // Server: the astral enemies inside the armed trap, in the order they entered.
    std::vector<Gameplay::Model::DamageAgent*> StayInTrapAgents() const;

    // Server.
    void Init(TrapAbility& trapAbility);
    void Create(Engine::Vector3 position);
    void Deactivate();

    void RpcOnCreate(Engine::Vector3 position, float duration);
    void RpcOnActivate();
    void RpcOnTrapPlayer(std::uint32_t playerNetId);
    void RpcOnDeactivate();

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    Engine::Task<> ArmRoutine();
    Engine::Task<> ActivateTrap();
    void SetOff();
    // The spell and its owner still exist: what a burst reads.
    bool OwnersPresent() const;
    void SetColliderEnabled(bool value);
    static bool IsAstralPlayer(const Gameplay::Model::DamageAgent& agent);

    Engine::Ref<TrapAbility> _trapAbility;
    Engine::Ref<Engine::SphereCollider> _collider;
    std::vector<Engine::Ref<Gameplay::Model::DamageAgent>> _stayInTrapAgents;
    Engine::TaskHandle _armRoutine;
    Engine::TaskHandle _burstRoutine;
    bool _isActivated = false;
    bool _trapTriggered = false;
};

} // namespace VT::Gameplay::Abilities
