/*
 * Sends one datagram and waits for the first one back, turning a reply, an I/O failure or silence
 * into a UdpEchoResponse. SendAsync copies its settings under the lock, starts the send and the
 * receive on the client, then waits for a condition over the two futures and a deadline. Failure
 * and HasFailed read a future's error and are used only once that future is ready. The mutex lets
 * the time-out be changed from another thread.
 */
#include "match/session/transport/UdpEchoRequest.h"

#include "engine/math/Uuid.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace Orvanta::Voidtide::Transport {

namespace {

// The UUID's 16-byte form with its first three fields (4, 2 and 2 bytes) little-endian.
std::array<std::uint8_t, 16> IdentifierBytes(const Engine::Uuid& uuid) {
    // A UUID starting 00112233-4455-6677 comes out as 33 22 11 00 55 44 77 66; the last eight
    // bytes keep their order.
    const auto& b = uuid.bytes;
    return {b[3], b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]};
}

// The failure a finished future holds, or null.
template <class T> std::exception_ptr Failure(const std::shared_future<T>& future) {
    // get() blocks until the result is there, so callers test readiness first to keep the frame
    // loop from stalling. A shared future can be read again afterwards, so looking here uses
    // nothing up.
    try {
        future.get();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}
template <class T> bool HasFailed(const std::shared_future<T>& future) {
    return Failure(future) != nullptr;
}

} // namespace

UdpEchoRequest::UdpEchoRequest(std::shared_ptr<IUdpClient> client) : _client(std::move(client)) {
    if (!_client) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'Client')");
    }
    _message = IdentifierBytes(Engine::Uuid::NewV4());
}

UdpEchoRequest::~UdpEchoRequest() = default;

std::uint64_t UdpEchoRequest::TimeoutMilliseconds() const {
    std::lock_guard lock(_mutex);
    return _timeoutMilliseconds;
}

void UdpEchoRequest::TimeoutMilliseconds(std::uint64_t value) {
    if (value < 1) {
        throw std::out_of_range("TimeoutMilliseconds (Parameter 'TimeoutMilliseconds')\nActual value was " +
                                std::to_string(value) + ". cannot be less than 1");
    }
    std::lock_guard lock(_mutex);
    _timeoutMilliseconds = value;
}

void UdpEchoRequest::Dispose() {
    _client->Dispose();
}

Engine::Task<UdpEchoResponse> UdpEchoRequest::SendAsync() {
    std::uint64_t timeout = 0;
    std::array<std::uint8_t, 16> message{};
    {
        // The exchange keeps the time-out it started with; a later change counts from the next
        // send.
        std::lock_guard lock(_mutex);
        timeout = _timeoutMilliseconds;
        message = _message;
    }
    // The delay counts a 32-bit number of milliseconds.
    const auto delay =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(timeout, std::numeric_limits<std::int32_t>::max()));
    const std::chrono::milliseconds limit(delay);
    const double deadline = Engine::Time::realtimeSinceStartupAsDouble() + delay / 1000.0;
    const auto start = std::chrono::steady_clock::now();
    std::shared_future<int> sent;
    std::shared_future<UdpReceiveResult> reply;
    try {
        sent = _client->SendAsync(message);
        reply = _client->ReceiveAsync();
    } catch (...) {
        co_return UdpEchoResponse(limit, std::current_exception());
    }
    const auto ready = [](const auto& future) {
        return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    Engine::WaitUntil finished([&] {
        // A failed send ends the wait at once, without a reply; after a good send the reply
        // decides. HasFailed comes after ready(sent), so it does not block.
        return (ready(sent) && (ready(reply) || HasFailed(sent))) ||
               Engine::Time::realtimeSinceStartupAsDouble() >= deadline;
    });
    co_await finished;
    // The exchange wins a tie with the delay.
    if (ready(sent) && HasFailed(sent)) {
        co_return UdpEchoResponse(limit, Failure(sent));
    }
    if (!ready(sent) || !ready(reply)) {
        co_return UdpEchoResponse(limit, nullptr);
    }
    if (HasFailed(reply)) {
        co_return UdpEchoResponse(limit, Failure(reply));
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(reply.get().ReceivedAt - start);
    // A reply taken 1004 ms after the start, but seen in the same frame as a 1000 ms deadline, is
    // reported as 1000 ms.
    co_return UdpEchoResponse(std::clamp(elapsed, std::chrono::milliseconds(0), limit), nullptr);
}

} // namespace Orvanta::Voidtide::Transport
