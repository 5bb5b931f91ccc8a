/*
 * Offers sending and receiving on a non-blocking UDP socket as futures. Both go through
 * RunOnWorker, which starts a thread that tries the system call, sleeps in WaitFor while the
 * socket is not ready, and then fulfils the promise. The eventfd _wake ends that sleep: Dispose
 * signals it, joins the threads and only then closes both descriptors. Connect has to come before
 * a send, which the provider takes care of.
 */
#include "match/session/transport/UdpClient.h"

#include "match/session/transport/TransportException.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Orvanta::Voidtide::Transport {

namespace {

std::string ErrorText(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

} // namespace

UdpClientWrapper::UdpClientWrapper() {
    _socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    _wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (_socket < 0 || _wake < 0) {
        // Saved first because Dispose makes system calls that can overwrite errno. Dispose is
        // called by hand since a throwing constructor does not run the destructor.
        const int error = errno;
        Dispose();
        throw TransportException(ErrorText("Cannot open a UDP socket", error));
    }
}

UdpClientWrapper::~UdpClientWrapper() {
    Dispose();
}

void UdpClientWrapper::Connect(const IpEndPoint& endPoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(endPoint.Port);
    if (::inet_pton(AF_INET, endPoint.Address.c_str(), &address.sin_addr) != 1) {
        throw TransportException("An invalid IP address was specified: " + endPoint.Address);
    }
    std::lock_guard lock(_mutex);
    if (_disposed) {
        throw TransportException("The UDP client is disposed");
    }
    // For UDP this sends nothing: it fixes the peer, so send needs no address and recv takes only
    // that peer's datagrams. A node that is down is not noticed here.
    if (::connect(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw TransportException(ErrorText("Cannot connect the UDP socket", errno));
    }
}

// Connecting makes the system choose the port, so the result is 0 before that, and also on a
// closed socket or a failed query.
std::uint16_t UdpClientWrapper::LocalPort() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (_socket < 0 || ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

bool UdpClientWrapper::WaitFor(short events) const {
    pollfd fds[2] = {{_socket, events, 0}, {_wake, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // The wake signal wins even when the socket is ready too. Nothing reads _wake, so one
        // write keeps it readable and releases all waiting workers.
        return ready > 0 && (fds[1].revents & POLLIN) == 0;
    }
}

template <class T, class Attempt>
std::shared_future<T> UdpClientWrapper::RunOnWorker(short events, const char* what, Attempt attempt) {
    auto promise = std::make_shared<std::promise<T>>();
    std::shared_future<T> future = promise->get_future().share();
    // The check and the added thread share one lock with Dispose, so no worker can start after
    // Dispose has taken the list to join.
    std::lock_guard lock(_mutex);
    if (_disposed) {
        promise->set_exception(std::make_exception_ptr(TransportException("The UDP client is disposed")));
        return future;
    }
    _workers.emplace_back([this, promise, events, what, attempt = std::move(attempt)]() mutable {
        for (;;) {
            std::optional<T> done = attempt();
            if (done) {
                promise->set_value(std::move(*done));
                return;
            }
            const int error = errno;
            // These three errors mean try again. A receive on an empty socket gets EAGAIN, sleeps
            // until POLLIN, and its second attempt takes the datagram.
            if (error != EAGAIN && error != EWOULDBLOCK && error != EINTR) {
                promise->set_exception(std::make_exception_ptr(TransportException(ErrorText(what, error))));
                return;
            }
            if (!WaitFor(events)) {
                promise->set_exception(std::make_exception_ptr(TransportException("The UDP client is disposed")));
                return;
            }
        }
    });
    return future;
}

std::shared_future<int> UdpClientWrapper::SendAsync(std::span<const std::uint8_t> datagram) {
    return RunOnWorker<int>(POLLOUT, "Send failed",
                            [this, bytes = std::vector<std::uint8_t>(datagram.begin(), datagram.end())]() {
                                const ssize_t sent = ::send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                                return sent >= 0 ? std::optional<int>(static_cast<int>(sent)) : std::nullopt;
                            });
}

std::shared_future<UdpReceiveResult> UdpClientWrapper::ReceiveAsync() {
    return RunOnWorker<UdpReceiveResult>(POLLIN, "Receive failed", [this]() {
        // Larger than the biggest UDP payload over IPv4, 65507 bytes, so no datagram is cut. One
        // of zero length is a valid result with an empty buffer.
        UdpReceiveResult result{std::vector<std::uint8_t>(65536), {}};
        const ssize_t received = ::recv(_socket, result.Buffer.data(), result.Buffer.size(), 0);
        if (received < 0) {
            return std::optional<UdpReceiveResult>();
        }
        // Taken on the worker right after recv, so the delay until the caller sees the future is
        // not counted.
        result.ReceivedAt = std::chrono::steady_clock::now();
        result.Buffer.resize(static_cast<std::size_t>(received));
        return std::optional<UdpReceiveResult>(std::move(result));
    });
}

void UdpClientWrapper::Dispose() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(_mutex);
        if (_disposed) {
            return;
        }
        _disposed = true;
        // Moved out so that the joins run without the lock, and a call arriving meanwhile is
        // refused at once instead of blocking.
        workers.swap(_workers);
    }
    if (_wake >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(_wake, &one, sizeof one);
    }
    // Joined before the descriptors close, otherwise a worker could poll or read a number the
    // system has given to something else.
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (_socket >= 0) {
        ::close(_socket);
        _socket = -1;
    }
    if (_wake >= 0) {
        ::close(_wake);
        _wake = -1;
    }
}

std::shared_ptr<IUdpClient> UdpClientWrapperProvider::Create(const IpEndPoint& endPoint) {
    auto client = std::make_shared<UdpClientWrapper>();
    // If this throws, the last pointer goes and the destructor closes the socket.
    client->Connect(endPoint);
    return client;
}

} // namespace Orvanta::Voidtide::Transport
