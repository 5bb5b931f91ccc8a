/*
 * Runs a network server and its client in separate worlds within one process and checks that each
 * world keeps its own objects, scenes, templates and peers. The fixture joins the two peers over a
 * loopback transport and gives both worlds one manual clock, so a test drives time itself through
 * Step. Tests create and spawn objects inside World::Run, step until the client has its copy, then
 * look that copy up by net id. The last two tests build their own worlds: one compares template
 * lists, the other puts server and client together in a host world.
 */
#include "NetObjectTestSupport.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/WorldNetwork.h"

#include <gtest/gtest.h>

#include <memory>

namespace Engine::NetTest {
namespace {

constexpr double FrameTime = 1.0 / 60.0;
constexpr std::uint16_t Port = 7777;
constexpr const char* PlacedTemplate = "Test/Placed";

// Notes where it woke and the state its client start saw.
class Placed : public NetworkBehaviour {
    VT_NETWORK_CLASS(Placed);

public:
    SyncVar<std::int32_t> Health{100};
    // Minus one on each axis matches neither the spawn position (4, 0, 2) nor the origin, so a
    // callback that never ran shows up in the comparison.
    Vector3 awakeAt{-1, -1, -1};
    Vector3 enabledAt{-1, -1, -1};
    // Neither the default 100 nor the 42 the server sets, so a client start that never ran stays
    // recognisable.
    std::int32_t healthAtStart = -1;

protected:
    void Awake() override { awakeAt = transform().position(); }
    void OnEnable() override { enabledAt = transform().position(); }
    void OnStartClient() override { healthAtStart = Health.Get(); }
};

VT_NETWORK_DESCRIBE(Placed, NetworkBehaviour) {
    t.SyncVar("Health", &Placed::Health);
}

// Adds to the template list of the current world, so it has to run inside World::Run, once for
// each world that builds the object.
void RegisterPlaced() {
    RegisterNetworkTemplate(PlacedTemplate, [](GameObject& root) { root.AddComponent<Placed>(); });
}

// A server world and a client world on one clock, joined by the loopback. The peers are updated from
// outside their worlds, as a test or another world's code would.
struct NetWorldsTest : ::testing::Test {
    // Members are built from the top down: the worlds take the clock, and each peer is made inside
    // the world it is to belong to, so the clock and worlds must stay above the peers.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    World serverWorld{clock, "server"};
    World clientWorld{clock, "client"};
    LoopbackNetwork network;
    std::unique_ptr<NetworkServer> server = serverWorld.Run([] { return std::make_unique<NetworkServer>(); });
    std::unique_ptr<NetworkClient> client = clientWorld.Run([] { return std::make_unique<NetworkClient>(); });

    NetWorldsTest() {
        for (World* world : {&serverWorld, &clientWorld}) {
            world->Run([] {
                RegisterTestTemplates();
                RegisterPlaced();
            });
        }
        RegisterTestTemplates(*client);
        client->RegisterTemplate(PlacedTemplate);
        // EXPECT rather than ASSERT, as googletest's ASSERT macros return from the function, which
        // a constructor does not allow.
        EXPECT_EQ(server->Listen(network.CreateTransport(), Port), NetworkError::Ok);
        EXPECT_EQ(client->Connect(network.CreateTransport(), "localhost", Port), NetworkError::Ok);
        // Connect returning Ok does not yet mean ready; the client is expected to get there within
        // these two frames.
        Step(2);
        EXPECT_TRUE(client->Ready());
        Step(2);
    }
    ~NetWorldsTest() override {
        // The client goes before the server, and both before the network and the worlds, which are
        // destroyed after this body.
        client.reset();
        server.reset();
    }

    // Time moves once per frame, so both worlds see the same clock; the server side then runs
    // before the client side. Step(2) advances the clock by 2/60 of a second.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(FrameTime);
            server->Update();
            serverWorld.RunFrame();
            client->Update();
            clientWorld.RunFrame();
        }
    }
    // The search covers the current world's objects, so it runs inside the world being asked
    // about.
    template <class T> static std::size_t Count(World& world) {
        return world.Run([] { return Object::FindObjectsOfType<T>().size(); });
    }
};

