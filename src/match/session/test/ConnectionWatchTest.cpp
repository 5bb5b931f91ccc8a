// The connection watch on real avatars: a dedicated server with three remote humans and a bot, each in its
// own world; the server's monitors follow the harness server's connections.
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/SessionActivity.h"
#include "match/session/transport/ActivityObserver.h"
#include "match/session/transport/ConnectionMonitoring.h"
#include "match/session/transport/EngineNetworkConnectionWrapper.h"
#include "match/session/transport/PingMonitor.h"
#include "testing/match/MatchTestSupport.h"

#include "core/net/NetworkPeers.h"
#include "core/observables/ObservableValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

using Orvanta::Voidtide::Transport::ConnectionMonitoring;
using Orvanta::Voidtide::Transport::ConnectionState;
using Orvanta::Voidtide::Transport::EngineNetworkConnectionWrapper;

// The id under which the clients send and the server registers its handler; both sides must use
// the same one.
constexpr std::uint16_t ChatterMessage = 900;

// The harness reaches its remote clients over the loopback, whose connections the wrapper takes for a host's
// own client by their address; these stand for remote ones and read the layer's own packet count.
class RemoteConnection final : public EngineNetworkConnectionWrapper {
public:
    using EngineNetworkConnectionWrapper::EngineNetworkConnectionWrapper;
    bool IsConnected() const override { return Connection()->IsConnected(); }
    int GetIncomingPacketCount(Engine::NetworkError& error) const override {
        return Connection()->GetIncomingPacketCount(error);
    }
};

// The match manager's server monitors, reduced: one per connection of the harness server, updated each frame.
class ServerMonitors final : public Engine::MonoBehaviour, public INetworkManager {
public:
    // Must be set before the first Update, which reads its connections without a check.
    Engine::NetworkServer* Server = nullptr;

    IReadOnlyObservable<MonitoringPtr>& ConnectionMonitoringOnClient() override { return _onClient; }
    const std::vector<MonitoringPtr>& ConnectionMonitoringOnServer() const override { return _onServer; }
    // Finds the monitor by comparing wrappers with Equals, since each wrapper is a new object
    // around the connection and its address says nothing. A connection gets its monitor only in
    // Update, so asking before that frame throws.
    IConnectionMonitoring& Of(const std::shared_ptr<Engine::NetworkConnection>& connection) const {
        const EngineNetworkConnectionWrapper wanted(connection);
        for (const MonitoringPtr& monitoring : _onServer) {
            if (monitoring->Connection()->Equals(&wanted)) {
                return *monitoring;
            }
        }
        throw std::logic_error("no monitor");
    }

protected:
    void Update() override {
        // Connections are matched against the monitors already held, so each gets one monitor
        // however many frames pass. Monitors are only ever added: one whose connection has gone
        // quiet keeps its state and can see the traffic return.
        for (const auto& connection : Server->Connections()) {
            const EngineNetworkConnectionWrapper wanted(connection);
            bool known = false;
            for (const MonitoringPtr& monitoring : _onServer) {
                known = known || monitoring->Connection()->Equals(&wanted);
            }
            if (!known) {
                _onServer.push_back(
                    std::make_shared<ConnectionMonitoring>(std::make_shared<RemoteConnection>(connection)));
            }
        }
        // Runs after the loop above, so a monitor made this frame also gets its first update in
        // it.
        for (const MonitoringPtr& monitoring : _onServer) {
            monitoring->Update(Engine::Time::deltaTime());
        }
    }

private:
    // Stays null here: this manager serves the server's side only, and the member is there to
    // satisfy the interface.
    ObservableValue<MonitoringPtr> _onClient{nullptr};
    std::vector<MonitoringPtr> _onServer;
};

// A client's traffic to its server: a message every frame until it goes quiet.
class Chatter final : public Engine::MonoBehaviour {
public:
    Engine::NetworkClient* Client = nullptr;
    bool Quiet = false;

protected:
    void Update() override {
        // The message has no payload; its arrival alone raises the packet count that
        // RemoteConnection reports. Setting Quiet stops the traffic while the connection itself
        // stays open, which is the silence the tests need.
        if (!Quiet && Client->IsConnected()) {
            Client->Send(ChatterMessage, std::span<const std::uint8_t>{});
        }
    }
};

// Gives a fixed 40, so an avatar that has statistics is easily told from one that has none.
class TestStatistics final : public ADamageAgentStatistics {
public:
    std::int32_t DamageDealedPart() const override { return 40; }
};

struct ConnectionWatchTest : MatchFixture {
    ServerMonitors* monitors = nullptr;
    std::vector<Engine::Testing::Peer*> clients;
    std::vector<Chatter*> chatter;
    // Filled in the order u1, u2, u3, the same order as clients and chatter, so one index means
    // the same person in all three.
    std::vector<Player*> humans;
    Player* bot = nullptr;
    // Server: every connected-flag change of each avatar, by user id.
    std::map<std::string, std::vector<bool>> changes;

