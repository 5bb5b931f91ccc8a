/*
 * Checks the playing area: the circle or polygon that bounds it, safe positions near walls, the
 * ring data picked for a game mode, and arenas loaded from JSON text or from the built-in data.
 * The code under test runs inside a server world with navigation switched on, entered through the
 * fixture's In. Small hand-made circles, squares and walls give exact numbers, and short JSON
 * texts show what the loader takes and refuses. The last two tests load the built-in arena and
 * hold it against the walkable floor, the walls and the zone; both change the resource root and
 * put it back at the end.
 */
#include "match/arena/LevelConfigurator.h"
#include "match/arena/ArenaLayout.h"
#include "match/arena/ArenaLoader.h"
#include "match/arena/ArenaZone.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelChecker.h"
#include "match/session/SessionServices.h"

#include "data/records/ArenaRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "engine/testing/WorldHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::Vector3;

struct LevelTest : ::testing::Test {
    // The options come from a lambda called on the spot. harness must stay declared before peer,
    // which is made from it, since members are initialised in the order of their declaration.
    Engine::Testing::WorldHarness harness{[] {
        Engine::Testing::WorldHarness::Options options;
        options.Navigation = true;
        return options;
    }()};
    Engine::Testing::Peer& peer = harness.StartServer();

    // decltype(auto) passes on exactly what Run returns, a reference included.
    template <class F> decltype(auto) In(F&& call) { return peer.Run(std::forward<F>(call)); }

    // Sets up the bounds by hand, without loading an arena. No polygon is given to the level, so
    // the circle answers.
    static LevelConfigurator* MakeCircle(const Vector3& centre = {}, float radius = 26.0F) {
        auto* level = Engine::GameObject::Create("Level").AddComponent<LevelConfigurator>();
        level->LevelOffset = centre;
        level->Radius = radius;
        return level;
    }
    // A square of half side 10 around the origin, baked from its corners.
    static LevelChecker* MakeSquare(Engine::GameObject& object) {
        auto* checker = object.AddComponent<LevelChecker>();
        // With no offset and a scale of one, the mesh's numbers are world positions.
        checker->_levelOffset = Vector3::zero;
        checker->_scaleFactor = 1.0F;
        // Four corners at height 1, one vertex at height 0 and the first corner again; baking
        // leaves the four corners.
        checker->_arenaMesh = {{10, 1, 10}, {10, 1, -10}, {-10, 1, -10}, {-10, 1, 10}, {0, 0, 0}, {10, 1, 10}};
        // The bounds must be baked before the checker is handed to a level, which refuses one
        // without them.
        checker->GetArenaBoundsFromMesh();
        return checker;
    }
};

TEST_F(LevelTest, ACircleCountsItsRimInsideAndClampsWithTheMarginAtTheInputsHeightOverTheCentre) {
    In([&] {
        // The centre is raised by 2, so that its height shows in the clamped result.
        LevelConfigurator* level = MakeCircle({0, 2, 0});
        struct Case {
            Vector3 position;
            float offset;
            bool inside;
        };
        // The distance plus the margin may reach the radius but not pass it: 20 + 6 = 26 is
        // inside, 20.5 + 6 = 26.5 is not. The height of 50 plays no part.
        for (const Case& c : std::vector<Case>{{{26, 0, 0}, 0, true},
                                               {{26.01F, 0, 0}, 0, false},
                                               {{0, 50, 20}, 6, true},
                                               {{20.5F, 0, 0}, 6, false}}) {
            // A margin of 0 goes through the call without one, so that form is tested as well.
            EXPECT_EQ(c.offset == 0 ? level->InLevel(c.position) : level->InLevel(c.position, c.offset), c.inside)
                << c.position.x << " " << c.offset;
        }
        // 26 - 6 leaves 20 along X, and the height becomes 1 + 2 = 3.
        const Vector3 clamped = level->Clamp({30, 1, 0}, 6);
        EXPECT_FLOAT_EQ(clamped.x, 20);
        EXPECT_FLOAT_EQ(clamped.y, 3) << "the input's height plus the centre's";
        EXPECT_FLOAT_EQ(level->Clamp({0, 0, -40}).z, -26);
        // A point already inside comes back exactly as it was: its height stays 0.7, and the
        // centre's 2 is not added.
        const Vector3 inside{3.3F, 0.7F, -1.1F};
        const Vector3 same = level->Clamp(inside, 1);
        EXPECT_TRUE(same.x == inside.x && same.y == inside.y && same.z == inside.z);
    });
}

