/*
 * Checks the translation between objects and network identifiers, which keeps one cache for each
 * direction. AsNetId remembers the first answer for a component, even 0, while FromNetId remembers
 * only what it found. The caches are static: a flush drops a single component's entry, and a
 * change of the active scene or a reset empties both. Lookups that miss the cache go to the peers
 * named through NetworkPeers, the server before the client, and the last fixture-free test covers
 * worlds that name no peers.
 */
#include "core/lifetime/SyncListExtensions.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/lifetime/ResetUtility.h"
#include "core/lifetime/test/NetFixture.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/SyncList.h"
#include "engine/testing/WorldHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace VT {
namespace {

class Rune : public Engine::MonoBehaviour {};
// Never added to an object, so that a typed lookup has a component to miss.
class Bush : public Engine::MonoBehaviour {};

constexpr const char* RuneTemplate = "Test/Rune";

struct SyncListExtensionsTest : Testing::NetFixture {
    SyncListExtensionsTest() {
        // Fresh caches, and the scene subscription made again on this runtime.
        ResetUtility::Reset();
        templates = {RuneTemplate};
        Engine::RegisterNetworkTemplate(RuneTemplate, [](Engine::GameObject& root) { root.AddComponent<Rune>(); });
        Engine::SceneManager::RegisterScene("Arena", 0, [](const Engine::Scene&) {});
        StartServer();
        // No client is named, so lookups go to the server unless a test names other peers. The
        // base fixture undoes this at the end.
        NetworkPeers::Use(&server, nullptr);
    }
};

TEST_F(SyncListExtensionsTest, AComponentKeepsTheIdentifierFirstSeenUntilFlushed) {
    Engine::GameObject* object = Engine::Object::Instantiate(RuneTemplate);
    ASSERT_NE(object, nullptr);
    auto* rune = object->GetComponent<Rune>();
    EXPECT_EQ(SyncListExtensions::AsNetId(rune), 0u); // not spawned yet
    ASSERT_TRUE(server.Spawn(*object));
    // Asking through the object gives the real identifier, while the component still answers with
    // the 0 remembered from before the spawn.
    const std::uint32_t id = SyncListExtensions::AsNetId(object);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(SyncListExtensions::AsNetId(rune), 0u); // cached
    SyncListExtensions::FlushNetId(rune);
    EXPECT_EQ(SyncListExtensions::AsNetId(rune), id);

    Engine::Object::DestroyImmediate(rune);
    // A destroyed component gives 0 even though its identifier was cached a moment ago.
    EXPECT_EQ(SyncListExtensions::AsNetId(rune), 0u);
    // The cast picks the component overload, since a bare nullptr names no type.
    EXPECT_EQ(SyncListExtensions::AsNetId(static_cast<const Engine::Component*>(nullptr)), 0u);
}

TEST_F(SyncListExtensionsTest, FromNetIdCachesWhatItFindsAndOnlyThat) {
    // If this miss were remembered, an object spawned later under the same identifier could not be
    // found.
    EXPECT_EQ(SyncListExtensions::FromNetId(1), nullptr); // nothing spawned: not cached
    Engine::GameObject& object = Spawn(RuneTemplate);
    const std::uint32_t id = SyncListExtensions::AsNetId(&object);
    EXPECT_EQ(SyncListExtensions::FromNetId(id), &object);
    EXPECT_EQ(SyncListExtensions::FromNetId<Rune>(id), object.GetComponent<Rune>());
    // The object is known, but it has no Bush, so the typed lookup gives null.
    EXPECT_EQ(SyncListExtensions::FromNetId<Bush>(id), nullptr);

    Engine::Object::DestroyImmediate(&object);
    EXPECT_EQ(SyncListExtensions::FromNetId(id), nullptr); // the cached object reads null
}

TEST_F(SyncListExtensionsTest, FromNetIdAnswersStayRightAsManyObjectsComeAndGo) {
    // More objects than the cache's first room, looked up newest first, with most destroyed after their look-up
    // as projectiles are: the entries the cache drops or keeps must not change an answer.
    constexpr std::size_t Count = 600;
    std::vector<Engine::GameObject*> objects;
    std::vector<std::uint32_t> ids;
    for (std::size_t i = 0; i < Count; ++i) {
        objects.push_back(&Spawn(RuneTemplate));
        ids.push_back(SyncListExtensions::AsNetId(objects.back()));
    }
    // Counts down from 599 to 0. The test comes before the decrement, so the unsigned index does
    // not wrap inside the body.
    for (std::size_t i = Count; i-- > 0;) {
        ASSERT_EQ(SyncListExtensions::FromNetId(ids[i]), objects[i]) << i;
        // Keeps the objects at indices 0, 10, 20 and so on: 60 stay alive and 540 are destroyed.
        if (i % 10 != 0) {
            Engine::Object::DestroyImmediate(objects[i]);
            // Null is also the answer expected for this identifier in the second pass.
            objects[i] = nullptr;
        }
    }
    for (std::size_t i = 0; i < Count; ++i) {
        EXPECT_EQ(SyncListExtensions::FromNetId(ids[i]), objects[i]) << i;
    }
    // Objects spawned after all that are found and cached among the rest.
    Engine::GameObject& late = Spawn(RuneTemplate);
    const std::uint32_t lateId = SyncListExtensions::AsNetId(&late);
    EXPECT_EQ(SyncListExtensions::FromNetId(lateId), &late);
    // Index 0 is a multiple of ten, so this object is still alive and must be found, although it
    // was the last one looked up in the countdown.
    EXPECT_EQ(SyncListExtensions::FromNetId(ids[0]), objects[0]);
}

TEST_F(SyncListExtensionsTest, AChangeOfTheActiveSceneEmptiesBothCaches) {
    Engine::GameObject* object = Engine::Object::Instantiate(RuneTemplate);
    ASSERT_NE(object, nullptr);
    // Makes the object survive the scene load; otherwise there would be no component left to ask
    // afterwards.
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(*object);
    auto* rune = object->GetComponent<Rune>();
    EXPECT_EQ(SyncListExtensions::AsNetId(rune), 0u); // cached before the spawn; subscribes to scene changes
    ASSERT_TRUE(server.Spawn(*object));
    const std::uint32_t id = SyncListExtensions::AsNetId(object);

    Engine::SceneManager::LoadScene("Arena");
    Frames(1);
    // The remembered 0 is gone, so the component is asked again and now gives its real identifier.
    EXPECT_EQ(SyncListExtensions::AsNetId(rune), id);
}

TEST_F(SyncListExtensionsTest, LookupsUseTheServerWhenOneIsActiveHereElseTheClient) {
    Engine::NetworkClient& client = AddClient();
    Engine::GameObject& object = Spawn(RuneTemplate);
    // The spawn needs frames to reach the client before its copy can be looked up.
    Frames(3);
    const std::uint32_t id = SyncListExtensions::AsNetId(&object);
    Engine::GameObject* copy = client.FindLocalObject(id);
    ASSERT_NE(copy, nullptr);
    // Server object and copy live in the same process under one identifier, so the lookups below
    // can tell which peer answered.
    ASSERT_NE(copy, &object);

    NetworkPeers::Use(&server, &client);
    // With both peers named, the server's object wins over the client's copy.
    EXPECT_EQ(SyncListExtensions::FindLocalObject(id), &object);
    NetworkPeers::Use(nullptr, &client);
    EXPECT_EQ(SyncListExtensions::FindLocalObject(id), copy);
    NetworkPeers::Use(nullptr, nullptr);
    EXPECT_EQ(SyncListExtensions::FindLocalObject(id), nullptr);
}

// Worlds that run their peers without a connection manager and never name them still find their objects.
TEST(SyncListExtensionsWorldsTest, EveryWorldFindsItsOwnCopyWithoutNamedPeers) {
    Engine::Testing::WorldHarness::Options options;
    options.Physics = false;
    // Registers the template in each peer's world. A peer without a client gives null here and
    // skips the client's part.
    options.SetUp = [](Engine::Testing::Peer& peer) {
        Engine::RegisterNetworkTemplate(RuneTemplate, [](Engine::GameObject& root) { root.AddComponent<Rune>(); });
        if (Engine::NetworkClient* client = peer.Client()) {
            client->RegisterTemplate(RuneTemplate);
        }
    };
    Engine::Testing::WorldHarness harness(options);
    Engine::Testing::Peer& server = harness.StartServer();
    Engine::Testing::Peer& client = harness.AddClient();
    Engine::Testing::Peer& host = harness.StartHost();
    // Runs inside the peer's world, because Instantiate and AsNetId are static and work on
    // whichever world is current.
    const auto spawn = [](Engine::Testing::Peer& peer) {
        return peer.Run([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(RuneTemplate);
            peer.Server()->Spawn(*object);
            return SyncListExtensions::AsNetId(object);
        });
    };
    const std::uint32_t id = spawn(server);
    const std::uint32_t hostId = spawn(host);
    harness.Step(3);

    for (Engine::Testing::Peer* peer : {&server, &client, &host}) {
        // The client is connected to the first server and shares its identifier, while the host
        // spawned an object of its own.
        const std::uint32_t wanted = peer == &host ? hostId : id;
        Rune* rune = peer->FindNetObject<Rune>(wanted);
        ASSERT_NE(rune, nullptr) << peer->Name();
        // The typed lookup runs inside the peer's world and must give the object that the harness
        // finds for that same peer.
        EXPECT_EQ(peer->Run([&] { return SyncListExtensions::FromNetId<Rune>(wanted); }), rune) << peer->Name();
        EXPECT_EQ(peer->Run([] { return SyncListExtensions::FromNetId(999); }), nullptr) << peer->Name();
    }
    EXPECT_NE(client.FindNetObject(id), server.FindNetObject(id)) << "the client's own copy";
}

TEST_F(SyncListExtensionsTest, IdentifierListsAreKeptInTermsOfObjects) {
    Engine::GameObject& first = Spawn(RuneTemplate);
    Engine::GameObject& second = Spawn(RuneTemplate);
    Engine::SyncListUInt list;
    SyncListExtensions::Add(list, &first);
    SyncListExtensions::Add(list, &second);
    // The same object may be in the list twice, which lets the removal show which entry it takes.
    SyncListExtensions::Add(list, &first);
    EXPECT_EQ(SyncListExtensions::Get(list, 1), &second);
    // Takes out the first match and no more: first, second, first becomes second, first.
    SyncListExtensions::Remove(list, &first);
    EXPECT_EQ(list.Items(),
              (std::vector<std::uint32_t>{SyncListExtensions::AsNetId(&second), SyncListExtensions::AsNetId(&first)}));
    Engine::LogCapture capture;
    // The list has two entries, so index 2 is one past the end. The answer is null with an error
    // in the log.
    EXPECT_EQ(SyncListExtensions::Get(list, 2), nullptr);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "index 2 is outside the list of 2 identifiers"));
}

TEST_F(SyncListExtensionsTest, ASoftResetGivesNewEmptyCaches) {
    Engine::GameObject& object = Spawn(RuneTemplate);
    auto* rune = object.GetComponent<Rune>();
    const std::uint32_t id = SyncListExtensions::AsNetId(rune);
    // Together with the line above, this fills both caches while the object is still spawned.
    ASSERT_EQ(SyncListExtensions::FromNetId(id), &object);

    server.UnSpawn(object); // off the network: only the caches still know it
    ResetUtility::Reset();
    // Without the reset, both lookups would still answer from their caches: this one with the
    // object, the next with its old identifier.
    EXPECT_EQ(SyncListExtensions::FromNetId(id), nullptr);
    EXPECT_EQ(SyncListExtensions::AsNetId(rune), 0u);
}

} // namespace
} // namespace VT
