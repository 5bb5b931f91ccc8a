/*
 * Runs several worlds side by side and checks that objects, frame counts, templates, scenes,
 * posted work and random draws stay with the world they belong to. A world becomes current on a
 * thread through a World::Scope, through Run, or while its frames run, and static calls such as
 * GameObject::Create act on whichever is current. Counter is the probe: it is told its home world
 * and counts callbacks that arrive under a different one. The fixture's two worlds have separate
 * manual clocks, so each advances only when a test steps it.
 */
#include "engine/core/World.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

// Step passed to each RunFrames call; three frames of it bring a world's time to 0.06.
constexpr double Dt = 0.02;

// Counts its frames and notes every call made while another world was current.
class Counter : public MonoBehaviour {
public:
    // With a null home, Check counts no stray calls, which suits Counters made from templates or
    // in the lifetime tests.
    explicit Counter(World* home = nullptr) : _home(home) {}

    int updates = 0;
    int strayCalls = 0;
    std::int64_t lastFrame = 0;
    // Not owned. While it is set, each checked call appends to it, so the vector must outlive
    // those calls, OnDestroy included.
    std::vector<std::string>* log = nullptr;

protected:
    void Awake() override { Check("Awake"); }
    void Update() override {
        Check("Update");
        ++updates;
        lastFrame = Time::frameCount();
    }
    void OnDisable() override { Check("OnDisable"); }
    void OnDestroy() override { Check("OnDestroy"); }

private:
    // A log entry pairs the call with the world current at that moment, such as
    // "OnDisable@server", or "OnDisable@none" outside a world.
    void Check(const char* call) {
        if (_home && World::Current() != _home) {
            ++strayCalls;
        }
        if (log) {
            log->push_back(std::string(call) + "@" + (World::Current() ? World::Current()->Name() : "none"));
        }
    }
    World* _home;
};

// Notes the world current while it is made.
class MadeIn : public MonoBehaviour {
public:
    // Filled in by the member initializer, so it records the world current during construction
    // itself, before Awake could run.
    World* const world = World::Current();
};

struct WorldTest : ::testing::Test {
    // Members are initialised in declaration order, so the clocks have to stand above the worlds
    // that take them.
    std::shared_ptr<ManualClock> serverClock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualClock> clientClock = std::make_shared<ManualClock>();
    World server{serverClock, "server"};
    World client{clientClock, "client"};

    // The scope ends with the call, so the caller's current world is restored before the Counter
    // is used. The same world is passed as home, which makes a callback under another one count as
    // stray.
    Counter& Spawn(World& world, const std::string& name) {
        World::Scope scope(world);
        return *GameObject::Create(name).AddComponent<Counter>(&world);
    }
};

TEST_F(WorldTest, EachWorldKeepsItsObjectsTimeAndRegistrations) {
    Counter& onServer = Spawn(server, "ServerUnit");
    Counter& onClient = Spawn(client, "ClientUnit");
    EXPECT_EQ(World::Current(), nullptr);

    server.RunFrames(3, Dt);
    client.RunFrames(5, Dt);
    EXPECT_EQ(onServer.updates, 3);
    EXPECT_EQ(onClient.updates, 5);
    EXPECT_EQ(onServer.lastFrame, 3);
    EXPECT_EQ(onClient.lastFrame, 5);
    EXPECT_EQ(onServer.strayCalls + onClient.strayCalls, 0);

    {
        World::Scope scope(server);
        EXPECT_EQ(Object::FindObjectsOfType<Counter>().size(), 1U);
        EXPECT_EQ(Object::FindObjectOfType<Counter>(), &onServer);
        EXPECT_EQ(Time::frameCount(), 3);
        EXPECT_NEAR(Time::time(), 3 * Dt, 1e-6);
        // Both registrations go to the server only; the client block below relies on that when it
        // expects the same names to be unknown.
        EXPECT_TRUE(ObjectTemplates::Register("Unit", [](GameObject& root) { root.AddComponent<Counter>(); }));
        EXPECT_TRUE(SceneManager::RegisterScene("Arena", 0, [](const Scene&) { GameObject::Create("Floor"); }));
    }
    {
        World::Scope scope(client);
        EXPECT_EQ(Object::FindObjectOfType<Counter>(), &onClient);
        EXPECT_EQ(Time::frameCount(), 5);
        EXPECT_FALSE(ObjectTemplates::Contains("Unit"));
        EXPECT_FALSE(SceneManager::LoadScene("Arena"));
        EXPECT_EQ(Object::Instantiate("Unit"), nullptr);
    }
}

