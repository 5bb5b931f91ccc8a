/*
 * Create opens a connected socket through _sockets and hands it to an EchoClient, which disposes
 * it when destroyed. SendEchoAsync builds one request per call, and Exchange awaits it and
 * converts the answer to the application's response type.
 */
#include "match/session/transport/EchoClientProvider.h"

#include "app/Telemetry.h"
#include "match/session/transport/UdpEchoRequest.h"

#include <utility>

namespace VT::Transport {

namespace {

namespace Net = Orvanta::Voidtide::Transport;

// One node's echo client: each exchange is a fresh request on the same socket.
class EchoClient final : public IUdpClient {
public:
    explicit EchoClient(std::shared_ptr<Net::IUdpClient> socket) : _socket(std::move(socket)) {}
    ~EchoClient() override { _socket->Dispose(); }
    EchoClient(const EchoClient&) = delete;
    EchoClient& operator=(const EchoClient&) = delete;

    Engine::Task<UdpEchoResponse> SendEchoAsync(std::uint64_t timeoutMilliseconds) override {
        // Checked before the coroutine starts, so a refused time-out throws at the call.
        auto request = std::make_shared<Net::UdpEchoRequest>(_socket);
        request->TimeoutMilliseconds(timeoutMilliseconds);
        return Exchange(std::move(request));
    }

private:
    // Static, with the request taken by value: the coroutine's frame keeps the request alive until
    // the answer comes and does not touch the EchoClient, which may be gone by then.
    static Engine::Task<UdpEchoResponse> Exchange(std::shared_ptr<Net::UdpEchoRequest> request) {
        const Net::UdpEchoResponse response = co_await request->SendAsync();
        // A failure that the response reports is passed on beside the elapsed count, not thrown,
        // so the caller has to look at both.
        co_return UdpEchoResponse{static_cast<std::uint64_t>(response.Elapsed().count()), response.Exception()};
    }

    std::shared_ptr<Net::IUdpClient> _socket;
};

} // namespace

EchoClientProvider::EchoClientProvider(std::shared_ptr<Net::IUdpClientProvider> sockets)
    : _sockets(sockets ? std::move(sockets) : std::make_shared<Net::UdpClientWrapperProvider>()) {}

std::shared_ptr<IUdpClient> EchoClientProvider::Create(const UdpEndpoint& endpoint) {
    return std::make_shared<EchoClient>(_sockets->Create({endpoint.Address, endpoint.Port}));
}

void InstallEchoClientProvider() {
    EnvironmentSingleton::SetUdpClientProviderFactory([] { return std::make_shared<EchoClientProvider>(); });
}

} // namespace VT::Transport
