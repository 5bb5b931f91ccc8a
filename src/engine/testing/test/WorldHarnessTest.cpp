#include "engine/testing/WorldHarness.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/SyncVar.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Engine::Testing {
namespace {

constexpr const char* CrateTemplate = "Test/Crate";

class Crate : public NetworkBehaviour {
    VT_NETWORK_CLASS(Crate);

public:
    SyncVar<std::int32_t> Weight{1};
};

VT_NETWORK_DESCRIBE(Crate, NetworkBehaviour) {
    t.SyncVar("Weight", &Crate::Weight);
}

WorldHarness::Options CrateOptions() {
    WorldHarness::Options options;
    options.SetUp = [](Peer& peer) {
        RegisterNetworkTemplate(CrateTemplate, [](GameObject& root) { root.AddComponent<Crate>(); });
        SceneManager::RegisterScene("Lobby", 0, [](const Scene&) { GameObject::Create("LobbyFloor"); });
        if (NetworkClient* client = peer.Client()) {
            client->RegisterTemplate(CrateTemplate);
        }
    };
    return options;
}

std::uint32_t SpawnCrate(Peer& server, std::int32_t weight) {
    return server.Run([&] {
        GameObject* object = Object::Instantiate(CrateTemplate);
        object->GetComponent<Crate>()->Weight = weight;
        server.Server()->Spawn(*object);
        return object->GetComponent<NetworkIdentity>()->netId();
    });
}

TEST(WorldHarnessTest, EveryClientWorldBuildsItsOwnCopyAndKeepsItsOwnScenes) {
    WorldHarness harness(CrateOptions());
    Peer& server = harness.StartServer();
    Peer& first = harness.AddClient();
    Peer& second = harness.AddClient();
    EXPECT_EQ(first.Name(), "client 1");
    const std::uint32_t netId = SpawnCrate(server, 7);
    harness.Step(2);

    std::vector<Crate*> copies;
    for (Peer* peer : {&server, &first, &second}) {
        ASSERT_EQ(peer->FindAll<Crate>().size(), 1U) << peer->Name();
        Crate* copy = peer->FindNetObject<Crate>(netId);
        ASSERT_EQ(copy, peer->Find<Crate>()) << peer->Name();
        EXPECT_EQ(copy->Weight.Get(), 7);
        copies.push_back(copy);
    }
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_NE(copies[1], copies[2]);

    first.Run([] { SceneManager::LoadScene("Lobby"); });
    harness.Step(1);
    EXPECT_TRUE(first.FindAll<Crate>().empty());
    EXPECT_EQ(first.Run([] { return SceneManager::GetActiveScene().name(); }), "Lobby");
    for (Peer* peer : {&server, &second}) {
        EXPECT_EQ(peer->FindAll<Crate>().size(), 1U) << peer->Name();
        EXPECT_EQ(peer->Run([] { return SceneManager::GetActiveScene().name(); }), "") << peer->Name();
    }
}

TEST(WorldHarnessTest, TheWorldsStepOnAnotherThread) {
    WorldHarness harness(CrateOptions());
    Peer& server = harness.StartServer();
    Peer& client = harness.AddClient();
    std::uint32_t netId = 0;
    std::thread worker([&] {
        netId = SpawnCrate(server, 3);
        harness.Step(3);
    });
    worker.join();
    ASSERT_NE(client.FindNetObject<Crate>(netId), nullptr);
    EXPECT_EQ(client.FindNetObject<Crate>(netId)->Weight.Get(), 3);
    EXPECT_EQ(World::Current(), nullptr);
}

TEST(WorldHarnessTest, ClientsReachTheServerOverTheSimulatedNetwork) {
    WorldHarness::Options options = CrateOptions();
    options.Transport = WorldHarness::Network::Simulated;
    options.Simulation.Latency = 0.1;
    WorldHarness harness(options);
    Peer& server = harness.StartServer();
    Peer& client = harness.AddClient();
    const std::uint32_t netId = SpawnCrate(server, 5);
    harness.Step(1);
    EXPECT_EQ(client.FindNetObject(netId), nullptr) << "still on its way";
    EXPECT_TRUE(harness.StepUntil([&] { return client.FindNetObject(netId) != nullptr; }, 60));
    EXPECT_GT(harness.Simulated()->GetStatistics().Delivered, 0U);
}

} // namespace
} // namespace Engine::Testing
