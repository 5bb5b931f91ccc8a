/*
 * Tests the handler that sits on the WebSocket client and passes each received frame to the
 * listeners subscribed for its type. Tests raise messages on a fake socket, run frames, and read
 * the recorders' entries in `received` and the replies in the socket's Sent. The handler sends a
 * flush on each open, so counts of sent frames start at one here. The token parameter, the
 * lost-authority flag and the ping service built on the handler are covered too.
 */
#include "PushFixture.h"
#include "engine/log/Log.h"

#include "backend/push/PingService.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/TimeUtils.h"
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

struct WebSocketHandlerTest : PushFixture {
    // Base members are built before those of the derived struct, so `object` is ready when this
    // initialiser uses it.
    WebSocketHandler* handler = object.AddComponent<WebSocketHandler>();
    std::vector<std::string> received;

    // All recorders write to one vector, so the order of its entries is the order in which
    // listeners ran. The listener captures the fixture and must not be called after the fixture is
    // gone.
    PushListener Recorder(std::string label) {
        return PushListener([this, label](const std::string& frame) { received.push_back(label + ":" + frame); });
    }
};

// One handler per run: a second is reported and removed, and the first keeps its listeners.
TEST_F(WebSocketHandlerTest, ASecondHandlerIsRemovedAndTheFirstKeepsRouting) {
    handler->SubscribeListener("News", Recorder("first"));
    Engine::LogCapture log;
    Engine::GameObject& other = Engine::GameObject::Create("Push2");
    other.AddComponent<WebSocketHandler>();
    Frames(1);
    EXPECT_EQ(WebSocketHandler::Instance(), handler);
    EXPECT_EQ(other.GetComponent<WebSocketHandler>(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "singleton duplication"));

    // Subscribed as News and delivered as news, since types match without regard to case. A single
    // entry shows that the frame was routed once.
    handler->OnMessageReceived("news", "{}");
    EXPECT_EQ(received, std::vector<std::string>{"first:{}"});
}

TEST_F(WebSocketHandlerTest, FlushIsSentOnEveryOpen) {
    FakeSocket& socket = OpenClient();
    ASSERT_EQ(socket.Sent.size(), 1u);
    EXPECT_EQ(Compact(socket.Sent[0]), R"({"type":"flush","payload":null})");
    socket.RaiseClose();
    Frames();
    // The new connection has its own Sent list, so the single frame in it is a second flush and
    // not the first one seen again.
    FakeSocket& second = OpenClient();
    ASSERT_EQ(second.Sent.size(), 1u);
    EXPECT_EQ(Compact(second.Sent[0]), R"({"type":"flush","payload":null})");
}

TEST_F(WebSocketHandlerTest, SetJWTReplacesTheParameters) {
    EXPECT_FALSE(handler->HasJWT());
    // This parameter is absent from the address below: SetJWT replaces the whole list, and its
    // second call overwrites the first token instead of adding another.
    client->Parameters = {{"other", "1"}};
    handler->SetJWT("first");
    handler->SetJWT("second");
    EXPECT_TRUE(handler->HasJWT());
    client->DefaultEndpoint = "h";
    EXPECT_EQ(client->Address(), "wss://h/client?jwt=second");
    // Unlike message types, the parameter name is matched by case, so JWT does not count as a
    // token.
    client->Parameters = {{"JWT", "x"}};
    EXPECT_FALSE(handler->HasJWT());
}

TEST_F(WebSocketHandlerTest, FramesReachTheListenersOfTheirTypeIgnoringCase) {
    FakeSocket& socket = OpenClient();
    handler->SubscribeListener("MatchFound", Recorder("match"));
    // This listener gets both the frame whose type is null and the frame that has no type.
    handler->SubscribeListener("", Recorder("untyped"));
    const std::vector<std::string> frames = {R"({"type":"matchFound","ticketId":"t"})", R"({"type":null,"x":1})",
                                             R"({"x":2})", R"({"type":"squadInvite"})"};
    for (const auto& frame : frames) {
        socket.RaiseMessage(frame);
    }
    Frames();
    EXPECT_THAT(received, ElementsAre("match:" + frames[0], "untyped:" + frames[1], "untyped:" + frames[2]));
    EXPECT_EQ(socket.Sent.size(), 1u + frames.size()); // flush, then a confirm for each, listened to or not
}