// Refs are used instead of references because the client's unit is expected to be gone after the
// load, and a Ref can still be tested then.
TEST_F(WorldTest, ASceneLoadReplacesTheScenesOfItsWorldOnly) {
    Ref<Counter> onServer = &Spawn(server, "ServerUnit");
    Ref<Counter> onClient = &Spawn(client, "ClientUnit");
    {
        World::Scope scope(client);
        SceneManager::RegisterScene("Arena", 0, [](const Scene&) { GameObject::Create("ArenaFloor"); });
        ASSERT_TRUE(SceneManager::LoadScene("Arena"));
    }
    server.RunFrames(1, Dt);
    client.RunFrames(1, Dt);
    EXPECT_TRUE(onServer);
    EXPECT_FALSE(onClient);
    server.Run([] { EXPECT_EQ(SceneManager::GetActiveScene().name(), ""); });
    client.Run([] {
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Arena");
        // A count of one means the floor made by the scene's builder is the only root left; a
        // surviving ClientUnit would make it two.
        EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
    });
}

TEST_F(WorldTest, AnOperationOnAnObjectActsInTheObjectsWorld) {
    std::vector<std::string> log;
    Counter& unit = Spawn(server, "ServerUnit");
    unit.log = &log;
    // The client is current from here to the end of the test, so what is done to server objects
    // below is called from the wrong world on purpose.
    World::Scope scope(client);
    unit.gameObject().SetActive(false);
    Object::DestroyImmediate(&unit.gameObject());
    // The log was attached after Awake had run, so it starts with the deactivation. The unit is
    // already disabled when it is destroyed, hence no second OnDisable.
    EXPECT_EQ(log, (std::vector<std::string>{"OnDisable@server", "OnDestroy@server"}));
    GameObject& serverObject = server.Run([]() -> GameObject& { return GameObject::Create("ServerObject"); });
    EXPECT_EQ(serverObject.AddComponent<MadeIn>()->world, &server);

    // A child goes into its parent's world, and objects never move between worlds.
    GameObject& parent = server.Run([]() -> GameObject& { return GameObject::Create("Parent"); });
    server.Run([] { ObjectTemplates::Register("Child", [](GameObject&) {}); });
    GameObject* child = Object::Instantiate("Child", &parent.transform());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->transform().parent(), &parent.transform());
    // Made in the client, the current world, so attaching it to a server parent must be refused
    // and leave it a root.
    GameObject& stranger = GameObject::Create("Stranger");
    stranger.transform().SetParent(&parent.transform());
    EXPECT_EQ(stranger.transform().parent(), nullptr);
    // The search covers the client, where Stranger has the only transform; Parent, Child and
    // ServerObject all live in the server.
    EXPECT_EQ(Object::FindObjectsOfType<Transform>().size(), 1U);
}

TEST_F(WorldTest, TheCurrentWorldIsTheOneWhoseFrameRunsOrTheOneEntered) {
    std::vector<World*> seen;
    {
        World::Scope scope(server);
        GameObject::Create("Probe").AddComponent<Counter>(&server);
        Ref<Counter> probe = Object::FindObjectOfType<Counter>();
        // The vector is a parameter, not a capture: the closure is a temporary that dies after
        // this statement, while parameters are kept in the coroutine's frame across its waits.
        probe->StartCoroutine([](std::vector<World*>& out) -> Task<> {
            for (;;) {
                out.push_back(World::Current());
                co_await WaitForNextFrame();
            }
        }(seen));
        EXPECT_EQ(TaskScheduler::Current(), &server.Tasks());
        EXPECT_EQ(PlayerLoop::Current(), &server.Loop());
        {
            World::Scope inner(client);
            EXPECT_EQ(World::Current(), &client);
            EXPECT_EQ(TaskScheduler::Current(), &client.Tasks());
        }
        EXPECT_EQ(World::Current(), &server);
    }
    EXPECT_EQ(World::Current(), nullptr);
    EXPECT_EQ(PlayerLoop::Current(), nullptr);
    client.RunFrames(2, Dt);
    server.RunFrames(2, Dt);
    // One entry comes from starting the coroutine and one from each of the two server frames; the
    // client's two frames add none.
    EXPECT_EQ(seen, (std::vector<World*>{&server, &server, &server}));
}

