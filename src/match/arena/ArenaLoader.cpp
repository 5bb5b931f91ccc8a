/*
 * Turns an arena's JSON text into scene objects: a level object carrying the configurator and the
 * layout, with boxes for floor, lava and walls, then the influence probes and the navigation mesh.
 * Load fetches the text and hands it to LoadText, which reads the places and content into plain
 * values through the small readers above it and then builds the objects. The readers report a
 * missing or mistyped member by throwing, and LoadText alone catches that, logs it and answers
 * null. The order of the later steps matters: the probes test against the wall colliders and the
 * navigation mesh is collected from the scene, so both follow the boxes.
 */
#include "match/arena/ArenaLoader.h"

#include "match/arena/ArenaZone.h"

#include "match/arena/ArenaLayout.h"

#include "core/util/KLogger.h"
#include "data/records/ArenaRecords.h"
#include "data/records/MapRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "match/arena/LevelChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/LevelConfiguratorService.h"
#include "match/arena/NearestPosition.h"
#include "match/arena/Prop.h"
#include "match/session/SessionServices.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace VT {
namespace {

using Engine::Vector3;
using Json = nlohmann::json;

// Takes an array of at least three numbers, as [x, y, z]; further elements are ignored. A shorter
// array, or a node that is no array, throws a JSON exception, which LoadText turns into a failed
// load.
Vector3 ReadVector(const Json& node) {
    return {node.at(0).get<float>(), node.at(1).get<float>(), node.at(2).get<float>()};
}

// Needs both "Center" and "Size", and throws without either. The size goes to the collider, not to
// the object's scale. The object is not parented to the level. The reference returned lets the
// caller add further components, as the floor does.
Engine::GameObject& AddBox(const std::string& name, const Json& box, int layer, const std::string& tag) {
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.setLayer(layer);
    object.setTag(tag);
    object.transform().setPosition(ReadVector(box.at("Center")));
    object.AddComponent<Engine::BoxCollider>()->setSize(ReadVector(box.at("Size")));
    return object;
}

// Places of the arena: a position, a rotation as Euler angles in degrees (none faces forward), a slot and a
// team side.
std::vector<ArenaPlace> ReadPlaces(const Json& arena, const char* member) {
    std::vector<ArenaPlace> places;
    // A missing member gives an empty list, while a place that is there must have a position: only
    // its rotation, slot and team are optional.
    for (const Json& node : arena.value(member, Json::array())) {
        ArenaPlace& place = places.emplace_back();
        place.Position = ReadVector(node.at("Position"));
        // Without this member the place keeps the identity rotation it was constructed with.
        if (const auto rotation = node.find("Rotation"); rotation != node.end()) {
            place.Rotation = Engine::Quaternion::Euler(ReadVector(*rotation));
        }
        place.Slot = node.value("Slot", 0);
        place.Team = node.value("Team", 0);
    }
    return places;
}

// The points the bots roam between: plain objects under the level, found by their tag.
void AddWaypoints(Engine::GameObject& level, const std::vector<Vector3>& points) {
    for (const Vector3& point : points) {
        Engine::GameObject& waypoint = Engine::GameObject::Create("Waypoint");
        waypoint.setTag(ArenaLayout::WaypointTag);
        waypoint.transform().SetParent(&level.transform(), false);
        // Set after the parenting, so that the authored point has the last word on where the
        // waypoint stands, whatever the parenting did to its pose.
        waypoint.transform().setPosition(point);
    }
}

// Takes the list itself and not its owner, so that callers choose what a missing list means: most
// pass an empty array as the default, while a sphere zone's spots are required.
std::vector<Vector3> ReadVectors(const Json& node) {
    std::vector<Vector3> points;
    for (const Json& point : node) {
        points.push_back(ReadVector(point));
    }
    return points;
}

std::vector<ArenaBox> ReadBoxes(const Json& arena, const char* member) {
    std::vector<ArenaBox> boxes;
    // The boxes may be absent altogether, but each one listed needs both members. The owner can be
    // a nested section as well as the arena: the destructible props pass their own.
    for (const Json& node : arena.value(member, Json::array())) {
        boxes.push_back({.Center = ReadVector(node.at("Center")), .Size = ReadVector(node.at("Size"))});
    }
    return boxes;
}

// A member whose JSON is well formed but whose value the arena does not know.
struct UnknownValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Maps the kind's exact, case-sensitive name to the enum. A single unknown name fails the whole
// load rather than dropping that creature, so a new kind must be added here as well as to the
// enum.
std::vector<ArenaCreaturePlace> ReadCreatures(const Json& arena) {
    using Kinds = ArenaCreaturePlace::Kinds;
    std::vector<ArenaCreaturePlace> creatures;
    for (const Json& node : arena.value("Creatures", Json::array())) {
        const std::string kind = node.at("Kind").get<std::string>();
        ArenaCreaturePlace creature{.Position = ReadVector(node.at("Position"))};
        if (kind == "Griffin") {
            creature.Kind = Kinds::Griffin;
        } else if (kind == "Beast") {
            creature.Kind = Kinds::Beast;
        } else if (kind == "Lizard") {
            creature.Kind = Kinds::Lizard;
        } else {
            // The JSON library has nothing to object to in an unknown name, so this is thrown as a
            // type of its own, with a handler of its own in LoadText.
            throw UnknownValue("unknown creature kind \"" + kind + "\"");
        }
        creatures.push_back(creature);
    }
    return creatures;
}

// The arena's content; throws on a malformed member, like the places.
ArenaContent ReadContent(const Json& arena) {
    ArenaContent content;
    // The sections follow one pattern: a missing one leaves its members at their defaults, which
    // build nothing, while an entry inside a present one must be complete where it is read with
    // at().
    if (const auto spheres = arena.find("ManaSpheres"); spheres != arena.end()) {
        content.ManaSphereData = spheres->value("Data", std::string());
        content.ManaSphereResets = spheres->value("Resets", std::vector<float>{});
        for (const Json& zone : spheres->value("Zones", Json::array())) {
            content.ManaSphereZones.push_back({.Center = ReadVector(zone.at("Center")),
                                               .Count = zone.at("Count").get<int>(),
                                               .Spots = ReadVectors(zone.at("Spots"))});
        }
    }
    content.ManaRegenPointData = arena.value("ManaRegenPoints", std::string());
    content.HealthPacks = ReadVectors(arena.value("HealthPacks", Json::array()));
    content.Bushes = ReadBoxes(arena, "Bushes");
    content.Props = ReadBoxes(arena, "Props");
    // Only the modifiers are taken here. The same section's "Data" path is resolved in LoadText,
    // since it goes to the configurator and not to the content.
    if (const auto runes = arena.find("Runes"); runes != arena.end()) {
        content.RuneModifiers = runes->value("Modifiers", std::vector<std::string>{});
        content.DuelRuneModifiers = runes->value("DuelModifiers", std::vector<std::string>{});
    }
    if (const auto pool = arena.find("MagicBoxPool"); pool != arena.end()) {
        content.MagicBoxPool = ReadVector(*pool);
    }
    content.CrystalAbilities = arena.value("CrystalAbilities", std::vector<std::string>{});
    content.Creatures = ReadCreatures(arena);
    content.RingGlows = arena.value("RingGlows", std::vector<int>{});
    if (const auto props = arena.find("DestructibleProps"); props != arena.end()) {
        // Once the section is there its record path is required, yet its boxes may still be
        // missing and then give an empty list.
        content.DestructiblePropData = props->at("Data").get<std::string>();
        content.DestructibleProps = ReadBoxes(*props, "Boxes");
    }
    content.ScorePoints = ReadVectors(arena.value("ScorePoints", Json::array()));
    content.Pickables = ReadVectors(arena.value("Pickables", Json::array()));
    for (const Json& ring : arena.value("HexRings", Json::array())) {
        content.HexRings.push_back({.Radius = ring.at("Radius").get<float>(), .Tiles = ring.at("Tiles").get<int>()});
    }
    for (const Json& flock : arena.value("Birds", Json::array())) {
        content.Birds.push_back({.Position = ReadVector(flock.at("Position")),
                                 .MinDelay = flock.at("MinDelay").get<int>(),
                                 .MaxDelay = flock.at("MaxDelay").get<int>(),
                                 .Radius = flock.at("Radius").get<float>()});
    }
    for (const Json& emitter : arena.value("AmbientEmitters", Json::array())) {
        content.AmbientEmitters.push_back(
            {.Event = emitter.at("Event").get<std::string>(), .Position = ReadVector(emitter.at("Position"))});
    }
    if (const auto water = arena.find("Water"); water != arena.end()) {
        // The colour is authored as three components, so it borrows the vector reader. Its own
        // alpha is fixed at 1, and the transparency comes from the two stage alphas.
        const Vector3 colour = ReadVector(water->at("Color"));
        ArenaWater surface{.Color = {colour.x, colour.y, colour.z, 1},
                           .StartAlpha = water->at("StartAlpha").get<float>(),
                           .EndAlpha = water->at("EndAlpha").get<float>()};
        // The presence of this section is what makes the water electric; there is no separate flag
        // in the data. Both delays are then required.
        if (const auto shocks = water->find("Shocks"); shocks != water->end()) {
            surface.Shocks = true;
            surface.MinShockDelay = shocks->at("MinDelay").get<float>();
            surface.MaxShockDelay = shocks->at("MaxDelay").get<float>();
        }
        content.Water = surface;
    }
    return content;
}

// The grid's points within its radius of the level's centre that a body can stand on with room to pass the
// walls; read once the walls exist.
std::vector<Vector3> GridPoints(const Json& arena, const Vector3& centre) {
    std::vector<Vector3> points;
    const auto grid = arena.find("InfluenceGrid");
    if (grid == arena.end()) {
        return points;
    }
    const float spacing = grid->at("Spacing").get<float>();
    const float radius = grid->at("Radius").get<float>();
    // Keeps the division below from a zero spacing and the loops from a negative range. Such a
    // grid yields no probes and is not an error.
    if (spacing <= 0 || radius <= 0) {
        return points;
    }
    // Rounded down, so the outermost row stays within the radius. With radius 10 and spacing 3
    // this is 3: offsets run from -9 to 9 in 7 rows of 7, which makes 49 candidates. The distance
    // test below then cuts the square to a circle and leaves 37, dropping for example (9, 9),
    // which lies about 12.7 away.
    const int steps = static_cast<int>(radius / spacing);
    for (int i = -steps; i <= steps; ++i) {
        for (int j = -steps; j <= steps; ++j) {
            const Vector3 point = centre + Vector3(static_cast<float>(i) * spacing, 0, static_cast<float>(j) * spacing);
            // The cheap distance test comes first, so the physics query runs only for points
            // inside the circle. The sphere is centred half a unit above the point and has twice
            // the player's radius, which leaves one more radius of clearance beyond the body
            // itself. Only the wall mask is tested, so the walls must already have their
            // colliders.
            if (Vector3::Distance(point, centre) <= radius &&
                !Engine::Physics::CheckSphere(point + Vector3(0, 0.5F, 0), 2 * LevelConfigurator::PLAYER_RADIUS,
                                              LevelConfigurator::WALL_MASK)) {
                points.push_back(point);
            }
        }
    }
    return points;
}

std::shared_ptr<DataContainers::RingHexSystemData> RingData(const Json& modes, const char* mode) {
    // The check must come before the lookup: indexing a const JSON object with a key it lacks is
    // undefined. A mode that is missing or not a string, such as an explicit null, simply has no
    // ring data.
    if (!modes.contains(mode) || !modes[mode].is_string()) {
        return nullptr;
    }
    return Engine::Resources::Load<DataContainers::RingHexSystemData>(modes[mode].get<std::string>());
}

// A curve through (height, radius) points, straight between them.
Engine::AnimationCurve ReadLinearCurve(const Json& points) {
    // The height takes the place of the key's time and the radius that of its value, so the
    // finished curve is evaluated by height.
    std::vector<Engine::Keyframe> keys;
    for (const Json& point : points) {
        keys.emplace_back(point.at(0).get<float>(), point.at(1).get<float>());
    }
    // Written as i + 1 < size because size - 1 would wrap round for an empty list. An empty list
    // passes through as an empty curve, which LoadText refuses.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const float span = keys[i + 1].time - keys[i].time;
        // Giving both ends of a span its own slope makes the cubic between them a straight line.
        // Points (0, 10) and (4, 30) give (30 - 10) / 4 = 5. An inner key may have different in
        // and out tangents, which makes a sharp corner there. A span of zero or less takes slope
        // 0, so two points at one height do not divide by zero.
        const float slope = span > 0 ? (keys[i + 1].value - keys[i].value) / span : 0.0F;
        keys[i].outTangent = slope;
        keys[i + 1].inTangent = slope;
    }
    return Engine::AnimationCurve(std::move(keys));
}

