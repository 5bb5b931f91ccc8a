/*
 * Drives an ActivityObserver over fake players and a fake session, on a manual clock and a
 * loopback server. A test picks the server or client role through NetworkPeers, makes the
 * observer, then creates or alters the session and runs frames so that the observer can notice.
 * The session's finished event is the probe: its subscriber count shows whether the observer has
 * attached, and invoking it sets off the check whose log output is compared.
 */
#include "match/session/transport/ActivityObserver.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkServer.h"
#include "engine/time/Clock.h"
#include "engine/transport/LoopbackTransport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace VT::Transport {
namespace {

struct Player final : IActivityPlayer {
    bool hasStatistics = true;
    int DamageDealedPart() const override {
        // Plays a player whose statistics cannot be read; the observer's log has to carry this
        // text.
        if (!hasStatistics) {
            throw std::logic_error("the player has no damage statistics");
        }
        return 40;
    }
};

struct Session final : IActivitySession {
    bool inProgress = false;
    Engine::Event<void()> finished;
    std::vector<IActivityPlayer*> players;
    bool IsInProgress() const override { return inProgress; }
    Engine::Event<void()>& OnGameFinishedOnServer() override { return finished; }
    std::vector<IActivityPlayer*> AllPlayers() const override { return players; }
};

struct ActivityObserverTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LoopbackNetwork network;
    Engine::NetworkServer server;
    std::unique_ptr<Session> session;
    Player healthy;
    Player broken;

    ActivityObserverTest() {
        EXPECT_EQ(server.Listen(network.CreateTransport(), 7777), Engine::NetworkError::Ok);
        broken.hasStatistics = false;
    }
    // The peers may still point at this fixture's server. A destructor's body runs before the
    // members are destroyed, so the switch is made while the server still exists.
    ~ActivityObserverTest() override { NetworkPeers::UseConnectionManager(); }

    ActivityObserver& Make() {
        auto* observer = Engine::GameObject::Create("observer").AddComponent<ActivityObserver>();
        // Looks the session up through the fixture at each call, so one created after the observer
        // is still found; until then the observer gets null.
        observer->Session = [this] { return session.get(); };
        return *observer;
    }
    void Frames(int count) { runtime.RunFrames(count, 1.0 / 60.0); }
};

TEST_F(ActivityObserverTest, AtTheEndOfAStartedMatchAPlayerWithoutStatisticsIsLoggedInThreeLines) {
    NetworkPeers::Use(&server, nullptr);
    Make();
    Frames(3);
    session = std::make_unique<Session>();
    // Only the broken player may log: the null entry is passed over and a healthy player is
    // silent.
    session->players = {&healthy, nullptr, &broken, &healthy};
    Frames(3);
    EXPECT_TRUE(session->finished.Empty()) << "not before the match is in progress";
    session->inProgress = true;
    Frames(1);
    EXPECT_EQ(session->finished.Count(), 1u);
    Engine::LogCapture log;
    session->finished.Invoke();
    const std::vector<Engine::LogEntry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Message, "[ActivityObserver - first block]");
    EXPECT_EQ(entries[1].Message, "the player has no damage statistics");
    EXPECT_EQ(entries[2].Level, Engine::LogLevel::Exception);
    EXPECT_NE(entries[2].Message.find("the player has no damage statistics"), std::string::npos);

    // With the broken player gone the same event logs nothing, so the entries before came from
    // that player alone.
    session->players = {&healthy, nullptr};
    log.Clear();
    session->finished.Invoke();
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ActivityObserverTest, OnAClientItDoesNothingAndItsCheckIsRefused) {
    NetworkPeers::Use(nullptr, nullptr);
    ActivityObserver& observer = Make();
    session = std::make_unique<Session>();
    session->inProgress = true;
    session->players = {&broken};
    Frames(3);
    EXPECT_TRUE(session->finished.Empty());
    Engine::LogCapture log;
    // Called directly, since on a client nothing is subscribed to the event. The broken player in
    // the session would give the first-block line if the check ran.
    observer.OnGameFinished();
    EXPECT_EQ(log.Messages(Engine::LogLevel::Warning),
              std::vector<std::string>{
                  "[Server] function 'System.Void VT.Transport.ActivityObserver::OnGameFinished()' called on client"});
    EXPECT_FALSE(log.Contains("[ActivityObserver - first block]"));
}

TEST_F(ActivityObserverTest, DestroyedItLeavesTheSession) {
    NetworkPeers::Use(&server, nullptr);
    ActivityObserver& observer = Make();
    session = std::make_unique<Session>();
    session->inProgress = true;
    Frames(2);
    // Fatal when not subscribed, as the empty event at the end would then prove nothing.
    ASSERT_EQ(session->finished.Count(), 1u);
    Engine::Object::Destroy(&observer.gameObject());
    Frames(1);
    EXPECT_TRUE(session->finished.Empty());
}

} // namespace
} // namespace VT::Transport
