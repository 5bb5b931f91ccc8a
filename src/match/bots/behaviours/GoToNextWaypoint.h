#pragma once

#include "engine/ai/ContextualScorer.h"
#include "engine/reflect/Reflect.h"

namespace VT {

// The bots' idle walk over the arena's waypoints (the "Waypoint" objects each bot's controller keeps, in its
// own shuffled order): a bot that walks to a waypoint keeps it until it comes within `_reachDistance`, then
// takes the next one of its order, wrapping after the last; a bot whose move target is no waypoint takes
// the nearest one it has not reached. Waypoints on lava are passed over, and left when the lava reaches them. Without a
// usable waypoint the bot walks to its random location (Memory), as arenas without waypoints have it.
class GoToNextWaypoint final : public Engine::AIAction {
    VT_REFLECTABLE(GoToNextWaypoint);

public:
    void Execute(Engine::IAIContext& context) override;
    // The flat distance at which a waypoint counts as reached: the walk aims at a random point near it.
    float _reachDistance = 4.0F;
};

} // namespace VT
