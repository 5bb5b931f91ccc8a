/*
 * Chooses where an idle bot walks next without keeping any state of its own. Each Execute compares
 * the movement's target with the waypoints to find the one the bot is heading for, then leaves the
 * target alone, advances in the controller's order or picks a new starting waypoint. If none
 * qualifies, the random location kept by Memory becomes the target.
 */
#include "match/bots/behaviours/GoToNextWaypoint.h"

#include "data/records/BotRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/behaviours/Memory.h"
#include "match/bots/behaviours/WorldReferences.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"

#include <optional>
#include <vector>

namespace VT {
namespace {

using Engine::Vector3;

// Height is left out, so a waypoint above or below the avatar's pivot can still count as reached.
float Flat(const Vector3& a, const Vector3& b) {
    return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

} // namespace

VT_DESCRIBE(GoToNextWaypoint) {
    VT_FIELD(_reachDistance);
}

void GoToNextWaypoint::Execute(Engine::IAIContext& context) {
    auto& bot = static_cast<BotContext&>(context);
    BotMovement* movement = bot.BotMovement.Get();
    Player* player = bot.Player.Get();
    if (!movement || !player) {
        return;
    }
    // Waypoints that no longer exist are dropped and the rest keep their order. The indexes below
    // refer to this list, not to the controller's.
    std::vector<Vector3> waypoints;
    if (const PlayerAIController* controller = player->AiController.Get()) {
        for (const auto& waypoint : controller->WayPoints) {
            if (waypoint) {
                waypoints.push_back(waypoint->transform().position());
            }
        }
    }
    const Vector3 position = player->transform().position();
    const float stopping = movement->BotMovementData ? movement->BotMovementData->StoppingDistance
                                                     : DataContainers::AI::BotMovementData{}.StoppingDistance;
    const std::size_t count = waypoints.size();
    std::optional<std::size_t> chosen;
    std::size_t current = 0;
    // The target is matched within the stopping distance, not exactly. `current` equal to `count`
    // means that it belongs to no waypoint.
    while (current < count && Flat(waypoints[current], movement->Target()) >= stopping) {
        ++current;
    }
    if (current < count) {
        if (Flat(waypoints[current], position) >= _reachDistance && !WorldReferences::IsOnLava(waypoints[current])) {
            return; // still on the way
        }
        // Runs up to `count` so that the current waypoint is tried last: with four waypoints and
        // current 2 the order is 3, 0, 1, 2. If the others are on lava, the bot keeps the one it
        // has.
        for (std::size_t step = 1; step <= count && !chosen; ++step) {
            const std::size_t next = (current + step) % count;
            if (!WorldReferences::IsOnLava(waypoints[next])) {
                chosen = next;
            }
        }
    } else {
        float nearest = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const float distance = Flat(waypoints[i], position);
            // Waypoints already within reach are skipped, or the bot would pick the one it stands
            // on. At equal distance the earlier one stays.
            if (distance >= _reachDistance && !WorldReferences::IsOnLava(waypoints[i]) &&
                (!chosen || distance < nearest)) {
                chosen = i;
                nearest = distance;
            }
        }
    }
    // Nothing is chosen without waypoints, with all of them on lava, or if those off the lava are
    // already within reach. Without a Memory the old target then stays.
    if (chosen) {
        movement->Target(waypoints[*chosen]);
    } else if (const Memory* memory = bot.Memory.Get()) {
        movement->Target(memory->RandomLocation);
    }
}

} // namespace VT
