/*
 * Tests the UDP echo probe from the single request up to the behaviours that use it. The request
 * runs against a scripted client whose promises the test completes by hand, so a reply, a silence
 * or a failure happens exactly when wanted. The socket wrapper is tried on a real loopback peer,
 * where waits take real time. RTT and the region probe get their clients from a scripted provider,
 * which shows how many were made, for which address and whether they were disposed. Requests are
 * awaited in coroutines and so advance with the frames, and their time-outs count simulated time.
 */
#include "TransportTestSupport.h"

#include "engine/log/Log.h"
#include "match/session/transport/EchoClientProvider.h"
#include "match/session/transport/RTT.h"
#include "match/session/transport/TransportException.h"
#include "match/session/transport/UdpEchoRequest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace VT::Transport::Testing {
namespace {

using namespace std::chrono_literals;
using Orvanta::Voidtide::Transport::IpEndPoint;
using Orvanta::Voidtide::Transport::IUdpClient;
using Orvanta::Voidtide::Transport::IUdpClientProvider;
using Orvanta::Voidtide::Transport::TransportException;
using Orvanta::Voidtide::Transport::UdpClientWrapperProvider;
using Orvanta::Voidtide::Transport::UdpEchoRequest;
using Orvanta::Voidtide::Transport::UdpEchoResponse;
using Orvanta::Voidtide::Transport::UdpReceiveResult;
using Bytes = std::vector<std::uint8_t>;

// Expects a non-null pointer, so callers check that first. Something thrown that is no
// std::exception would pass through to the caller.
std::string What(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// A client whose operations the test completes; on the main thread only.
class ScriptedClient final : public IUdpClient {
public:
    std::vector<Bytes> sent;
    // One promise for each started operation, in starting order, so index 0 is the first send or
    // receive.
    std::vector<std::promise<int>> sends;
    std::vector<std::promise<UdpReceiveResult>> receives;
    // Complete each operation as it starts: the send, and the receive with this reply.
    bool answerAtOnce = false;
    bool disposed = false;

    void Connect(const IpEndPoint&) override {}
    std::shared_future<int> SendAsync(std::span<const std::uint8_t> datagram) override {
        // Copied, because the span is good only for the length of this call.
        sent.emplace_back(datagram.begin(), datagram.end());
        sends.emplace_back();
        // A promise gives out its future once, so it is taken here and shared. The test later
        // completes the promise, and the future stays valid even when the vector grows and moves
        // it.
        std::shared_future<int> future = sends.back().get_future().share();
        if (answerAtOnce) {
            // The result is the number of bytes sent, as with the real wrapper.
            sends.back().set_value(static_cast<int>(datagram.size()));
        }
        return future;
    }
    std::shared_future<UdpReceiveResult> ReceiveAsync() override {
        receives.emplace_back();
        std::shared_future<UdpReceiveResult> future = receives.back().get_future().share();
        if (answerAtOnce) {
            Reply(Bytes{'x'});
        }
        return future;
    }
    void Dispose() override { disposed = true; }

    // Answers the latest receive, so one must have been started. A second answer to the same
    // promise would throw. The arrival time is taken from the real steady clock, which is why
    // measured times are compared as ranges.
    void Reply(Bytes bytes) { receives.back().set_value({std::move(bytes), std::chrono::steady_clock::now()}); }
    // Takes either kind of promise, so sends and receives fail in the same way.
    static void Fail(auto& promise, const char* text) {
        promise.set_exception(std::make_exception_ptr(TransportException(text)));
    }
};

// Awaits requests in a behaviour's task on the manual clock.
class Runner final : public Engine::MonoBehaviour {};

struct UdpEchoTest : TransportFixture {
    // Initialised after the base fixture, whose runtime must exist before an object can be
    // created.
    Runner* runner = Engine::GameObject::Create("runner").AddComponent<Runner>();

    // The response once the exchange or its time-out ended: empty while it runs.
    std::shared_ptr<std::optional<UdpEchoResponse>> Start(UdpEchoRequest& request) {
        // Shared with the coroutine, which may still be running when the caller has dropped its
        // copy.
        auto response = std::make_shared<std::optional<UdpEchoResponse>>();
        // The coroutine gets its data as parameters, which are kept in its frame; captures would
        // be lost with the temporary lambda. The request is passed by reference and so has to live
        // until the exchange ends.
        runner->StartCoroutine(
            [](UdpEchoRequest& r, std::shared_ptr<std::optional<UdpEchoResponse>> out) -> Engine::Task<> {
                out->emplace(co_await r.SendAsync());
            }(request, response));
        return response;
    }
};

TEST_F(UdpEchoTest, TheProbeIsOneDatagramOfItsIdentifierAndTheFirstReplyEndsItWhateverItHolds) {
    auto client = std::make_shared<ScriptedClient>();
    UdpEchoRequest request(client);
    const auto& id = request.Message();
    // The third field covers bytes 6 and 7 with the low byte first, so the version sits in the
    // high half of byte 7: 0x4A >> 4 is 4. Byte 8 carries the variant in its top two bits: 0xB3 >>
    // 6 is 2.
    EXPECT_EQ(id[7] >> 4, 4) << "version 4, in the little-endian third field";
    EXPECT_EQ(id[8] >> 6, 2) << "the variant, in the bytes kept in order";
    auto response = Start(request);
    // No frame has run yet: starting the coroutine already takes the request as far as its send.
    ASSERT_EQ(client->sent.size(), 1u);
    EXPECT_EQ(client->sent[0], Bytes(id.begin(), id.end()));
    client->sends[0].set_value(16);
    RunFrames(3);
    EXPECT_FALSE(response->has_value()) << "waiting for the reply";
    // Three bytes that are not the identifier still end the exchange, since the content is not
    // compared.
    client->Reply(Bytes{'n', 'o', 't'});
    RunFrames(1);
    ASSERT_TRUE(response->has_value());
    EXPECT_EQ((*response)->Exception(), nullptr);
    EXPECT_GE((*response)->Elapsed(), 0ms);
    EXPECT_LT((*response)->Elapsed(), 1000ms);

    // Every send of one request carries the same identifier; another request has its own.
    client->answerAtOnce = true;
    // The same request can be sent again after it has finished. This time the client completes
    // both operations as they start.
    Start(request);
    EXPECT_EQ(client->sent[1], client->sent[0]);
    UdpEchoRequest other(client);
    EXPECT_NE(other.Message(), id);
}

TEST_F(UdpEchoTest, NoReplyIsASuccessOfTheTimeOutAndAFailedSendOrReceiveAFailureOfIt) {
    auto client = std::make_shared<ScriptedClient>();
    UdpEchoRequest request(client);
    request.TimeoutMilliseconds(250);
    auto silence = Start(request);
    client->sends[0].set_value(16);
    // 250 ms are 15 frames. After 14, about 233 ms, the request must still be waiting, and the
    // next 5 frames have to end it.
    RunFrames(14);
    EXPECT_FALSE(silence->has_value());
    ASSERT_TRUE(RunUntil([&] { return silence->has_value(); }, 5));
    // Silence is an ordinary outcome: no exception, and the time-out itself as the elapsed time. A
    // measured time would show the rounding to whole frames.
    EXPECT_EQ((*silence)->Exception(), nullptr);
    EXPECT_EQ((*silence)->Elapsed(), 250ms);

    struct Case {
        const char* name;
        bool sendFails;
    };
    // Both places where the exchange can break must give the same kind of response.
    for (const Case c : {Case{"send", true}, Case{"receive", false}}) {
        auto failing = std::make_shared<ScriptedClient>();
        UdpEchoRequest probe(failing);
        auto response = Start(probe);
        if (c.sendFails) {
            ScriptedClient::Fail(failing->sends[0], "Send failed: refused");
        } else {
            failing->sends[0].set_value(16);
            // No frame has passed since the start, so the receive is already pending and does not
            // wait for the send to finish.
            ScriptedClient::Fail(failing->receives[0], "Receive failed: refused");
        }
        RunFrames(1);
        ASSERT_TRUE(response->has_value()) << c.name;
        ASSERT_NE((*response)->Exception(), nullptr) << c.name;
        EXPECT_NE(What((*response)->Exception()).find("refused"), std::string::npos) << c.name;
        // The failure was known after one frame, yet the elapsed time is the full default
        // time-out, so a failed probe never looks like a fast one.
        EXPECT_EQ((*response)->Elapsed(), 1000ms) << c.name;
    }
    request.Dispose();
    EXPECT_TRUE(client->disposed);
}

TEST(UdpEchoRequestArguments, AMissingClientAndAZeroTimeOutAreRefused) {
    try {
        UdpEchoRequest request(nullptr);
        // Reached only when nothing was thrown; an exception of another type would leave the block
        // and fail the test.
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("'Client'"), std::string::npos);
    }
    UdpEchoRequest request(std::make_shared<ScriptedClient>());
    EXPECT_EQ(request.TimeoutMilliseconds(), 1000u);
    try {
        request.TimeoutMilliseconds(0);
        ADD_FAILURE() << "accepted";
    } catch (const std::out_of_range& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("TimeoutMilliseconds"), std::string::npos);
        EXPECT_NE(text.find("Actual value was 0"), std::string::npos);
        EXPECT_NE(text.find("cannot be less than 1"), std::string::npos);
    }
    // The refused value has left the old one in place.
    EXPECT_EQ(request.TimeoutMilliseconds(), 1000u);
    // The smallest value that is accepted.
    request.TimeoutMilliseconds(1);
    EXPECT_EQ(request.TimeoutMilliseconds(), 1u);
}

