#pragma once

// The bots' graph actions that choose where the bot goes: each finds one point and writes it into
// BotMovement.Target (which ignores a point within StoppingDistance of the current one). An action that
// finds nothing leaves the target as it was. None keeps per-bot state.

#include "engine/ai/ContextualScorer.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"

#include <vector>

namespace Engine {
class AITypeRegistry;
}

namespace VT {

// Registers every action below under its type name.
void RegisterMoveTargetActions(Engine::AITypeRegistry& types);

#define VT_MOVE_TARGET_ACTION(Name)                                                                                    \
    class Name final : public Engine::AIAction {                                                                       \
        VT_REFLECTABLE(Name);                                                                                          \
                                                                                                                       \
    public:                                                                                                            \
        void Execute(Engine::IAIContext& context) override;                                                            \
    }

VT_MOVE_TARGET_ACTION(SetSelfAsMoveTarget);
VT_MOVE_TARGET_ACTION(SetAttackTargetAsMoveTarget);
VT_MOVE_TARGET_ACTION(SetClosestEnemyAsMoveTarget);
VT_MOVE_TARGET_ACTION(SetLowestHPEnemyAsMoveTarget);
VT_MOVE_TARGET_ACTION(SetRandomLocationAsMoveTarget);
VT_MOVE_TARGET_ACTION(SetClosestAllyAsMoveTarget);
VT_MOVE_TARGET_ACTION(SetClosestBushesAsMoveTarget);
VT_MOVE_TARGET_ACTION(SetClosestManaPointAsMoveTarget);
VT_MOVE_TARGET_ACTION(SetClosestManaSphereAsMoveTarget);
VT_MOVE_TARGET_ACTION(SetReadyAirdropAsMoveTarget);
// The closest rune of the scene, at the bot's own height.
VT_MOVE_TARGET_ACTION(SetClosestRuneAsMoveTarget);
VT_MOVE_TARGET_ACTION(GoToHealthPack);
VT_MOVE_TARGET_ACTION(SetRandomMoveTarget);
VT_MOVE_TARGET_ACTION(GetInCoverFromClosestEnemy);
VT_MOVE_TARGET_ACTION(RunAwayFromClosestEnemy);
// 4 m out of the closest live danger zone of another team, along the zone's way to flee; unlocks movement.
VT_MOVE_TARGET_ACTION(RunAwayFromAvoidanceTarget);
// Locks movement for the rest of the bot's curse; without the curse it does nothing.
VT_MOVE_TARGET_ACTION(LockMovementForCurseDuration);
// Placeholders of the graphs: they do nothing.
VT_MOVE_TARGET_ACTION(RunAwayFromRedZone);
VT_MOVE_TARGET_ACTION(SetClosestEnemyAsAttackTarget);
VT_MOVE_TARGET_ACTION(SetLowestHPEnemyAsAttackTarget);

#undef VT_MOVE_TARGET_ACTION

class GoToCenter final : public Engine::AIAction {
    VT_REFLECTABLE(GoToCenter);

public:
    void Execute(Engine::IAIContext& context) override;
    float _maxOffset = 0.0F;
};

class GoToRandomDestinationInTheCircle final : public Engine::AIAction {
    VT_REFLECTABLE(GoToRandomDestinationInTheCircle);

public:
    void Execute(Engine::IAIContext& context) override;
    float _radius = 5.0F;
    Engine::Vector3 _centerPosition;
};

class GoToRandomDestinationInNearCircle final : public Engine::AIAction {
    VT_REFLECTABLE(GoToRandomDestinationInNearCircle);

public:
    void Execute(Engine::IAIContext& context) override;
    float _radius = 5.0F;
    std::vector<Engine::Vector3> _positions;
};

class GoToRandomDestinationInTheRing final : public Engine::AIAction {
    VT_REFLECTABLE(GoToRandomDestinationInTheRing);

public:
    void Execute(Engine::IAIContext& context) override;
    float _minDistance = 17.0F;
    float _maxDistance = 25.0F;
};

} // namespace VT
