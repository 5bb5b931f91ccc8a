/*
 * Announces an application on the local network and picks up such announcements, using ENet's
 * plain datagram sockets. The sender builds one datagram, credentials then payload, in Start and
 * repeats it from Update; the listener's Poll checks length and credentials before it hands a
 * payload out. Neither has a thread, so nothing moves unless the owner keeps calling Update or
 * Poll. In both, an open socket is what running means: Start opens it, Stop closes it, and a
 * second Start without a Stop is refused.
 */
#include "engine/transport/BroadcastDiscovery.h"

#include "engine/log/Log.h"
#include "engine/transport/EnetLibrary.h"

#include <enet/enet.h>

#include <string>

namespace Engine {

namespace {

// Shifting the unsigned copy gives the same bytes on every machine, negative values included:
// 0x01020304 is written as 04 03 02 01, and -1 as four bytes of FF.
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

// The inverse of PutInt32. It reads four bytes unchecked, so the caller must have verified the
// length. The casts before shifting keep a high top byte from overflowing a signed int.
std::int32_t GetInt32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(p[0] | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
}

// A non-blocking datagram socket bound to the port; ENET_SOCKET_NULL when that fails.
ENetSocket OpenSocket(std::uint16_t port, bool broadcast, bool shareAddress, NetworkError& error) {
    error = NetworkError::Ok;
    if (!EnsureEnetInitialized()) {
        error = NetworkError::NoResources;
        return ENET_SOCKET_NULL;
    }
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL) {
        error = NetworkError::NoResources;
        return socket;
    }
    // Lets a receive with nothing pending return at once, which Poll needs in order not to block.
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    if (broadcast) {
        enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
    }
    // Must be set before the bind, which is when the system decides whether the port may be
    // shared.
    if (shareAddress) {
        enet_socket_set_option(socket, ENET_SOCKOPT_REUSEADDR, 1);
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // Every bind failure is reported as AddressInUse. The socket is destroyed here because the
    // caller never gets to see it.
    if (enet_socket_bind(socket, &address) != 0) {
        enet_socket_destroy(socket);
        error = NetworkError::AddressInUse;
        return ENET_SOCKET_NULL;
    }
    return socket;
}

// Failed receives one Poll goes past before it leaves the rest for the next.
constexpr int MaxFailedReceivesPerPoll = 1024;

std::uint16_t BoundPort(ENetSocket socket) {
    ENetAddress address{};
    return socket != ENET_SOCKET_NULL && enet_socket_get_address(socket, &address) == 0 ? address.port : 0;
}

} // namespace

struct BroadcastSender::Impl {
    std::shared_ptr<const IClock> Clock;
    ENetSocket Socket = ENET_SOCKET_NULL;
    ENetAddress Destination{};
    std::vector<std::uint8_t> Datagram;
    // In seconds, as is NextSend, which is a time on Clock.
    double Period = 1;
    double NextSend = 0;
    // Set from a failed send until the next one that works, so a lasting outage is logged once and
    // not every period.
    bool Failing = false;