// Builds the walkable mesh from the ground layer's boxes and cuts the walls out of it, for an
// agent as wide as a player. It does nothing in a world without navigation.
void BuildNavigation(const Engine::Scene& scene) {
    Engine::NavigationWorld* navigation = Engine::NavigationWorld::Current();
    if (!navigation) {
        return;
    }
    Engine::NavMeshBuildGeometry geometry;
    // The layer number is shifted into a mask here, whereas the wall constant below is a mask
    // already.
    Engine::NavMeshBuilder::CollectSources(scene, 1 << ArenaLoader::GroundLayer, Engine::NavMeshAreas::Walkable,
                                           geometry);
    Engine::NavMeshBuilder::CollectSources(scene, LevelConfigurator::WALL_MASK, Engine::NavMeshAreas::NotWalkable,
                                           geometry);
    Engine::NavMeshBuildSettings settings;
    settings.agentRadius = LevelConfigurator::PLAYER_RADIUS;
    if (auto data = Engine::NavMeshBuilder::BuildNavMeshData(settings, geometry)) {
        // The previous mesh for this agent type goes only once the new one has been built, so a
        // failed build leaves the old one in place. Removing before adding keeps two arenas'
        // meshes from lying over each other.
        navigation->RemoveNavMeshData(settings.agentTypeID);
        navigation->AddNavMeshData(std::move(data));
    }
}

} // namespace