TEST_F(LevelTest, APolygonCountsItsBoundaryOutsideAndHonoursTheMargin) {
    In([&] {
        LevelConfigurator* level = MakeCircle();
        // Once accepted, the square answers in place of the circle: (10, 0, 0) would be well
        // inside the radius of 26.
        ASSERT_TRUE(level->SetLevelChecker(MakeSquare(level->gameObject())));
        EXPECT_FALSE(level->InLevel({10, 0, 0})) << "the boundary is outside";
        EXPECT_TRUE(level->InLevel({9.9F, 0, 3}));
        EXPECT_FALSE(level->InLevel({9, 0, 0}, 6)) << "the margin counts on a polygon";
        EXPECT_TRUE(level->InLevel({3, 0, 0}, 6));
        struct Case {
            Vector3 position;
            float offset;
            Vector3 expected;
        };
        // The margin moves the side at 10 inwards, so 6 puts the limit at 4 and 1 puts it at 9.
        // The last point is within the limit of 4 and stays where it is.
        for (const Case& c : std::vector<Case>{{{15, 2, 0}, 0, {10, 2, 0}},
                                               {{15, 2, 0}, 6, {4, 2, 0}},
                                               {{15, 0, 0}, 1, {9, 0, 0}},
                                               {{0, 0, 25}, 1, {0, 0, 9}},
                                               // −X has bearing 1.0: the first index entry, the closing segment
                                               {{-15, 0, 0}, 0, {-10, 0, 0}},
                                               {{2, 1, 3}, 6, {2, 1, 3}}}) {
            const Vector3 got = c.offset == 0 ? level->Clamp(c.position) : level->Clamp(c.position, c.offset);
            EXPECT_NEAR(got.x, c.expected.x, 1e-4) << c.position.x << "," << c.position.z << " " << c.offset;
            EXPECT_NEAR(got.y, c.expected.y, 1e-4);
            EXPECT_NEAR(got.z, c.expected.z, 1e-4);
        }
        const LevelChecker* checker = level->GetLevelChecker();
        // Bearings are parts of a full turn counted from −X: +Z lies at a quarter, −Z at three
        // quarters, and −X itself comes out as 1 and not 0.
        EXPECT_FLOAT_EQ(checker->Bearing({-5, 0, 0}), 1.0F);
        EXPECT_FLOAT_EQ(checker->Bearing({0, 0, 5}), 0.25F);
        EXPECT_FLOAT_EQ(checker->Bearing({0, 0, -5}), 0.75F);
        EXPECT_EQ(checker->_arenaBounds.size(), 4U) << "the low and the repeated vertices are dropped";
        // Four corners make segments 0 to 3, and number 3 joins the last corner to the first.
        EXPECT_EQ(checker->_arenaBoundsOffsets.front(), 3);
    });
}

TEST_F(LevelTest, AnUnbakedPolygonIsRefusedAndTheCircleAnswers) {
    In([&] {
        Engine::LogCapture log;
        LevelConfigurator* level = MakeCircle();
        // Added without a call to GetArenaBoundsFromMesh, so it has no bounds to answer with.
        auto* checker = level->gameObject().AddComponent<LevelChecker>();
        EXPECT_FALSE(level->SetLevelChecker(checker));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "not baked"));
        EXPECT_EQ(level->GetLevelChecker(), nullptr);
        // 20 is within the circle's 26, so the level still has a working boundary after the
        // refusal.
        EXPECT_TRUE(level->InLevel({20, 0, 0}));
    });
}