TEST_F(NetWorldsTest, AClientsSpawnBuildsTheCopyInTheClientsWorld) {
    // The return type is spelled out because a lambda returning *object would otherwise deduce a
    // GameObject by value instead of a reference to the spawned one.
    GameObject& hero = serverWorld.Run([this]() -> GameObject& {
        GameObject* object = Object::Instantiate(HeroTemplate);
        object->GetComponent<TestHero>()->Health = 42;
        EXPECT_TRUE(server->Spawn(*object));
        return *object;
    });
    Step(2);
    const std::uint32_t netId = hero.GetComponent<NetworkIdentity>()->netId();
    GameObject* copy = client->FindLocalObject(netId);
    ASSERT_NE(copy, nullptr);
    // Both worlds share the process's memory, so comparing addresses proves the client built an
    // object of its own instead of finding the server's.
    EXPECT_NE(copy, &hero);
    EXPECT_EQ(copy->GetComponent<TestHero>()->Health.Get(), 42);
    EXPECT_EQ(Count<TestHero>(serverWorld), 1U);
    EXPECT_EQ(Count<TestHero>(clientWorld), 1U);
    EXPECT_EQ(clientWorld.Run([] { return Object::FindObjectOfType<TestHero>(); }), copy->GetComponent<TestHero>());

    // The client's scene load replaces the client's scenes only.
    clientWorld.Run([] {
        // The builder adds nothing, so once the load has taken effect in the next frame no hero is
        // left in the client's world.
        SceneManager::RegisterScene("Lobby", 0, [](const Scene&) {});
        SceneManager::LoadScene("Lobby");
    });
    Step(1);
    EXPECT_EQ(Count<TestHero>(clientWorld), 0U);
    EXPECT_EQ(Count<TestHero>(serverWorld), 1U);
    EXPECT_EQ(serverWorld.Run([] { return SceneManager::GetActiveScene().name(); }), "");
}

TEST_F(NetWorldsTest, AClientsCopyWakesWhereTheServerHasItAndStartsWithItsState) {
    const std::uint32_t netId = serverWorld.Run([this] {
        GameObject* object = Object::Instantiate(PlacedTemplate, Vector3{4, 0, 2}, Quaternion::Euler(0, 90, 0));
        object->GetComponent<Placed>()->Health = 42;
        EXPECT_TRUE(server->Spawn(*object));
        return object->GetComponent<NetworkIdentity>()->netId();
    });
    Step(2);
    GameObject* copy = client->FindLocalObject(netId);
    ASSERT_NE(copy, nullptr);
    const Placed& placed = *copy->GetComponent<Placed>();
    // A copy placed only after it woke would have recorded another position here, even if it ended
    // up in the right place.
    EXPECT_EQ(placed.awakeAt, (Vector3{4, 0, 2}));
    EXPECT_EQ(placed.enabledAt, (Vector3{4, 0, 2}));
    // 42 instead of the default 100 shows that the server's state was applied before OnStartClient
    // ran.
    EXPECT_EQ(placed.healthAtStart, 42);
    // Compares the angle between the rotations, since quaternion components may differ by
    // rounding, and a quaternion and its negation are the same rotation.
    EXPECT_NEAR(Quaternion::Angle(copy->transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.0F, 1e-3F);
}

TEST_F(NetWorldsTest, EachWorldFindsItsOwnCopyOfANetworkedObjectWithoutNamingAPeer) {
    GameObject& hero = serverWorld.Run([this]() -> GameObject& {
        GameObject* object = Object::Instantiate(HeroTemplate);
        EXPECT_TRUE(server->Spawn(*object));
        return *object;
    });
    Step(2);
    const std::uint32_t netId = hero.GetComponent<NetworkIdentity>()->netId();
    // Asks through the world alone: the lookup gets an id but no server or client, so the current
    // world decides which peers are searched.
    const auto found = [](World& world, std::uint32_t id) {
        return world.Run([id] { return WorldNetwork::FindLocalObject(id); });
    };
    EXPECT_EQ(found(serverWorld, netId), &hero);
    EXPECT_EQ(found(clientWorld, netId), client->FindLocalObject(netId));
    EXPECT_NE(found(clientWorld, netId), nullptr);
    // Nothing was spawned under the next id, and 0 finds nothing either; both give null rather
    // than an error.
    EXPECT_EQ(found(serverWorld, netId + 1), nullptr);
    EXPECT_EQ(found(serverWorld, 0), nullptr);

    // A second server of the world answers for what the first does not hold; a peer that ended is gone.
    auto second = serverWorld.Run([] { return std::make_unique<NetworkServer>(); });
    // The second server listens on the same loopback network, so it takes port 7778 to stay apart
    // from the first on 7777.
    ASSERT_EQ(second->Listen(network.CreateTransport(), Port + 1), NetworkError::Ok);
    GameObject& other = serverWorld.Run([&]() -> GameObject& {
        GameObject* object = Object::Instantiate(UnitTemplate);
        EXPECT_TRUE(second->Spawn(*object));
        return *object;
    });
    const std::uint32_t otherId = other.GetComponent<NetworkIdentity>()->netId();
    // The equal ids are what make the next checks meaningful: one id now names two objects in the
    // same world, and only the order of the servers decides between them.
    ASSERT_EQ(otherId, netId) << "each server numbers its own objects";
    EXPECT_EQ(found(serverWorld, netId), &hero) << "the first server made comes first";
    // Shutting down is enough to leave the lookup, although the server object still exists; the
    // same id then falls through to the second server's object.
    server->Shutdown();
    EXPECT_EQ(found(serverWorld, netId), &other);
    second.reset();
    EXPECT_EQ(found(serverWorld, netId), nullptr);
    client->Shutdown();
    EXPECT_EQ(found(clientWorld, netId), nullptr);
}

TEST_F(NetWorldsTest, APeerTakesNoObjectOfAnotherWorld) {
    // Made before the refused spawn so that the error it logs is captured.
    LogCapture log;
    GameObject* stranger = clientWorld.Run([] { return Object::Instantiate(HeroTemplate); });
    EXPECT_FALSE(server->Spawn(*stranger));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "it belongs to another world than the server's"));

    // A host's client shares its server's objects, so it must be made in the server's world.
    auto local = clientWorld.Run([] { return std::make_unique<NetworkClient>(); });
    EXPECT_EQ(local->ConnectLocal(*server, network.CreateTransport(), Port), NetworkError::WrongOperation);
    // The refused connection must leave the server without a local client.
    EXPECT_EQ(server->LocalClient(), nullptr);
}

