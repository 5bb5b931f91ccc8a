/*
 * Declares the conditions and steps that a wandering creature's graph is built from. Each type
 * overrides one method, Score or Execute, and is handed the creature's context with the call. The
 * data members are tuning values with defaults, not per-creature state; things that change over
 * time, such as idle seconds or a pending warp, live in Wander, and the probe scores live in
 * Influence.
 */
#pragma once

// The wandering creatures' graph scorers and actions (context WanderNPCContext). A scorer answers its
// `score` when its condition holds and 0 otherwise; an action only asks the creature's Wander for a step.

#include "engine/ai/ContextualScorer.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace Engine {
class AITypeRegistry;
}

namespace VT {

// Registers every scorer and action below under its type name.
void RegisterCreatureDecisions(Engine::AITypeRegistry& types);

// Wander adds to its idle time in frames where the agent's speed is 0.1 or less and zeroes it in a
// faster frame. Its ResetIdleTimer sets 100 seconds rather than zero, far above the default target
// here.
class IsIdlingForTime final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsIdlingForTime);

public:
    float Score(Engine::IAIContext& context) override;
    float _targetTime = 3.0F;
};

class IsNearCurrentDestination final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNearCurrentDestination);

public:
    float Score(Engine::IAIContext& context) override;
    float _distance = 2.0F;
};

class IsNearOtherWanderer final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNearOtherWanderer);

public:
    float Score(Engine::IAIContext& context) override;
    float _distance = 5.0F;
};

class IsNearPlayer final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNearPlayer);

public:
    float Score(Engine::IAIContext& context) override;
    // Zero by default, unlike the 2 and 5 of the distance scorers above, so set it explicitly when
    // the scorer is used.
    float _distance = 0.0F;
};

// With the default share of 0.4, a level of radius 50 puts the threshold at a safe circle of
// radius 20.
class IsNeedEscape final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsNeedEscape);

public:
    float Score(Engine::IAIContext& context) override;
    // The share of the level's radius the safe circle has shrunk below.
    float _voidtideProgress = 0.4F;
};

class IsWandererInLava final : public Engine::ContextualScorer {
    VT_REFLECTABLE(IsWandererInLava);

public:
    float Score(Engine::IAIContext& context) override;
    float _offset = 0.0F;
};

// Holds when the influence map has no probe to offer the creature.
class HasNoSafeProbe final : public Engine::ContextualScorer {
    VT_REFLECTABLE(HasNoSafeProbe);

public:
    float Score(Engine::IAIContext& context) override;
};

// Wander::Burrow only starts a delay of whole seconds, so OnBurrow fires well after the decision
// was taken.
class Burrow final : public Engine::AIAction {
    VT_REFLECTABLE(Burrow);

public:
    void Execute(Engine::IAIContext& context) override;
};

class SetSelfAsDestination final : public Engine::AIAction {
    VT_REFLECTABLE(SetSelfAsDestination);

public:
    void Execute(Engine::IAIContext& context) override;
};

class SetWanderTrigger final : public Engine::AIAction {
    VT_REFLECTABLE(SetWanderTrigger);

public:
    void Execute(Engine::IAIContext& context) override;
    std::string _trigger;
};

// A speed handed to Wander does not last: at the default decay of 0.25 per second, a speed of 3 is
// gone after 12 seconds.
class SetNavMeshAgentSpeed final : public Engine::AIAction {
    VT_REFLECTABLE(SetNavMeshAgentSpeed);

public:
    void Execute(Engine::IAIContext& context) override;
    float _speed = 0.0F;
};

class GoToRandomDestinationInsideCircle final : public Engine::AIAction {
    VT_REFLECTABLE(GoToRandomDestinationInsideCircle);

public:
    void Execute(Engine::IAIContext& context) override;
    float _maxDistance = 25.0F;
};

class GoToSafeZoneOnMap final : public Engine::AIAction {
    VT_REFLECTABLE(GoToSafeZoneOnMap);

public:
    void Execute(Engine::IAIContext& context) override;
    float _maxDistance = 25.0F;
    float _circleOffset = 0.0F;
    float _speed = 0.0F;
};

class MoveAwayFromClosestWanderer final : public Engine::AIAction {
    VT_REFLECTABLE(MoveAwayFromClosestWanderer);

public:
    void Execute(Engine::IAIContext& context) override;
    float _distance = 8.0F;
};

// Wander ignores a second warp while one is pending, so repeating the request neither restarts the
// delay nor changes the target.
class WarpToRandomPositionInsideSafeZone final : public Engine::AIAction {
    VT_REFLECTABLE(WarpToRandomPositionInsideSafeZone);

public:
    void Execute(Engine::IAIContext& context) override;
    float _maxDistance = 25.0F;
    float _delay = 0.0F;
};

class GoToRandomProbe final : public Engine::AIAction {
    VT_REFLECTABLE(GoToRandomProbe);

public:
    void Execute(Engine::IAIContext& context) override;
    float _maxOffset = 5.0F;
};

class GoToSafestProbe final : public Engine::AIAction {
    VT_REFLECTABLE(GoToSafestProbe);

public:
    void Execute(Engine::IAIContext& context) override;
    float _maxOffset = 5.0F;
};

} // namespace VT
