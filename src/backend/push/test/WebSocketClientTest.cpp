/*
 * Runs the WebSocket client against fake sockets and checks its address, state, events, replies
 * and time-out. Tests raise socket events, which are queued and handled when Frames runs the next
 * update, so expectations about them come after a Frames call. A readable message goes to the
 * listeners first, then a ping is answered with a pong, and last comes a confirm with the MD5 of
 * the received text. The `sockets` list grows by one with each new connection, which is how tests
 * see whether the client reconnected.
 */
#include "PushFixture.h"

#include "backend/push/WebSocketClient.h"
#include "engine/log/Log.h"
#include "engine/tls/Md5.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace VT::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Kept as one exact string because the confirm hashes the text as received: different spacing
// would give a different digest.
const std::string Ping = R"({"type":"ping","timestamp":1700000000000})";

// The payload is the MD5 of the raw frame text. The result has no whitespace, so a sent frame must
// go through Compact before it is compared with this.
std::string ConfirmOf(const std::string& text) {
    return R"({"type":"confirm","payload":")" + Engine::Md5Hex(text) + R"("})";
}
const std::string Pong = R"({"type":"pong","payload":{}})";

using WebSocketClientTest = PushFixture;

TEST_F(WebSocketClientTest, AddressCarriesHostAndParametersUnescaped) {
    client->DefaultEndpoint = "backend.example:8443";
    // Values enter the query as they stand: the +, / and = of the first and the space in the
    // second are not percent-encoded.
    client->Parameters = {{"jwt", "a.b+c/d=="}, {"x", "1 2"}};
    EXPECT_EQ(client->Address(), "wss://backend.example:8443/client?jwt=a.b+c/d==&x=1 2");
    // Without parameters the question mark goes as well.
    client->Parameters.clear();
    EXPECT_EQ(client->Address(), "wss://backend.example:8443/client");
    // Both placeholders are filled in, not just the first. A route without a placeholder, as in
    // the next case, ignores DefaultEndpoint.
    client->Route = "wss://{0}/client/{0}";
    EXPECT_EQ(client->Address(), "wss://backend.example:8443/client/backend.example:8443");
    client->Route = "wss://fixed/client";
    EXPECT_EQ(client->Address(), "wss://fixed/client");
    // Puts the placeholder back, so the connection opened below uses DefaultEndpoint again.
    client->Route = "wss://{0}/client";

    client->Parameters = {{"jwt", "T"}};
    OpenClient();
    EXPECT_EQ(Last().Url, "wss://backend.example:8443/client?jwt=T");
}

TEST_F(WebSocketClientTest, StateMirrorsTheSocketAndOpenEventsAreRaised) {
    std::vector<std::string> trace;
    client->OnConnectionOpened += [&] { trace.push_back("opened"); };
    client->OnConnectionClosed += [&] { trace.push_back("closed"); };
    EXPECT_EQ(client->State().Value(), WebSocketClientState::None);
    client->Open();
    Frames();
    EXPECT_EQ(client->State().Value(), WebSocketClientState::Connecting);
    EXPECT_EQ(Last().Connects, 1);
    Last().RaiseOpen();
    Frames();
    EXPECT_EQ(client->State().Value(), WebSocketClientState::Open);
    EXPECT_TRUE(client->WasOpenedForFirstTime);

    // After a close the client lets go of its socket, which Alive shows; the fake itself remains
    // readable for the checks.
    Last().RaiseClose();
    Frames();
    EXPECT_EQ(client->State().Value(), WebSocketClientState::Closed);
    EXPECT_FALSE(client->HasConnection());
    EXPECT_FALSE(Last().Alive);
    EXPECT_THAT(trace, ElementsAre("opened", "closed"));
}