TEST(NetTemplatesTest, EachWorldListsTheNetworkTemplatesItRegisteredOnceInOrder) {
    auto clock = std::make_shared<ManualClock>();
    World first{clock, "first"};
    World second{clock, "second"};
    const auto listed = [](World& world) { return world.Run([] { return NetworkTemplatePaths(); }); };
    // Four calls leave two entries: the repeated "Test/B" keeps its first place and the null
    // builder is not listed. "Test/B" comes before "Test/A" to show that the list is not sorted.
    first.Run([] {
        RegisterNetworkTemplate("Test/B", [](GameObject&) {});
        RegisterNetworkTemplate("Test/A", [](GameObject&) {});
        RegisterNetworkTemplate("Test/B", [](GameObject&) {});
        RegisterNetworkTemplate("Test/Refused", nullptr);
    });
    EXPECT_EQ(listed(first), (std::vector<std::string>{"Test/B", "Test/A"}));
    EXPECT_TRUE(listed(second).empty()) << "another world registered nothing";
}

TEST(NetHostWorldTest, AHostIsOneWorldWithOneCopyOfEachObject) {
    auto clock = std::make_shared<ManualClock>();
    World host(clock, "host");
    LoopbackNetwork network;
    host.Run([] { RegisterTestTemplates(); });
    auto server = host.Run([] { return std::make_unique<NetworkServer>(); });
    auto client = host.Run([] { return std::make_unique<NetworkClient>(); });
    RegisterTestTemplates(*client);
    ASSERT_EQ(server->Listen(network.CreateTransport(), Port), NetworkError::Ok);
    ASSERT_EQ(client->ConnectLocal(*server, network.CreateTransport(), Port), NetworkError::Ok);
    // Both peers update before the one shared frame, as there is no separate client world to run.
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(FrameTime);
            server->Update();
            client->Update();
            host.RunFrame();
        }
    };
    step(2);
    ASSERT_TRUE(client->Ready());
    step(2);
    NetworkIdentity* identity = host.Run([&] {
        GameObject* object = Object::Instantiate(UnitTemplate);
        server->Spawn(*object);
        return object->GetComponent<NetworkIdentity>();
    });
    step(2);
    // The same identity answers as server and client, because the host's client uses the server's
    // object instead of building a copy.
    EXPECT_TRUE(identity->isServer());
    EXPECT_TRUE(identity->isClient());
    // A client that built its own copy would make this 2.
    EXPECT_EQ(host.Run([] { return Object::FindObjectsOfType<TestUnit>().size(); }), 1U);
    EXPECT_EQ(host.Run([&] { return WorldNetwork::FindLocalObject(identity->netId()); }), &identity->gameObject());
    client.reset();
    server.reset();
}

} // namespace
} // namespace Engine::NetTest
