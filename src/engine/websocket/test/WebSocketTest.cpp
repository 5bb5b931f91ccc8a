/*
 * Runs the WebSocket client against a test backend over real loopback connections, TLS included.
 * Events and backend records arrive from other threads, so a test acts, blocks until the expected
 * effect shows, and then compares the recorded history. The fixture holds one socket with its
 * event log; tests that need several connections pair a fresh log with a fresh client so that
 * histories do not mix. After a test the fixture also searches the captured log lines for
 * credentials.
 */
#include "engine/websocket/WebSocket.h"
#include "engine/log/Log.h"
#include "engine/text/Ascii.h"
#include "engine/time/PlayerLoop.h"
#include "engine/tls/Md5.h"
#include "testbackend/TestBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace std::chrono_literals;

constexpr auto Limit = 20s; // a bound on real I/O, never expected to be reached

// The socket's events as text ("open", "message:<text>", "error:<message>", "close:<code>:<reason>"), recorded
// from whichever thread raises them.
class EventLog {
public:
    // The returned handlers point at this log, so it must outlive the socket that holds them.
    // Tests therefore declare the log before the client, which makes the client go first.
    WebSocketHandlers Handlers() {
        return {[this] { Add("open"); }, [this](const std::string& text) { Add("message:" + text); },
                [this](const std::string& error) { Add("error:" + error); },
                [this](int code, const std::string& reason) { Add("close:" + std::to_string(code) + ":" + reason); }};
    }

    void Add(std::string event) {
        {
            // The lock ends before the notification, so a woken waiter can take the mutex without
            // blocking on this thread again.
            std::lock_guard lock(_mutex);
            _events.push_back(std::move(event));
        }
        _changed.notify_all();
    }

    // Returns a copy, so events that arrive during a comparison cannot change what is being
    // compared.
    std::vector<std::string> Events() const {
        std::lock_guard lock(_mutex);
        return _events;
    }

    // The condition is checked before sleeping, so events recorded before the call count too. More
    // than count events also satisfy it; false means that Limit ran out.
    bool WaitForCount(std::size_t count) const {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, Limit, [&] { return _events.size() >= count; });
    }

    bool WaitFor(const std::string& event) const {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, Limit,
                                 [&] { return std::find(_events.begin(), _events.end(), event) != _events.end(); });
    }

    // Until the first close event.
    bool WaitForClose() const {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, Limit, [&] {
            // rfind with position 0 looks only at the start of the text. A message whose text
            // contains "close:" does not match, because its event starts with "message:".
            return std::any_of(_events.begin(), _events.end(),
                               [](const std::string& e) { return e.rfind("close:", 0) == 0; });
        });
    }

private:
    // Mutable so that the const waiting and reading methods can lock.
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    std::vector<std::string> _events;
};

// A port that accepts TCP connections (the kernel's backlog) and never says a word.
class SilentPort {
public:
    SilentPort() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port was left at 0, so the kernel picks a free one and getsockname reads it back.
        // Listening without accepting is enough for a client's TCP connect to succeed, which
        // leaves it waiting for a TLS answer.
        if (_fd < 0 || ::bind(_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(_fd, 16) != 0 ||
            ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            // A constructor cannot use the ASSERT macros, which return a value-less result from a
            // void function, so the failure is recorded by hand. The port then stays 0, which
            // Connect refuses.
            ADD_FAILURE() << "cannot open a silent port";
            return;
        }
        _port = ntohs(address.sin_port);
    }
    ~SilentPort() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    // The object owns its descriptor; a copy would close the same number twice.
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    std::string Url() const { return "wss://127.0.0.1:" + std::to_string(_port) + "/client?jwt=t"; }

private:
    int _fd = -1;
    std::uint16_t _port = 0;
};

// Returns every match and not just the first, so comparing with a single value also proves that
// the header was not sent twice.
std::vector<std::string> HeaderValues(const VT::BackendRequest& request, std::string_view name) {
    std::vector<std::string> values;
    for (const auto& header : request.Headers) {
        if (Engine::EqualsIgnoreCase(header.Name, name)) {
            values.push_back(header.Value);
        }
    }
    return values;
}

