#include "engine/testing/UdpFlood.h"

#include "engine/log/Log.h"
#include "engine/transport/EnetLibrary.h"
#include "engine/transport/Transport.h"
#include "engine/transport/UdpTransport.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace Engine::Testing {

UdpFlood::UdpFlood(std::uint16_t port, std::vector<std::vector<std::uint8_t>> datagrams, const char* from,
                   int perMillisecond) {
    EnsureEnetInitialized();
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ENetAddress local{};
    enet_address_set_host_ip(&local, from);
    enet_socket_bind(socket, &local);
    _thread = std::thread([this, socket, port, perMillisecond, datagrams = std::move(datagrams)] {
        ENetAddress to{};
        enet_address_set_host_ip(&to, "127.0.0.1");
        to.port = port;
        auto next = std::chrono::steady_clock::now();
        for (std::size_t sent = 0; !_stop; next += std::chrono::milliseconds(1)) {
            for (int i = 0; i < perMillisecond; ++i) {
                const std::vector<std::uint8_t>& bytes = datagrams[sent++ % datagrams.size()];
                ENetBuffer buffer;
                buffer.data = const_cast<std::uint8_t*>(bytes.data());
                buffer.dataLength = bytes.size();
                enet_socket_send(socket, &to, &buffer, 1);
            }
            std::this_thread::sleep_until(next);
        }
        enet_socket_destroy(socket);
    });
}

UdpFlood::~UdpFlood() {
    _stop = true;
    _thread.join();
}

std::optional<std::size_t> HonestDatagramsThroughAFlood(const ConnectionConfig& config,
                                                        const std::vector<std::vector<std::uint8_t>>& datagrams,
                                                        const char* from) {
    UdpTransport server(config);
    ConnectionConfig honest;
    honest.SendDelay = 0;
    UdpTransport client(honest);
    LogCapture log;
    if (server.Listen(0) != NetworkError::Ok || log.Contains(LogLevel::Warning, "receive buffer holds")) {
        return std::nullopt;
    }
    TransportConnectionId toServer = 0;
    if (client.Connect("127.0.0.1", server.ListenPort(), toServer) != NetworkError::Ok) {
        return 0;
    }
    std::size_t received = 0;
    std::size_t answered = 0;
    bool up = false;
    // The server answers each datagram on the same unreliable channel, as a match server sends state each frame.
    const auto serve = [&] {
        TransportEvent event;
        while (server.Poll(event)) {
            if (event.Type == TransportEventType::Data) {
                ++received;
                server.Send(event.Connection, Channels::DefaultUnreliable, event.Data);
            }
        }
        server.Flush();
        while (client.Poll(event)) {
            up |= event.Type == TransportEventType::Connected;
            answered += event.Type == TransportEventType::Data ? 1 : 0;
        }
    };
    for (int i = 0; i < 3000 && !up; ++i) {
        serve();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!up) {
        return 0;
    }
    constexpr std::size_t Frames = 60;
    constexpr auto FrameTime = std::chrono::microseconds(16667);
    {
        const UdpFlood flood(server.ListenPort(), datagrams, from);
        for (std::size_t frame = 0; frame < Frames; ++frame) {
            client.Send(toServer, Channels::DefaultUnreliable,
                        std::vector<std::uint8_t>{static_cast<std::uint8_t>(frame)});
            client.Flush();
            std::this_thread::sleep_for(FrameTime);
            serve();
        }
    }
    for (int i = 0; i < 200 && answered < Frames; ++i) {
        serve();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::min(received, answered);
}

} // namespace Engine::Testing