void ArenaLoader::NameLayers() {
    Engine::LayerMask::SetLayerName(GroundLayer, "Ground");
    Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
    Engine::LayerMask::SetLayerName(FriendlyShieldLayer, "FriendlyShield");
}

// Answers null, after logging, both for a missing asset and for text that LoadText refuses, so
// callers have one failure to check.
LevelConfigurator* ArenaLoader::Load(std::string_view path) {
    auto asset = Engine::Resources::Load<Engine::TextAsset>(path);
    if (!asset) {
        KLogger::LogErrorFormat("Arena {0} not found", std::string(path));
        return nullptr;
    }
    return LoadText(asset->text());
}

// Answers the configurator of the arena it built, or null with the reason logged. JSON errors do
// not leave this function: syntax errors are caught by the discarded check, wrong members by the
// handlers at the end.
LevelConfigurator* ArenaLoader::LoadText(std::string_view text) {
    // The last argument switches the parser's exceptions off: bad syntax gives a discarded value
    // instead, which matters because this line stands outside the try block.
    const Json arena = Json::parse(text.begin(), text.end(), nullptr, false);
    if (arena.is_discarded() || !arena.is_object()) {
        KLogger::LogError("Arena data is not a JSON object");
        return nullptr;
    }
    const auto zone = arena.find("Zone");
    if (zone == arena.end() || !zone->is_object()) {
        // Every arena closes in: the safe circle is the one thing all callers of the zone test rely on.
        KLogger::LogError("Arena data has no zone checker");
        return nullptr;
    }
    NameLayers();
    try {
        ArenaZone settings;
        settings.Center = ReadVector(zone->at("Center"));
        settings.HeightToRadius = ReadLinearCurve(zone->at("HeightToRadius"));
        // A blizzard has no surface to raise: its height is a value its views follow.
        settings.Blizzard = arena.value("BlueZone", 0) == static_cast<int>(BlueZoneType::BLIZZARD);
        // An empty list of points is well-formed JSON and would pass the reader unnoticed, so it
        // is refused here, before the level object exists.
        if (settings.HeightToRadius.length() == 0) {
            KLogger::LogError("Arena data has a zone checker without radii");
            return nullptr;
        }
        // Read before anything is built, so that a malformed place builds nothing.
        std::vector<ArenaPlace> spawnPoints = ReadPlaces(arena, "SpawnPoints");
        std::vector<ArenaPlace> trainingPlaces = ReadPlaces(arena, "TrainingPlaces");
        std::vector<Vector3> waypoints = ReadVectors(arena.value("Waypoints", Json::array()));
        ArenaContent content = ReadContent(arena);
        std::shared_ptr<DataContainers::RuneSystemData> runeData;
        // Both the section and its path are optional. A path whose record cannot be loaded is
        // logged and the load goes on with null.
        if (const auto runes = arena.find("Runes"); runes != arena.end() && runes->contains("Data")) {
            const std::string path = runes->at("Data").get<std::string>();
            runeData = Engine::Resources::Load<DataContainers::RuneSystemData>(path);
            if (!runeData) {
                KLogger::LogErrorFormat("Arena rune data {0} not found; runes take the single spawn", path);
            }
        }
        std::shared_ptr<DataContainers::MapSoundData> soundData;
        // Unlike the rune path, a value that is not a string is passed over silently here instead
        // of failing the load.
        if (const auto sound = arena.find("SoundData"); sound != arena.end() && sound->is_string()) {
            soundData = Engine::Resources::Load<DataContainers::MapSoundData>(sound->get<std::string>());
            if (!soundData) {
                KLogger::LogErrorFormat("Arena sound data {0} not found; the arena has no music of its own",
                                        sound->get<std::string>());
            }
        }
        Engine::GameObject& level = Engine::GameObject::Create("Level");
        auto* configurator = level.AddComponent<LevelConfigurator>();
        // Passing the component's present value as the fallback keeps its own default for each
        // member the data leaves out, so those defaults are not repeated here. The level offset is
        // the exception: it is required.
        configurator->ArenaName = arena.value("ArenaName", configurator->ArenaName);
        configurator->BlueZone = static_cast<BlueZoneType>(arena.value("BlueZone", 0));
        configurator->LevelOffset = ReadVector(arena.at("LevelOffset"));
        configurator->Radius = arena.value("Radius", configurator->Radius);
        configurator->WaterMinRadius = arena.value("WaterMinRadius", configurator->WaterMinRadius);
        configurator->BlinkOffset = arena.value("BlinkOffset", configurator->BlinkOffset);
        configurator->HeightRuneSpawn = arena.value("HeightRuneSpawn", configurator->HeightRuneSpawn);
        configurator->RuneSystemData = std::move(runeData);
        configurator->SoundData = std::move(soundData);
        // Without this section the modes are left untouched; with it, each of the four is
        // assigned, and one not listed becomes null.
        if (const auto modes = arena.find("Modes"); modes != arena.end()) {
            configurator->FFA.RingHexSystemData = RingData(*modes, "FFA");
            configurator->Team.RingHexSystemData = RingData(*modes, "Team");
            configurator->Tutorial.RingHexSystemData = RingData(*modes, "Tutorial");
            configurator->Duel.RingHexSystemData = RingData(*modes, "Duel");
        }
        // Optional: an arena without a polygon gets no checker, and the configurator is never
        // handed one.
        if (const auto polygon = arena.find("Polygon"); polygon != arena.end() && polygon->is_object()) {
            auto* checker = level.AddComponent<LevelChecker>();
            // The polygon has an offset of its own, read separately from the level's and required
            // once the polygon is there.
            checker->_levelOffset = ReadVector(polygon->at("LevelOffset"));
            checker->_anglesCount = polygon->value("AnglesCount", checker->_anglesCount);
            for (const Json& vertex : polygon->value("Bounds", Json::array())) {
                checker->_arenaBounds.push_back(ReadVector(vertex));
            }
            checker->_arenaBoundsOffsets = polygon->value("Offsets", std::vector<int>{});
            configurator->SetLevelChecker(checker);
        }
        auto* layout = level.AddComponent<ArenaLayout>();
        layout->SpawnPoints = std::move(spawnPoints);
        layout->TrainingPlaces = std::move(trainingPlaces);
        // After this move the local content must not be used again; the probes, which need the
        // walls, are written straight into the layout further down.
        layout->Content = std::move(content);
        AddWaypoints(level, waypoints);
        Engine::GameObject& floor = AddBox("Floor", arena.at("Floor"), GroundLayer, "Untagged");
        // The floor's edge, walked round its top face: the nearest place on the ground to any point.
        const Vector3 half = ReadVector(arena.at("Floor").at("Size")) * 0.5F;
        // The corners are offsets from the box's centre, at the height of its top. A floor of size
        // (40, 1, 30) has the half size (20, 0.5, 15) and gives (-20, 0.5, -15), (20, 0.5, -15),
        // (20, 0.5, 15) and (-20, 0.5, 15), in order round the edge.
        floor.AddComponent<NearestPosition>()->positions = {
            {-half.x, half.y, -half.z}, {half.x, half.y, -half.z}, {half.x, half.y, half.z}, {-half.x, half.y, half.z}};
        // The molten rim round the level, a hair above the floor so that a ray down meets it first.
        for (const Json& lava : arena.value("Lava", Json::array())) {
            // It shares the ground layer with the floor, so only the tag tells the two apart.
            AddBox("Lava", lava, GroundLayer, Prop::LavaTag);
        }
        for (const Json& wall : arena.value("Walls", Json::array())) {
            // A wall blocks projectiles unless its data names another tag, so one that should let
            // them through needs an explicit "Tag".
            AddBox(wall.value("Name", std::string("Wall")), wall, LevelConfigurator::WALL_LAYER,
                   wall.value("Tag", std::string("BlockProjectiles")));
        }
        // Must follow the loop above, as a wall added later would not be there to collect.
        configurator->CollectWalls();
        layout->Content.InfluenceProbes = GridPoints(arena, configurator->LevelOffset);
        // The last read of the JSON lies behind this point, so a malformed member ends the load
        // before the zone's template is registered.
        settings.RegisterTemplate();
        BuildNavigation(level.scene());
        // Each successful load puts a new service in place of the previous one; a load that fails
        // earlier leaves the old one standing.
        MatchServices::Current().LevelConfigurator = std::make_shared<LevelConfiguratorService>();
        return configurator;
    } catch (const Json::exception& error) {
        // The library's base exception covers both a missing member and one of the wrong type, and
        // its message says which.
        KLogger::LogErrorFormat("Arena data is malformed: {0}", std::string(error.what()));
        return nullptr;
    } catch (const UnknownValue& error) {
        // UnknownValue does not derive from the JSON exception, so without this handler an unknown
        // creature kind would escape to the caller.
        KLogger::LogErrorFormat("Arena data is malformed: {0}", std::string(error.what()));
        return nullptr;
    }
}

} // namespace VT
