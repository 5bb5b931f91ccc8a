#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace VT {

// One authored place of an arena: a pose, and for a start place its slot and team side.
struct ArenaPlace {
    Engine::Vector3 Position;
    Engine::Quaternion Rotation = Engine::Quaternion::identity;
    int Slot = 0;
    int Team = 0;

    friend bool operator==(const ArenaPlace&, const ArenaPlace&) = default;
};

// The places an arena's data authors besides its shapes, kept on the level object by ArenaLoader: where the
// avatars start (the scene turns them into the spawner's points) and where the training's idle bots stand.
// The arena's waypoints are scene objects of their own, tagged WaypointTag.
class ArenaLayout : public Engine::MonoBehaviour {
public:
    static constexpr const char* WaypointTag = "Waypoint";

    std::vector<ArenaPlace> SpawnPoints;
    std::vector<ArenaPlace> TrainingPlaces;

    // The layout of the arena loaded in the current world, or null.
    static ArenaLayout* Current();
};

} // namespace VT
