/*
 * Checks that the PingMonitor on a player's avatar carries the state of the server's connection
 * monitoring over to the avatar's connected flag. SetUpMatch must run first in each test; it
 * builds the server, three clients and a bot and connects the avatars to the manager and the
 * controllers. A test then raises a client's silence flag: the server stops hearing that client,
 * its monitoring changes state, and the monitor writes the flag on the server's copy of the
 * avatar. The three lists share one order, so index 1 means the same player in silent, humans and
 * the server's monitorings.
 */
#include "TransportTestSupport.h"

#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "match/session/transport/PingMonitor.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT::Transport::Testing {
namespace {

constexpr const char* WatchedTemplate = "Test/WatchedAvatar";

class TestAvatar final : public Engine::MonoBehaviour, public IWatchedAvatar {
public:
    std::string userId;
    bool bot = false;
    bool connected = true;
    // Takes each write through the setter, even one that repeats the current value, so a test sees
    // needless writes as well as wrong ones.
    std::vector<bool> changes;

    const std::string& UserId() const override { return userId; }
    bool IsBot() const override { return bot; }
    bool IsConnected() const override { return connected; }
    void IsConnected(bool value) override {
        connected = value;
        changes.push_back(value);
    }
};

struct Controllers final : IPlayerControllers {
    // The transparent comparison lets find take a string_view without building a string first.
    std::map<std::string, std::shared_ptr<Engine::NetworkConnection>, std::less<>> byUser;
    bool Exists(std::string_view userId) const override { return byUser.find(userId) != byUser.end(); }
    // An unknown user gives null instead of an error, which is how a player without a controller
    // looks to the caller.
    std::shared_ptr<Engine::NetworkConnection> ConnectionOf(std::string_view userId) const override {
        auto found = byUser.find(userId);
        return found == byUser.end() ? nullptr : found->second;
    }
};

// A server with three human players (each on a client that can be silenced) and one bot.
struct PingMonitorTest : TransportFixture {
    // One object shared by the monitors, so erasing a user during a test takes effect for them at
    // once.
    std::shared_ptr<Controllers> controllers = std::make_shared<Controllers>();
    NetworkManager* server = nullptr;
    // One flag per client in starting order. The connections are made in the same order, so the
    // index also fits humans.
    std::vector<std::shared_ptr<bool>> silent;
    std::vector<TestAvatar*> humans;
    TestAvatar* bot = nullptr;

