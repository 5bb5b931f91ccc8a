/*
 * Checks how a connection's packet count is turned into Connected, Undeterminate or NotConnected,
 * first with a fake connection whose values are set by hand, then with the wrapper over loopback
 * connections. A test steps the monitor with Update; the seconds passed in are its clock, so
 * silence is the sum of the steps since the count last moved. State changes are seen through
 * State(), by value or by subscription. The loopback tests pump server and client themselves to
 * move the packets.
 */
#include "match/session/transport/ConnectionMonitoring.h"
#include "match/session/transport/EngineNetworkConnectionWrapper.h"

#include "engine/log/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/transport/LoopbackTransport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Orvanta::Voidtide::Transport {
namespace {

// A connection whose answers a test sets between steps. Its count moves only when the test changes
// it, so leaving it alone plays silence.
struct FakeConnection final : INetworkConnection {
    bool connected = true;
    int count = 0;
    Engine::NetworkError error = Engine::NetworkError::Ok;
    bool throws = false;

    bool IsConnected() const override { return connected; }
    int GetIncomingPacketCount(Engine::NetworkError& out) const override {
        EXPECT_EQ(out, Engine::NetworkError::Ok) << "the error code is cleared before the count is read";
        if (throws) {
            throw std::runtime_error("count unreadable");
        }
        out = error;
        return count;
    }
};

// The monitor is built from the connection, so it must be declared after it: members are
// initialised in order of declaration. The list holds transitions only, so an empty one means that
// no change of state was reported.
struct ConnectionMonitoringTest : ::testing::Test {
    std::shared_ptr<FakeConnection> connection = std::make_shared<FakeConnection>();
    ConnectionMonitoring monitor{connection};
    std::vector<std::pair<ConnectionState, ConnectionState>> changes;

