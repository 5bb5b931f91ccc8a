/*
 * Runs a small UDP server on loopback sockets, sending datagrams back with a configurable delay
 * and loss. Start binds the sockets and launches a worker thread; the worker reads datagrams into
 * a queue per address and sends the ones that have come due. One mutex guards the endpoint map,
 * which the worker shares with the callers that set behaviour or read counts. The map gains or
 * loses entries only while no worker runs, because Start calls Stop first and Stop joins the
 * thread before clearing.
 */
#include "testbackend/UdpEchoPeer.h"

#include "engine/log/Log.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace VT {

namespace {

using Clock = std::chrono::steady_clock;

struct Pending {
    // Fixed on arrival, so a later SetBehaviour does not move echoes already queued.
    Clock::time_point Due;
    std::vector<std::uint8_t> Bytes;
    sockaddr_storage To{};
    socklen_t ToLength = 0;
};

struct Endpoint {
    std::string Address;
    int Socket = -1;
    EchoBehaviour Behaviour;
    std::size_t Received = 0;
    std::size_t Echoed = 0;
    std::vector<Pending> Queue;
};

// Parses the text as IPv4, then as IPv6, and fills in the family and length that SetPort and bind
// rely on. Host names fail both parses and give false.
bool IsLoopback(const std::string& address, sockaddr_storage& storage, socklen_t& length) {
    std::memset(&storage, 0, sizeof(storage));
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    if (inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        length = sizeof(sockaddr_in);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        length = sizeof(sockaddr_in6);
        return IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

void SetPort(sockaddr_storage& storage, std::uint16_t port) {
    if (storage.ss_family == AF_INET) {
        reinterpret_cast<sockaddr_in*>(&storage)->sin_port = htons(port);
    } else {
        reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port = htons(port);
    }
}

// Asks the socket which port it really has, needed when it was bound to port 0. Gives 0 if the
// query fails.
std::uint16_t BoundPort(int socket) {
    sockaddr_storage bound{};
    socklen_t length = sizeof(bound);
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        return 0;
    }
    return ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in*>(&bound)->sin_port
                                            : reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
}

// Drops a datagram when the running total index * ratio crosses a whole number. With ratio 0.25,
// index 3 goes from 0.75 to 1.0 and is dropped, as are 7 and 11; ratio 0 drops nothing.
bool Dropped(std::size_t index, double ratio) {
    const double n = static_cast<double>(index);
    return std::floor((n + 1) * ratio) > std::floor(n * ratio);
}

} // namespace

struct UdpEchoPeer::Impl {
    mutable std::mutex Lock;
    std::map<std::string, Endpoint> Endpoints;
    std::uint16_t Port = 0;
    std::atomic<bool> Running{false};
    std::thread Worker;

    void Serve() {
        // Larger than any UDP payload over IPv4, so those datagrams are not cut short.
        std::vector<std::uint8_t> buffer(65536);
        while (Running.load()) {
            std::vector<pollfd> polls;
            std::vector<std::string> owners;
            {
                // The lock covers only this copying, so callers are not held up while poll waits.
                std::lock_guard lock(Lock);
                for (auto& [address, endpoint] : Endpoints) {
                    polls.push_back({endpoint.Socket, POLLIN, 0});
                    owners.push_back(address);
                }
            }
            // Short waits keep delayed echoes on time and let Stop end the loop.
            ::poll(polls.data(), polls.size(), 2);
            std::lock_guard lock(Lock);
            for (std::size_t i = 0; i < polls.size(); ++i) {
                if (!(polls[i].revents & POLLIN)) {
                    continue;
                }
                Endpoint& endpoint = Endpoints[owners[i]];
                // Empties the socket without blocking; recvfrom returns a negative value once
                // nothing is left. A result of 0 is an empty datagram, which is echoed like the
                // others.
                while (true) {
                    Pending pending;
                    pending.ToLength = sizeof(pending.To);
                    const ssize_t read = ::recvfrom(endpoint.Socket, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                                    reinterpret_cast<sockaddr*>(&pending.To), &pending.ToLength);
                    if (read < 0) {
                        break;
                    }
                    // Counted before the loss test, so Received includes dropped datagrams and the
                    // index advances past them.
                    const std::size_t index = endpoint.Received++;
                    if (Dropped(index, endpoint.Behaviour.LossRatio)) {
                        continue;
                    }
                    pending.Bytes.assign(buffer.begin(), buffer.begin() + read);
                    pending.Due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(endpoint.Behaviour.DelaySeconds));
                    endpoint.Queue.push_back(std::move(pending));
                }
            }
            // Taken after the reads, so an echo with zero delay is already due and leaves in this
            // same pass.
            const auto now = Clock::now();
            for (auto& [address, endpoint] : Endpoints) {
                // Scans the whole queue, since a delay shortened midway can make a later entry due
                // before an earlier one.
                for (auto it = endpoint.Queue.begin(); it != endpoint.Queue.end();) {
                    if (it->Due > now) {
                        ++it;
                        continue;
                    }
                    if (::sendto(endpoint.Socket, it->Bytes.data(), it->Bytes.size(), 0,
                                 reinterpret_cast<const sockaddr*>(&it->To), it->ToLength) >= 0) {
                        ++endpoint.Echoed;
                    }
                    // Removed even if sendto failed: that echo is neither retried nor counted.
                    it = endpoint.Queue.erase(it);
                }
            }
        }
    }
};

