#include "core/observables/test/PolledFixture.h"

#include "core/observables/NextObservableCollection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/SyncList.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/time/PlayerLoop.h"
#include "engine/transport/LoopbackTransport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PolledTest {

// A networked match whose avatar and player lists are synchronised lists. Its state goes out at most once
// a second, after the change messages.
class Arena : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(Arena);
    VT_REFLECTABLE(Arena);

public:
    Engine::SyncListUInt AvatarsIds;
    Engine::SyncListString PlayersNames;
};

VT_NETWORK_DESCRIBE(Arena, Engine::NetworkBehaviour) {
    t.NetworkSettings(0, 1.0F);
    t.SyncList("AvatarsIds", &Arena::AvatarsIds);
    t.SyncList("PlayersNames", &Arena::PlayersNames);
}

VT_DESCRIBE(Arena) {
    VT_FIELD(AvatarsIds);
    VT_FIELD(PlayersNames);
}

namespace {

using namespace DesignPatterns::NextObservables;

using Avatars = ObservableCollection<Arena, std::uint32_t>;
using Players = ObservableCollection<Arena, std::string>;

// Records added, removed and cleared calls of any collection as "+x", "-x" and "!".
template <class Item> struct Calls {
    std::vector<std::string> trace;
    void OnAdded(Arena*, const std::string&, Item item) { trace.push_back("+" + Text(item)); }
    void OnRemoved(Arena*, const std::string&, Item item) { trace.push_back("-" + Text(item)); }
    void OnCleared(Arena*, const std::string&) { trace.push_back("!"); }
    template <class C> void Attach(C& collection) {
        collection.Subscribe({this, &Calls::OnAdded}, {this, &Calls::OnRemoved}, {this, &Calls::OnCleared});
    }
    std::vector<std::string> Take() { return std::exchange(trace, {}); }
};

// The polled fixture with a server and one client on the loopback; an arena spawned on the server and
// its copy on the client.
class PolledSyncListTest : public PolledFixture {
protected:
    PolledSyncListTest() {
        runtime.Loop().AddSystem(Engine::PlayerLoopPhase::Input, [this] {
            server.Update();
            client.Update();
        });
        Engine::RegisterNetworkTemplate("Test/Arena", [](Engine::GameObject& root) { root.AddComponent<Arena>(); });
        client.RegisterTemplate("Test/Arena");
        EXPECT_EQ(server.Listen(network.CreateTransport(), 7777), Engine::NetworkError::Ok);
        EXPECT_EQ(client.Connect(network.CreateTransport(), "localhost", 7777), Engine::NetworkError::Ok);
        Pass(3);
        EXPECT_TRUE(client.Ready());
        Engine::GameObject* object = Engine::Object::Instantiate("Test/Arena");
        arena = object->GetComponent<Arena>();
        arena->AvatarsIds.Add(7);
        EXPECT_TRUE(server.Spawn(*object));
        Pass(3);
        Engine::GameObject* copyObject =
            client.FindLocalObject(object->GetComponent<Engine::NetworkIdentity>()->netId());
        copy = copyObject ? copyObject->GetComponent<Arena>() : nullptr;
    }

    Engine::LoopbackNetwork network;
    Engine::NetworkServer server;
    Engine::NetworkClient client;
    Arena* arena = nullptr;
    Arena* copy = nullptr;
};

TEST_F(PolledSyncListTest, ASynchronisedListIsPolledOnTheServerAndOnTheClient) {
    ASSERT_NE(copy, nullptr);
    auto atServer = Avatars::Get(arena, "AvatarsIds");
    auto atClient = Avatars::Get(copy, "AvatarsIds");
    ASSERT_NE(atServer, nullptr);
    ASSERT_NE(atClient, nullptr);
    EXPECT_EQ(atClient->LastCollectionState(), (std::vector<std::uint32_t>{7})); // the spawn's full state
    Calls<std::uint32_t> serverCalls;
    Calls<std::uint32_t> clientCalls;
    serverCalls.Attach(*atServer);
    clientCalls.Attach(*atClient);

    arena->AvatarsIds.Add(8);
    arena->AvatarsIds.Set(0, 9);
    Pass(2);
    EXPECT_EQ(serverCalls.Take(), (std::vector<std::string>{"-7", "+9", "+8"}));
    EXPECT_EQ(clientCalls.Take(), (std::vector<std::string>{"-7", "+9", "+8"}));

    arena->AvatarsIds.Clear();
    Pass(2);
    EXPECT_EQ(serverCalls.Take(), (std::vector<std::string>{"!", "-9", "-8"}));
    EXPECT_EQ(clientCalls.Take(), (std::vector<std::string>{"!", "-9", "-8"}));
    Pass(2);
    EXPECT_TRUE(serverCalls.trace.empty());
    EXPECT_TRUE(clientCalls.trace.empty());
}

TEST_F(PolledSyncListTest, AClientsOwnChangeUndoneByTheServersStateIsReported) {
    ASSERT_NE(copy, nullptr);
    auto avatars = Avatars::Get(copy, "AvatarsIds");
    Calls<std::uint32_t> calls;
    calls.Attach(*avatars);
    arena->AvatarsIds.Add(5); // its change message and the object's first update
    Pass();
    copy->AvatarsIds.Add(99); // stays on the client
    Pass();
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"+5", "+99"}));

    // The change message comes at once; the whole list follows with the object's next update, replacing
    // the client's items without a change of its own. That update waits for the interval since the last one
    // and then for the first frame of a slot of the interval: up to two intervals, 64 frames.
    arena->AvatarsIds.Add(8);
    Pass();
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"+8"}));
    Pass(64);
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"-99"}));
    EXPECT_EQ(copy->AvatarsIds.Items(), (std::vector<std::uint32_t>{7, 5, 8}));
}

TEST_F(PolledSyncListTest, AnUnchangedListIsAskedAgainForANewHandler) {
    auto avatars = Avatars::Get(arena, "AvatarsIds");
    Calls<std::uint32_t> calls;
    avatars->Subscribe({&calls, &Calls<std::uint32_t>::OnAdded});
    arena->AvatarsIds.Add(8);
    Pass();
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"+8"}));
    arena->AvatarsIds.RemoveAt(0); // nobody hears it: the snapshot keeps 7
    Pass(2);
    EXPECT_TRUE(calls.trace.empty());
    avatars->Subscribe(nullptr, {&calls, &Calls<std::uint32_t>::OnRemoved});
    Pass();
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"-7"}));
}

TEST_F(PolledSyncListTest, ListsOfTextAreReadAsTheirElementTypeOnly) {
    ASSERT_NE(copy, nullptr);
    auto players = Players::Get(copy, "PlayersNames");
    Calls<std::string> calls;
    calls.Attach(*players);
    arena->PlayersNames.Add("ann");
    Pass(2);
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"+ann"}));
    EXPECT_THROW((void)Players::Get(copy, "AvatarsIds"), InvalidCastException);
}

} // namespace
} // namespace PolledTest
