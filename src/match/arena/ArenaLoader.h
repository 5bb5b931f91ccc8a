#pragma once

#include <string_view>

namespace Engine {
class GameObject;
}

namespace VT {

class LevelConfigurator;

// Builds an arena described as data (resources "Arenas/<name>") in the current world: the level's
// LevelConfigurator (circle, or a baked polygon), the floor on the "Ground" layer and the walls on the
// wall layer with their projectile tags; then the navigation mesh from the same colliders; and registers
// the template of its closing zone (ArenaZone), without which an arena is refused (logged). A polygon that
// is not baked is refused (logged) and the circle used. The authored places ("SpawnPoints",
// "TrainingPlaces") and the content's places (mana spheres, health packs, bushes, props, destructible props,
// capture points, hexagon rings, water, birds, runes, magic boxes, creatures; the battle scene builds them; an unknown creature kind is malformed) go into the level's ArenaLayout, the
// rune record into the level, and each of "Waypoints" becomes an object tagged "Waypoint" under the level. The match
// session then sets the arena up through MatchServices.
class ArenaLoader {
public:
    static constexpr int GroundLayer = 8;
    // Where own-team clients put a shield, which the spells' masks see.
    static constexpr int FriendlyShieldLayer = 21;
    static constexpr std::string_view BuiltInArena = "Arenas/Castle";

    // Names the match's layers ("Ground", "Wall", "FriendlyShield").
    static void NameLayers();
    // Null (logged) when the resource is missing or malformed; nothing is built then.
    static LevelConfigurator* Load(std::string_view path);
    static LevelConfigurator* LoadText(std::string_view json);
};

} // namespace VT