    ConnectionMonitoringTest() {
        monitor.State().SubscribeOnChanged(
            [this](ConnectionState before, ConnectionState after) { changes.emplace_back(before, after); });
    }
};

TEST_F(ConnectionMonitoringTest, SilencePastThePotentialTimeOutIsUndeterminateAndANewPacketConnectedAgain) {
    connection->count = 1;
    // The count goes from 0 to 1 here, so silence starts at zero after this step. Ten steps of 0.5
    // then make exactly 5, a sum that floats hold without rounding, and the limit must be passed,
    // not met: 5.01 tips it.
    monitor.Update(0.5F);
    EXPECT_EQ(monitor.State().Value(), ConnectionState::Connected);
    for (int i = 0; i < 10; ++i) {
        monitor.Update(0.5F); // exactly 5 s of silence: not yet
    }
    EXPECT_EQ(monitor.State().Value(), ConnectionState::Connected);
    EXPECT_TRUE(changes.empty());
    monitor.Update(0.01F);
    EXPECT_EQ(monitor.State().Value(), ConnectionState::Undeterminate);
    connection->count = 2;
    monitor.Update(0.5F);
    EXPECT_EQ(monitor.State().Value(), ConnectionState::Connected);
    EXPECT_EQ(changes, (std::vector<std::pair<ConnectionState, ConnectionState>>{
                           {ConnectionState::Connected, ConnectionState::Undeterminate},
                           {ConnectionState::Undeterminate, ConnectionState::Connected}}));
}

TEST_F(ConnectionMonitoringTest, AGrowingCountStaysConnectedAndLongSilenceIsNotConnectedUntilTheCountMoves) {
    for (int i = 0; i < 100; ++i) {
        // A new count in each step restarts the silence, so 100 s go by without a change of state.
        connection->count = i + 1;
        monitor.Update(1.0F);
    }
    EXPECT_TRUE(changes.empty());
    monitor.Update(30.0F); // not more than 30: Undeterminate only
    EXPECT_EQ(monitor.State().Value(), ConnectionState::Undeterminate);
    monitor.Update(0.01F);
    EXPECT_EQ(monitor.State().Value(), ConnectionState::NotConnected);
    // The count moves from 100 to 500, and that alone brings the state back from NotConnected.
    connection->count = 500;
    monitor.Update(0.01F);
    EXPECT_EQ(monitor.State().Value(), ConnectionState::Connected) << "an enabled monitor keeps stepping";
}

TEST_F(ConnectionMonitoringTest, ASureTimeOutBelowThePotentialOneGoesStraightToNotConnected) {
    monitor.SureDisconnectTimeout = 2.0F;
    // 2.5 s is past the sure limit of 2 but short of the potential one of 5, so the sure limit has
    // to count by itself. The single recorded change shows that there was no stop at
    // Undeterminate.
    monitor.Update(2.5F);
    EXPECT_EQ(changes, (std::vector<std::pair<ConnectionState, ConnectionState>>{
                           {ConnectionState::Connected, ConnectionState::NotConnected}}));
}

TEST_F(ConnectionMonitoringTest, ADownOrUnreadableConnectionIsNotConnectedAtOnce) {
    struct Case {
        const char* name;
        void (*breakIt)(FakeConnection&);
        bool logged;
    };
    const Case cases[] = {
        {"down", [](FakeConnection& c) { c.connected = false; }, false},
        {"count error", [](FakeConnection& c) { c.error = Engine::NetworkError::NotConnected; }, false},
        {"count throws", [](FakeConnection& c) { c.throws = true; }, true},
    };
    for (const Case& c : cases) {
        auto broken = std::make_shared<FakeConnection>();
        // A count of 7 would pass for fresh packets on a working connection, so NotConnected can
        // only come from the fault that the case sets up.
        broken->count = 7;
        ConnectionMonitoring watched(broken);
        c.breakIt(*broken);
        Engine::LogCapture log;
        watched.Update(0.01F);
        EXPECT_EQ(watched.State().Value(), ConnectionState::NotConnected) << c.name;
        // Either log level will do, but only the throwing case may log this text.
        EXPECT_EQ(log.Contains(Engine::LogLevel::Exception, "count unreadable") ||
                      log.Contains(Engine::LogLevel::Error, "count unreadable"),
                  c.logged)
            << c.name;
    }
}

TEST_F(ConnectionMonitoringTest, SwitchedOffItFreezesStateAndSilence) {
    // Silence reaches 4 s; the 100 s step while switched off adds nothing and does not notice that
    // the connection is down. Then 0.5 makes 4.5, and 0.6 makes 5.1, past the limit of 5.
    monitor.Update(4.0F);
    monitor.Enabled(false);
    connection->connected = false;
    monitor.Update(100.0F);
    EXPECT_EQ(monitor.State().Value(), ConnectionState::Connected);
    monitor.Enabled(true);
    // Brought back up before the next step, as an enabled monitor reports a down connection at
    // once.
    connection->connected = true;
    monitor.Update(0.5F);
    EXPECT_EQ(monitor.State().Value(), ConnectionState::Connected) << "4.5 s of silence, not 104.5";
    monitor.Update(0.6F);
    EXPECT_EQ(monitor.State().Value(), ConnectionState::Undeterminate);
}

TEST(ConnectionMonitoringArguments, AMissingConnectionIsRefusedByName) {
    try {
        ConnectionMonitoring monitor(nullptr);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("'connection'"), std::string::npos);
    }
    try {
        EngineNetworkConnectionWrapper wrapper(nullptr);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("'connection'"), std::string::npos);
    }
}

// A host's own client connection and a remote one, on the loopback.
struct WrapperTest : ::testing::Test {
    Engine::LoopbackNetwork network;
    Engine::NetworkServer server;
    Engine::NetworkClient client;