TEST_F(LevelTest, TheNearestSafePositionKeepsOffTheRimAndStepsOffAWall) {
    In([&] {
        LevelConfigurator* level = MakeCircle();
        Engine::GameObject& wall = Engine::GameObject::Create("Wall");
        wall.setLayer(LevelConfigurator::WALL_LAYER);
        wall.transform().setPosition({5, 0, 0});
        // Centred on x = 5 and 2 wide, the wall covers x from 4 to 6 and z from -2 to 2.
        wall.AddComponent<Engine::BoxCollider>()->setSize({2, 2, 4});
        const Vector3 nearRim = level->GetNearestSafePosition({25, 0, 0});
        // That is 1.2 m in from the radius of 26.
        EXPECT_NEAR(nearRim.x, 24.8, 1e-4);
        // x = 5.5 is 0.5 m from the face at 6 and 1.5 m from the one at 4, so the way out leads to
        // 6 + 0.6 = 6.6, and z stays as it was.
        const Vector3 offWall = level->GetNearestSafePosition({5.5F, 0.5F, 0.5F});
        EXPECT_NEAR(offWall.x, 6.6, 1e-4) << "0.6 m beyond the nearer face";
        EXPECT_NEAR(offWall.z, 0.5, 1e-4);
        // Far from both the wall and the rim, so there is nothing to correct.
        const Vector3 open = level->GetNearestSafePosition({-5, 0.5F, 0});
        EXPECT_FLOAT_EQ(open.x, -5);
    });
}

TEST_F(LevelTest, OnlyBlockingWallsAreWallsAndTheSetsFollowTheTags) {
    In([&] {
        struct Case {
            int layer;
            const char* tag;
            bool wall;
        };
        // Layer and tag decide together: the wall layer with the tag for ignoring projectiles is
        // no wall, and neither is the blocking tag on another layer.
        for (const Case& c : std::vector<Case>{
                 {19, "BlockProjectiles", true}, {19, "IgnoreProjectiles", false}, {0, "BlockProjectiles", false}}) {
            Engine::GameObject& object = Engine::GameObject::Create(c.tag);
            object.setLayer(c.layer);
            object.setTag(c.tag);
            EXPECT_EQ(LevelConfigurator::IsWall(*object.AddComponent<Engine::BoxCollider>()), c.wall)
                << c.layer << " " << c.tag;
        }
        LevelConfigurator* level = MakeCircle();
        // The three objects made above are still in the world. The two on the wall layer are
        // collected, one into each set, and the one on layer 0 into neither.
        level->CollectWalls();
        EXPECT_EQ(level->LowWalls().size(), 1U);
        EXPECT_EQ(level->HighWalls().size(), 1U);
        EXPECT_EQ(level->AllWalls().size(), 2U);
    });
}

TEST_F(LevelTest, SetupLevelPicksTheModesRingDataAndRaisesItsEventBeforeTheFlag) {
    In([&] {
        LevelConfigurator* level = MakeCircle();
        auto scene = std::make_shared<DataContainers::RingHexSystemData>();
        auto ffa = std::make_shared<DataContainers::RingHexSystemData>();
        level->SetSceneRingData(scene);
        level->FFA.RingHexSystemData = ffa;
        std::vector<bool> flagInEvent;
        // Notes the flag as it stands while the event is being raised, which is what shows the
        // order of the two.
        level->OnLevelConfigured.Subscribe([&] { flagInEvent.push_back(level->IsConfigurated()); });
        // The scene's data is the fallback: mode 3 has no set-up, mode 1 has one without ring
        // data, and mode 0 brings its own.
        level->SetupLevel(3);
        EXPECT_EQ(level->RingData(), scene) << "training has no set-up";
        EXPECT_TRUE(level->IsConfigurated());
        level->SetupLevel(1);
        EXPECT_EQ(level->RingData(), scene) << "a set-up without ring data applies nothing";
        level->SetupLevel(0);
        EXPECT_EQ(level->RingData(), ffa);
        // Each of the three calls raised the event. The flag was still false during the first and
        // stayed true from then on.
        EXPECT_EQ(flagInEvent, (std::vector<bool>{false, true, true}));
    });
}