    // Needs an open socket. ENet returns 0 for a send that would block, so only a real error
    // counts as failing.
    void SendNow() {
        ENetBuffer buffer;
        buffer.data = Datagram.data();
        buffer.dataLength = Datagram.size();
        if (enet_socket_send(Socket, &Destination, &buffer, 1) < 0) {
            if (!Failing) {
                Log::Error("BroadcastSender: sending the broadcast failed");
            }
            Failing = true;
        } else {
            Failing = false;
        }
    }
};

BroadcastSender::BroadcastSender(std::shared_ptr<const IClock> clock) : _impl(std::make_unique<Impl>()) {
    _impl->Clock = clock ? std::move(clock) : std::make_shared<RealClock>();
}

BroadcastSender::~BroadcastSender() {
    Stop();
}

// All arguments are checked and the socket is opened before any member changes, so a refused Start
// leaves the sender stopped and as it was. The payload is copied into the datagram and need not
// outlive the call.
NetworkError BroadcastSender::Start(std::uint16_t port, const BroadcastCredentials& credentials,
                                    std::span<const std::uint8_t> payload, std::uint32_t periodMilliseconds,
                                    std::string_view destination) {
    if (Running()) {
        return NetworkError::WrongOperation;
    }
    if (payload.size() > MaxBroadcastPayload) {
        return NetworkError::MessageTooLong;
    }
    if (port == 0 || periodMilliseconds == 0) {
        return NetworkError::WrongOperation;
    }
    ENetAddress target{};
    // A string_view need not end in a null character, which the C function requires.
    std::string host(destination);
    if (enet_address_set_host_ip(&target, host.c_str()) != 0) {
        return NetworkError::InvalidAddress;
    }
    target.port = port;
    NetworkError error = NetworkError::Ok;
    // Port 0 lets the system pick a free local port; the target port belongs to the destination
    // only.
    ENetSocket socket = OpenSocket(0, true, false, error);
    if (socket == ENET_SOCKET_NULL) {
        return error;
    }
    _impl->Socket = socket;
    _impl->Destination = target;
    _impl->Datagram.clear();
    PutInt32(_impl->Datagram, credentials.Key);
    PutInt32(_impl->Datagram, credentials.Version);
    PutInt32(_impl->Datagram, credentials.Subversion);
    _impl->Datagram.insert(_impl->Datagram.end(), payload.begin(), payload.end());
    _impl->Period = periodMilliseconds / 1000.0;
    _impl->Failing = false;
    // A failure of this first send is only logged: Start still returns Ok, and Update tries again
    // a period later.
    _impl->SendNow();
    _impl->NextSend = _impl->Clock->Now() + _impl->Period;
    return NetworkError::Ok;
}

void BroadcastSender::Update() {
    if (!Running()) {
        return;
    }
    double now = _impl->Clock->Now();
    // The tolerance absorbs rounding in the summed periods: three steps of 0.1 give slightly more
    // than 0.3, and without it a clock reading exactly 0.3 would send one update late.
    if (now + 1e-9 >= _impl->NextSend) {
        _impl->SendNow();
        // Keeps the phase, but after a long stall sends once rather than catching up in a burst.
        _impl->NextSend += _impl->Period;
        // With a period of 1 and a send due at 10, an update at 10.3 sets the next to 11. An
        // update at 13.5 also gets 11, already past, so the next becomes 14.5 after a single send.
        if (_impl->NextSend <= now) {
            _impl->NextSend = now + _impl->Period;
        }
    }
}

void BroadcastSender::Stop() {
    if (_impl->Socket != ENET_SOCKET_NULL) {
        enet_socket_destroy(_impl->Socket);
        _impl->Socket = ENET_SOCKET_NULL;
    }
}

bool BroadcastSender::Running() const {
    return _impl->Socket != ENET_SOCKET_NULL;
}

std::uint16_t BroadcastSender::LocalPort() const {
    return BoundPort(_impl->Socket);
}

struct BroadcastListener::Impl {
    ENetSocket Socket = ENET_SOCKET_NULL;
    BroadcastCredentials Credentials;
    // Sized by Start to the expected datagram plus one byte and reused by each receive. For a
    // payload of 1024 that is 1037 bytes: 1036 is the only length accepted, and 1037 is counted as
    // WrongLength.
    std::vector<std::uint8_t> Buffer;
    std::size_t PayloadSize = 0;
    Dropped Counts;
};

BroadcastListener::BroadcastListener() : _impl(std::make_unique<Impl>()) {}

BroadcastListener::~BroadcastListener() {
    Stop();
}

NetworkError BroadcastListener::Start(std::uint16_t port, const BroadcastCredentials& credentials,
                                      std::size_t payloadSize) {
    if (Running()) {
        return NetworkError::WrongOperation;
    }
    if (payloadSize > MaxBroadcastPayload) {
        return NetworkError::MessageTooLong;
    }
    NetworkError error = NetworkError::Ok;
    ENetSocket socket = OpenSocket(port, false, true, error);
    if (socket == ENET_SOCKET_NULL) {
        return error;
    }
    _impl->Socket = socket;
    _impl->Credentials = credentials;
    _impl->PayloadSize = payloadSize;
    // Counts start afresh here and not in Stop, so the totals of a finished run stay readable
    // until the next Start.
    _impl->Counts = {};
    // One byte more than the datagram taken, so a longer one is seen as such.
    _impl->Buffer.assign(BroadcastHeaderSize + payloadSize + 1, 0);
    return NetworkError::Ok;
}

// Gives at most one broadcast per call, so call it until it returns false to empty the socket. The
// argument is written only when the result is true.
bool BroadcastListener::Poll(BroadcastReceived& received) {
    if (!Running()) {
        return false;
    }
    // Datagrams that fail to be received are consumed all the same; a persistent socket error must not spin.
    for (int failures = 0; failures < MaxFailedReceivesPerPoll;) {
        ENetAddress from{};
        ENetBuffer buffer;
        buffer.data = _impl->Buffer.data();
        buffer.dataLength = _impl->Buffer.size();
        int length = enet_socket_receive(_impl->Socket, &from, &buffer, 1);
        if (length == 0) {
            return false; // nothing pending
        }
        if (length < 0) {
            // How a datagram larger than the buffer shows: it is consumed, and the ones behind it are read on.
            ++_impl->Counts.Oversized;
            // Only failed receives use up the limit; datagrams dropped for their length or
            // credentials do not.
            ++failures;
            continue;
        }
        auto size = static_cast<std::size_t>(length);
        const std::uint8_t* data = _impl->Buffer.data();
        // Must come before the credentials are read: an exact match guarantees the 12 header bytes
        // that GetInt32 reads and fixes the size of the payload copied below.
        if (size != BroadcastHeaderSize + _impl->PayloadSize) {
            ++_impl->Counts.WrongLength;
            continue;
        }
        if (GetInt32(data) != _impl->Credentials.Key || GetInt32(data + 4) != _impl->Credentials.Version ||
            GetInt32(data + 8) != _impl->Credentials.Subversion) {
            ++_impl->Counts.WrongCredentials;
            continue;
        }
        // Zeroed, so the address is an empty string if the conversion writes nothing.
        char text[64] = {};
        enet_address_get_host_ip(&from, text, sizeof text);
        received.Address = text;
        received.Port = from.port;
        // Copied out because the next receive overwrites the buffer. The range runs from byte 12
        // to the end, exactly PayloadSize bytes.
        received.Payload.assign(data + BroadcastHeaderSize, data + size);
        return true;
    }
    // Reached after 1024 failed receives in one call. The listener keeps running, and the next
    // Poll starts with a new allowance.
    return false;
}

void BroadcastListener::Stop() {
    if (_impl->Socket != ENET_SOCKET_NULL) {
        enet_socket_destroy(_impl->Socket);
        _impl->Socket = ENET_SOCKET_NULL;
    }
}

bool BroadcastListener::Running() const {
    return _impl->Socket != ENET_SOCKET_NULL;
}

std::uint16_t BroadcastListener::Port() const {
    return BoundPort(_impl->Socket);
}

// Refers to the live counters, which later Poll calls raise and Start resets; copy them to keep a
// snapshot. The reference is valid only as long as the listener.
const BroadcastListener::Dropped& BroadcastListener::DroppedDatagrams() const {
    return _impl->Counts;
}

std::uint64_t BroadcastListener::Ignored() const {
    const Dropped& counts = _impl->Counts;
    return counts.WrongCredentials + counts.WrongLength + counts.Oversized;
}

} // namespace Engine
