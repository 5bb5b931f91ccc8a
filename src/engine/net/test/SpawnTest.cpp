/*
 * Tests how networked objects appear on clients and go away again, from template spawns and late
 * joins to scene objects, refused spawns and players. Most tests act on the server, run some
 * frames so the messages reach the clients, then look up each client's copy by net id and compare
 * it with the server's object. Server and clients share one process, yet a copy is a GameObject of
 * its own. The units' logs record callbacks and hooks in order, which lets a test tell initial
 * state from a later change.
 */
#include "NetObjectTestSupport.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Engine::NetTest {
namespace {

// Matches on the word the hooks write: "Health hook 7 (was 100)" counts, "OnStartClient Health=42"
// does not.
bool AnyHook(const TestUnit& unit) {
    return std::any_of(unit.log.begin(), unit.log.end(),
                       [](const std::string& entry) { return entry.find("hook") != std::string::npos; });
}

struct SpawnTest : ObjectsFixture {
    void SetUp() override { StartServer(); }
};

TEST_F(SpawnTest, EveryReadyClientGetsTheObjectWithItsFullState) {
    AddClient();
    AddClient();
    // Checked apart from the loop below, which covers only the first two clients.
    NetworkClient& notReady = AddClient(false);

    GameObject* object = Object::Instantiate(HeroTemplate);
    auto* hero = object->GetComponent<TestHero>();
    // Everything is written before the spawn, so it has to arrive with the spawn itself and not as
    // later updates.
    hero->Health = 42;
    hero->Nickname = "Ann";
    hero->Ids.Add(1);
    hero->Level = 3;
    object->transform().setPosition(Vector3(4, 0, 2));
    ASSERT_TRUE(server.Spawn(*object));
    auto* identity = object->GetComponent<NetworkIdentity>();
    // The first object spawned on a freshly started server gets id 1.
    EXPECT_EQ(identity->netId(), 1u);
    EXPECT_TRUE(identity->isServer());
    EXPECT_FALSE(identity->isClient());
    EXPECT_TRUE(identity->hasAuthority()) << "the server has authority over objects no client owns";
    // Checked before a frame runs: OnStartServer is called within Spawn.
    EXPECT_EQ(hero->log, std::vector<std::string>{"OnStartServer"});
    RunFrames(2);

    for (int i = 0; i < 2; ++i) {
        auto* copy = CopyOf<TestHero>(*clients[i], *object);
        ASSERT_NE(copy, nullptr) << "client " << i;
        // If the client handed back the server's own object, the value checks below would compare
        // it with itself and prove nothing.
        EXPECT_NE(copy, hero);
        EXPECT_EQ(copy->netId(), 1u);
        EXPECT_TRUE(copy->isClient());
        EXPECT_FALSE(copy->isServer());
        EXPECT_FALSE(copy->hasAuthority());
        EXPECT_EQ(copy->Health.Get(), 42);
        EXPECT_EQ(copy->Nickname.Get(), "Ann");
        EXPECT_EQ(copy->Ids.Items(), std::vector<std::uint32_t>{1});
        EXPECT_EQ(copy->Level.Get(), 3u);
        EXPECT_EQ(copy->transform().position().x, 4.0f);
        // The entry holds the value seen during the callback, so 42 also shows that the state is
        // in place before OnStartClient runs.
        EXPECT_EQ(copy->log, std::vector<std::string>{"OnStartClient Health=42"}) << "no hooks for the initial state";
    }
    EXPECT_TRUE(notReady.Objects().empty()) << "a client that is not ready gets no objects";
}

TEST_F(SpawnTest, LateJoinerGetsEveryObjectAsItIsNowWithoutHooks) {
    NetworkClient& early = AddClient();
    GameObject& first = Spawn(UnitTemplate);
    GameObject& second = Spawn(HeroTemplate);
    RunFrames(2);
    first.GetComponent<TestUnit>()->Health = 7;
    second.GetComponent<TestHero>()->Rating = 1500;
    second.GetComponent<TestHero>()->Tags.Add("boss");
    // More frames than after a spawn, because an update may have to wait for its send interval.
    RunFrames(10);
    // Shows that these changes do run hooks on a client that already has the objects, which gives
    // the missing hooks on the late client their meaning.
    EXPECT_TRUE(Logged(*CopyOf<TestUnit>(early, first), "Health hook 7 (was 100)"));

    std::vector<std::size_t> knownAtStart;
    // Has to be set before the client is added, since the copies start within AddClient. Starting
    // each object as soon as it was built would record 1 and then 2 instead of 2 and 2.
    TestUnit::onAnyStartClient = [&](TestUnit& unit) {
        knownAtStart.push_back(unit.netIdentity()->client()->Objects().size());
    };
    NetworkClient& late = AddClient();
    ASSERT_EQ(late.Objects().size(), 2u);
    EXPECT_EQ(knownAtStart, (std::vector<std::size_t>{2, 2})) << "the initial objects all exist before they start";
    auto* firstCopy = CopyOf<TestUnit>(late, first);
    auto* secondCopy = CopyOf<TestHero>(late, second);
    EXPECT_EQ(firstCopy->Health.Get(), 7);
    EXPECT_EQ(secondCopy->Rating.Get(), 1500);
    EXPECT_EQ(secondCopy->Tags.Items(), std::vector<std::string>{"boss"});
    EXPECT_FALSE(AnyHook(*firstCopy));
    EXPECT_FALSE(AnyHook(*secondCopy));
}

TEST_F(SpawnTest, DestroyingOnTheServerDestroysEveryCopy) {
    AddClient();
    AddClient();
    GameObject& object = Spawn(UnitTemplate);
    // Read now, because the object cannot be asked for its id once it is destroyed.
    std::uint32_t netId = object.GetComponent<NetworkIdentity>()->netId();
    RunFrames(2);
    // A Ref turns false when its object is destroyed, where a plain pointer would dangle.
    std::vector<Ref<GameObject>> copies;
    for (auto& client : clients) {
        copies.emplace_back(client->FindLocalObject(netId));
        ASSERT_TRUE(copies.back());
    }
    Ref<GameObject> original(object);

    server.Destroy(object);
    // The server forgets the id within Destroy, before the next frame; the objects themselves are
    // checked after the frames.
    EXPECT_EQ(server.FindIdentity(netId), nullptr);
    RunFrames(2);
    EXPECT_FALSE(original);
    for (std::size_t i = 0; i < clients.size(); ++i) {
        EXPECT_FALSE(copies[i]) << "client " << i;
        EXPECT_EQ(clients[i]->FindLocalObject(netId), nullptr);
    }

    // Destroying a spawned object directly takes it off the network as well.
    GameObject& other = Spawn(UnitTemplate);
    std::uint32_t otherId = other.GetComponent<NetworkIdentity>()->netId();
    RunFrames(2);
    Ref<GameObject> otherCopy(clients[0]->FindLocalObject(otherId));
    ASSERT_TRUE(otherCopy);
    // The server is not called here, so it has to notice the destruction itself, drop the id and
    // tell the clients.
    Object::Destroy(&other);
    RunFrames(3);
    EXPECT_EQ(server.FindIdentity(otherId), nullptr);
    EXPECT_FALSE(otherCopy);
}

// Scene objects exist on every peer beforehand and are matched by scene id. In one process each peer has
// its own copy, built before that peer takes its scene objects.
TEST_F(SpawnTest, SceneObjectsGetTheirNetIdsOnEveryPeer) {
    // The scene id 7 is the same in each copy and is what ties them together; no template is
    // involved.
    auto buildGate = [](bool active) {
        GameObject& gate = GameObject::Create("Gate");
        gate.AddComponent<NetworkIdentity>()->SetSceneId(7);
        gate.AddComponent<TestUnit>();
        gate.SetActive(active);
        return &gate;
    };
    GameObject* serverGate = buildGate(false);
    // The server's gate is the only one built so far, so this call cannot pick up a client's copy.
    // It also wakes the sleeping gate.
    server.SpawnObjects();
    auto* identity = serverGate->GetComponent<NetworkIdentity>();
    ASSERT_TRUE(identity->isServer());
    EXPECT_TRUE(serverGate->activeSelf());
    serverGate->GetComponent<TestUnit>()->Health = 55;

    for (int i = 0; i < 2; ++i) {
        // Built before AddClient, because the client takes its scene objects while joining.
        // Finding this very pointer afterwards shows that the gate was matched and not built anew.
        GameObject* copy = buildGate(false);
        NetworkClient& client = AddClient();
        ASSERT_EQ(client.FindLocalObject(identity->netId()), copy) << "client " << i;
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_EQ(copy->GetComponent<TestUnit>()->Health.Get(), 55);
    }

    // Destroyed on the network, a client's scene object stays, asleep, for a later spawn.
    GameObject* copy0 = clients[0]->FindLocalObject(identity->netId());
    // Unlike Destroy, this leaves the server's gate in existence, so the second SpawnObjects can
    // take it again.
    server.UnSpawn(*serverGate);
    RunFrames(2);
    EXPECT_EQ(clients[0]->FindLocalObject(identity->netId()), nullptr);
    EXPECT_FALSE(copy0->activeSelf());
    server.SpawnObjects();
    RunFrames(2);
    EXPECT_EQ(clients[0]->FindLocalObject(identity->netId()), copy0);
    EXPECT_TRUE(copy0->activeSelf());
}

TEST_F(SpawnTest, TemplatesTheClientDidNotRegisterAreNotBuilt) {
    LogCapture log;
    // This lets the server build the template. A client builds only templates registered with the
    // client itself, and this one is left out.
    RegisterNetworkTemplate("Test/Secret", [](GameObject& root) { root.AddComponent<TestUnit>(); });
    NetworkClient& client = AddClient();
    GameObject& secret = Spawn("Test/Secret");
    RunFrames(2);
    EXPECT_EQ(client.FindLocalObject(secret.GetComponent<NetworkIdentity>()->netId()), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "spawned 'Test/Secret' (net id 1), a template this client has not registered"));

