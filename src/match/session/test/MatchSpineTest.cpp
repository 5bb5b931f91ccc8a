// A whole match in one process: a dedicated server and remote clients, each in its own world, over the
// loopback (or the lossy simulated network) on the manual clock; and a local host.
#include "testing/match/MatchTestSupport.h"

#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

using Engine::Testing::Peer;
using Engine::Testing::WorldHarness;

// Seen() is called inside the peer's Run so that it returns what this peer recorded, not another
// one.
std::vector<std::string> SeenBy(Peer& peer) {
    return peer.Run([] { return Seen(); });
}

// Returns null when there is no session, no such player, or an avatar of another type. The callers
// below use the result unchecked, so the player must already be in the session.
TestAvatar* ServerAvatar(Peer& server, const std::string& userId) {
    return server.Run([&]() -> TestAvatar* {
        GameSession* session = GameSession::Instance();
        return session ? dynamic_cast<TestAvatar*>(session->SessionPlayers().GetPlayer(userId)) : nullptr;
    });
}

// A missing session reads as Ended, so a wait for Ended also passes once the session object is
// gone. For the same reason it would pass at once if used before StartSession.
GameSessionState StateOn(Peer& peer) {
    return peer.Run(
        [] { return GameSession::Instance() ? GameSession::Instance()->State.Get() : GameSessionState::Ended; });
}

struct MatchSpineTest : ::testing::Test {
    // The mode settings are shared by all tests, so each one begins from the defaults.
    void SetUp() override { Modes() = ModeSettings{}; }
};

