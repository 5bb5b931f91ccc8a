#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketConnection.h"
#include "backend/push/WebSocketHandler.h"
#include "backend/push/WebSocketReconnect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/tls/CertificateStore.h"
#include "testbackend/TestBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace VT {
namespace {

using namespace std::chrono_literals;

// The push components over a real TLS socket to the local test backend.
struct PushChannelEndToEndTest : ::testing::Test {
    Engine::LogCapture scan;
    TestBackend backend;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::GameObject& object = Engine::GameObject::Create("Push");
    WebSocketClient* client = nullptr;
    WebSocketHandler* handler = nullptr;
    WebSocketReconnect* reconnect = nullptr;

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        auto store = std::make_shared<Engine::CertificateStore>(backend.CaStore());
        client = object.AddComponent<WebSocketClient>(MakeWebSocketConnectionFactory(store));
        handler = object.AddComponent<WebSocketHandler>();
        client->DefaultEndpoint = backend.Host();
        handler->SetJWT("header.payload.sig-1");
    }
    void TearDown() override {
        // Every credential the backend saw or handed out stays out of the log.
        EXPECT_THAT(TestBackend::LogLinesRevealing(scan.Entries(), backend.Credentials()), ::testing::IsEmpty());
    }

    // Runs frames without advancing game time until the condition holds (bounded in real time): socket
    // events arrive from the I/O thread.
    bool Pump(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            runtime.RunFrames(1, 0);
            std::this_thread::yield();
        }
        return true;
    }

    bool IsOpen() const { return client->State().Value() == WebSocketClientState::Open; }
};

TEST_F(PushChannelEndToEndTest, OpensFlushesAnswersPingsAndReconnectsAfterADrop) {
    Engine::LogCapture log;
    client->Open();
    // The flush goes out once the client has handled the open event.
    ASSERT_TRUE(Pump([&] { return IsOpen() && !backend.SocketFrames().empty(); }));
    ASSERT_EQ(backend.SocketConnections().size(), 1u);
    EXPECT_EQ(backend.SocketConnections()[0].Token, "header.payload.sig-1");
    EXPECT_EQ(backend.SocketFrames()[0].Type, "flush");

    ASSERT_TRUE(backend.SendSocketPing());
    ASSERT_TRUE(Pump([&] { return backend.SocketFrames().size() >= 3; }));
    const auto frames = backend.SocketFrames();
    EXPECT_EQ(frames[1].Type, "pong");
    EXPECT_EQ(frames[2].Type, "confirm");
    ASSERT_TRUE(frames[2].Confirms.has_value());
    EXPECT_NE(frames[2].Confirms->find("\"ping\""), std::string::npos);

    reconnect = object.AddComponent<WebSocketReconnect>();
    reconnect->WebSocketClient.Value(client);
    ASSERT_TRUE(backend.DropSocket());
    ASSERT_TRUE(Pump([&] { return backend.SocketConnections().size() == 2 && IsOpen(); }));
    ASSERT_TRUE(Pump([&] { return backend.SocketFrames().size() >= 4; }));
    EXPECT_EQ(backend.SocketFrames()[3].Type, "flush");
    EXPECT_EQ(backend.SocketFrames()[3].Connection, 2u);
    EXPECT_FALSE(log.Contains("header.payload.sig-1")); // the token never reaches the log
}

// Whether the flag rises depends on the socket reporting the close before the frame is handled (covered
// with a fake socket); over a real socket the frame arrives and the channel ends.
TEST_F(PushChannelEndToEndTest, DuplicateLoginDeliversTheFrameAndEndsTheChannel) {
    std::vector<std::string> frames;
    client->OnMessageReceived += [&](const std::string&, const std::string& frame) { frames.push_back(frame); };
    client->Open();
    ASSERT_TRUE(Pump([&] { return IsOpen() && backend.OpenSocketCount() == 1; }));
    ASSERT_TRUE(backend.SimulateDuplicateLogin());
    ASSERT_TRUE(Pump([&] { return !client->HasConnection() && !frames.empty(); }));
    EXPECT_NE(frames.back().find("duplicate login"), std::string::npos);
    EXPECT_EQ(client->State().Value(), WebSocketClientState::Closed);
}

TEST_F(PushChannelEndToEndTest, ARefusedUpgradeEndsAsAClosedConnection) {
    backend.SetSocketTokenCheck([](const std::string&) { return false; });
    Engine::LogCapture log;
    client->Open();
    ASSERT_TRUE(
        Pump([&] { return client->State().Value() == WebSocketClientState::Closed && !client->HasConnection(); }));
    EXPECT_FALSE(IsOpen());
}

} // namespace
} // namespace VT
