#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

namespace VT {

// Keeps the object's collider from colliding with remotely driven avatars: once the fight begins, every
// avatar this peer does not control, bots aside, ignores it. Repeated at each switch-on.
class DisableColliderOnClients : public Engine::MonoBehaviour {
protected:
    void OnEnable() override;

private:
    Engine::Task<> ExcludeRemoteAvatars();
};

// Takes client-only objects off a dedicated server.
class DisableObjectOnServerAtStartup : public Engine::MonoBehaviour {
protected:
    void Start() override;
};

// Turns a trigger zone into enter and exit events for players, on peers that have a local player.
class OnPlayerNearTrigger : public Engine::MonoBehaviour, public Engine::ITriggerCallbacks {
public:
    bool _onlyLocalPlayer = true;
    Engine::Event<void()> OnEnter;
    Engine::Event<void()> OnExit;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    bool Counts(const Engine::Collider& other) const;
};

// On an animation state: leaving it clears the damage triggers set during it, so none fires after it.
class DamageTriggersReset : public Engine::StateMachineBehaviour {
public:
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    bool _initialized = false;
    int _damageTaken = 0;
    int _bigDamage = 0;
    int _pushDamage = 0;
};

} // namespace VT
