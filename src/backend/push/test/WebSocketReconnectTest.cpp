#include "backend/push/WebSocketReconnect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using ::testing::ElementsAre;

// A client whose state the test moves; records the calls it gets.
class FakeClient final : public IWebSocketClient {
public:
    ObservableValue<WebSocketClientState> state{WebSocketClientState::None};
    std::vector<std::string> calls;
    IReadOnlyObservable<WebSocketClientState>& State() override { return state; }
    void Open() override { calls.push_back("Open"); }
    void Close() override { calls.push_back("Close"); }
};

struct WebSocketReconnectTest : ::testing::Test {
    static constexpr double Dt = 0.02;
    FakeClient client;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::GameObject& object = Engine::GameObject::Create("Reconnect");
    WebSocketReconnect* reconnect = object.AddComponent<WebSocketReconnect>();

    void Frames(int count = 1) { runtime.RunFrames(count, Dt); }
    int Opens() const { return static_cast<int>(std::count(client.calls.begin(), client.calls.end(), "Open")); }
};

TEST_F(WebSocketReconnectTest, AClosedClientIsReopenedAndTheFlagClearsOnceItMoves) {
    reconnect->WebSocketClient.Value(&client);
    EXPECT_FALSE(reconnect->IsReconnectingNow().Value());
    client.state.Value(WebSocketClientState::Closed);
    EXPECT_TRUE(reconnect->IsReconnectingNow().Value());
    EXPECT_THAT(client.calls, ElementsAre("Open"));
    client.state.Value(WebSocketClientState::Connecting);
    Frames();
    client.state.Value(WebSocketClientState::Open);
    Frames(2);
    EXPECT_FALSE(reconnect->IsReconnectingNow().Value());
    EXPECT_THAT(client.calls, ElementsAre("Open"));
}

TEST_F(WebSocketReconnectTest, AnAttemptStillConnectingAfter15SecondsIsClosed) {
    reconnect->WebSocketClient.Value(&client);
    client.state.Value(WebSocketClientState::Closed);
    client.state.Value(WebSocketClientState::Connecting);
    Frames(static_cast<int>(14.9 / Dt));
    EXPECT_THAT(client.calls, ElementsAre("Open"));
    Frames(10);
    EXPECT_THAT(client.calls, ElementsAre("Open", "Close"));
}

TEST_F(WebSocketReconnectTest, AnOpeningThatNeverLeavesClosedIsAskedAgainAfterTheAttemptTimeoutAndItsPause) {
    reconnect->WebSocketClient.Value(&client);
    client.state.Value(WebSocketClientState::Closed);
    EXPECT_EQ(Opens(), 1);
    // The client ignores the opening: its state stays Closed.
    Frames(static_cast<int>(14.9 / Dt));
    EXPECT_EQ(Opens(), 1) << "still within the attempt's time";
    // 15 s for the attempt, then the first failure's pause of 0.5 s.
    Frames(static_cast<int>(0.7 / Dt));
    EXPECT_EQ(Opens(), 2);
    EXPECT_TRUE(reconnect->IsReconnectingNow().Value());
}

// Frames of a quarter second add up exactly, so the attempt's time ends on its 15 s to the frame.
TEST_F(WebSocketReconnectTest, AnUnstartedOpeningCountsAsFailedOnItsFifteenthSecond) {
    constexpr double Step = 0.25;
    reconnect->WebSocketClient.Value(&client);
    client.state.Value(WebSocketClientState::Closed);
    ASSERT_EQ(Opens(), 1);
    int frames = 0;
    while (Opens() == 1 && frames < 200) {
        runtime.RunFrames(1, Step);
        ++frames;
    }
    // 15 s for the attempt, then the first failure's pause of 0.5 s.
    EXPECT_EQ(frames * Step, WebSocketReconnect::AttemptTimeoutSeconds + WebSocketReconnect::FirstBackoffSeconds);
}

// The mend: failed attempts wait 0.5 s, 1 s, 2 s ... (at most 30 s) instead of retrying every frame; an
// open connection resets the pause.
TEST_F(WebSocketReconnectTest, FailedAttemptsBackOffAndASuccessResetsThePause) {
    reconnect->WebSocketClient.Value(&client);
    client.state.Value(WebSocketClientState::Closed);
    EXPECT_EQ(Opens(), 1);
    std::vector<double> pauses;
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The attempt fails at once: the socket reports Connecting, then Closed.
        client.state.Value(WebSocketClientState::Connecting);
        Frames();
        client.state.Value(WebSocketClientState::Closed);
        const int before = Opens();
        int frames = 0;
        while (Opens() == before && frames < 5000) {
            Frames();
            ++frames;
        }
        pauses.push_back(frames * Dt);
        // A close seen while the reconnection runs is its own attempt's end, not a second reconnection.
        EXPECT_EQ(Opens(), before + 1) << "attempt " << attempt;
    }
    ASSERT_EQ(pauses.size(), 8u);
    const double expected[] = {0.5, 1, 2, 4, 8, 16, 30, 30};
    for (std::size_t i = 0; i < pauses.size(); ++i) {
        EXPECT_NEAR(pauses[i], expected[i], 0.1) << "attempt " << i;
    }
    client.state.Value(WebSocketClientState::Connecting);
    Frames();
    client.state.Value(WebSocketClientState::Open);
    Frames();
    EXPECT_EQ(reconnect->NextBackoffSeconds(), 0);
    const int before = Opens();
    client.state.Value(WebSocketClientState::Closed);
    Frames();
    EXPECT_EQ(Opens(), before + 1);
}

TEST_F(WebSocketReconnectTest, DisablingStopsAndUnbinds) {
    reconnect->WebSocketClient.Value(&client);
    client.state.Value(WebSocketClientState::Closed);
    EXPECT_TRUE(reconnect->IsReconnectingNow().Value());
    reconnect->setEnabled(false);
    EXPECT_FALSE(reconnect->IsReconnectingNow().Value());
    client.state.Value(WebSocketClientState::Open);
    client.state.Value(WebSocketClientState::Closed);
    Frames(100);
    EXPECT_EQ(Opens(), 1);

    reconnect->setEnabled(true); // Bind, then Force on the closed client, after the first attempt's pause
    EXPECT_TRUE(reconnect->IsReconnectingNow().Value());
    Frames(static_cast<int>(0.6 / Dt));
    EXPECT_GE(Opens(), 2);
}

TEST_F(WebSocketReconnectTest, ReplacingTheClientMovesTheWatch) {
    FakeClient other;
    reconnect->WebSocketClient.Value(&client);
    reconnect->WebSocketClient.Value(&other);
    client.state.Value(WebSocketClientState::Closed);
    EXPECT_EQ(Opens(), 0);
    other.state.Value(WebSocketClientState::Closed);
    EXPECT_THAT(other.calls, ElementsAre("Open"));
    reconnect->WebSocketClient.Value(nullptr);
}

} // namespace
} // namespace VT