TEST_F(MatchSpineTest, TwoRemoteClientsFollowAMatchThroughEveryStateInOrder) {
    WorldHarness harness(MatchOptions());
    Peer& server = harness.StartServer();
    GameSession* session = StartSession(server);
    int preFinished = 0, finished = 0;
    GameSessionState stateAtPreFinish = GameSessionState::Created;
    server.Run([&] {
        // Subscribed before any client joins, so no raise can be missed. The state is copied
        // inside the callback because it will have moved on by the time the test looks at it.
        session->OnGamePreFinishedOnServer.Subscribe([&] {
            ++preFinished;
            stateAtPreFinish = session->State;
        });
        session->OnGameFinishedOnServer.Subscribe([&] { ++finished; });
    });
    Peer& first = Join(harness, "u1");
    Peer& second = Join(harness, "u2");

    ASSERT_TRUE(harness.StepUntil([&] { return StateOn(server) == GameSessionState::InProgress; }, 600));
    // The fifth entry is "appear u2". Killing u1 before both avatars have appeared could put the
    // win ahead of them and break the exact order compared below.
    ASSERT_TRUE(harness.StepUntil([&] { return SeenBy(second).size() >= 5; }, 600)) << "both appeared";
    // With u1 dead only u2 is left, which is what ends the match and produces "win u2".
    server.Run([&] { ServerAvatar(server, "u1")->_isAlive = false; });
    ASSERT_TRUE(harness.StepUntil([&] { return StateOn(server) == GameSessionState::Ended; }, 900));
    // The server reaches Ended before the clients have necessarily handled its last messages;
    // these steps let them record the end and drop their connections.
    harness.Step(30);

    // Remote clients have no "state Ended" entry: they are disconnected after Finished, before
    // that state reaches them.
    const std::vector<std::string> expected = {"state PreStart", "start-enabling", "state InProgress",  "appear u1",
                                               "appear u2",      "win u2",         "state PreFinished", "finished",
                                               "state Finished", "disconnected"};
    EXPECT_EQ(SeenBy(first), expected);
    EXPECT_EQ(SeenBy(second), expected);
    EXPECT_EQ(preFinished, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(stateAtPreFinish, GameSessionState::InProgress) << "raised while State still reads InProgress";
    // The avatars are read after Ended without a null check, so the server has to keep the session
    // and its players until the harness goes.
    EXPECT_EQ(ServerAvatar(server, "u2")->Wins, 1);
    EXPECT_EQ(ServerAvatar(server, "u1")->Wins, 0);
    EXPECT_TRUE(server.Run([] { return SessionAvatar::My() == nullptr; })) << "no avatar of its own";
    EXPECT_TRUE(server.Server()->Connections().empty());
}

TEST_F(MatchSpineTest, RealAvatarsCarryTheSameMatchToEnded) {
    WorldHarness harness(MatchOptions());
    Peer& server = harness.StartServer();
    StartSession(server, 0, true);
    Peer& first = Join(harness, "u1");
    Peer& second = Join(harness, "u2");
    ASSERT_TRUE(harness.StepUntil([&] { return StateOn(server) == GameSessionState::InProgress; }, 600));
    EXPECT_EQ(first.Run([] { return Player::My() ? Player::My()->UserId() : std::string(); }), "u1");
    EXPECT_EQ(second.Run([] { return Player::My() ? Player::My()->UserId() : std::string(); }), "u2");
    // Player records no "appear" entries, so there is no count to wait for as in the test above; a
    // fixed run of steps gives the avatars time to settle before one dies.
    harness.Step(400);
    server.Run([&] {
        auto* avatar = dynamic_cast<Player*>(GameSession::Instance()->SessionPlayers().GetPlayer("u1"));
        // static_cast makes no check at run time: this holds only while the session is set up with
        // TestDamageAgent.
        static_cast<TestDamageAgent*>(avatar->DamageAgent.Get())->Alive = false;
    });
    ASSERT_TRUE(harness.StepUntil([&] { return StateOn(server) == GameSessionState::Ended; }, 900));
    harness.Step(30);
    const std::vector<std::string> expected = {"state PreStart", "start-enabling",    "state InProgress",
                                               "win u2",         "state PreFinished", "finished",
                                               "state Finished", "disconnected"};
    EXPECT_EQ(SeenBy(first), expected);
    EXPECT_EQ(SeenBy(second), expected);
}

TEST_F(MatchSpineTest, ALateJoinerWaitsForEveryAvatarBeforeItsSessionPlayersAreReady) {
    WorldHarness harness(MatchOptions());
    Peer& server = harness.StartServer();
    StartSession(server);
    Join(harness, "u1");
    Join(harness, "u2");
    ASSERT_TRUE(harness.StepUntil([&] { return StateOn(server) == GameSessionState::InProgress; }, 600));

    // The match is already full and running with u1 and u2, so u3 becomes a viewer without an
    // avatar. It still has to learn of both existing avatars, and the server's count stays at 2.
    Peer& late = Join(harness, "u3");
    harness.Step(30);
    EXPECT_TRUE(late.Run([] { return GameSession::Instance()->SessionPlayers().IsReady(); }));
    EXPECT_EQ(late.Run([] { return GameSession::Instance()->SessionPlayers().AllPlayers().size(); }), 2U);
    EXPECT_EQ(late.Run([] { return PlayerController::My()->Role(); }), PlayerControllerRole::Viewer)
        << "the match was full";
    EXPECT_EQ(late.Run([] { return GameSession::Instance()->State.Get(); }), GameSessionState::InProgress);
    EXPECT_EQ(server.Run([] { return GameSession::Instance()->_numberOfPlayers.Get(); }), 2);
}

TEST_F(MatchSpineTest, OnALossyNetworkEveryClientStillSeesTheMatchEnd) {
    WorldHarness::Options options = MatchOptions();
    options.Transport = WorldHarness::Network::Simulated;
    options.Simulation.Latency = 0.05;
    // About one packet in five is lost, so messages arrive late or need sending again. That is why
    // the step limits here are higher than on the loopback and the final wait is 300 steps instead
    // of 30.
    options.Simulation.Loss = 0.2;
    WorldHarness harness(options);
    Peer& server = harness.StartServer();
    StartSession(server);
    Peer& first = Join(harness, "u1");
    Peer& second = Join(harness, "u2");
    ASSERT_TRUE(harness.StepUntil([&] { return StateOn(server) == GameSessionState::InProgress; }, 1200));
    harness.Step(400);
    server.Run([&] { ServerAvatar(server, "u1")->_isAlive = false; });
    ASSERT_TRUE(harness.StepUntil([&] { return StateOn(server) == GameSessionState::Ended; }, 1200));
    harness.Step(300);
    // Only the entries that mark the end are looked for, not their order or the full list, as
    // timing differs under loss.
    for (Peer* client : {&first, &second}) {
        const std::vector<std::string> seen = SeenBy(*client);
        EXPECT_NE(std::find(seen.begin(), seen.end(), "win u2"), seen.end()) << client->Name();
        EXPECT_NE(std::find(seen.begin(), seen.end(), "finished"), seen.end()) << client->Name();
        EXPECT_NE(std::find(seen.begin(), seen.end(), "state Finished"), seen.end()) << client->Name();
    }
}

TEST_F(MatchSpineTest, TheLocalHostsClientSeesEndedAndStopsItsNetworkingOnce) {
    WorldHarness harness(MatchOptions());
    Peer& host = harness.StartHost();
    GameSession* session = StartSession(host);
    int finishedOnServer = 0;
    host.Run([&] { session->OnGameFinishedOnServer.Subscribe([&] { ++finishedOnServer; }); });
    // The host is server and client in one peer, so its player is requested directly on its own
    // client instead of through Join.
    host.Run([&] { host.Client()->AddPlayer(); });
    Peer& guest = Join(harness, "u2");

    ASSERT_TRUE(harness.StepUntil([&] { return StateOn(host) == GameSessionState::InProgress; }, 600));
    harness.Step(400);
    host.Run([&] { ServerAvatar(host, "u2")->_isAlive = false; });
    ASSERT_TRUE(harness.StepUntil([&] { return StateOn(host) == GameSessionState::Ended; }, 900));
    harness.Step(10);

    const std::vector<std::string> hostSeen = SeenBy(host);
    // The host's client is not cut off after Finished like a remote one, so it also sees "state
    // Ended" and then stops its networking. Comparing the whole list shows that this happens
    // exactly once.
    const std::vector<std::string> expected = {"state PreStart", "start-enabling", "state InProgress",  "appear host",
                                               "appear u2",      "win host",       "state PreFinished", "finished",
                                               "state Finished", "state Ended",    "stop networking"};
    EXPECT_EQ(hostSeen, expected);
    EXPECT_EQ(finishedOnServer, 1);
    const std::vector<std::string> guestSeen = SeenBy(guest);
    ASSERT_FALSE(guestSeen.empty());
    EXPECT_EQ(guestSeen.back(), "disconnected");
}

} // namespace
} // namespace VT::MatchTest
