#pragma once

#include "app/UdpClientProvider.h"
#include "engine/tasks/YieldInstruction.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace VT::Testing {

// A plain UDP client connected to one endpoint, timed on the real clock and polled once per frame.
class LoopbackUdp final : public IUdpClientProvider {
public:
    class Client final : public IUdpClient {
    public:
        explicit Client(const UdpEndpoint& endpoint) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(endpoint.Port);
            if (inet_pton(AF_INET, endpoint.Address.c_str(), &address.sin_addr) != 1) {
                throw std::runtime_error("not an IPv4 address: " + endpoint.Address);
            }
            _socket = ::socket(AF_INET, SOCK_DGRAM, 0);
            if (_socket < 0 || ::connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
                throw std::runtime_error("cannot connect to " + endpoint.Address);
            }
        }
        ~Client() override { ::close(_socket); }

        // One exchange at a time per client is enough here: the probe's attempts on a node follow each other
        // by at least the period, and a reply is taken by the attempt waiting when it comes.
        Engine::Task<UdpEchoResponse> SendEchoAsync(std::uint64_t timeout) override {
            if (timeout == 0) {
                throw std::out_of_range("TimeoutMilliseconds cannot be less than 1");
            }
            const auto start = std::chrono::steady_clock::now();
            const std::uint8_t identifier[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
            ::send(_socket, identifier, sizeof(identifier), 0);
            std::uint8_t reply[64];
            while (true) {
                const auto elapsed = static_cast<std::uint64_t>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                        .count());
                if (::recv(_socket, reply, sizeof(reply), MSG_DONTWAIT) > 0) {
                    co_return UdpEchoResponse{std::min(elapsed, timeout), nullptr};
                }
                if (elapsed >= timeout) {
                    co_return UdpEchoResponse{timeout, nullptr};
                }
                co_await Engine::NextFrame();
            }
        }

    private:
        int _socket = -1;
    };

    std::shared_ptr<IUdpClient> Create(const UdpEndpoint& endpoint) override {
        return std::make_shared<Client>(endpoint);
    }
};

} // namespace VT::Testing