UdpEchoPeer::UdpEchoPeer() : _impl(std::make_unique<Impl>()) {}

UdpEchoPeer::~UdpEchoPeer() {
    Stop();
}

bool UdpEchoPeer::Start(const std::vector<std::string>& addresses, std::uint16_t port) {
    // A restart begins with fresh counters and default behaviour, so SetBehaviour has to follow
    // Start.
    Stop();
    std::uint16_t chosen = port;
    for (const std::string& address : addresses) {
        sockaddr_storage storage{};
        socklen_t length = 0;
        if (!IsLoopback(address, storage, length)) {
            Engine::Log::Write(Engine::LogLevel::Error, "UdpEchoPeer: " + address + " is not a loopback address");
            Stop();
            return false;
        }
        const int socket = ::socket(storage.ss_family, SOCK_DGRAM, 0);
        SetPort(storage, chosen);
        if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&storage), length) != 0) {
            Engine::Log::Write(Engine::LogLevel::Error,
                               "UdpEchoPeer: cannot bind " + address + ": " + std::strerror(errno));
            if (socket >= 0) {
                ::close(socket);
            }
            Stop();
            return false;
        }
        // With port 0 the first bind picks, say, 40001, and the remaining addresses must then bind
        // 40001 too or Start fails.
        chosen = BoundPort(socket);
        std::lock_guard lock(_impl->Lock);
        Endpoint& endpoint = _impl->Endpoints[address];
        endpoint.Address = address;
        endpoint.Socket = socket;
    }
    _impl->Port = chosen;
    // Set before the thread exists; otherwise Serve could see false and return at once.
    _impl->Running = true;
    _impl->Worker = std::thread([this] { _impl->Serve(); });
    return true;
}

void UdpEchoPeer::Stop() {
    _impl->Running = false;
    if (_impl->Worker.joinable()) {
        // Joined before the lock is taken: Serve needs that lock to finish its pass, so joining
        // while holding it would deadlock.
        _impl->Worker.join();
    }
    std::lock_guard lock(_impl->Lock);
    for (auto& [address, endpoint] : _impl->Endpoints) {
        if (endpoint.Socket >= 0) {
            ::close(endpoint.Socket);
        }
    }
    // Counts go with the endpoints, so read Received and Echoed before stopping. Port keeps its
    // last value.
    _impl->Endpoints.clear();
}

std::uint16_t UdpEchoPeer::Port() const {
    return _impl->Port;
}

void UdpEchoPeer::SetBehaviour(const std::string& address, EchoBehaviour behaviour) {
    std::lock_guard lock(_impl->Lock);
    // The key is the exact text passed to Start; another spelling of the same address is not
    // found, and the call does nothing.
    auto found = _impl->Endpoints.find(address);
    if (found != _impl->Endpoints.end()) {
        found->second.Behaviour = behaviour;
    }
}

std::size_t UdpEchoPeer::Received(const std::string& address) const {
    std::lock_guard lock(_impl->Lock);
    auto found = _impl->Endpoints.find(address);
    return found == _impl->Endpoints.end() ? 0 : found->second.Received;
}

std::size_t UdpEchoPeer::Echoed(const std::string& address) const {
    std::lock_guard lock(_impl->Lock);
    auto found = _impl->Endpoints.find(address);
    return found == _impl->Endpoints.end() ? 0 : found->second.Echoed;
}

} // namespace VT
