#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <string>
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

// A box of the arena: its centre and its size.
struct ArenaBox {
    Engine::Vector3 Center;
    Engine::Vector3 Size;

    friend bool operator==(const ArenaBox&, const ArenaBox&) = default;
};

// A zone of mana spheres: its centre, how many spheres it places and the spots (offsets from the centre, at
// their own height) it draws them from.
struct ArenaSphereZone {
    Engine::Vector3 Center;
    int Count = 0;
    std::vector<Engine::Vector3> Spots;
};

// An ambient creature of the arena: which one, and where it starts.
struct ArenaCreaturePlace {
    enum class Kinds { Griffin, Beast, Lizard };
    Kinds Kind = Kinds::Griffin;
    Engine::Vector3 Position;

    friend bool operator==(const ArenaCreaturePlace&, const ArenaCreaturePlace&) = default;
};

// A ring of hexagon floor tiles: how far from the level's centre they stand and how many go round.
struct ArenaHexRing {
    float Radius = 0;
    int Tiles = 0;

    friend bool operator==(const ArenaHexRing&, const ArenaHexRing&) = default;
};

// A flock of birds: where it flies, its wait between moves (whole seconds, the highest excluded) and how far
// along z it may go.
struct ArenaFlock {
    Engine::Vector3 Position;
    int MinDelay = 0;
    int MaxDelay = 0;
    float Radius = 0;

    friend bool operator==(const ArenaFlock&, const ArenaFlock&) = default;
};

// A looping ambient sound at a place of the arena (an event path).
struct ArenaAmbientEmitter {
    std::string Event;
    Engine::Vector3 Position;

    friend bool operator==(const ArenaAmbientEmitter&, const ArenaAmbientEmitter&) = default;
};

// The water riding on the closing zone: its colour, its alpha at the zone's lowest and highest stage, and,
// for electric water, the seconds between its shocks.
struct ArenaWater {
    Engine::Color Color = Engine::Color::white;
    float StartAlpha = 1;
    float EndAlpha = 1;
    bool Shocks = false;
    float MinShockDelay = 0;
    float MaxShockDelay = 0;
};

// The arena's pick-ups, hiding places and objectives, as its data places them. Empty members build nothing.
struct ArenaContent {
    // The mana spheres: their record (resource path), the moments of match time that reset them, their zones.
    std::string ManaSphereData;
    std::vector<float> ManaSphereResets;
    std::vector<ArenaSphereZone> ManaSphereZones;
    // The record of the regeneration points dropped at a death (resource path).
    std::string ManaRegenPointData;
    std::vector<Engine::Vector3> HealthPacks;
    std::vector<ArenaBox> Bushes;
    // Loose props, each a box of its size.
    std::vector<ArenaBox> Props;
    // Destructible props: their record (resource path) and boxes.
    std::string DestructiblePropData;
    std::vector<ArenaBox> DestructibleProps;
    // The capture points of team battles.
    std::vector<Engine::Vector3> ScorePoints;
    // Items lying on the floor from the start, which players pick up and drop at their death.
    std::vector<Engine::Vector3> Pickables;
    // The floor's hexagon rings, the first to fall first.
    std::vector<ArenaHexRing> HexRings;
    std::vector<ArenaFlock> Birds;
    // The sounds of the arena's surroundings, heard by whoever is at the device.
    std::vector<ArenaAmbientEmitter> AmbientEmitters;
    std::optional<ArenaWater> Water;
    // The modifiers a rune grants outside duels and in duels (record ids).
    std::vector<std::string> RuneModifiers;
    std::vector<std::string> DuelRuneModifiers;
    // Where the magic boxes wait between their appearances.
    Engine::Vector3 MagicBoxPool;
    // The card ids of the spells each avatar's crystal offer draws from.
    std::vector<std::string> CrystalAbilities;
    // The probes of the bots' influence map: a square grid on the floor, clear of the walls.
    std::vector<Engine::Vector3> InfluenceProbes;
    // The ambient creatures, which every peer runs on its own.
    std::vector<ArenaCreaturePlace> Creatures;
    // The rings whose fall lights the arena's glow, one glow each.
    std::vector<int> RingGlows;
};

// The places an arena's data authors besides its shapes, kept on the level object by ArenaLoader: where the
// avatars start (the scene turns them into the spawner's points), where the training's idle bots stand, and
// the arena's content, which the battle scene builds.
// The arena's waypoints are scene objects of their own, tagged WaypointTag.
class ArenaLayout : public Engine::MonoBehaviour {
public:
    static constexpr const char* WaypointTag = "Waypoint";

    std::vector<ArenaPlace> SpawnPoints;
    std::vector<ArenaPlace> TrainingPlaces;
    ArenaContent Content;

    // The layout of the arena loaded in the current world, or null.
    static ArenaLayout* Current();
};

} // namespace VT