// Members are destroyed in reverse order: the socket goes before the event log its handlers write
// to, and the log capture goes last, after the backend.
class WebSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        // Taken from the started backend, so clients made with this store trust the certificate
        // that this backend presents.
        store = std::make_shared<CertificateStore>(backend.CaStore());
    }
    void TearDown() override {
        // Every credential the backend saw or handed out stays out of the log.
        EXPECT_THAT(VT::TestBackend::LogLinesRevealing(scan.Entries(), backend.Credentials()), ::testing::IsEmpty());
    }

    std::unique_ptr<WebSocket> MakeSocket(WebSocket::Settings settings = {}) {
        auto made = std::make_unique<WebSocket>(store, std::move(settings));
        made->SetHandlers(events.Handlers());
        return made;
    }

    // Connects the fixture's socket and waits until both ends see the connection.
    void Open(std::string_view token = "token-1") {
        socket = MakeSocket();
        ASSERT_TRUE(socket->Connect(backend.SocketUrl(token)));
        ASSERT_TRUE(events.WaitFor("open")) << ::testing::PrintToString(events.Events());
        // The client's open event does not prove that the backend has registered the connection
        // yet. Tests push frames or close from the backend right after Open, so both ends must be
        // ready.
        ASSERT_TRUE(backend.WaitForOpenSocketCount(1, Limit));
        ASSERT_EQ(socket->State(), WebSocketState::Open);
    }

    LogCapture scan;
    VT::TestBackend backend;
    std::shared_ptr<CertificateStore> store;
    EventLog events;
    std::unique_ptr<WebSocket> socket; // after the log: it raises into it until destroyed
};

TEST_F(WebSocketTest, HandshakeCarriesTheTokenAndOnlyTheGivenHeaders) {
    socket = MakeSocket();
    EXPECT_EQ(socket->State(), WebSocketState::Closed);
    ASSERT_TRUE(socket->Connect(backend.SocketUrl("eyJ0eXAi.eyJzdWIi.c2ln"), {{"X-Build-Version", "1.4.0.2676"}}));
    // Only Closed is ruled out, because the connection advances on another thread and may already
    // have passed the connecting stage.
    EXPECT_NE(socket->State(), WebSocketState::Closed);
    ASSERT_TRUE(events.WaitFor("open"));
    // Read straight after the event, so the state has to change before the open event is raised.
    EXPECT_EQ(socket->State(), WebSocketState::Open);
    EXPECT_THAT(events.Events(), ElementsAre("open"));

    ASSERT_TRUE(backend.WaitForSocketConnections(1, Limit));
    auto connections = backend.SocketConnections();
    ASSERT_EQ(connections.size(), 1u);
    const VT::BackendRequest& upgrade = connections[0].Upgrade;
    EXPECT_EQ(connections[0].Token, "eyJ0eXAi.eyJzdWIi.c2ln");
    EXPECT_EQ(upgrade.Target, "/client?jwt=eyJ0eXAi.eyJzdWIi.c2ln");
    EXPECT_THAT(HeaderValues(upgrade, "Host"), ElementsAre(backend.Host()));
    EXPECT_THAT(HeaderValues(upgrade, "X-Build-Version"), ElementsAre("1.4.0.2676"));
    for (std::string_view absent : {"User-Agent", "Origin", "Cookie", "Sec-WebSocket-Protocol"}) {
        EXPECT_TRUE(HeaderValues(upgrade, absent).empty()) << absent;
    }
    EXPECT_EQ(upgrade.ServerName, "") << "no server name is indicated for an IP address";
    EXPECT_EQ(backend.RequestCount(), 1u) << "the upgrade is recorded like any request";
}

// The address is built by hand with "localhost", since the backend's own address uses an IP
// address, for which no server name is sent. The certificate covers both.
TEST_F(WebSocketTest, HostNamesAreIndicatedToTheServer) {
    socket = MakeSocket();
    ASSERT_TRUE(socket->Connect("wss://localhost:" + std::to_string(backend.Port()) + "/client?jwt=t"));
    ASSERT_TRUE(events.WaitFor("open")) << ::testing::PrintToString(events.Events());
    ASSERT_TRUE(backend.WaitForSocketConnections(1, Limit));
    EXPECT_EQ(backend.SocketConnections()[0].Upgrade.ServerName, "localhost");
}