    // The host's own client dials the loopback's local name.
    void Connect(const char* address = "localClient") {
        ASSERT_EQ(server.Listen(network.CreateTransport(), 7777), Engine::NetworkError::Ok);
        ASSERT_EQ(client.Connect(network.CreateTransport(), address, 7777), Engine::NetworkError::Ok);
        // The handshake needs both sides pumped in turn; the loop ends once each side has its
        // connection, or after ten rounds.
        for (int i = 0; i < 10 && !(client.IsConnected() && !server.Connections().empty()); ++i) {
            server.Update();
            client.Update();
        }
        ASSERT_TRUE(client.IsConnected());
    }
};

TEST_F(WrapperTest, TheLocalClientIsAlwaysConnectedWithAChangingCountAndItsMonitorStaysConnected) {
    Connect();
    const auto& connection = client.Connection();
    ASSERT_EQ(connection->Address(), "localClient");
    auto wrapper = std::make_shared<EngineNetworkConnectionWrapper>(connection);
    // With the client shut down the connection itself says it is down, so the wrapper's answer
    // must come from its own rule for the local client.
    client.Shutdown();
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_TRUE(wrapper->IsConnected());
    // Starts as an error, so that Ok afterwards shows that the wrapper wrote it.
    Engine::NetworkError error = Engine::NetworkError::WrongOperation;
    int first = wrapper->GetIncomingPacketCount(error);
    EXPECT_EQ(error, Engine::NetworkError::Ok);
    bool changed = false;
    for (int i = 0; i < 20; ++i) {
        int next = wrapper->GetIncomingPacketCount(error);
        EXPECT_GE(next, 0);
        EXPECT_LE(next, 9998);
        changed = changed || next != first;
    }
    EXPECT_TRUE(changed);
    ConnectionMonitoring monitor(wrapper);
    int changes = 0;
    monitor.State().SubscribeOnChanged([&](ConnectionState, ConnectionState) { ++changes; });
    // 600 steps make 10 s, twice the potential time-out, so a count that stood still would show up
    // as a change.
    for (int i = 0; i < 600; ++i) {
        monitor.Update(1.0F / 60.0F);
    }
    EXPECT_EQ(changes, 0);
}

// Any other loopback client is watched as over a real network: the server's side of its connection falls
// silent and speaks again.
TEST_F(WrapperTest, AnotherLoopbackClientIsWatchedByItsPacketsOnTheServer) {
    // A name other than localClient keeps the wrapper's rule for the local client out of this
    // test.
    Connect("localhost");
    ASSERT_EQ(server.Connections().size(), 1U);
    auto wrapper = std::make_shared<EngineNetworkConnectionWrapper>(server.Connections().front());
    ConnectionMonitoring monitor(wrapper);
    monitor.Update(0.1F);
    // With the default of 30 s this waits 31 s, in 62 steps of 0.5.
    const float silence = monitor.SureDisconnectTimeout + 1.0F;
    for (float waited = 0; waited < silence; waited += 0.5F) {
        monitor.Update(0.5F);
    }
    EXPECT_EQ(monitor.State().Value(), ConnectionState::NotConnected);
    server.RegisterHandler(900, [](Engine::NetworkMessage&) {});
    const std::uint8_t payload[] = {1};
    ASSERT_EQ(client.Send(900, std::span<const std::uint8_t>(payload)), Engine::NetworkError::Ok);
    // The server must take the packet in before the monitor looks at the count again.
    server.Update();
    monitor.Update(0.1F);
    EXPECT_EQ(monitor.State().Value(), ConnectionState::Connected);
}

TEST_F(WrapperTest, WrappersOfTheSameConnectionAreEqualAndNoneIsNot) {
    Connect();
    EngineNetworkConnectionWrapper a(client.Connection());
    EngineNetworkConnectionWrapper b(client.Connection());
    // The server's end of the same link is a different connection, so it must not compare equal.
    EngineNetworkConnectionWrapper other(server.Connections().front());
    FakeConnection fake;
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_TRUE(b.Equals(&a));
    EXPECT_FALSE(a.Equals(&other));
    EXPECT_FALSE(a.Equals(&fake));
    EXPECT_FALSE(a.Equals(nullptr));
}

} // namespace
} // namespace Orvanta::Voidtide::Transport
