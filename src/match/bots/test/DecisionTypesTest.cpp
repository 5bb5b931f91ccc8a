/*
 * Checks that decision graphs can name the move target and creature types and tune their fields
 * from JSON. The two register functions fill a type registry, which is asked for names directly
 * and then used by a graph library to parse one valid and one invalid graph. Registration has to
 * come first, since parsing resolves type names through the registry.
 */
#include "engine/ai/AIGraph.h"
#include "engine/ai/AITypeRegistry.h"
#include "match/bots/behaviours/MoveTargetActions.h"
#include "match/bots/creatures/CreatureDecisions.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

TEST(DecisionTypesTest, GraphsNameTheMoveTargetAndCreatureTypesAndSetTheirTuning) {
    Engine::AITypeRegistry types;
    RegisterMoveTargetActions(types);
    RegisterCreatureDecisions(types);
    for (const char* action :
         {"SetSelfAsMoveTarget", "GoToHealthPack", "RunAwayFromClosestEnemy", "RunAwayFromAvoidanceTarget",
          "LockMovementForCurseDuration", "GoToRandomDestinationInTheRing", "Burrow",
          "WarpToRandomPositionInsideSafeZone", "GoToRandomProbe", "GoToSafestProbe"}) {
        EXPECT_TRUE(types.HasAction(action)) << action;
    }
    for (const char* scorer : {"IsIdlingForTime", "IsNeedEscape", "IsWandererInLava", "HasNoSafeProbe"}) {
        EXPECT_TRUE(types.HasScorer(scorer)) << scorer;
    }
    Engine::AIGraphLibrary graphs;
    // Also covers types the name lists above leave out, such as GoToSafeZoneOnMap. Points are
    // written both as arrays and as x/z objects, and both forms must parse.
    const char* graph = R"({"id": "5b1e7a20-3c41-4d8e-9a01-6f2d1c000001", "name": "Hedgehog", "options": [
        {"name": "Escape", "scorers": [{"type": "IsNeedEscape", "score": 5, "_voidtideProgress": 0.3}],
         "actions": [{"type": "GoToSafeZoneOnMap", "_circleOffset": -2, "_speed": 4},
                     {"type": "SetWanderTrigger", "_trigger": "Run"}]},
        {"name": "Walk", "actions": [{"type": "GoToRandomDestinationInNearCircle", "_radius": 2,
                                      "_positions": [[1, 0, 2], {"x": 5, "z": 6}]},
                                     {"type": "GoToRandomDestinationInTheCircle", "_centerPosition": [3, 0, 3]}]}]})";
    EXPECT_TRUE(graphs.AddFromJson(types, graph, "Hedgehog.json"));
    // It has its own id and name, so the refusal cannot come from a clash with the first graph.
    EXPECT_FALSE(graphs.AddFromJson(types, R"({"id": "5b1e7a20-3c41-4d8e-9a01-6f2d1c000002", "name": "Bad",
        "options": [{"name": "x", "actions": [{"type": "GoToCenter", "_radius": 1}]}]})",
                                    "Bad.json"))
        << "a field the action does not have";
}

} // namespace
} // namespace VT