TEST_F(WebSocketTest, TextFramesTravelBothWaysInOrderAndIntact) {
    Open();
    // 300 * 1024 is 307200 bytes, more than the 65535 that a frame's 16-bit length can express.
    // The other two texts cover raw line breaks and tabs, and UTF-8 sequences of two, three and
    // four bytes.
    const std::string big(300 * 1024, 'x');
    const std::string json = "{\n\t\"type\": \"flush\",\n\t\"payload\": null\n}";
    const std::string utf8 = "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0 \xe0\xb8\x81 \xf0\x9f\x8e\xae";
    for (const std::string* text : {&json, &big, &utf8}) {
        ASSERT_TRUE(socket->SendText(*text));
    }
    ASSERT_TRUE(backend.WaitForSocketFrames(3, Limit));
    auto frames = backend.SocketFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].Text, json);
    EXPECT_EQ(frames[0].Type, "flush");
    EXPECT_EQ(frames[1].Text, big);
    EXPECT_EQ(frames[2].Text, utf8);
    EXPECT_FALSE(frames[2].Binary);

    // The way back uses the reverse order, so a result in the order of sending would be noticed.
    for (const std::string* text : {&utf8, &big, &json}) {
        ASSERT_TRUE(backend.PushSocketFrame(*text));
    }
    // Four events: the open and three messages.
    ASSERT_TRUE(events.WaitForCount(4));
    EXPECT_THAT(events.Events(), ElementsAre("open", "message:" + utf8, "message:" + big, "message:" + json));
}

TEST_F(WebSocketTest, BackendRecordsPingsAndWhichFramesAConfirmCovers) {
    Open();
    ASSERT_TRUE(backend.SendSocketPing());
    ASSERT_TRUE(events.WaitForCount(2));
    // Removes the log's own prefix to get the ping's exact text. The digest below is taken over
    // that text, so one differing byte would break the match.
    std::string ping = events.Events()[1].substr(std::string("message:").size());
    EXPECT_THAT(ping, StartsWith("{\"type\":\"ping\",\"timestamp\":"));

    ASSERT_TRUE(socket->SendText("{\n\t\"type\": \"pong\",\n\t\"payload\": {}\n}"));
    // A confirm refers to a frame by the MD5 of its text, and the backend turns the digest back
    // into the frame it had sent. The next confirm carries the digest of a text that was not sent,
    // so it keeps its type but covers nothing.
    ASSERT_TRUE(socket->SendText("{\n\t\"type\": \"confirm\",\n\t\"payload\": \"" + Md5Hex(ping) + "\"\n}"));
    ASSERT_TRUE(socket->SendText("{\"type\": \"confirm\", \"payload\": \"" + Md5Hex("never sent") + "\"}"));
    // Text that is not JSON is still recorded as a frame, with an empty type.
    ASSERT_TRUE(socket->SendText("not json"));
    ASSERT_TRUE(backend.WaitForSocketFrames(4, Limit));
    auto frames = backend.SocketFrames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].Type, "pong");
    EXPECT_EQ(frames[1].Type, "confirm");
    EXPECT_EQ(frames[1].Confirms, ping);
    EXPECT_EQ(frames[2].Type, "confirm");
    EXPECT_EQ(frames[2].Confirms, std::nullopt);
    EXPECT_EQ(frames[3].Type, "");
    EXPECT_LT(frames[0].Sequence, frames[3].Sequence);
    // Checked before the interval is shortened, as further pings would join this list.
    EXPECT_THAT(backend.SocketConnections()[0].Sent, ElementsAre(ping));

    backend.SetSocketPingInterval(0.05);
    // The open and the first ping are already there, so four events mean at least two more pings.
    ASSERT_TRUE(events.WaitForCount(4)) << "pings keep coming at the interval";
    backend.SetSocketPingInterval(0);
    for (const auto& event : events.Events()) {
        if (event != "open") {
            EXPECT_THAT(event, StartsWith("message:{\"type\":\"ping\",\"timestamp\":"));
        }
    }
}

TEST_F(WebSocketTest, TheBackendPingsAnOpenSocketUnaskedAsABackendDoes) {
    Open();
    // Nobody set an interval: the first ping comes after about 5 s, inside the client's 15 s time-out.
    ASSERT_TRUE(events.WaitForCount(2)) << "no ping came";
    EXPECT_THAT(events.Events()[1], StartsWith("message:{\"type\":\"ping\",\"timestamp\":"));
}

