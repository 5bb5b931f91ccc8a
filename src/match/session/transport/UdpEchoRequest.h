#pragma once

#include "engine/tasks/Task.h"
#include "match/session/transport/UdpClient.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>

namespace Orvanta::Voidtide::Transport {

class ITransportResponse {
public:
    virtual ~ITransportResponse() = default;
    virtual std::chrono::milliseconds Elapsed() const = 0;
    // The failure of the exchange; null when there was none.
    virtual std::exception_ptr Exception() const = 0;
};

struct UdpEchoResponse final : ITransportResponse {
    std::chrono::milliseconds ElapsedValue{0};
    std::exception_ptr ExceptionValue;

    UdpEchoResponse(std::chrono::milliseconds elapsed, std::exception_ptr exception)
        : ElapsedValue(elapsed), ExceptionValue(std::move(exception)) {}
    std::chrono::milliseconds Elapsed() const override { return ElapsedValue; }
    std::exception_ptr Exception() const override { return ExceptionValue; }
};

class ITransportRequest {
public:
    virtual ~ITransportRequest() = default;
    virtual std::uint64_t TimeoutMilliseconds() const = 0;
    virtual void TimeoutMilliseconds(std::uint64_t value) = 0;
    virtual Engine::Task<UdpEchoResponse> SendAsync() = 0;
};

// One latency probe: its 16 random bytes go to the connected peer, and the first datagram back (whatever
// it holds) ends the exchange, raced against the time-out on the frame clock. A reply that never comes is
// a success that took the whole time-out; a failed send or receive is a failure that took it too. The
// client's workers do the I/O; the task looks at their results once a frame, and the round trip is timed
// on the steady clock up to the moment the worker took the reply, so the frame rate does not blur it.
//
// The receive is posted together with the send (a reply cannot come before it), so it already waits when
// the reply arrives. The exchange that loses the race goes on until the client is disposed. The client
// stays with its holders: a region's echoes share one, released after the last of them.
class UdpEchoRequest final : public ITransportRequest {
public:
    static constexpr std::uint64_t DefaultTimeoutMilliseconds = 1000;

    // A null client is refused (std::invalid_argument naming "Client").
    explicit UdpEchoRequest(std::shared_ptr<IUdpClient> client);
    ~UdpEchoRequest() override;
    UdpEchoRequest(const UdpEchoRequest&) = delete;
    UdpEchoRequest& operator=(const UdpEchoRequest&) = delete;

    std::uint64_t TimeoutMilliseconds() const override;
    // 0 is refused (std::out_of_range naming "TimeoutMilliseconds").
    void TimeoutMilliseconds(std::uint64_t value) override;
    // Run it as a task of a behaviour; it resumes on the frame loop.
    Engine::Task<UdpEchoResponse> SendAsync() override;
    // Disposes the client: an exchange still under way ends.
    void Dispose();

    // The probe identifier: a version-4 UUID, its first three fields low byte first.
    const std::array<std::uint8_t, 16>& Message() const { return _message; }

private:
    std::shared_ptr<IUdpClient> _client;
    std::array<std::uint8_t, 16> _message{};
    std::uint64_t _timeoutMilliseconds = DefaultTimeoutMilliseconds;
    mutable std::mutex _mutex;
};

} // namespace Orvanta::Voidtide::Transport
