/*
 * Checks that two engine worlds in one process keep their static state apart. The fixture owns a
 * server and a client world, and World::Run makes one of them current while its callback runs, so
 * the same static call reaches different state depending on the world around it. The tests change
 * or reset one world and then read both, covering singletons, a per-world value, kept objects and
 * the active scene.
 */
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/lifetime/MonoSingleton.h"
#include "core/lifetime/ResetUtility.h"
#include "core/lifetime/Singleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace WorldStaticsSample {

class Arena : public VT::MonoSingleton<Arena> {};
class Music : public VT::Singleton<Music> {};

// A soft-reset static of which every world keeps its own copy.
class Score {
    VT_REFLECTABLE(Score);

public:
    static Engine::PerWorld<int> Points;
};

// The factory's 5 is both what a world reads before its first write and what a soft reset brings
// back.
Engine::PerWorld<int> Score::Points = VT::ResetUtility::Register<Score, int>("Points", [] { return 5; });

VT_DESCRIBE(Score) {
    VT_FIELD(Points);
}

} // namespace WorldStaticsSample

namespace VT {
namespace {

using WorldStaticsSample::Arena;
using WorldStaticsSample::Music;
using WorldStaticsSample::Score;

struct WorldStaticsTest : ::testing::Test {
    Engine::World server{std::make_shared<Engine::ManualClock>(), "server"};
    Engine::World client{std::make_shared<Engine::ManualClock>(), "client"};

    // Steps both worlds equally, so a later difference comes from their state and not from one
    // having run longer.
    void Frames(int count) {
        server.RunFrames(count, 0.02);
        client.RunFrames(count, 0.02);
    }
};

TEST_F(WorldStaticsTest, EachWorldHasItsOwnSingletons) {
    // Must exist before the arenas are created, or an error logged for a duplicate would not be
    // counted.
    Engine::LogCapture capture;
    auto arenaIn = [](Engine::World& world) {
        return world.Run([] { return Engine::GameObject::Create("Arena").AddComponent<Arena>(); });
    };
    Arena* serverArena = arenaIn(server);
    Arena* clientArena = arenaIn(client);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0U) << "no duplicate across worlds";
    EXPECT_EQ(server.Run([] { return Arena::Instance(); }), serverArena);
    EXPECT_EQ(client.Run([] { return Arena::Instance(); }), clientArena);
    // Outside Run neither world's instance is visible.
    EXPECT_EQ(Arena::Instance(), nullptr);

    // Music is not added by hand: each world registers its own template, and the first Instance
    // call builds the object from it.
    for (Engine::World* world : {&server, &client}) {
        world->Run([] {
            Engine::ObjectTemplates::Register("Singletons/Music",
                                              [](Engine::GameObject& root) { root.AddComponent<Music>(); });
            Music::RegisterTemplate("Singletons/Music");
        });
    }
    Music* serverMusic = server.Run([] { return Music::Instance(); });
    Music* clientMusic = client.Run([] { return Music::Instance(); });
    ASSERT_NE(serverMusic, nullptr);
    ASSERT_NE(clientMusic, nullptr);
    EXPECT_NE(serverMusic, clientMusic);
    // Two Music objects exist by now, yet the search finds only the one of the current world.
    EXPECT_EQ(server.Run([] { return Engine::Object::FindObjectsOfType<Music>().size(); }), 1U);
    EXPECT_EQ(client.Run([] { return Music::Instance(); }), clientMusic);
}

TEST_F(WorldStaticsTest, ASoftResetActsOnItsOwnWorld) {
    server.Run([] { Score::Points = 9; });
    client.Run([] {
        EXPECT_EQ(Score::Points.Get(), 5);
        Score::Points = 8;
        ResetUtility::Reset();
        EXPECT_EQ(Score::Points.Get(), 5);
    });
    EXPECT_EQ(server.Run([] { return Score::Points.Get(); }), 9);

    // A Ref turns false once its object is destroyed; index 0 is the server's keeper, index 1 the
    // client's.
    std::vector<Engine::Ref<Engine::GameObject>> keepers;
    for (Engine::World* world : {&server, &client}) {
        keepers.push_back(world->Run([] {
            Engine::SceneManager::RegisterScene("Start", 0, [](const Engine::Scene&) {});
            Engine::SceneManager::RegisterScene("Empty", 1, [](const Engine::Scene&) {});
            Engine::GameObject& keeper = Engine::GameObject::Create("Services");
            DontDestroyOnLoadRegistry::DontDestroyOnLoad(keeper);
            return Engine::Ref<Engine::GameObject>(keeper);
        }));
    }
    // This only starts the reset, which still reports progress right after the call; the frames
    // run below complete it.
    client.Run([] { ResetUtility::ResetApplication("Empty"); });
    EXPECT_FALSE(server.Run([] { return ResetUtility::IsResetInProgress(); }));
    EXPECT_TRUE(client.Run([] { return ResetUtility::IsResetInProgress(); }));
    Frames(3);
    EXPECT_TRUE(keepers[0]);
    EXPECT_FALSE(keepers[1]);
    EXPECT_EQ(server.Run([] { return DontDestroyOnLoadRegistry::Count(); }), 1U);
    // The client ends in the scene registered with index 0, although "Empty" was the name passed
    // to the reset.
    EXPECT_EQ(client.Run([] { return Engine::SceneManager::GetActiveScene().name(); }), "Start");
    EXPECT_EQ(server.Run([] { return Engine::SceneManager::GetActiveScene().name(); }), "");
    EXPECT_EQ(server.Run([] { return Score::Points.Get(); }), 9);
}

} // namespace
} // namespace VT