TEST_F(LevelTest, RingDataWithoutAFallTimeOrAHeightForEveryRingIsRefusedAndTheDataBeforeKept) {
    In([&] {
        LevelConfigurator* level = MakeCircle();
        auto scene = std::make_shared<DataContainers::RingHexSystemData>();
        level->SetSceneRingData(scene);
        struct Case {
            std::vector<float> times;
            std::vector<float> heights;
            bool taken;
        };
        // Two rings need two fall times and three heights, one more than there are rings. The
        // first row is a time short and the second a height short; the last has more of both than
        // it needs and is still taken.
        for (const Case& c : {Case{{3}, {0, 1, 2}, false}, Case{{3, 3}, {0, 1}, false}, Case{{3, 3}, {0, 1, 2}, true},
                              Case{{3, 3, 3}, {0, 1, 2, 3}, true}}) {
            // A new record in each round, so comparing the pointers tells whether this very one
            // was applied.
            auto team = std::make_shared<DataContainers::RingHexSystemData>();
            team->GroundFallTime = std::vector<float>{10, 10};
            team->TimesChangeState = c.times;
            team->StageProgress = c.heights;
            level->Team.RingHexSystemData = team;
            // The capture is new in each round too, so the refusal of an earlier row isn't found
            // again.
            Engine::LogCapture log;
            level->SetupLevel(1);
            EXPECT_EQ(level->RingData() == team, c.taken) << c.times.size() << " falls, " << c.heights.size();
            EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "Ring data of mode 1 is refused"), !c.taken);
            // Puts back the data that a refused record in the next round has to leave in place.
            level->SetSceneRingData(scene);
        }
    });
}

TEST_F(LevelTest, AnArenaWithoutAZoneCheckerIsRefused) {
    In([&] {
        Engine::LogCapture log;
        // The zone is left out, and there is no place or creature in the text that could be
        // refused instead.
        const std::string arena = R"({"LevelOffset": [0, 0, 0], "Floor": {"Center": [0, 0, 0], "Size": [4, 1, 4]}})";
        EXPECT_EQ(ArenaLoader::LoadText(arena), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Arena data has no zone checker"));
        EXPECT_TRUE(Engine::Object::FindObjectsOfType<LevelConfigurator>().empty()) << "nothing is built";
    });
}

TEST_F(LevelTest, AnArenasPlacesAndWaypointsAreReadWithTheirPosesAndTagged) {
    In([&] {
        Engine::LogCapture log;
        // The zone is present this time, and the one spawn point has a slot but no position.
        const std::string arena = R"({"LevelOffset": [0, 0, 0], "Floor": {"Center": [0, 0, 0], "Size": [4, 1, 4]},
            "Zone": {"Center": [0, 0, 0], "HeightToRadius": [[0, 15], [1, 5]]}, "SpawnPoints": [{"Slot": 1}]})";
        EXPECT_EQ(ArenaLoader::LoadText(arena), nullptr) << "a place without its position";
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Arena data is malformed"));
        EXPECT_TRUE(Engine::Object::FindObjectsOfType<LevelConfigurator>().empty()) << "nothing is built";
    });
    In([&] {
        const std::string arena = R"({"LevelOffset": [0, 0, 0], "Floor": {"Center": [0, -0.5, 0], "Size": [40, 1, 40]},
            "Zone": {"Center": [0, 0, 0], "HeightToRadius": [[0, 15], [1, 5]]},
            "SpawnPoints": [{"Position": [5, 0, 0], "Rotation": [0, 270, 0], "Slot": 3, "Team": 2},
                            {"Position": [-5, 0, 0]}],
            "TrainingPlaces": [{"Position": [0, 0, 4], "Rotation": [0, 90, 0]}],
            "Waypoints": [[1, 0, 2], [-3, 0, 4]]})";
        LevelConfigurator* level = ArenaLoader::LoadText(arena);
        ASSERT_NE(level, nullptr);
        const ArenaLayout* layout = ArenaLayout::Current();
        ASSERT_EQ(layout, level->GetComponent<ArenaLayout>());
        ASSERT_EQ(layout->SpawnPoints.size(), 2U);
        EXPECT_EQ(layout->SpawnPoints[0].Position, Vector3(5, 0, 0));
        // 270 degrees about Y turn forward, which is +Z, to -X, and from (5, 0, 0) that looks at
        // the origin. Measuring a distance leaves room for rounding in the rotation.
        EXPECT_LT(Vector3::Distance(layout->SpawnPoints[0].Rotation * Vector3::forward, Vector3(-1, 0, 0)), 1e-4F)
            << "faces the centre";
        EXPECT_EQ(layout->SpawnPoints[0].Slot, 3);
        EXPECT_EQ(layout->SpawnPoints[0].Team, 2);
        // Compared with a place that was given just its position, so rotation, slot and team must
        // all be at their defaults.
        EXPECT_EQ(layout->SpawnPoints[1], (ArenaPlace{.Position = {-5, 0, 0}})) << "no rotation faces forward";
        ASSERT_EQ(layout->TrainingPlaces.size(), 1U);
        // A quarter turn about Y takes +Z to +X.
        EXPECT_LT(Vector3::Distance(layout->TrainingPlaces[0].Rotation * Vector3::forward, Vector3::right), 1e-4F);
        std::vector<Vector3> waypoints;
        // Waypoints are found as tagged objects in the world, not as entries of the layout, and
        // are expected in the order of the data.
        for (const Engine::GameObject* waypoint : Engine::GameObject::FindGameObjectsWithTag("Waypoint")) {
            waypoints.push_back(waypoint->transform().position());
        }
        EXPECT_EQ(waypoints, (std::vector<Vector3>{{1, 0, 2}, {-3, 0, 4}}));
    });
}