    void SetUp() override {
        StartMatch({.RealAvatars = true, .ServerSetUp = [this] {
                        // The harness runs its server without a connection manager.
                        NetworkPeers::Use(server->Server(), nullptr);
                        // The handler does nothing: the message only has to be accepted, as it
                        // counts as traffic and not for its content.
                        server->Server()->RegisterHandler(ChatterMessage, [](Engine::NetworkMessage&) {});
                        monitors = Engine::GameObject::Create("Monitors").AddComponent<ServerMonitors>();
                        monitors->Server = server->Server();
                    }});
        OnServer([&] {
            // Set before anybody joins, so that every avatar, the bot included, has its monitor's
            // manager and the subscription before it spawns and no change of its flag goes
            // unrecorded.
            Engine::Object::FindObjectOfType<AvatarMaker>()->BeforeSpawn = [this](Player& avatar) {
                // The scene's monitor of the avatar, on the test's connection manager.
                avatar.GetComponent<Transport::PingMonitor>()->Manager = monitors;
                avatar.OnPlayerConnectedChanged.Subscribe(
                    [this](Player* player) { changes[player->UserId()].push_back(player->IsConnected()); });
            };
        });
        // The joins come one after another, and MonitorOf relies on it: position 1 in the server's
        // connection list is taken to be u2.
        for (const std::string userId : {"u1", "u2", "u3"}) {
            Engine::Testing::Peer& client = Join(*harness, userId);
            chatter.push_back(client.Run([&] {
                Chatter* own = Engine::GameObject::Create("Chatter").AddComponent<Chatter>();
                own->Client = client.Client();
                return own;
            }));
            clients.push_back(&client);
        }
        OnServer([&] { session->SpawnBot(false, Engine::Vector3::zero, Engine::Quaternion::identity, false); });
        ASSERT_TRUE(harness->StepUntil(
            [&] {
                return OnServer([&] {
                    // The condition runs once per step until it holds, so a try that found only u1
                    // must not leave that entry behind for the next one.
                    humans.clear();
                    for (const char* userId : {"u1", "u2", "u3"}) {
                        auto* avatar = dynamic_cast<Player*>(session->SessionPlayers().GetPlayer(userId));
                        // Not ready while the avatar is absent, of another type or not yet shown
                        // as connected; the wait then goes on, for at most 600 steps.
                        if (!avatar || !avatar->IsConnected()) {
                            return false;
                        }
                        humans.push_back(avatar);
                    }
                    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
                        if (avatar->IsBot()) {
                            bot = dynamic_cast<Player*>(avatar);
                        }
                    }
                    return bot != nullptr;
                });
            },
            600));
        // Lets the joins settle and then forgets the changes they caused, so that the tests see
        // only what they bring about themselves.
        harness->Step(60);
        changes.clear();
    }
    // The flags as the server sees them, in the order u1, u2, u3; the bot is not among them.
    std::vector<bool> Connected() {
        return OnServer([&] {
            std::vector<bool> flags;
            for (const Player* avatar : humans) {
                flags.push_back(avatar->IsConnected());
            }
            return flags;
        });
    }
    bool ConnectedOnServer(int human) {
        return OnServer([&] { return humans[static_cast<std::size_t>(human)]->IsConnected(); });
    }
    // The index is a place in the server's connection list, not a user id. It throws through Of
    // when that connection has no monitor yet.
    ConnectionState MonitorOf(int index) {
        return OnServer([&] {
            return monitors->Of(server->Server()->Connections()[static_cast<std::size_t>(index)]).State().Value();
        });
    }
    // What a client's world shows for that human's avatar.
    bool SeenConnectedBy(int viewer, int human) {
        // The avatar's net id is the link between the worlds: it is taken from the server's avatar
        // and looked up among the viewer's own objects, and the flag is then read inside the
        // viewer's world.
        Player* copy = clients[static_cast<std::size_t>(viewer)]->FindNetObject<Player>(humans[human]->AsNetId());
        return clients[static_cast<std::size_t>(viewer)]->Run([&] { return copy->IsConnected(); });
    }
};