// The socket closes on its own thread just after the frame has read its state, so the same frame's drain drops
// the connection: the state must still end Closed (an opening socket or an open one), or nothing reopens it.
TEST_F(WebSocketClientTest, ASocketClosingRightAfterItsStateWasReadStillLeavesTheClientClosed) {
    int closedEvents = 0;
    client->OnConnectionClosed += [&] { ++closedEvents; };
    // The same race is run twice, first with a socket that is still connecting and then with an
    // open one.
    for (const bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "open" : "connecting");
        client->Open();
        Frames();
        FakeSocket& socket = Last();
        if (opened) {
            socket.RaiseOpen();
            Frames();
        }
        ASSERT_EQ(client->State().Value(), opened ? WebSocketClientState::Open : WebSocketClientState::Connecting);
        // The close that ended the previous round was counted too, so the count starts afresh for
        // the one close under test.
        closedEvents = 0;
        // The hook places the close between the state read and the drain. A RaiseClose before
        // Frames would come ahead of the read and miss this case.
        socket.AfterStateRead = [](FakeSocket& s) { s.RaiseClose(); };
        Frames();
        EXPECT_FALSE(client->HasConnection());
        EXPECT_EQ(client->State().Value(), WebSocketClientState::Closed);
        EXPECT_EQ(closedEvents, 1);

        // And it opens again on a new connection.
        const std::size_t made = sockets.size();
        client->Open();
        Frames();
        EXPECT_EQ(sockets.size(), made + 1);
        EXPECT_EQ(client->State().Value(), WebSocketClientState::Connecting);
        // Ends the new connection, so the next round starts from a closed client.
        Last().RaiseClose();
        Frames();
    }
}

TEST_F(WebSocketClientTest, PingIsHandedOnThenPongedThenConfirmed) {
    FakeSocket& socket = OpenClient();
    std::vector<std::string> order;
    client->OnMessageReceived += [&](const std::string& type, const std::string& frame) {
        // Notes how many frames had been sent when the listener ran: "sent 0" shows that it runs
        // before both the pong and the confirm.
        order.push_back(type + "|" + frame + "|sent " + std::to_string(socket.Sent.size()));
    };
    socket.RaiseMessage(Ping);
    Frames();
    EXPECT_THAT(order, ElementsAre("ping|" + Ping + "|sent 0"));
    ASSERT_EQ(socket.Sent.size(), 2u);
    EXPECT_EQ(Compact(socket.Sent[0]), Pong);
    EXPECT_EQ(Compact(socket.Sent[1]), ConfirmOf(Ping));
    // Written by the shared writer: tab-indented.
    EXPECT_NE(socket.Sent[0].find("\n\t\"type\": \"pong\""), std::string::npos) << socket.Sent[0];
}

TEST_F(WebSocketClientTest, OnlyAnExactPingIsPonged) {
    FakeSocket& socket = OpenClient();
    // Three near misses: the wrong case, another type and no type at all. Each is confirmed but
    // gets no pong, so exactly three frames go out.
    const std::vector<std::string> frames = {R"({"type":"Ping"})", R"({"type":"matchFound","ticketId":"t"})",
                                             R"({"timestamp":1})"};
    for (const auto& frame : frames) {
        socket.RaiseMessage(frame);
    }
    Frames();
    std::vector<std::string> sent;
    for (const auto& frame : socket.Sent) {
        sent.push_back(Compact(frame));
    }
    EXPECT_THAT(sent, ElementsAre(ConfirmOf(frames[0]), ConfirmOf(frames[1]), ConfirmOf(frames[2])));
}

TEST_F(WebSocketClientTest, FlushIsSentWithANullPayload) {
    FakeSocket& socket = OpenClient();
    client->SendFlush();
    // Checked without running a frame: a flush is written straight away, while the replies to a
    // message wait until the message is handled.
    ASSERT_EQ(socket.Sent.size(), 1u);
    EXPECT_EQ(Compact(socket.Sent[0]), R"({"type":"flush","payload":null})");
}

// A frame that cannot be read or whose listener fails is not confirmed; the frames queued after it are
// handled in the next frame update.
TEST_F(WebSocketClientTest, AFailedFrameIsNotConfirmedAndTheRestWaitForTheNextFrame) {
    FakeSocket& socket = OpenClient();
    Engine::LogCapture log;
    client->OnMessageReceived += [](const std::string& type, const std::string&) {
        if (type == "boom") {
            throw std::runtime_error("listener failed");
        }
    };
    const std::string good = R"({"type":"a"})";
    const std::string boom = R"({"type":"boom"})";
    for (const std::string& text : {std::string("not json"), good, boom, good}) {
        socket.RaiseMessage(text);
    }
    // The unreadable text comes first and ends this update's handling, so the three frames behind
    // it stay queued.
    Frames();
    EXPECT_THAT(socket.Sent, IsEmpty());
    // Second update: the first good frame is confirmed, then boom throws and leaves the last good
    // frame waiting.
    Frames();
    ASSERT_EQ(socket.Sent.size(), 1u);
    EXPECT_EQ(Compact(socket.Sent[0]), ConfirmOf(good));
    // Third update: only the last good frame is left. Two confirms in total show that the failed
    // frames are not tried again.
    Frames();
    ASSERT_EQ(socket.Sent.size(), 2u);
    EXPECT_EQ(Compact(socket.Sent[1]), ConfirmOf(good));
    EXPECT_TRUE(log.Contains("listener failed"));
}