TEST_F(WebSocketTest, ServerCloseReportsItsCodeAndReasonAfterTheFramesBefore) {
    struct Case {
        int Code;
        std::string Reason;
        std::string Expected;
    };
    // 1005 and 1006 are codes an endpoint reports locally and does not put in a close frame: 1005
    // for a close without a code, 1006 for a connection that ended without a close handshake.
    const Case cases[] = {
        {1000, "bye", "close:1000:bye"},
        {4001, "maintenance \xe2\x9a\x99", "close:4001:maintenance \xe2\x9a\x99"},
        {0, "", "close:1005:"}, // a close frame without a code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        EventLog log;
        auto client = std::make_unique<WebSocket>(store);
        client->SetHandlers(log.Handlers());
        // The backend's list keeps connections that have ended, so a new one is recognised by the
        // count growing, not by its reaching 1.
        std::size_t before = backend.SocketConnections().size();
        ASSERT_TRUE(client->Connect(backend.SocketUrl("t")));
        ASSERT_TRUE(log.WaitFor("open"));
        ASSERT_TRUE(backend.WaitForSocketConnections(before + 1, Limit));
        // Pushed directly before the close, to show that the close does not overtake a frame
        // already on its way.
        ASSERT_TRUE(backend.PushSocketFrame("last words"));
        ASSERT_TRUE(backend.CloseSocket(c.Code, c.Reason));
        ASSERT_TRUE(log.WaitForClose());
        EXPECT_THAT(log.Events(), ElementsAre("open", "message:last words", c.Expected));
        // The close event has only just been seen, so the state must be Closed before that event
        // is raised.
        EXPECT_EQ(client->State(), WebSocketState::Closed);
        EXPECT_FALSE(client->SendText("too late"));
    }
}

TEST_F(WebSocketTest, DuplicateLoginSendsItsFrameThenCloses) {
    Open();
    ASSERT_TRUE(backend.SimulateDuplicateLogin());
    ASSERT_TRUE(events.WaitForClose());
    EXPECT_THAT(events.Events(),
                ElementsAre("open", "message:{\"reason\":\"duplicate login\"}", "close:1000:duplicate login"));
    // The client reports its close independently of the backend's bookkeeping, so the backend must
    // have finished before its close code is read.
    ASSERT_TRUE(backend.WaitForOpenSocketCount(0, Limit));
    EXPECT_EQ(backend.SocketConnections()[0].CloseCode, 1000) << "the client answered the close handshake";
}

// Close only starts the closing handshake: it returns at once, the state becomes Closing, and the
// two queued texts still go out before the close frame. The close event comes when the peer has
// answered.
TEST_F(WebSocketTest, ClientCloseSendsQueuedFramesFirstAndTheBackendSeesCodeAndReason) {
    Open();
    ASSERT_TRUE(socket->SendText("one"));
    ASSERT_TRUE(socket->SendText("two"));
    ASSERT_TRUE(socket->Close(4000, "switching account"));
    EXPECT_EQ(socket->State(), WebSocketState::Closing);
    EXPECT_FALSE(socket->SendText("three")) << "nothing is sent once closing";
    ASSERT_TRUE(events.WaitForClose());
    // The peer answers with its own close frame: its code, no reason.
    EXPECT_THAT(events.Events(), ElementsAre("open", "close:4000:"));
    EXPECT_EQ(socket->State(), WebSocketState::Closed);

    ASSERT_TRUE(backend.WaitForOpenSocketCount(0, Limit));
    auto connection = backend.SocketConnections()[0];
    EXPECT_EQ(connection.CloseCode, 4000);
    EXPECT_EQ(connection.CloseReason, "switching account");
    auto frames = backend.SocketFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Text, "one");
    EXPECT_EQ(frames[1].Text, "two");

    EXPECT_TRUE(socket->Close()) << "closing a closed socket does nothing";
    // Still the open and one close: the extra Close call succeeded without raising a second close
    // event.
    EXPECT_EQ(events.Events().size(), 2u);
}