TEST_F(ConnectionWatchTest, AQuietClientShowsNotConnectedAtUndeterminateAndItsReturnShowsItConnectedAgain) {
    chatter[1]->Quiet = true;
    // At 60 steps a second this is 290 steps, about 4.8 s of silence. The wait that follows allows
    // 30 more, so the flag has to fall by about 5.3 s.
    harness->Step(60 * 5 - 10);
    EXPECT_EQ(Connected(), (std::vector<bool>{true, true, true})) << "5 s of silence are not enough";
    ASSERT_TRUE(harness->StepUntil([&] { return !ConnectedOnServer(1); }, 30));
    EXPECT_EQ(Connected(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(MonitorOf(1), ConnectionState::Undeterminate) << "before the sure disconnect";
    // The connection is still open on the server, so the flag fell because of the monitor's
    // judgement and not because the link was closed.
    EXPECT_TRUE(OnServer([&] { return server->Server()->Connections()[1]->IsConnected(); }));
    // A few steps for the changed flag to travel from the server to the other clients' copies.
    harness->Step(3);
    EXPECT_FALSE(SeenConnectedBy(0, 1)) << "the other clients are told";
    EXPECT_TRUE(SeenConnectedBy(0, 2));

    chatter[1]->Quiet = false;
    ASSERT_TRUE(harness->StepUntil([&] { return ConnectedOnServer(1); }, 60));
    harness->Step(3);
    EXPECT_TRUE(SeenConnectedBy(2, 1));
    // Exactly one fall and one rise, with no flicker between them. For the others, indexing the
    // map with a user id that was never recorded yields an empty list, which is what is expected.
    EXPECT_EQ(changes["u2"], (std::vector<bool>{false, true}));
    EXPECT_TRUE(changes["u1"].empty());
    EXPECT_TRUE(changes["u3"].empty());
    EXPECT_TRUE(changes[bot->UserId()].empty());
}

TEST_F(ConnectionWatchTest, AReturningConnectionWithoutItsControllerStaysNotConnectedAndBotsNeverChange) {
    chatter[2]->Quiet = true;
    // Up to 6 s, enough to cover the 5 s of silence that are needed.
    ASSERT_TRUE(harness->StepUntil([&] { return !ConnectedOnServer(2); }, 60 * 6));
    OnServer([&] {
        PlayerController* controller = PlayerController::GetByUserId("u3");
        ASSERT_NE(controller, nullptr);
        // Destroy takes effect later and not on this line, hence the steps before the controller
        // is looked up again.
        Engine::Object::Destroy(&controller->gameObject());
    });
    harness->Step(2);
    ASSERT_EQ(OnServer([] { return PlayerController::GetByUserId("u3"); }), nullptr);
    chatter[2]->Quiet = false;
    // Two seconds of renewed traffic: the monitor goes back to Connected, yet the avatar's flag
    // stays down because no controller for u3 is there any more. The single recorded false shows
    // that it did not rise even briefly.
    harness->Step(120);
    EXPECT_EQ(MonitorOf(2), ConnectionState::Connected);
    EXPECT_EQ(Connected(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(changes["u3"], std::vector<bool>{false});
    EXPECT_TRUE(OnServer([&] { return bot->IsConnected(); }));
    EXPECT_TRUE(changes[bot->UserId()].empty());
}

TEST_F(ConnectionWatchTest, TheActivityWatchReadsTheSessionsRealAvatarsAndLogsOneWithoutStatistics) {
    OnServer([&] {
        // u2, at index 1, is left out on purpose: it is the avatar without statistics that the
        // checks below single out.
        for (Player* avatar : {humans[0], humans[2], bot}) {
            avatar->DamageAgentStatistics = avatar->gameObject().AddComponent<TestStatistics>();
        }
        Transport::IActivitySession* activity = SessionActivity::Current();
        ASSERT_NE(activity, nullptr);
        EXPECT_FALSE(activity->IsInProgress());
        const std::vector<Transport::IActivityPlayer*> players = activity->AllPlayers();
        // Three humans and the bot: bots count as players of the session here.
        ASSERT_EQ(players.size(), 4U);
        for (Transport::IActivityPlayer* player : players) {
            ASSERT_NE(player, nullptr);
            if (player == static_cast<Transport::IActivityPlayer*>(humans[1])) {
                // Asking directly throws, while the observer below turns the same condition into a
                // log entry and carries on.
                EXPECT_THROW(player->DamageDealedPart(), std::logic_error);
            } else {
                EXPECT_EQ(player->DamageDealedPart(), 40);
            }
        }

        auto* observer = Engine::GameObject::Create("Observer").AddComponent<Transport::ActivityObserver>();
        // The observer is handed the accessor, not the session it returns, so it looks the session
        // up for itself.
        observer->Session = &SessionActivity::Current;
        // Opened only now, so that the three entries counted below come from OnGameFinished and
        // not from the set-up before it.
        Engine::LogCapture log;
        observer->OnGameFinished();
        const std::vector<Engine::LogEntry> entries = log.Entries();
        ASSERT_EQ(entries.size(), 3U);
        EXPECT_EQ(entries[0].Message, "[ActivityObserver - first block]");
        EXPECT_EQ(entries[1].Message, "Player \"u2\" has no damage statistics");
    });
}

} // namespace
} // namespace VT::MatchTest