TEST_F(LevelTest, AnArenasCreaturesAreReadByKindAndAnUnknownKindRefusesTheArena) {
    // The text stops after the Creatures key; each use below adds the array and the closing brace.
    const std::string head = R"({"LevelOffset": [0, 0, 0], "Floor": {"Center": [0, -0.5, 0], "Size": [40, 1, 40]},
        "Zone": {"Center": [0, 0, 0], "HeightToRadius": [[0, 15], [1, 5]]}, "Creatures": )";
    In([&] {
        Engine::LogCapture log;
        EXPECT_EQ(ArenaLoader::LoadText(head + R"([{"Kind": "Dragon", "Position": [1, 0, 1]}]})"), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Arena data is malformed: unknown creature kind \"Dragon\""));
        // The kind is a known one, so it is the missing position that refuses the arena.
        EXPECT_EQ(ArenaLoader::LoadText(head + R"([{"Kind": "Beast"}]})"), nullptr) << "a creature without a position";
        EXPECT_TRUE(Engine::Object::FindObjectsOfType<LevelConfigurator>().empty()) << "nothing is built";
    });
    In([&] {
        using Kinds = ArenaCreaturePlace::Kinds;
        LevelConfigurator* level = ArenaLoader::LoadText(head + R"([{"Kind": "Griffin", "Position": [1, 0, 2]},
            {"Kind": "Beast", "Position": [-3, 0, 4]}, {"Kind": "Lizard", "Position": [5, 0, -6]}]})");
        ASSERT_NE(level, nullptr);
        // Comparing the whole list makes the order of the data count along with the kinds and
        // positions.
        EXPECT_EQ(level->GetComponent<ArenaLayout>()->Content.Creatures,
                  (std::vector<ArenaCreaturePlace>{
                      {Kinds::Griffin, {1, 0, 2}}, {Kinds::Beast, {-3, 0, 4}}, {Kinds::Lizard, {5, 0, -6}}}));
    });
}