// The first two cases fail the token check. The third has a good token, so its 503 can only come
// from the injected fault. Each refusal must give one error with the status and then one close,
// with no open event.
TEST_F(WebSocketTest, RefusedUpgradeIsAnErrorWithTheStatus) {
    backend.SetSocketTokenCheck([](const std::string& token) { return token == "good"; });
    struct Case {
        std::string Token;
        std::optional<int> FaultStatus;
        std::string Status;
    };
    const Case cases[] = {
        {"bad", std::nullopt, "HTTP 401 Unauthorized"},
        {"", std::nullopt, "HTTP 401 Unauthorized"},
        {"good", 503, "HTTP 503 Service Unavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Status);
        if (c.FaultStatus) {
            backend.InjectFault("GET", "/client", {.Status = c.FaultStatus});
        }
        EventLog log;
        // Declared after the log, so the client is destroyed first and cannot raise events into a
        // destroyed log.
        WebSocket client(store);
        client.SetHandlers(log.Handlers());
        ASSERT_TRUE(client.Connect(backend.SocketUrl(c.Token)));
        ASSERT_TRUE(log.WaitForClose());
        EXPECT_THAT(log.Events(), ElementsAre("error:the server refused the upgrade: " + c.Status, "close:1006:"));
        EXPECT_EQ(client.State(), WebSocketState::Closed);
    }
    EXPECT_TRUE(backend.SocketConnections().empty());
    // One request for each of the three cases, so a refused upgrade is not retried by the client
    // itself.
    EXPECT_EQ(backend.RequestCount(), 3u);
}

// Connect accepts the address in every case, because trust is decided during the handshake and the
// refusal arrives as events. An empty store and a null store must both trust nothing, with no
// fallback to other roots. In the last case "127.1" is not a full IPv4 address to the parser, so
// it is checked as a host name although it leads to the same server.
TEST_F(WebSocketTest, ServersOutsideTheTrustStoreAreRefused) {
    VT::TestBackend other;
    ASSERT_TRUE(other.Start());
    struct Case {
        std::string Name;
        std::shared_ptr<CertificateStore> Store;
        std::string Url;
    };
    const Case cases[] = {
        {"another backend's root", std::make_shared<CertificateStore>(other.CaStore()), backend.SocketUrl("t")},
        {"an empty store", std::make_shared<CertificateStore>(), backend.SocketUrl("t")},
        {"no store", nullptr, backend.SocketUrl("t")},
        // A name for 127.0.0.1 that the certificate (localhost, 127.0.0.1) is not issued for.
        {"another host name", store, "wss://127.1:" + std::to_string(backend.Port()) + "/client?jwt=t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EventLog log;
        WebSocket client(c.Store);
        client.SetHandlers(log.Handlers());
        ASSERT_TRUE(client.Connect(c.Url));
        ASSERT_TRUE(log.WaitForClose());
        EXPECT_THAT(log.Events(),
                    ElementsAre("error:TLS handshake failed: the server's certificate is not trusted", "close:1006:"));
    }
    EXPECT_TRUE(backend.SocketConnections().empty());
    // The upgrade request carries the token in its address, so it must not be sent before the
    // certificate has been accepted.
    EXPECT_EQ(backend.RequestCount(), 0u) << "no upgrade request went to an untrusted server";
}

// Covers a loss after opening and a loss before the upgrade is answered, which have different
// error texts. Only the start of each is compared, as the rest gives the particular cause. Both
// end with 1006, since no close frame arrived.
TEST_F(WebSocketTest, DroppedConnectionsEndWithAnErrorAndAbnormalClose) {
    Open();
    ASSERT_TRUE(backend.DropSocket());
    ASSERT_TRUE(events.WaitForClose());
    EXPECT_THAT(events.Events(), ElementsAre("open", StartsWith("error:connection lost: "), "close:1006:"));
    EXPECT_EQ(socket->State(), WebSocketState::Closed);

    // An upgrade dropped before its answer.
    backend.InjectFault("GET", "/client", {.DropConnection = true});
    EventLog log;
    WebSocket client(store);
    client.SetHandlers(log.Handlers());
    ASSERT_TRUE(client.Connect(backend.SocketUrl("t")));
    ASSERT_TRUE(log.WaitForClose());
    EXPECT_THAT(log.Events(), ElementsAre(StartsWith("error:the upgrade failed: "), "close:1006:"));
}

TEST_F(WebSocketTest, NothingListeningIsAConnectError) {
    // Built while the backend still runs. Once it has stopped, nothing listens on that port and
    // the system refuses the connection.
    const std::string url = backend.SocketUrl("t");
    backend.Stop();
    socket = MakeSocket();
    ASSERT_TRUE(socket->Connect(url));
    ASSERT_TRUE(events.WaitForClose());
    EXPECT_THAT(events.Events(), ElementsAre("error:cannot connect: Connection refused", "close:1006:"));
}

TEST_F(WebSocketTest, ConnectTimesOutAgainstASilentPeer) {
    SilentPort silent;
    // The 30 s delay is longer than both the 0.3 s time-out and Limit, so a late answer cannot
    // make this case pass.
    backend.InjectFault("GET", "/client", {.DelaySeconds = 30});
    const std::string urls[] = {silent.Url(), backend.SocketUrl("t")}; // no TLS answer; no upgrade answer
    // The first address stalls in the TLS handshake and the second after it, during the upgrade.
    // Both must give the same message, so the one time-out covers the whole attempt and not just
    // the TCP connect.
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        EventLog log;
        WebSocket client(store, {.ConnectTimeout = 0.3});
        client.SetHandlers(log.Handlers());
        ASSERT_TRUE(client.Connect(url));
        ASSERT_TRUE(log.WaitForClose());
        EXPECT_THAT(log.Events(), ElementsAre("error:connect timed out after 0.3 s", "close:1006:"));
        EXPECT_EQ(client.State(), WebSocketState::Closed);
    }
}

TEST_F(WebSocketTest, CloseWhileConnectingAbandonsTheAttemptWithoutAnError) {
    // A silent peer keeps the attempt pending, so Close is sure to meet a connection that has not
    // opened.
    SilentPort silent;
    socket = MakeSocket();
    ASSERT_TRUE(socket->Connect(silent.Url()));
    ASSERT_TRUE(socket->Close());
    EXPECT_EQ(socket->State(), WebSocketState::Closing);
    ASSERT_TRUE(events.WaitForClose());
    EXPECT_THAT(events.Events(), ElementsAre("close:1006:"));
    EXPECT_EQ(socket->State(), WebSocketState::Closed);

    // Against a live server the connection never reports open once Close has returned.
    EventLog log;
    WebSocket client(store);
    client.SetHandlers(log.Handlers());
    ASSERT_TRUE(client.Connect(backend.SocketUrl("t")));
    ASSERT_TRUE(client.Close(4000, "changed my mind"));
    ASSERT_TRUE(log.WaitForClose());
    auto seen = log.Events();
    // The code is left open because the attempt may have reached any stage when Close was called.
    // What is fixed is that a close comes last, with neither an open nor an error event before it.
    EXPECT_THAT(seen.back(), StartsWith("close:"));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "open"), 0);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& e) { return e.rfind("error:", 0) == 0; }),
              0);
}