// The match node's echo on a loopback port: it answers each datagram with the same bytes to its sender.
class EchoPeer {
public:
    std::uint16_t Port = 0;

    EchoPeer() {
        _socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port was left at 0, so the system picks a free one and parallel runs do not collide.
        // It is read back afterwards and turned into host byte order.
        EXPECT_EQ(::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
    }
    ~EchoPeer() { ::close(_socket); }

    // Waits for one datagram (at most 5 s) and echoes it; what it got, or none.
    std::optional<Bytes> EchoOne() {
        pollfd fd{_socket, POLLIN, 0};
        // The result is 0 on a time-out and -1 on an error. Both give no datagram, so the test
        // fails instead of hanging.
        if (::poll(&fd, 1, 5000) != 1) {
            return std::nullopt;
        }
        Bytes buffer(2048);
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            ::recvfrom(_socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        // A failed receive returns -1, which must not become a huge size; it counts as an empty
        // datagram.
        buffer.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
        ::sendto(_socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
        return buffer;
    }

private:
    int _socket = -1;
};

TEST(UdpClientWrapper, ItExchangesWithALoopbackPeerAndReportsRefusalsAndDisposal) {
    EchoPeer peer;
    std::shared_ptr<IUdpClient> client = UdpClientWrapperProvider().Create({"127.0.0.1", peer.Port});
    const Bytes hello{1, 2, 3, 4};
    // Started before anything is sent, so it really has to wait for the reply.
    std::shared_future<UdpReceiveResult> reply = client->ReceiveAsync();
    EXPECT_EQ(client->SendAsync(hello).get(), 4);
    // The peer has no thread of its own. The datagram waits in its socket until this call reads
    // and answers it, so the order of send, echo and wait is needed.
    EXPECT_EQ(peer.EchoOne(), hello);
    ASSERT_EQ(reply.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(reply.get().Buffer, hello);

    // Nothing listens on a port whose socket is gone: the stack refuses, and the receive reports it.
    std::uint16_t closed = 0;
    {
        EchoPeer gone;
        // The number outlives the socket, which closes at the end of the block.
        closed = gone.Port;
    }
    std::shared_ptr<IUdpClient> refused = UdpClientWrapperProvider().Create({"127.0.0.1", closed});
    std::shared_future<UdpReceiveResult> nothing = refused->ReceiveAsync();
    // The send may well succeed, because the refusal comes back only afterwards and shows on the
    // pending receive. It is therefore waited for without asking for its result.
    refused->SendAsync(hello).wait();
    ASSERT_EQ(nothing.wait_for(5s), std::future_status::ready);
    try {
        nothing.get();
        ADD_FAILURE() << "no failure";
    } catch (const TransportException& error) {
        EXPECT_NE(std::string(error.what()).find("Receive failed"), std::string::npos) << error.what();
    }

    // Disposing ends a receive that still waits.
    std::shared_future<UdpReceiveResult> waiting = client->ReceiveAsync();
    client->Dispose();
    // A wait of zero: the pending receive must have ended by the time Dispose returns.
    ASSERT_EQ(waiting.wait_for(0s), std::future_status::ready);
    EXPECT_THROW(waiting.get(), TransportException);
    EXPECT_THROW(client->SendAsync(hello).get(), TransportException);
    // Create itself throws for a host name where an address is expected.
    EXPECT_THROW(UdpClientWrapperProvider().Create({"match.example", 20007}), TransportException);
}

// Each probe's client, made from the address and port it is given.
class ScriptedProvider final : public IUdpClientProvider {
public:
    // Grows together with clients, so the same index gives a probe's address and its client.
    std::vector<IpEndPoint> made;
    std::vector<std::shared_ptr<ScriptedClient>> clients;
    bool answer = true;
    bool fails = false;

    std::shared_ptr<IUdpClient> Create(const IpEndPoint& endPoint) override {
        // Thrown before anything is recorded, so the lists count only clients that were really
        // made.
        if (fails) {
            throw TransportException("no socket");
        }
        made.push_back(endPoint);
        clients.push_back(std::make_shared<ScriptedClient>());
        // Copied when the client is made: changing answer later affects the next probes and not
        // those already under way.
        clients.back()->answerAtOnce = answer;
        return clients.back();
    }
};

// The probe of a manager on the simulated network, whose server's host name is "127.0.0.1".
struct RttTest : UdpEchoTest {
    std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();

    RTT& AddRtt(NetworkManager& manager) {
        auto* rtt = manager.gameObject().AddComponent<RTT>();
        // Set before the manager is started, so the first probe already uses the scripted clients.
        rtt->Provider = provider;
        return *rtt;
    }
};

TEST_F(RttTest, AClientProbesAtOnceAndEveryPeriodUntilItStopsBeingOne) {
    // The value is static and survives from one test to the next, so it is reset here.
    RTT::Roundtrip() = 0;
    // The simulated network finds hosts by name, while the probe demands an IP address. Naming the
    // host like an address serves both.
    NetworkManager& server = MakeManager("127.0.0.1");
    NetworkManager& client = MakeManager("client");
    client.networkAddress = "127.0.0.1";
    RTT& rtt = AddRtt(client);
    // Half a second is 30 frames, and the counts below are built on that.
    rtt.Period = 0.5F;
    ASSERT_TRUE(RunUntil([&] { return client.IsPrefabsLoaded(); }, 10));
    ASSERT_TRUE(server.StartServer());
    ASSERT_TRUE(client.StartClient());
    ASSERT_TRUE(RunUntil([&] { return !provider->made.empty(); }, 60));
    EXPECT_EQ(client.State(), NetworkManagerState::Client);
    EXPECT_EQ(provider->made[0].Address, "127.0.0.1");
    EXPECT_EQ(provider->made[0].Port, 20007);
    RunFrames(1);
    EXPECT_GE(RTT::Roundtrip(), 0);
    EXPECT_LT(RTT::Roundtrip(), 1000);
    // A probe releases its client as soon as it has its answer.
    EXPECT_TRUE(provider->clients[0]->disposed);
    // With the frame before, 29 frames have passed since the first probe, one short of the period.
    // Two more make 31 and must bring the second.
    RunFrames(28);
    EXPECT_EQ(provider->made.size(), 1u);
    RunFrames(2);
    EXPECT_EQ(provider->made.size(), 2u) << "the next probe a period later";
    EXPECT_NE(provider->clients[0]->sent[0], provider->clients[1]->sent[0]) << "each probe its own identifier";

    // An unanswered probe stores the time-out; a client that cannot be made changes nothing.
    provider->answer = false;
    // Up to 30 frames until the next probe starts, then 60 for its time-out of 1000 ms and one
    // more to store the result.
    RunFrames(30 + 61);
    EXPECT_EQ(RTT::Roundtrip(), 1000);
    provider->answer = true;
    provider->fails = true;
    Engine::LogCapture log;
    // One period and a frame, so an attempt falls into it. The failure is logged and the stored
    // value stays, and the probing carries on.
    RunFrames(31);
    EXPECT_TRUE(log.Contains("no socket"));
    EXPECT_EQ(RTT::Roundtrip(), 1000);
    provider->fails = false;

    client.StopClient();
    RunFrames(1);
    EXPECT_EQ(client.State(), NetworkManagerState::None);
    EXPECT_FALSE(rtt.IsProbing());
    const std::size_t probes = provider->made.size();
    // 2 s are four periods, so a loop that was still running would have made further clients.
    RunFrames(120);
    EXPECT_EQ(provider->made.size(), probes);
    EXPECT_EQ(RTT::Roundtrip(), 1000) << "kept";
}

// The same manager is first a host and then a dedicated server, so its behaviour sees both states
// and the return to None between them.
TEST_F(RttTest, AHostOrADedicatedServerNeverProbesAndDisablingStops) {
    NetworkManager& host = MakeManager("127.0.0.1");
    host.networkAddress = "127.0.0.1";
    RTT& onHost = AddRtt(host);
    ASSERT_TRUE(RunUntil([&] { return host.IsPrefabsLoaded(); }, 10));
    ASSERT_TRUE(host.StartHost());
    RunFrames(120);
    EXPECT_EQ(host.State(), NetworkManagerState::Host);
    host.StopHost();
    RunFrames(1);
    ASSERT_TRUE(host.StartServer());
    RunFrames(120);
    EXPECT_EQ(host.State(), NetworkManagerState::Server);
    EXPECT_FALSE(onHost.IsProbing());
    EXPECT_TRUE(provider->made.empty());

    // A real client in the same world shows that the missing probes came from the role and not
    // from the setup. It connects to the manager that now runs as the server.
    NetworkManager& client = MakeManager("client");
    client.networkAddress = "127.0.0.1";
    RTT& onClient = AddRtt(client);
    ASSERT_TRUE(RunUntil([&] { return client.IsPrefabsLoaded(); }, 10));
    ASSERT_TRUE(client.StartClient());
    ASSERT_TRUE(RunUntil([&] { return onClient.IsProbing(); }, 60));
    // The probing ends within this call; no frame is needed.
    onClient.setEnabled(false);
    EXPECT_FALSE(onClient.IsProbing());
    onClient.setEnabled(true);
    EXPECT_TRUE(onClient.IsProbing()) << "enabled again, it is told the current state at once";
}

TEST_F(RttTest, AnAddressThatIsNoIpIsLoggedAndNothingIsProbed) {
    NetworkManager& server = MakeManager("server");
    NetworkManager& client = MakeManager("client");
    RTT& rtt = AddRtt(client);
    ASSERT_TRUE(RunUntil([&] { return client.IsPrefabsLoaded(); }, 10));
    ASSERT_TRUE(server.StartServer());
    // Begins before the client starts, so the error logged on reaching the client state is caught.
    Engine::LogCapture log;
    ASSERT_TRUE(client.StartClient());
    // "server" is a valid name for the simulated network, so the connection succeeds and only the
    // probing is refused.
    ASSERT_TRUE(RunUntil([&] { return client.State() == NetworkManagerState::Client; }, 60));
    EXPECT_FALSE(rtt.IsProbing());
    EXPECT_TRUE(provider->made.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "An invalid IP address was specified: server"));
}

// The region probe's clients: one socket per node, shared by its overlapping echoes and released with the client.
TEST_F(UdpEchoTest, ARegionProbesEchoesShareTheNodesSocketUntilItsClientIsReleased) {
    auto sockets = std::make_shared<ScriptedProvider>();
    // Both echoes stay open until the test answers them, so they overlap.
    sockets->answer = false;
    EchoClientProvider provider(sockets);
    std::shared_ptr<VT::IUdpClient> client = provider.Create({"127.0.0.1", 20007});
    ASSERT_EQ(sockets->clients.size(), 1u);
    ScriptedClient& socket = *sockets->clients[0];
    // Thrown by the call itself; no task has to be awaited first.
    EXPECT_THROW((void)client->SendEchoAsync(0), std::out_of_range) << "refused before anything is sent";
    EXPECT_TRUE(socket.sent.empty());

    // Sized in advance, because the coroutines keep references to the elements and a growing
    // vector would move them.
    std::vector<std::optional<VT::UdpEchoResponse>> responses(2);
    // Each coroutine holds its own share of the client, so the client cannot go while an echo is
    // running.
    const auto echo = [](std::shared_ptr<VT::IUdpClient> on,
                         std::optional<VT::UdpEchoResponse>& out) -> Engine::Task<> {
        out.emplace(co_await on->SendEchoAsync(1000));
    };
    runner->StartCoroutine(echo(client, responses[0]));
    runner->StartCoroutine(echo(client, responses[1]));
    ASSERT_EQ(socket.sent.size(), 2u) << "both on the node's one socket";
    for (auto& send : socket.sends) {
        send.set_value(16);
    }
    // Answers the first echo alone; the second keeps waiting on its own receive.
    socket.receives[0].set_value({Bytes{'a'}, std::chrono::steady_clock::now()});
    RunFrames(2);
    ASSERT_TRUE(responses[0].has_value());
    EXPECT_EQ(responses[0]->Exception, nullptr);
    EXPECT_FALSE(socket.disposed) << "the first echo's end leaves the socket to the second";
    socket.receives[1].set_value({Bytes{'b'}, std::chrono::steady_clock::now()});
    RunFrames(2);
    ASSERT_TRUE(responses[1].has_value());
    EXPECT_EQ(responses[1]->Exception, nullptr);
    EXPECT_LT(responses[1]->ElapsedMilliseconds, 1000u);
    // The finished coroutines have given up their shares, so this was the last one and the socket
    // is disposed with it. The reference stays usable because the provider's list still owns the
    // scripted client.
    client.reset();
    EXPECT_TRUE(socket.disposed);
}

} // namespace
} // namespace VT::Transport::Testing