    // It has an identity but neither scene id nor template, so a client could not tell what to
    // match or build.
    GameObject& plain = GameObject::Create("Plain");
    plain.AddComponent<NetworkIdentity>();
    EXPECT_FALSE(server.Spawn(plain));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "neither a scene object nor made from a network template"));
    GameObject& bare = GameObject::Create("Bare");
    EXPECT_FALSE(server.Spawn(bare));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot spawn 'Bare': it has no NetworkIdentity"));
}

TEST_F(SpawnTest, EachConnectionHasOnePlayerObject) {
    // Runs on the server when a client asks for a player, and ties the new object to the asking
    // connection.
    server.SetAddPlayerHandler([&](const auto& connection, std::int16_t id) {
        GameObject* player = Object::Instantiate(UnitTemplate);
        EXPECT_TRUE(server.AddPlayerForConnection(connection, *player, id));
    });
    NetworkClient& a = AddClient();
    NetworkClient& b = AddClient();
    // This only sends the request; the player exists once the frames below have run.
    ASSERT_TRUE(a.AddPlayer(0));
    ASSERT_TRUE(b.AddPlayer(0));
    RunFrames(3);

    auto connectionA = ServerSideOf(a);
    NetworkIdentity* playerA = connectionA->PlayerObject();
    NetworkIdentity* playerB = ServerSideOf(b)->PlayerObject();
    ASSERT_NE(playerA, nullptr);
    ASSERT_NE(playerB, nullptr);
    EXPECT_EQ(playerA->connectionToClient(), connectionA);
    EXPECT_EQ(playerA->clientAuthorityOwner(), connectionA);
    EXPECT_FALSE(playerA->hasAuthority()) << "the server does not have authority over a client's player";
    EXPECT_EQ(connectionA->ClientOwnedObjects(), std::set<std::uint32_t>{playerA->netId()});

    NetworkIdentity* ownCopy = a.LocalPlayer();
    ASSERT_NE(ownCopy, nullptr);
    EXPECT_EQ(ownCopy->netId(), playerA->netId());
    EXPECT_TRUE(ownCopy->isLocalPlayer());
    EXPECT_TRUE(ownCopy->hasAuthority());
    // Authority and local player callbacks come after OnStartClient, so they find an object that
    // has already started.
    EXPECT_EQ(ownCopy->GetComponent<TestUnit>()->log,
              (std::vector<std::string>{"OnStartClient Health=100", "OnStartAuthority", "OnStartLocalPlayer"}));
    auto* otherCopy = CopyOf<TestUnit>(a, playerB->netId());
    ASSERT_NE(otherCopy, nullptr);
    EXPECT_FALSE(otherCopy->isLocalPlayer());
    EXPECT_FALSE(otherCopy->hasAuthority());

    // A late joiner sees both players as others' players.
    NetworkClient& c = AddClient();
    EXPECT_EQ(c.Objects().size(), 2u);
    // This client never asked for a player, so holding both players' objects must not give it a
    // local one.
    EXPECT_EQ(c.LocalPlayer(), nullptr);

    LogCapture log;
    // The request is sent, but the server turns it down before the handler; otherwise the
    // handler's own expectation would fail.
    ASSERT_TRUE(a.AddPlayer(1));
    RunFrames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "asked for a second player; it has one"));
    GameObject* spare = Object::Instantiate(UnitTemplate);
    // Refused because the connection already has a player, even under another id. The next call is
    // refused because of the object: that connection has no player, but the object already belongs
    // to another one.
    EXPECT_FALSE(server.AddPlayerForConnection(connectionA, *spare, 1));
    EXPECT_FALSE(server.AddPlayerForConnection(ServerSideOf(c), playerA->gameObject(), 0));
}

} // namespace
} // namespace Engine::NetTest
