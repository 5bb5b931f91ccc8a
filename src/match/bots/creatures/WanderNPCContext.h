/*
 * Declares the context through which AI graphs read and steer a wandering creature, and the
 * component that supplies it. The context forwards to its Wander, while the provider finds the
 * context on its own object in Start and returns it from GetContext.
 */
#pragma once

#include "engine/ai/AIContext.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"

#include <string>
#include <vector>

namespace VT {

class Wander;

// A wandering creature's decision context: its Wander, and the list of every live creature.
class WanderNPCContext : public Engine::MonoBehaviour, public Engine::IAIContext {
    VT_REFLECTABLE(WanderNPCContext);

public:
    // Non-owning pointers: entries are added in Awake and must be erased in OnDestroy, or readers
    // would follow a dangling pointer.
    static Engine::PerWorld<std::vector<WanderNPCContext*>> Wanderers;

    // The member hides the class name inside this scope, which is why the type is written with its
    // namespace.
    Engine::Ref<VT::Wander> Wander;

    float Speed() const;
    void SetSpeed(float speed);
    Engine::Vector3 Destination() const;
    float GetIdleTime() const;
    void SetDestination(const Engine::Vector3& point);
    void Idle(const Engine::Vector3& point);
    void SetTrigger(const std::string& name);
    void Warp(const Engine::Vector3& point, float delay);
    Engine::Vector3 Position() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

// Answers the creature's context for every graph.
class WanderNPCContextProvider : public Engine::MonoBehaviour, public Engine::IContextProvider {
public:
    Engine::IAIContext* GetContext(const Engine::Uuid& graphId) override;

protected:
    void Start() override;

private:
    Engine::Ref<WanderNPCContext> _wanderNPCContext;
};

} // namespace VT