TEST_F(WebSocketTest, HandlersMayCloseSendAndReconnectFromInside) {
    // Atomic because the handlers use these values on the socket's thread while the test runs on
    // its own. The pointer is set before Connect, so the first handler already finds it.
    std::atomic<WebSocket*> self{nullptr};
    std::atomic<int> opens{0};
    auto client = std::make_unique<WebSocket>(store);
    self = client.get();
    client->SetHandlers({[&] {
                             events.Add("open");
                             EXPECT_TRUE(self.load()->SendText("hello " + std::to_string(++opens)));
                         },
                         [&](const std::string& text) {
                             events.Add("message:" + text);
                             EXPECT_TRUE(self.load()->Close(4000, "done"));
                         },
                         [&](const std::string& error) { events.Add("error:" + error); },
                         [&](int code, const std::string& reason) {
                             events.Add("close:" + std::to_string(code) + ":" + reason);
                             // Limits the test to one reconnect: at the first close opens is 1 and
                             // Connect is called, at the second it is 2 and the chain ends.
                             // Connect succeeds only if the socket already counts as closed when
                             // this handler runs.
                             if (opens == 1) {
                                 EXPECT_TRUE(self.load()->Connect(backend.SocketUrl("again")));
                             }
                         }});
    ASSERT_TRUE(client->Connect(backend.SocketUrl("first")));
    ASSERT_TRUE(backend.WaitForSocketFrames(1, Limit));
    // The number selects the connection, 1 for the first and 2 for the second, whereas
    // SocketConnections() is indexed from 0.
    ASSERT_TRUE(backend.PushSocketFrame("please close", 1));
    ASSERT_TRUE(backend.WaitForSocketFrames(2, Limit)) << "the second connection said hello";
    ASSERT_TRUE(backend.PushSocketFrame("please close", 2));
    // Two connections with three events each: open, message and close.
    ASSERT_TRUE(events.WaitForCount(6));
    EXPECT_THAT(events.Events(), ElementsAre("open", "message:please close", "close:4000:", "open",
                                             "message:please close", "close:4000:"));
    auto frames = backend.SocketFrames();
    EXPECT_EQ(frames[0].Text, "hello 1");
    EXPECT_EQ(frames[1].Text, "hello 2");
    EXPECT_EQ(backend.SocketConnections()[1].Token, "again");
}

