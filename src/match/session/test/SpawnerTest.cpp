/*
 * Exercises how a Spawner registers spawn points and hands them out as places. The fixture's Start
 * builds a match of a given type, spawns one spawner and then a list of points, and keeps raw
 * pointers to them; the tests then ask for places and translate these back into slot numbers. A
 * free request uses up the point it returns, while a random request does not, so calls within a
 * test build on the marks left by earlier ones.
 */
#include "match/session/Spawner.h"
#include "testing/match/MatchTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

struct SpawnerTest : MatchFixture {
    struct Point {
        std::int32_t Slot;
        bool Team = false;
        std::int32_t Number = 0;
        bool ThreeVsThree = false;
    };
    Spawner* spawner = nullptr;
    std::vector<Spawn*> spawns;

    // Can be called more than once in a test: the old point pointers are dropped first, since they
    // belong to the previous match. The spawner is spawned ahead of the points, and a point's
    // fields are filled in before its own Spawn, so its registration can depend on them.
    void Start(std::int32_t type, const std::vector<Point>& points) {
        spawns.clear();
        StartMatch({.Type = type});
        OnServer([&] {
            Engine::GameObject* made = Engine::Object::Instantiate(SpawnerTemplate);
            server->Server()->Spawn(*made);
            spawner = made->GetComponent<Spawner>();
            for (const Point& point : points) {
                Engine::GameObject* object = Engine::Object::Instantiate(SpawnTemplate);
                Spawn* spawn = object->GetComponent<Spawn>();
                spawn->SlotNumber = point.Slot;
                spawn->IsTeamSpawn = point.Team;
                spawn->TeamSpawnNumber = point.Number;
                spawn->Spawn3v3 = point.ThreeVsThree;
                server->Server()->Spawn(*object);
                spawns.push_back(spawn);
            }
        });
        harness->Step(3);
    }
    std::int32_t SlotOf(Engine::Transform* place) {
        return OnServer([&] { return spawner->GetSlotNumberFromTransform(place); });
    }
    // Asks count times without freeing in between, so points run out: three free points and four
    // requests give 1, 2, 3 and then -1, the slot number of the fallback place.
    std::vector<std::int32_t> FreeSlots(int count, bool forTeam, std::int32_t number, bool shuffle) {
        std::vector<std::int32_t> slots;
        for (int i = 0; i < count; ++i) {
            slots.push_back(SlotOf(OnServer([&] { return spawner->GetFreeSpawnTransform(forTeam, number, shuffle); })));
        }
        return slots;
    }
};

TEST_F(SpawnerTest, FreePointsComeInListOrderUnlessShuffledThenTheFallbackMarksNothing) {
    Start(0, {{1}, {2}, {3}, {4, true, 1, true}});
    EXPECT_EQ(OnServer([&] { return spawner->Spawns().size(); }), 3U) << "outside team mode only non-team points";
    EXPECT_EQ(FreeSlots(4, false, 0, false), (std::vector<std::int32_t>{1, 2, 3, -1}));
    Engine::Transform* fallback = OnServer([&] { return spawner->GetFreeSpawnTransform(false, 0, false); });
    EXPECT_EQ(fallback, spawner->ExceedTransform.Get());
    EXPECT_EQ(fallback, &spawner->transform());

    Start(0, {{1}, {2}, {3}, {4}, {5}, {6}});
    std::vector<std::int32_t> shuffled = FreeSlots(6, false, 0, true);
    std::vector<std::int32_t> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6})) << "each point once";
    EXPECT_NE(shuffled, sorted) << "in a random order (seeded: this one)";
    harness->Step(3);
    // The client joins after the points were used up, so it has to learn the mark from the
    // server's current state.
    Engine::Testing::Peer& client = harness->AddClient("watcher");
    harness->Step(3);
    EXPECT_TRUE(client.FindNetObject<Spawn>(spawns[0]->netId())->IsUsed()) << "the mark travels";
}

TEST_F(SpawnerTest, ATeamRequestTakesOnlyThatTeamsThreeAgainstThreePoints) {
    // Slots 1, 2 and 5 are both team and 3v3 points and register; 3 lacks the 3v3 flag and 4 is no
    // team point. Team 2 is thus left with 2 and 5.
    Start(1, {{1, true, 1, true}, {2, true, 2, true}, {3, true, 2, false}, {4}, {5, true, 2, true}});
    EXPECT_EQ(OnServer([&] { return spawner->Spawns().size(); }), 3U) << "team mode registers team 3v3 points only";
    for (int i = 0; i < 20; ++i) {
        const std::int32_t slot = SlotOf(OnServer([&] { return spawner->GetRandomSpawnTransform(true, 2); }));
        EXPECT_TRUE(slot == 2 || slot == 5) << slot;
    }
    std::vector<std::int32_t> team2 = FreeSlots(3, true, 2, true);
    std::sort(team2.begin(), team2.end());
    // Both points of team 2 are still free after the twenty random draws; the third request finds
    // none, and its -1 sorts to the front.
    EXPECT_EQ(team2, (std::vector<std::int32_t>{-1, 2, 5}));
    const std::int32_t used = SlotOf(OnServer([&] { return spawner->GetRandomSpawnTransform(true, 2); }));
    EXPECT_TRUE(used == 2 || used == 5) << "a respawn may take a used point";
    OnServer([&] { spawner->FreeAll(); });
    EXPECT_FALSE(OnServer([&] { return spawns[1]->IsUsed(); }));
}

TEST_F(SpawnerTest, APointRegistersOnceAndASecondSpawnerGoes) {
    Start(0, {{1}});
    OnServer([&] {
        spawner->RegisterSpawn(spawns[0]);
        EXPECT_EQ(spawner->Spawns().size(), 1U);
        Engine::GameObject* second = Engine::Object::Instantiate(SpawnerTemplate);
        EXPECT_EQ(Spawner::Instance(), spawner);
        (void)second;
    });
    // The steps give the surplus spawner time to be removed before the count.
    harness->Step(2);
    EXPECT_EQ(OnServer([] { return Engine::Object::FindObjectsOfType<Spawner>().size(); }), 1U);
}

} // namespace
} // namespace VT::MatchTest