TEST_F(WorldTest, WorkPostedToAWorldsQueueRunsInThatWorld) {
    World* ranIn = nullptr;
    // The worker only posts. The posted function runs on the test's thread inside
    // client.RunFrames, so ranIn needs no lock and stays null while only the server steps.
    std::thread worker([queue = client.MainThread(), &ranIn] {
        queue->Post([&ranIn] {
            ranIn = World::Current();
            GameObject::Create("FromTheWorker");
        });
    });
    worker.join();
    server.RunFrames(1, Dt);
    EXPECT_EQ(ranIn, nullptr);
    client.RunFrames(1, Dt);
    EXPECT_EQ(ranIn, &client);
    client.Run([] { EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1); });
    server.Run([] { EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0); });
}

TEST_F(WorldTest, WorldsStepOnTheirOwnThreadsAtOnce) {
    Counter& onServer = Spawn(server, "ServerUnit");
    Counter& onClient = Spawn(client, "ClientUnit");
    // Both worlds are current at once, each on its own thread; if threads shared one current
    // world, stray calls would show it. The join must come before the client's counters are read.
    std::thread other([this] { client.RunFrames(200, Dt); });
    server.RunFrames(200, Dt);
    other.join();
    EXPECT_EQ(onServer.updates, 200);
    EXPECT_EQ(onClient.updates, 200);
    EXPECT_EQ(onServer.strayCalls + onClient.strayCalls, 0);
}

TEST(WorldLifeTest, EachWorldsGeneratorStartsFromItsSeed) {
    auto draws = [](World& world) {
        // Braced initializers are evaluated left to right, so the two draws keep their order and
        // firstDraws[0] is the generator's first.
        return world.Run([] { return std::vector<int>{Random::Range(0, 1000), Random::Range(0, 1000)}; });
    };
    World first(std::make_shared<ManualClock>(), "first", 42);
    World second(std::make_shared<ManualClock>(), "second", 42);
    World other(std::make_shared<ManualClock>(), "other", 43);
    const std::vector<int> firstDraws = draws(first);
    EXPECT_EQ(draws(second), firstDraws);
    EXPECT_NE(draws(other), firstDraws);
    // No world is current here, so this seeds the generator used outside worlds and expects the
    // same first draw for seed 42.
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000), firstDraws[0]);
}

TEST(WorldLifeTest, HandlesReadNullOnceTheirWorldIsGone) {
    auto world = std::make_unique<World>(std::make_shared<ManualClock>());
    Ref<Counter> unit = world->Run([] { return Ref<Counter>(GameObject::Create("Unit").AddComponent<Counter>()); });
    Ref<GameObject> object = &unit->gameObject();
    EXPECT_TRUE(unit);
    // No frame runs after this, so the handles must turn null through the world's destruction
    // alone.
    world.reset();
    EXPECT_FALSE(unit);
    EXPECT_FALSE(object);
    EXPECT_EQ(World::Current(), nullptr);
}

// A Runtime is current from its construction, without a Scope, whereas constructing a plain World
// changes nothing. Inside the plain world Runtime::Current() is null, since the current world is
// then no Runtime.
TEST(WorldLifeTest, ARuntimeIsCurrentForItsLifeAndOtherWorldsAreNot) {
    auto runtime = std::make_unique<Runtime>(std::make_shared<ManualClock>());
    EXPECT_EQ(World::Current(), runtime.get());
    EXPECT_EQ(Runtime::Current(), runtime.get());
    {
        World other(std::make_shared<ManualClock>());
        EXPECT_EQ(World::Current(), runtime.get());
        EXPECT_EQ(PlayerLoop::Current(), &runtime->Loop());
        other.Run([&] { EXPECT_EQ(Runtime::Current(), nullptr); });
        EXPECT_EQ(Runtime::Current(), runtime.get());
    }
    // Leaves an object behind, so that the teardown below has something to clear away.
    GameObject::Create("Left");
    runtime.reset();
    EXPECT_EQ(World::Current(), nullptr);
    EXPECT_EQ(PlayerLoop::Current(), nullptr);
}

} // namespace
} // namespace Engine