    // The ASSERTs in here return from this helper only, not from the test that called it.
    void SetUpMatch() {
        config.DisconnectTimeout = 20000; // the layer gives a quiet client up long after the monitor
        // Registered under its own name and set on server and clients alike, since both sides
        // build the avatar from this template.
        Engine::RegisterNetworkTemplate(WatchedTemplate, [](Engine::GameObject& root) {
            root.AddComponent<TestAvatar>();
            root.AddComponent<PingMonitor>();
        });
        server = &MakeManager("server");
        // Replaces the templates that MakeManager has set, and must do so before the prefabs load
        // and the roles start.
        server->SetTemplates(TemplatePath{WatchedTemplate, {}}, {});
        std::vector<NetworkManager*> clients;
        for (int i = 0; i < 3; ++i) {
            silent.push_back(std::make_shared<bool>(false));
            clients.push_back(&MakeManager("client " + std::to_string(i), silent.back()));
            clients.back()->SetTemplates(TemplatePath{WatchedTemplate, {}}, {});
        }
        ASSERT_TRUE(RunUntil([&] { return server->IsPrefabsLoaded() && clients[2]->IsPrefabsLoaded(); }, 10));
        ASSERT_TRUE(server->StartServer());
        for (NetworkManager* client : clients) {
            ASSERT_TRUE(client->StartClient());
        }
        ASSERT_TRUE(RunUntil(
            [&] {
                for (NetworkManager* client : clients) {
                    if (!client->client().LocalPlayer()) {
                        return false;
                    }
                }
                return true;
            },
            120));
        // Only the server's copies are wired up. The user id comes from the connection id, so
        // connection 1 becomes "user 1", and the same text is the key in the controllers.
        for (const auto& connection : server->server().Connections()) {
            Engine::GameObject& object = connection->PlayerObject()->gameObject();
            auto* avatar = object.GetComponent<TestAvatar>();
            avatar->userId = "user " + std::to_string(connection->ConnectionId());
            controllers->byUser[avatar->userId] = connection;
            object.GetComponent<PingMonitor>()->Controllers = controllers;
            object.GetComponent<PingMonitor>()->Manager = server;
            humans.push_back(avatar);
        }
        // The bot is a plain object with neither a connection nor an entry in the controllers, so
        // its flag must never be touched.
        Engine::GameObject& botObject = Engine::GameObject::Create("bot");
        bot = botObject.AddComponent<TestAvatar>();
        bot->userId = "bot";
        bot->bot = true;
        auto* botMonitor = botObject.AddComponent<PingMonitor>();
        botMonitor->Controllers = controllers;
        botMonitor->Manager = server;
        // One second of traffic before a test begins to silence anyone.
        RunFrames(60);
    }
    std::vector<bool> Connected() const {
        std::vector<bool> flags;
        for (const TestAvatar* avatar : humans) {
            flags.push_back(avatar->connected);
        }
        return flags;
    }
};

TEST_F(PingMonitorTest, OneQuietClientMarksOnlyItsAvatarAtUndeterminateAndItsReturnMarksItAgain) {
    SetUpMatch();
    // Guards the indexing below in case the setup returned early.
    ASSERT_EQ(humans.size(), 3u);
    EXPECT_EQ(Connected(), (std::vector<bool>{true, true, true}));

    *silent[1] = true;
    // 290 frames are about 4.8 s; the 30 that follow reach about 5.3 s, so the flag has to fall
    // close to the 5 s limit.
    RunFrames(60 * 5 - 10);
    EXPECT_EQ(Connected(), (std::vector<bool>{true, true, true})) << "5 s of silence are not enough";
    ASSERT_TRUE(RunUntil([&] { return !humans[1]->connected; }, 30));
    EXPECT_EQ(Connected(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(server->ConnectionMonitoringOnServer()[1]->State().Value(),
              Orvanta::Voidtide::Transport::ConnectionState::Undeterminate)
        << "before the sure disconnect";
    // The connection itself is still up, so the flag was lowered by the monitoring and not by a
    // disconnect.
    EXPECT_TRUE(server->server().Connections()[1]->IsConnected());

    *silent[1] = false;
    ASSERT_TRUE(RunUntil([&] { return humans[1]->connected; }, 60));
    // Exactly one write down and one up: the monitor writes on a change of state, not on each
    // frame.
    EXPECT_EQ(humans[1]->changes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(humans[0]->changes.empty());
    EXPECT_TRUE(bot->changes.empty());

    // A player whose controller is gone is not marked connected again.
    controllers->byUser.erase(humans[2]->userId);
    *silent[2] = true;
    ASSERT_TRUE(RunUntil([&] { return !humans[2]->connected; }, 60 * 6));
    *silent[2] = false;
    // 2 s are twice the time that the other player had for its return, so a flag that is still
    // down is not merely late.
    RunFrames(120);
    EXPECT_FALSE(humans[2]->connected);
    EXPECT_TRUE(bot->connected);
    EXPECT_TRUE(bot->changes.empty());
}

TEST_F(PingMonitorTest, ADisabledMonitoringIsLookedUpAgainAndWhileNoneIsFoundTheFlagStays) {
    SetUpMatch();
    const auto monitoring = server->ConnectionMonitoringOnServer()[0];
    // With 6 s the monitoring is NotConnected about a second after Undeterminate, while the layer
    // still keeps the connection.
    dynamic_cast<Orvanta::Voidtide::Transport::ConnectionMonitoring&>(*monitoring).SureDisconnectTimeout = 6.0F;
    *silent[0] = true;
    ASSERT_TRUE(RunUntil([&] { return !humans[0]->connected; }, 60 * 6));
    // At NotConnected the manager switches it off and drops it: the avatar looks again and finds nothing.
    ASSERT_TRUE(RunUntil([&] { return !monitoring->Enabled(); }, 60 * 2));
    // Of three monitorings the silenced client's is gone.
    EXPECT_EQ(server->ConnectionMonitoringOnServer().size(), 2u);
    *silent[0] = false;
    RunFrames(120);
    // Packets flow again for 2 s, yet no monitoring exists for this connection any more, so
    // nothing raises the flag.
    EXPECT_FALSE(humans[0]->connected);
    EXPECT_EQ(humans[0]->changes, std::vector<bool>{false});
}

} // namespace
} // namespace VT::Transport::Testing