TEST_F(WebSocketHandlerTest, ListenersRunInOrderTwiceWhenAddedTwiceAndUnsubscribeRemovesOne) {
    FakeSocket& socket = OpenClient();
    const PushListener a = Recorder("a");
    // The two spellings share one list, which becomes a, b, a. Unsubscribing takes out the first a
    // and leaves b, a; taking out the last would leave a, b, and taking out both would leave b
    // alone.
    handler->SubscribeListener("t", a);
    handler->SubscribeListener("T", Recorder("b"));
    handler->SubscribeListener("t", a);
    handler->UnsubscribeListener("t", a);
    handler->UnsubscribeListener("missing", a);
    socket.RaiseMessage(R"({"type":"t"})");
    Frames();
    EXPECT_THAT(received, ElementsAre(R"(b:{"type":"t"})", R"(a:{"type":"t"})"));
}

TEST_F(WebSocketHandlerTest, AFailingListenerStopsTheRestAndTheFrameIsNotConfirmed) {
    FakeSocket& socket = OpenClient();
    // Subscribed first, so it runs first. Its exception skips the recorder and also keeps the
    // client from sending the confirm.
    handler->SubscribeListener("t", PushListener([](const std::string&) { throw std::runtime_error("no"); }));
    handler->SubscribeListener("t", Recorder("after"));
    socket.RaiseMessage(R"({"type":"t"})");
    Frames();
    EXPECT_THAT(received, IsEmpty());
    EXPECT_EQ(socket.Sent.size(), 1u); // the flush only
}

TEST_F(WebSocketHandlerTest, DuplicateLoginWhileClosingSetsTheFlagAndReachesNoListener) {
    FakeSocket& socket = OpenClient();
    handler->SubscribeListener("", Recorder("untyped"));
    const std::string duplicate = R"({"reason":"duplicate login"})";

    socket.RaiseMessage(duplicate); // while Open: an ordinary untyped frame
    Frames();
    EXPECT_FALSE(handler->IsAuthorityLost().Value());
    EXPECT_THAT(received, ElementsAre("untyped:" + duplicate));

    // The state is set by hand because the same frame means something else now: while Closing, its
    // reason decides whether the flag is set.
    socket.State = WebSocketClientState::Closing;
    // Another reason and unreadable text leave the flag alone, and neither reaches the untyped
    // listener: the single entry counted at the end dates from the open connection.
    socket.RaiseMessage(R"({"reason":"other"})");
    socket.RaiseMessage("not json");
    Frames(2);
    EXPECT_FALSE(handler->IsAuthorityLost().Value());
    socket.RaiseMessage(duplicate);
    Frames();
    EXPECT_TRUE(handler->IsAuthorityLost().Value());
    EXPECT_EQ(received.size(), 1u);
    // Still confirmed by the client.
    EXPECT_EQ(Compact(socket.Sent.back()), R"({"type":"confirm","payload":")" + Engine::Md5Hex(duplicate) + "\"}");
}

TEST_F(WebSocketHandlerTest, PingServiceReportsTheTimestampOnlyWhileListenedTo) {
    FakeSocket& socket = OpenClient();
    Push::PingService ping(handler);
    std::vector<DateTime> times;
    // This timestamp is not a number, so reading it could not give a time. The valid ping that
    // follows is the only one reported.
    socket.RaiseMessage(R"({"type":"ping","timestamp":"bad"})"); // nobody listens: not read
    Frames();
    ping.OnServerTimestampReceived += [&](DateTime utc) { times.push_back(utc); };
    socket.RaiseMessage(R"({"type":"ping","timestamp":1700000000123})");
    Frames();
    ASSERT_EQ(times.size(), 1u);
    // Compared in milliseconds: the final 123 would be lost if the time were cut to whole seconds.
    EXPECT_EQ(TimeUtils::UtcToUnixMilliSeconds(times[0]), 1700000000123);
}

} // namespace
} // namespace VT::Testing
