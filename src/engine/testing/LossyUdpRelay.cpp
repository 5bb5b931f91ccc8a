/*
 * Carries UDP datagrams between clients and a server while losing and delaying some of them. Pump
 * reads the sockets through Take, which passes each datagram to Hold; Hold drops it or queues it
 * in _held with a due time, and Pump then sends what is due. The maps _upstream and _clientOf
 * mirror each other, so a reply finds its client by the socket it arrived on. Serve repeats Pump
 * over real time and sleeps in between. Nothing is locked, so the calls belong on one thread.
 */
#include "engine/testing/LossyUdpRelay.h"

#include "engine/transport/EnetLibrary.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

namespace Engine::Testing {

namespace {

ENetSocket OpenLocalSocket(const char* host = "127.0.0.1") {
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL) {
        throw std::runtime_error("LossyUdpRelay: no socket");
    }
    // Take reads until nothing is left, which would hang on a blocking socket.
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(socket, ENET_SOCKOPT_RCVBUF, 1 << 20);
    // The port stays 0, so the system picks a free one; the constructor reads it back for the
    // listening socket.
    ENetAddress any{};
    if (enet_address_set_host_ip(&any, host) != 0 || enet_socket_bind(socket, &any) != 0) {
        enet_socket_destroy(socket);
        throw std::runtime_error(std::string("LossyUdpRelay: cannot bind on ") + host);
    }
    return socket;
}

// The port takes the low 16 bits and the host the bits above, so two addresses never share a key:
// host 1 with port 2 gives 65538.
std::uint64_t Key(const ENetAddress& address) {
    return (static_cast<std::uint64_t>(address.host) << 16) | address.port;
}

} // namespace

LossyUdpRelay::LossyUdpRelay(std::uint16_t serverPort, Settings settings)
    : _settings(settings), _random(settings.Seed) {
    if (!EnsureEnetInitialized()) {
        throw std::runtime_error("LossyUdpRelay: ENet does not start");
    }
    _listen = OpenLocalSocket();
    ENetAddress bound{};
    enet_socket_get_address(_listen, &bound);
    _port = bound.port;
    enet_address_set_host_ip(&_server, "127.0.0.1");
    _server.port = serverPort;
}

LossyUdpRelay::~LossyUdpRelay() {
    // Both maps hold the same sockets, so only this one is walked and none is closed twice.
    for (const auto& [key, socket] : _upstream) {
        enet_socket_destroy(socket);
    }
    enet_socket_destroy(_listen);
}

double LossyUdpRelay::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Opened on a client's first datagram and kept for the relay's life, so the server sees one steady
// address per client.
ENetSocket LossyUdpRelay::Upstream(const ENetAddress& client) {
    auto it = _upstream.find(Key(client));
    if (it != _upstream.end()) {
        return it->second;
    }
    ENetSocket socket = OpenLocalSocket(_settings.UpstreamFrom);
    _upstream[Key(client)] = socket;
    _clientOf[socket] = client;
    return socket;
}

void LossyUdpRelay::Hold(ENetSocket from, const ENetAddress& to, std::vector<std::uint8_t> bytes) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The draw lies in [0, 1), so a loss of 0 drops nothing and a loss of 1 drops everything. It
    // is made before _down is looked at, so an outage uses up random numbers as well.
    if (unit(_random) < _settings.Loss || _down) {
        ++_dropped;
        return;
    }
    double jitter = _settings.Jitter > 0
                        ? std::uniform_real_distribution<double>(-_settings.Jitter, _settings.Jitter)(_random)
                        : 0.0;
    // A latency of 0.05 with a jitter of 0.02 is due 0.03 to 0.07 seconds from now. Where the
    // jitter exceeds the latency, the delay stops at zero.
    _held.push_back(Held{Now() + std::max(0.0, _settings.Latency + jitter), _order++, from, to, std::move(bytes)});
}

// Everything waiting on the socket: from a client (on the listening socket) towards the server, from the
// server (on an upstream socket) back to its client.
void LossyUdpRelay::Take(ENetSocket socket, const ENetAddress& to) {
    // Larger than any UDP payload, so no datagram is cut short.
    std::vector<std::uint8_t> buffer(65536);
    while (true) {
        ENetAddress from{};
        ENetBuffer view;
        view.data = buffer.data();
        view.dataLength = buffer.size();
        int length = enet_socket_receive(socket, &from, &view, 1);
        if (length <= 0) {
            return;
        }
        std::vector<std::uint8_t> bytes(buffer.begin(), buffer.begin() + length);
        if (socket == _listen) {
            Hold(Upstream(from), _server, std::move(bytes));
        } else {
            Hold(_listen, to, std::move(bytes));
        }
    }
}

void LossyUdpRelay::Pump() {
    // The listening socket comes first, so a new client's upstream socket is already in the map
    // for the loop below.
    Take(_listen, _server);
    for (const auto& [socket, client] : _clientOf) {
        Take(socket, client);
    }
    // Read after the intake, so a datagram held without delay goes out in this same call.
    double now = Now();
    // Sorting puts the due datagrams at the front, to be sent and erased as one range. Equal times
    // fall back to arrival order.
    std::sort(_held.begin(), _held.end(),
              [](const Held& a, const Held& b) { return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order; });
    auto due = std::find_if(_held.begin(), _held.end(), [now](const Held& h) { return h.Due > now; });
    for (auto it = _held.begin(); it != due; ++it) {
        ENetBuffer view;
        view.data = it->Bytes.data();
        view.dataLength = it->Bytes.size();
        enet_socket_send(it->From, &it->To, &view, 1);
        ++_forwarded;
    }
    _held.erase(_held.begin(), due);
}

double LossyUdpRelay::NextDue(double deadline) const {
    double next = deadline;
    for (const Held& held : _held) {
        next = std::min(next, held.Due);
    }
    return next;
}

void LossyUdpRelay::Serve(double seconds) {
    const double deadline = Now() + seconds;
    while (true) {
        Pump();
        const double now = Now();
        // Checked after pumping, so even Serve(0) pumps once.
        if (now >= deadline) {
            return;
        }
        // Built anew each round, because select overwrites the set and Pump may have added
        // clients.
        ENetSocketSet readable;
        ENET_SOCKETSET_EMPTY(readable);
        ENetSocket highest = _listen;
        ENET_SOCKETSET_ADD(readable, _listen);
        for (const auto& [socket, client] : _clientOf) {
            ENET_SOCKETSET_ADD(readable, socket);
            highest = std::max(highest, socket);
        }
        const double wait = std::max(0.0, NextDue(deadline) - now);
        // The cast drops the fraction, and the added millisecond keeps the wait from ending just
        // before the datagram is due: 2.4 ms becomes 3. Arriving data ends it sooner.
        enet_socketset_select(highest, &readable, nullptr, static_cast<enet_uint32>(wait * 1000.0) + 1);
    }
}

} // namespace Engine::Testing