TEST_F(WebSocketClientTest, QueuedCloseAndOpenAreHandledInOrderInOneFrame) {
    FakeSocket& socket = OpenClient();
    std::vector<std::string> trace;
    client->OnConnectionOpened += [&] { trace.push_back("opened"); };
    client->OnConnectionClosed += [&] { trace.push_back("closed"); };
    // Both events are queued before the frame runs. Handling opens ahead of closes would give
    // opened, closed, and a listener would end up believing the connection is gone.
    socket.RaiseClose();
    socket.Events.OnOpen();
    Frames();
    EXPECT_THAT(trace, ElementsAre("closed", "opened"));
}

TEST_F(WebSocketClientTest, OpenWhileOpenClosesFirstThenConnectsANewSocket) {
    FakeSocket& first = OpenClient();
    client->Open();
    Frames();
    // Opening an open client only asks the old socket to close. The new socket is made after that
    // close has been reported, so the two connections do not overlap.
    EXPECT_EQ(first.Closes, 1);
    EXPECT_EQ(sockets.size(), 1u); // waits for the old connection to go
    first.RaiseClose();
    Frames(2);
    ASSERT_EQ(sockets.size(), 2u);
    EXPECT_FALSE(first.Alive);
    EXPECT_EQ(Last().Connects, 1);
}

TEST_F(WebSocketClientTest, NoPingForTheTimeOutClosesTheConnection) {
    FakeSocket& socket = OpenClient();
    Engine::LogCapture log;
    // Seconds divided by Dt give the number of frames. The ping after 10 s restarts the count, so
    // 14 s later no close is due although 24 s have passed since opening. Another 1.1 s makes 15.1
    // s, just past the limit of 15, with a margin for the rounding to whole frames.
    Frames(static_cast<int>(10 / Dt));
    socket.RaiseMessage(Ping); // restarts the timer
    Frames(static_cast<int>(14 / Dt));
    EXPECT_EQ(socket.Closes, 0);
    Frames(static_cast<int>(1.1 / Dt));
    EXPECT_EQ(socket.Closes, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[WebSocket] - [Open] - Closing by timeout (15)"));
}

TEST_F(WebSocketClientTest, ErrorsAreLoggedWithTheStateAndRaised) {
    FakeSocket& socket = OpenClient();
    Engine::LogCapture log;
    int errors = 0;
    client->OnConnectionError += [&] { ++errors; };
    socket.RaiseError("");
    socket.RaiseError("reset by peer");
    Frames();
    // Two errors handled in the same update raise two events; they are not merged into one.
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[WebSocket] - [Open] - Error: Unknown"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[WebSocket] - [Open] - Error: reset by peer"));
    EXPECT_EQ(socket.Closes, 0); // errors do not close by themselves
}

// The socket reports into all three queues from inside Close, called by a listener while a queue is being
// drained: listeners run without the queue's lock, so this cannot deadlock.
TEST_F(WebSocketClientTest, AListenerThatClosesTheSocketDoesNotDeadlock) {
    FakeSocket& socket = OpenClient();
    // Close reports a message, an error and a close before it returns, so the queues are written
    // to while the client is still inside a listener.
    socket.OnCloseCall = [](FakeSocket& s) {
        s.RaiseMessage(R"({"type":"late"})");
        s.RaiseError("closing");
        s.RaiseClose();
    };
    int closed = 0;
    client->OnConnectionClosed += [&] { ++closed; };
    client->OnMessageReceived += [&](const std::string& type, const std::string&) {
        if (type == "bye") {
            client->Close();
        }
    };
    // The error reported by the first Close can lead to a second one from here, so closing must
    // also be possible while errors are being drained.
    client->OnConnectionError += [&] { client->Close(); };
    socket.RaiseMessage(R"({"type":"bye"})");
    Frames(3);
    // However often Close is called, the listeners hear of one closed connection.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(client->HasConnection());
    EXPECT_EQ(client->State().Value(), WebSocketClientState::Closed);
}

TEST_F(WebSocketClientTest, SendWithoutAConnectionDoesNothing) {
    // No connection has been opened yet, and none of the three sends may create a socket to get
    // its frame out.
    client->SendPong();
    client->SendConfirm("x");
    client->SendFlush();
    EXPECT_TRUE(sockets.empty());
}

} // namespace
} // namespace VT::Testing