TEST_F(LevelTest, TheBuiltInArenasPlacesAndWaypointsStandOnItsWalkableFloorInsideTheZone) {
    // Set outside the lambda and reset on the test's last line. A failed ASSERT inside the lambda
    // leaves just the lambda, so the reset still runs and the next test doesn't inherit this root.
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    In([&] {
        LevelConfigurator* level = ArenaLoader::Load(ArenaLoader::BuiltInArena);
        ASSERT_NE(level, nullptr);
        const ArenaLayout* layout = level->GetComponent<ArenaLayout>();
        ASSERT_NE(layout, nullptr);
        // Ten places for the bots' largest match, and three for each side of a team battle.
        EXPECT_GE(layout->SpawnPoints.size(), 10U);
        // A set keeps a number once, so a repeated slot would make it smaller than the list of
        // places.
        std::set<int> slots;
        std::map<int, int> sides;
        for (const ArenaPlace& place : layout->SpawnPoints) {
            slots.insert(place.Slot);
            ++sides[place.Team];
        }
        EXPECT_EQ(slots.size(), layout->SpawnPoints.size()) << "every slot number once";
        EXPECT_GE(sides[1], 3);
        EXPECT_GE(sides[2], 3);
        EXPECT_FALSE(layout->TrainingPlaces.empty());
        // Gathers the positions that must stand on open floor; the loop at the end puts them all
        // through the same checks.
        std::vector<Vector3> points;
        for (const auto* places : {&layout->SpawnPoints, &layout->TrainingPlaces}) {
            for (const ArenaPlace& place : *places) {
                points.push_back(place.Position);
            }
        }
        const std::vector<Engine::GameObject*> waypoints = Engine::GameObject::FindGameObjectsWithTag("Waypoint");
        EXPECT_GE(waypoints.size(), 4U);
        for (const Engine::GameObject* waypoint : waypoints) {
            points.push_back(waypoint->transform().position());
        }
        // The content's places, on the floor under them.
        const ArenaContent& content = layout->Content;
        // Drops the height, so that content placed above the ground is checked at the spot below
        // it.
        const auto onFloor = [](const Vector3& at) { return Vector3(at.x, 0, at.z); };
        EXPECT_FALSE(content.ManaSphereResets.empty());
        ASSERT_FALSE(content.ManaSphereZones.empty());
        for (const ArenaSphereZone& zone : content.ManaSphereZones) {
            EXPECT_GE(zone.Spots.size(), static_cast<std::size_t>(zone.Count)) << "a spot for every sphere";
            for (const Vector3& spot : zone.Spots) {
                // The spots are given relative to the zone's centre.
                points.push_back(onFloor(zone.Center + spot));
            }
        }
        EXPECT_FALSE(content.HealthPacks.empty());
        for (const Vector3& pack : content.HealthPacks) {
            points.push_back(onFloor(pack));
        }
        EXPECT_FALSE(content.Bushes.empty());
        EXPECT_FALSE(content.DestructibleProps.empty());
        EXPECT_FALSE(content.DestructiblePropData.empty()) << "the destructible props' record";
        for (const auto* boxes : {&content.Bushes, &content.Props, &content.DestructibleProps}) {
            for (const ArenaBox& box : *boxes) {
                // The centre goes into the floor checks, while the box test below covers the full
                // extent; that call takes half extents, hence half the size.
                points.push_back(onFloor(box.Center));
                // The whole box stands clear of the walls.
                EXPECT_FALSE(Engine::Physics::CheckBox(box.Center, box.Size * 0.5F, Engine::Quaternion::identity,
                                                       LevelConfigurator::WALL_MASK))
                    << box.Center.x << ", " << box.Center.z;
            }
        }
        ASSERT_NE(level->RuneSystemData, nullptr) << "the arena's rune record";
        ASSERT_TRUE(level->RuneSystemData->Positions.has_value());
        for (const auto& set : *level->RuneSystemData->Positions) {
            // A set without positions counts as empty. The list that value_or returns lives until
            // the loop ends.
            for (const Vector3& rune : set.Position.value_or(std::vector<Vector3>{})) {
                points.push_back(onFloor(rune));
            }
        }
        EXPECT_FALSE(content.RuneModifiers.empty());
        points.push_back(onFloor(content.MagicBoxPool));
        EXPECT_GT(content.InfluenceProbes.size(), 50U) << "the influence map covers the floor";
        // Taken as they are, without onFloor, so the probes' own heights have to be close to the
        // floor.
        points.insert(points.end(), content.InfluenceProbes.begin(), content.InfluenceProbes.end());
        std::set<ArenaCreaturePlace::Kinds> kinds;
        for (const ArenaCreaturePlace& creature : content.Creatures) {
            kinds.insert(creature.Kind);
            points.push_back(onFloor(creature.Position));
        }
        EXPECT_EQ(kinds.size(), 3U) << "a griffin, a beast and a lizard";
        EXPECT_FALSE(content.ScorePoints.empty());
        EXPECT_FALSE(content.Pickables.empty());
        for (const auto* places : {&content.ScorePoints, &content.Pickables}) {
            for (const Vector3& point : *places) {
                points.push_back(onFloor(point));
            }
        }
        // Each hexagon ring lies between the zone circles of its fall; its tiles go round on the floor.
        EXPECT_FALSE(content.HexRings.empty());
        for (const ArenaHexRing& ring : content.HexRings) {
            EXPECT_GT(ring.Tiles, 0);
            EXPECT_LE(ring.Radius, 25.0F);
        }
        ASSERT_TRUE(content.Water.has_value());
        EXPECT_TRUE(content.Water->Shocks);
        EXPECT_LE(content.Water->MinShockDelay, content.Water->MaxShockDelay);
        ASSERT_FALSE(content.Birds.empty());
        for (const ArenaFlock& flock : content.Birds) {
            EXPECT_LE(flock.MinDelay, flock.MaxDelay);
            // Flocks are not added to points: the spot below one must be in the level, but it
            // needs no walkable floor.
            EXPECT_TRUE(level->InLevel({flock.Position.x, 0, flock.Position.z}));
        }
        for (const Vector3& point : points) {
            // Adds the point's x and z to the message of a failure in this round.
            SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.z));
            Engine::NavMeshHit hit;
            // Floor found within 0.5 m could still lie to the side of the point, so the flat
            // distance must also stay under 0.05 m.
            EXPECT_TRUE(Engine::NavMesh::SamplePosition(point, hit, 0.5F, Engine::NavMesh::AllAreas) &&
                        Vector3::Distance({hit.position.x, 0, hit.position.z}, {point.x, 0, point.z}) < 0.05F)
                << "on the walkable floor";
            // The sphere is raised by 0.5 m, and its radius is that of a player, so a place too
            // close to a wall to stand in fails here.
            EXPECT_FALSE(Engine::Physics::CheckSphere(point + Vector3(0, 0.5F, 0), LevelConfigurator::PLAYER_RADIUS,
                                                      LevelConfigurator::WALL_MASK))
                << "clear of the walls";
            // Inside the zone's first circle, with room for a body.
            EXPECT_LE(Vector3::Distance(point, Vector3::zero), 25.0F - 1.0F);
            // The level's own bound is the wider one: 26 less the margin of 1 is 25.
            EXPECT_TRUE(level->InLevel(point, 1.0F));
        }
    });
    Engine::Resources::SetRoot({});
}

