/*
 * Runs two RecordingManagers, one as server and one as client, against each other over loopback
 * UDP in a single process. MakeManager prepares each, the client takes the port the server really
 * got, and Pump runs frames until a condition on either side holds. The test follows one player
 * from its spawn, through a state change in each direction, to its removal when the client stops.
 */
#include "NetObjectTestSupport.h"

#include "engine/transport/UdpTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace Engine::NetTest {
namespace {

// Real sockets on 127.0.0.1 advance in real time: each frame yields a millisecond so packets can arrive.
// The wait is bounded by the frame count; nothing is asserted on elapsed time.
struct UdpObjectsTest : ObjectsFixture {
    // The predicate is tested before each frame and once more after the last, so a condition met
    // by the final frame still counts.
    bool Pump(const std::function<bool()>& predicate, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (predicate()) {
                return true;
            }
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return predicate();
    }

    RecordingManager& MakeManager(const std::string& name) {
        auto* manager = GameObject::Create(name).AddComponent<RecordingManager>();
        manager->playerPrefab = UnitTemplate;
        RegisterTestTemplates(manager->client());
        return *manager;
    }
};

TEST_F(UdpObjectsTest, ManagersConnectExchangeStateAndDisconnectCleanly) {
    RecordingManager& host = MakeManager("Server");
    host.networkPort = 0; // any free port
    ASSERT_TRUE(host.StartServer());
    RecordingManager& client = MakeManager("Client");
    client.networkAddress = "127.0.0.1";
    // Read only after StartServer: port 0 has no real number until the socket is bound.
    client.networkPort = host.server().ListenPort();
    ASSERT_TRUE(client.StartClient());
    ASSERT_TRUE(Pump([&] { return client.client().LocalPlayer() != nullptr; }));
    EXPECT_EQ(client.client().Connection()->Address(), "127.0.0.1");

    NetworkIdentity* player = host.server().Connections().at(0)->PlayerObject();
    ASSERT_NE(player, nullptr);
    auto* original = player->GetComponent<TestUnit>();
    auto* own = client.client().LocalPlayer()->GetComponent<TestUnit>();
    original->Health = 33;
    original->Tags.Add("udp");
    own->SetSpeed(7);
    // Both directions are awaited together: Health travels from server to client, Speed from the
    // client's copy to the server's.
    ASSERT_TRUE(Pump([&] { return own->Health.Get() == 33 && original->Speed.Get() == 7.0f; }));
    EXPECT_EQ(own->Tags.Items(), std::vector<std::string>{"udp"});
    EXPECT_EQ(own->log.back(), "Health hook 33 (was 100)");

    client.StopClient();
    ASSERT_TRUE(Pump([&] { return host.server().Connections().empty(); }));
    EXPECT_EQ(host.calls.back(), "OnServerDisconnect Ok") << "a clean disconnect, not a time-out";
    EXPECT_TRUE(std::none_of(host.calls.begin(), host.calls.end(),
                             [](const std::string& call) { return call.rfind("OnServerError", 0) == 0; }));
    EXPECT_TRUE(host.server().Objects().empty()) << "the player went with its connection";
}

} // namespace
} // namespace Engine::NetTest