TEST_F(WebSocketTest, DestroyingFromInsideItsOwnHandlerIsSafe) {
    // The handler shares ownership of the holder, and the holder owns the socket that keeps the
    // handler. reset() breaks this cycle, and the test's own reference keeps the holder itself
    // alive meanwhile.
    auto client = std::make_shared<std::unique_ptr<WebSocket>>(std::make_unique<WebSocket>(store));
    std::mutex mutex;
    std::condition_variable destroyed;
    bool done = false;
    (*client)->SetHandlers({{}, {}, {}, [&, client](int, const std::string&) {
                                client->reset(); // runs on the socket's own I/O thread
                                // The lock is held through the notification, so the test cannot
                                // return and destroy the condition variable while notify_all is
                                // still using it.
                                std::lock_guard lock(mutex);
                                done = true;
                                destroyed.notify_all();
                            }});
    ASSERT_TRUE((*client)->Connect(backend.SocketUrl("t")));
    ASSERT_TRUE(backend.WaitForOpenSocketCount(1, Limit));
    ASSERT_TRUE(backend.CloseSocket(1000, "bye"));
    std::unique_lock lock(mutex);
    ASSERT_TRUE(destroyed.wait_for(lock, Limit, [&] { return done; }));
}

TEST_F(WebSocketTest, DestructionIsCleanFromEveryState) {
    SilentPort silent;
    enum class From { Connecting, Open, Closing };
    for (From from : {From::Connecting, From::Open, From::Closing}) {
        SCOPED_TRACE(static_cast<int>(from));
        EventLog log;
        auto client = std::make_unique<WebSocket>(store);
        client->SetHandlers(log.Handlers());
        std::size_t before = backend.SocketConnections().size();
        // The silent port holds the client in the connecting stage; the other two cases need a
        // live server to get past it.
        ASSERT_TRUE(client->Connect(from == From::Connecting ? silent.Url() : backend.SocketUrl("t")));
        if (from != From::Connecting) {
            ASSERT_TRUE(log.WaitFor("open"));
            ASSERT_TRUE(backend.WaitForSocketConnections(before + 1, Limit));
            // Gives the destructor a socket on which text has just been queued, not an idle one.
            ASSERT_TRUE(client->SendText("queued"));
        }
        if (from == From::Closing) {
            ASSERT_TRUE(client->Close());
        }
        client.reset();
        // Counted as soon as the destructor returns. Waiting for the backend below gives a late
        // event time to appear; outside this test it would write into a log that may be gone.
        std::size_t seen = log.Events().size();
        EXPECT_TRUE(backend.WaitForOpenSocketCount(0, Limit)) << "the backend saw the connection end";
        EXPECT_EQ(log.Events().size(), seen) << "no event after the destructor";
    }
}

