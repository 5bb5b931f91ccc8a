#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace Orvanta::Voidtide::Transport {

// An IPv4 address (a literal, dotted) and a port.
struct IpEndPoint {
    std::string Address;
    std::uint16_t Port = 0;
};

struct UdpReceiveResult {
    std::vector<std::uint8_t> Buffer;
    // When the worker took the datagram (the steady clock).
    std::chrono::steady_clock::time_point ReceivedAt;
};

// A UDP client as the latency echo uses it. The asynchronous operations complete on worker threads; their
// futures carry the error (a TransportException) when one fails. Dispose ends every operation still
// waiting, with an error.
class IUdpClient {
public:
    virtual ~IUdpClient() = default;
    // Failures raise TransportException.
    virtual void Connect(const IpEndPoint& endPoint) = 0;
    // One datagram to the connected peer; gives the bytes sent.
    virtual std::shared_future<int> SendAsync(std::span<const std::uint8_t> datagram) = 0;
    // The next datagram from the connected peer.
    virtual std::shared_future<UdpReceiveResult> ReceiveAsync() = 0;
    virtual void Dispose() = 0;
};

class IUdpClientProvider {
public:
    virtual ~IUdpClientProvider() = default;
    // A client connected to the end point; failures raise TransportException.
    virtual std::shared_ptr<IUdpClient> Create(const IpEndPoint& endPoint) = 0;
};

// A UDP socket of the operating system (IPv4, no local binding: a new local port per client). Each
// asynchronous operation waits on a worker thread that Dispose wakes and joins.
class UdpClientWrapper final : public IUdpClient {
public:
    UdpClientWrapper();
    ~UdpClientWrapper() override;
    UdpClientWrapper(const UdpClientWrapper&) = delete;
    UdpClientWrapper& operator=(const UdpClientWrapper&) = delete;

    void Connect(const IpEndPoint& endPoint) override;
    std::shared_future<int> SendAsync(std::span<const std::uint8_t> datagram) override;
    std::shared_future<UdpReceiveResult> ReceiveAsync() override;
    void Dispose() override;

    // The local port the socket is bound to once connected; 0 before.
    std::uint16_t LocalPort() const;

private:
    // Waits until the socket is ready for the events or the client is disposed; false when disposed.
    bool WaitFor(short events) const;
    // Runs attempt (the result, or none with errno set) on a worker until it succeeds, fails for good, or
    // the client is disposed.
    template <class T, class Attempt>
    std::shared_future<T> RunOnWorker(short events, const char* what, Attempt attempt);

    int _socket = -1;
    int _wake = -1;
    std::mutex _mutex;
    bool _disposed = false;
    std::vector<std::thread> _workers;
};

class UdpClientWrapperProvider final : public IUdpClientProvider {
public:
    std::shared_ptr<IUdpClient> Create(const IpEndPoint& endPoint) override;
};

} // namespace Orvanta::Voidtide::Transport
