/*
 * Gives wandering creatures the scorers that judge their situation and the actions that respond to
 * it. A scorer returns its configured score when its condition holds and 0 otherwise; an action
 * moves, warps, burrows or triggers the creature through its WanderNPCContext. Both read
 * scene-wide state: the list of wanderers, the living players, the lava checker, the level
 * configurator and the influence map. A missing source is handled per decision: the lava scorers
 * give 0, while HasNoSafeProbe treats a missing influence map as a yes.
 */
#include "match/bots/creatures/CreatureDecisions.h"

#include "engine/ai/AITypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/bots/BotGeometry.h"
#include "match/bots/behaviours/BotSession.h"
#include "match/bots/creatures/Influence.h"
#include "match/bots/creatures/Wander.h"
#include "match/bots/creatures/WanderNPCContext.h"
#include "match/session/Player.h"

namespace VT {
namespace {

using Engine::Vector3;

// Unchecked cast: these decisions belong only in graphs that run on a WanderNPCContext.
WanderNPCContext& Creature(Engine::IAIContext& context) {
    return static_cast<WanderNPCContext&>(context);
}

float When(bool holds, float score) {
    return holds ? score : 0.0F;
}

// A configurator that exists may not be configured yet, so the lava scorers wait for both before
// they use the level's radius or centre.
bool LevelConfigured() {
    const LevelConfigurator* level = LevelConfigurator::Instance();
    return level && level->IsConfigurated();
}

// The closest other creature; among equals the first listed.
const WanderNPCContext* ClosestOther(const WanderNPCContext& self) {
    const WanderNPCContext* closest = nullptr;
    float best = 0.0F;
    for (const WanderNPCContext* other : *WanderNPCContext::Wanderers) {
        // The list can hold the asking creature itself, which at distance 0 would be its own
        // closest neighbour.
        if (other == &self) {
            continue;
        }
        const float distance = Vector3::Distance(self.Position(), other->Position());
        if (!closest || distance < best) {
            closest = other;
            best = distance;
        }
    }
    // Null when there is no other creature, so callers must test it.
    return closest;
}

// The disc of the map's probe: the probe's point plus an offset within the radius.
void GoNearProbe(WanderNPCContext& creature, const InfluenceProbe* probe, float maxOffset) {
    // Without a probe no order is given and the creature keeps its present destination.
    if (probe) {
        creature.SetDestination(probe->transform().position() + BotGeometry::RandomInDisc(maxOffset));
    }
}

} // namespace

VT_DESCRIBE(IsIdlingForTime) {
    VT_FIELD(_targetTime);
}
VT_DESCRIBE(IsNearCurrentDestination) {
    VT_FIELD(_distance);
}
VT_DESCRIBE(IsNearOtherWanderer) {
    VT_FIELD(_distance);
}
VT_DESCRIBE(IsNearPlayer) {
    VT_FIELD(_distance);
}
VT_DESCRIBE(IsNeedEscape) {
    VT_FIELD(_voidtideProgress);
}
VT_DESCRIBE(IsWandererInLava) {
    VT_FIELD(_offset);
}
VT_DESCRIBE(HasNoSafeProbe) {}
VT_DESCRIBE(Burrow) {}
VT_DESCRIBE(SetSelfAsDestination) {}
VT_DESCRIBE(SetWanderTrigger) {
    VT_FIELD(_trigger);
}
VT_DESCRIBE(SetNavMeshAgentSpeed) {
    VT_FIELD(_speed);
}
VT_DESCRIBE(GoToRandomDestinationInsideCircle) {
    VT_FIELD(_maxDistance);
}
VT_DESCRIBE(GoToSafeZoneOnMap) {
    VT_FIELD(_maxDistance);
    VT_FIELD(_circleOffset);
    VT_FIELD(_speed);
}
VT_DESCRIBE(MoveAwayFromClosestWanderer) {
    VT_FIELD(_distance);
}
VT_DESCRIBE(WarpToRandomPositionInsideSafeZone) {
    VT_FIELD(_maxDistance);
    VT_FIELD(_delay);
}
VT_DESCRIBE(GoToRandomProbe) {
    VT_FIELD(_maxOffset);
}
VT_DESCRIBE(GoToSafestProbe) {
    VT_FIELD(_maxOffset);
}

void RegisterCreatureDecisions(Engine::AITypeRegistry& types) {
    types.RegisterScorer<IsIdlingForTime>("IsIdlingForTime");
    types.RegisterScorer<IsNearCurrentDestination>("IsNearCurrentDestination");
    types.RegisterScorer<IsNearOtherWanderer>("IsNearOtherWanderer");
    types.RegisterScorer<IsNearPlayer>("IsNearPlayer");
    types.RegisterScorer<IsNeedEscape>("IsNeedEscape");
    types.RegisterScorer<IsWandererInLava>("IsWandererInLava");
    types.RegisterScorer<HasNoSafeProbe>("HasNoSafeProbe");
    types.RegisterAction<Burrow>("Burrow");
    types.RegisterAction<SetSelfAsDestination>("SetSelfAsDestination");
    types.RegisterAction<SetWanderTrigger>("SetWanderTrigger");
    types.RegisterAction<SetNavMeshAgentSpeed>("SetNavMeshAgentSpeed");
    types.RegisterAction<GoToRandomDestinationInsideCircle>("GoToRandomDestinationInsideCircle");
    types.RegisterAction<GoToSafeZoneOnMap>("GoToSafeZoneOnMap");
    types.RegisterAction<MoveAwayFromClosestWanderer>("MoveAwayFromClosestWanderer");
    types.RegisterAction<WarpToRandomPositionInsideSafeZone>("WarpToRandomPositionInsideSafeZone");
    types.RegisterAction<GoToRandomProbe>("GoToRandomProbe");
    types.RegisterAction<GoToSafestProbe>("GoToSafestProbe");
}

float IsIdlingForTime::Score(Engine::IAIContext& context) {
    // Strictly longer: with a _targetTime of 5, an idle time of exactly 5 still scores 0.
    return When(Creature(context).GetIdleTime() > _targetTime, score);
}

float IsNearCurrentDestination::Score(Engine::IAIContext& context) {
    const WanderNPCContext& creature = Creature(context);
    return When(Vector3::Distance(creature.Position(), creature.Destination()) < _distance, score);
}

float IsNearOtherWanderer::Score(Engine::IAIContext& context) {
    const WanderNPCContext& creature = Creature(context);
    const WanderNPCContext* other = ClosestOther(creature);
    // The pointer test has to come first, as it stops the evaluation before a missing neighbour is
    // read.
    return When(other && Vector3::Distance(creature.Position(), other->Position()) < _distance, score);
}

float IsNearPlayer::Score(Engine::IAIContext& context) {
    if (!BotSession::Exists()) {
        return 0.0F;
    }
    const Vector3 at = Creature(context).Position();
    static thread_local std::vector<Player*> alive; // its room serves the next frame's ask
    BotSession::AlivePlayers(alive);
    for (const Player* player : alive) {
        // One player within range settles the answer, so the nearest one need not be found.
        if (Vector3::Distance(at, player->transform().position()) < _distance) {
            return score;
        }
    }
    return 0.0F;
}

float IsNeedEscape::Score(Engine::IAIContext& /*context*/) {
    const LavaChecker* checker = LavaChecker::Instance();
    const LevelConfigurator* level = LevelConfigurator::Instance();
    // The order matters: LevelConfigured proves that level is not null before its Radius is read,
    // and a Radius above 0 keeps the division below defined.
    if (!LevelConfigured() || !checker || level->Radius <= 0.0F) {
        return 0.0F;
    }
    // The ratio falls as the safe circle shrinks. With a level radius of 40 and a safe radius of
    // 10 it is 0.25, which scores for a _voidtideProgress of 0.3 but not for 0.2; a larger field
    // value therefore reacts earlier.
    return When(checker->Radius() / level->Radius < _voidtideProgress, score);
}

float IsWandererInLava::Score(Engine::IAIContext& context) {
    const LavaChecker* checker = LavaChecker::Instance();
    if (!LevelConfigured() || !checker) {
        return 0.0F;
    }
    const float distance = Vector3::Distance(LevelConfigurator::Centre(), Creature(context).Position());
    // A creature exactly on the limit counts as in lava. A negative _offset pulls the limit
    // inwards: with a safe radius of 12 and an offset of -2, the score starts at 10 from the
    // centre, before the lava arrives.
    return When(!(distance < checker->Radius() + _offset), score);
}

float HasNoSafeProbe::Score(Engine::IAIContext& context) {
    Influence* influence = Influence::Instance();
    // The null test comes first, so the map is asked only when it exists.
    return When(!influence || !influence->GetSafestProbeForWander(Creature(context).Position()), score);
}

void Burrow::Execute(Engine::IAIContext& context) {
    if (Wander* wander = Creature(context).Wander.Get()) {
        wander->Burrow();
    }
}

void SetSelfAsDestination::Execute(Engine::IAIContext& context) {
    WanderNPCContext& creature = Creature(context);
    // Goes through Idle with the creature's own position, not through SetDestination as the
    // walking actions do.
    creature.Idle(creature.Position());
}

void SetWanderTrigger::Execute(Engine::IAIContext& context) {
    Creature(context).SetTrigger(_trigger);
}

void SetNavMeshAgentSpeed::Execute(Engine::IAIContext& context) {
    Creature(context).SetSpeed(_speed);
}

void GoToRandomDestinationInsideCircle::Execute(Engine::IAIContext& context) {
    Creature(context).SetDestination(LevelConfigurator::Centre() + BotGeometry::RandomInDisc(_maxDistance));
}

void GoToSafeZoneOnMap::Execute(Engine::IAIContext& context) {
    if (const LavaChecker* checker = LavaChecker::Instance()) {
        // The current safe radius replaces the configured _maxDistance: a radius of 20 with a
        // _circleOffset of -3 gives 17. The result stays in the action, so a later run without a
        // checker reuses the last value.
        _maxDistance = checker->Radius() + _circleOffset;
    }
    WanderNPCContext& creature = Creature(context);
    creature.SetSpeed(_speed);
    creature.SetDestination(LevelConfigurator::Centre() + BotGeometry::RandomInDisc(_maxDistance));
}

void MoveAwayFromClosestWanderer::Execute(Engine::IAIContext& context) {
    WanderNPCContext& creature = Creature(context);
    if (const WanderNPCContext* other = ClosestOther(creature)) {
        // The step starts at the creature and leads straight away from the neighbour: at x = 5,
        // with the neighbour at x = 3 and a _distance of 4, the destination is x = 9.
        creature.SetDestination(creature.Position() +
                                (creature.Position() - other->Position()).normalized() * _distance);
    }
}

void WarpToRandomPositionInsideSafeZone::Execute(Engine::IAIContext& context) {
    if (const LavaChecker* checker = LavaChecker::Instance()) {
        // Overwrites the field as GoToSafeZoneOnMap does, but without an offset, so the landing
        // point can lie anywhere up to the edge of the safe circle.
        _maxDistance = checker->Radius();
    }
    Creature(context).Warp(LevelConfigurator::Centre() + BotGeometry::RandomInDisc(_maxDistance), _delay);
}

void GoToRandomProbe::Execute(Engine::IAIContext& context) {
    if (Influence* influence = Influence::Instance()) {
        GoNearProbe(Creature(context), influence->TryGetRandomSafeProbeForWander(), _maxOffset);
    }
}

void GoToSafestProbe::Execute(Engine::IAIContext& context) {
    WanderNPCContext& creature = Creature(context);
    if (Influence* influence = Influence::Instance()) {
        // The same query as in HasNoSafeProbe: where that scorer finds no probe, this action gives
        // no order.
        GoNearProbe(creature, influence->GetSafestProbeForWander(creature.Position()), _maxOffset);
    }
}

} // namespace VT