// With an event queue set, the handlers do not run on the I/O thread: events wait in the queue
// until the loop runs a frame on the test's thread.
TEST_F(WebSocketTest, EventQueueDeliversOnTheMainThreadWhenDrained) {
    PlayerLoop loop(std::make_shared<ManualClock>());
    auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    std::mutex mutex;
    socket = std::make_unique<WebSocket>(store, WebSocket::Settings{.EventQueue = loop.MainThread()});
    auto handlers = events.Handlers();
    auto onOpen = handlers.OnOpen;
    // Wraps the log's own handler through a copy, so the open event is still recorded as well as
    // the thread it ran on.
    handlers.OnOpen = [&, onOpen] {
        {
            std::lock_guard lock(mutex);
            threads.push_back(std::this_thread::get_id());
        }
        onOpen();
    };
    socket->SetHandlers(handlers);
    ASSERT_TRUE(socket->Connect(backend.SocketUrl("t")));
    ASSERT_TRUE(backend.WaitForOpenSocketCount(1, Limit));
    ASSERT_TRUE(backend.PushSocketFrame("queued"));

    auto deadline = std::chrono::steady_clock::now() + Limit;
    // Waits on the queue's length because the event log has to stay empty until the drain. Two
    // entries are expected, the open and the message.
    while (loop.MainThread()->Pending() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(events.Events().empty()) << "nothing runs before the queue is drained";
    loop.RunFrames(1, 1.0 / 60);
    EXPECT_THAT(events.Events(), ElementsAre("open", "message:queued"));
    EXPECT_THAT(threads, ElementsAre(mainThread));

    // Events still queued when the socket goes are dropped.
    ASSERT_TRUE(backend.PushSocketFrame("orphan"));
    deadline = std::chrono::steady_clock::now() + Limit;
    while (loop.MainThread()->Pending() < 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    socket.reset();
    loop.RunFrames(1, 1.0 / 60);
    // Still the open and the first message: the orphan was queued before the reset but did not
    // reach a handler.
    EXPECT_EQ(events.Events().size(), 2u);
}

TEST_F(WebSocketTest, InvalidCallsAreRefusedWithoutEvents) {
    socket = MakeSocket();
    const std::string url = backend.SocketUrl("t");
    // These fail while the address is parsed: the first has the wrong scheme, the second has port
    // 0, which is outside 1-65535.
    EXPECT_FALSE(socket->Connect("ws://127.0.0.1:1/client"));
    EXPECT_FALSE(socket->Connect("wss://127.0.0.1:0/client"));
    // The first two names belong to the handshake itself and are refused in any letter case. A
    // space is not allowed in a header name, and a line break in a value would start a header of
    // its own.
    const std::vector<std::vector<WebSocketHeader>> badHeaders = {
        {{"Host", "elsewhere"}},
        {{"sec-websocket-key", "x"}},
        {{"Bad Name", "v"}},
        {{"X-Fine", "line\r\nInjected: yes"}},
    };
    for (const auto& headers : badHeaders) {
        EXPECT_FALSE(socket->Connect(url, headers)) << headers[0].Name;
    }
    EXPECT_FALSE(socket->SendText("not open"));
    // A refused Connect leaves the socket as it was, which is why the valid call below still works
    // on the same object.
    EXPECT_EQ(socket->State(), WebSocketState::Closed);

    ASSERT_TRUE(socket->Connect(url));
    EXPECT_FALSE(socket->Connect(url)) << "one connection at a time";
    ASSERT_TRUE(events.WaitFor("open"));
    EXPECT_FALSE(socket->SendText("\xc0\xaf")) << "an overlong encoding";
    EXPECT_FALSE(socket->SendText("\xed\xa0\x80")) << "a surrogate";
    // 0xe2 opens a three-byte sequence and only two bytes are there, so the text ends in the
    // middle of a character.
    EXPECT_FALSE(socket->SendText("cut \xe2\x82"));
    // 1005, 1006 and 1015 are reserved for local reporting and may not be sent. 999 and 5000 lie
    // just outside the range 1000-4999.
    for (int code : {999, 1004, 1005, 1006, 1015, 2000, 5000}) {
        EXPECT_FALSE(socket->Close(code)) << code;
    }
    // A close frame's payload holds at most 125 bytes and the code takes 2, which leaves 123 for
    // the reason. This one is 124 bytes, one too many.
    EXPECT_FALSE(socket->Close(1000, std::string(124, 'r')));
    EXPECT_EQ(socket->State(), WebSocketState::Open);
    // Empty text is valid and makes a frame. That it is the only one the backend records shows
    // that the refused texts above sent nothing.
    EXPECT_TRUE(socket->SendText(""));
    ASSERT_TRUE(backend.WaitForSocketFrames(1, Limit));
    EXPECT_EQ(backend.SocketFrames().size(), 1u);
    EXPECT_THAT(events.Events(), ElementsAre("open"));
    EXPECT_EQ(backend.SocketConnections().size(), 1u);
}

// Takes the token through an accepted connection, a refused upgrade and a Connect call rejected
// for its header, since each could log the address or put it in an error.
TEST_F(WebSocketTest, TheTokenNeverReachesTheLog) {
    const std::string token = "eyJhbGciOiJIUzI1NiJ9.c2VjcmV0LXNlc3Npb24.c2lnbmF0dXJl";
    // Starts before Open, so the lines about the first connection are captured too.
    LogCapture capture;
    Open(token);
    ASSERT_TRUE(backend.CloseSocket(1000, "bye"));
    ASSERT_TRUE(events.WaitForClose());

    backend.SetSocketTokenCheck([](const std::string&) { return false; });
    EventLog refused;
    WebSocket client(store);
    client.SetHandlers(refused.Handlers());
    ASSERT_TRUE(client.Connect(backend.SocketUrl(token)));
    ASSERT_TRUE(refused.WaitForClose());
    EXPECT_FALSE(client.Connect(backend.SocketUrl(token), {{"Host", "x"}}));

    auto entries = capture.Entries();
    ASSERT_FALSE(entries.empty());
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.Message.find(token), std::string::npos) << entry.Message;
    }
    for (const auto& event : refused.Events()) {
        EXPECT_EQ(event.find(token), std::string::npos) << event;
    }
    // Shows that the address was in fact logged, with its value replaced. Without this, the search
    // above would also pass if no address had been logged.
    EXPECT_TRUE(capture.Contains("/client?jwt=***"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "the server refused the upgrade: HTTP 401"));
}

} // namespace
} // namespace Engine