TEST_F(LevelTest, TheBuiltInArenaFillsPhysicsAndNavigationFromTheSameShapes) {
    // Given back on the last line, outside the lambdas, so a failed ASSERT within them doesn't
    // skip it.
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    In([&] {
        LevelConfigurator* level = ArenaLoader::Load(ArenaLoader::BuiltInArena);
        ASSERT_NE(level, nullptr);
        EXPECT_FLOAT_EQ(level->Radius, 26);
        EXPECT_EQ(level->HighWalls().size(), 2U);
        EXPECT_EQ(level->LowWalls().size(), 2U);
        // The wall at (0, 12) must show up twice: as a collider here, and as a gap in the walkable
        // floor below.
        EXPECT_TRUE(Engine::Physics::CheckSphere({0, 1, 12}, 0.2F, LevelConfigurator::WALL_MASK));
        Engine::NavMeshHit hit;
        EXPECT_TRUE(Engine::NavMesh::SamplePosition({5, 0, 5}, hit, 1.0F, Engine::NavMesh::AllAreas));
        // The search reaches just 0.3 m, so that floor beside the wall isn't taken for floor under
        // it.
        EXPECT_FALSE(Engine::NavMesh::SamplePosition({0, 0, 12}, hit, 0.3F, Engine::NavMesh::AllAreas))
            << "no floor under a wall";
        // Loading has to leave a configurator in the match services, and setting up through it
        // must reach the same level that was returned.
        ASSERT_NE(MatchServices::Current().LevelConfigurator, nullptr);
        MatchServices::Current().LevelConfigurator->SetupLevel(0);
        EXPECT_TRUE(level->IsConfigurated()) << "the session sets the arena up through its services";
        Engine::GameObject* zone = Engine::Object::Instantiate(ArenaZone::Template);
        ASSERT_NE(zone, nullptr) << "the arena's closing zone";
        EXPECT_EQ(Engine::Object::FindObjectsOfType<LavaChecker>().size(), 1U);
    });
    // Stepped between the two blocks, so the new zone has had its first frames before its radius
    // is read.
    harness.Step(2);
    In([] {
        // The arena's curve through its points: 25 m at height 0 (1 m more there), 11 m at 2, straight between.
        LavaChecker* checker = LavaChecker::Instance();
        ASSERT_NE(checker, nullptr);
        EXPECT_FLOAT_EQ(checker->Radius(), 26);
        // Evaluate gives the bare curve, without the extra metre. It falls by 7 for each metre of
        // height, from 25 to 11 over 2 m, so 1.5 gives 25 - 10.5 = 14.5.
        EXPECT_FLOAT_EQ(checker->_heightToRadius.Evaluate(2), 11);
        EXPECT_FLOAT_EQ(checker->_heightToRadius.Evaluate(1.5F), 14.5F);
    });
    Engine::Resources::SetRoot({});
}

} // namespace
} // namespace VT
