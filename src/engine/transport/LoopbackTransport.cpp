#include "engine/transport/LoopbackTransport.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

namespace {

// The host's own client's name, on both sides of its connection; other clients are told apart on the server
// as over a real network.
constexpr std::string_view LocalClientAddress = "localClient";

struct LoopbackEndpoint;

struct Link {
    std::weak_ptr<LoopbackEndpoint> Remote;
    TransportConnectionId RemoteId = 0;
    // The other side's address as this side sees it.
    std::string Address;
    int PacketsReceived = 0;
    // The other side closed; this side drains what it sent first, then sees the disconnect.
    bool PeerGone = false;
};

// Events waiting for Poll, oldest first. Packet buffers go round: Poll hands a packet's buffer to the caller
// and takes back the one the caller's event held, and a send fills one of those, so packets in steady state
// allocate nothing.
class EventInbox {
public:
    bool Empty() const { return _head == _events.size(); }

    void PushData(TransportConnectionId connection, std::uint8_t channel, std::span<const std::uint8_t> packet) {
        TransportEvent& event = Append(TransportEventType::Data, connection, NetworkError::Ok);
        event.Channel = channel;
        if (!_spare.empty()) {
            _spareBytes -= _spare.back().capacity();
            event.Data = std::move(_spare.back());
            _spare.pop_back();
        }
        if (event.Data.capacity() < packet.size()) {
            // Room for the usual packet, so that one a little larger than the last takes no new buffer.
            event.Data.reserve(std::max(packet.size(), MinBufferBytes));
        }
        event.Data.assign(packet.begin(), packet.end());
    }

    void Push(TransportEventType type, TransportConnectionId connection, NetworkError error) {
        Append(type, connection, error);
    }

    // Moves the oldest event into the caller's, keeping the caller's buffer for later packets.
    void PopInto(TransportEvent& event) {
        TransportEvent& front = _events[_head++];
        event.Type = front.Type;
        event.Connection = front.Connection;
        event.Channel = front.Channel;
        event.Error = front.Error;
        std::swap(event.Data, front.Data);
        Recycle(front.Data);
        if (Empty()) {
            _events.clear();
            _head = 0;
        }
    }

    // Drops the oldest event, keeping its buffer.
    void Drop() {
        Recycle(_events[_head++].Data);
        if (Empty()) {
            _events.clear();
            _head = 0;
        }
    }

    const TransportEvent& Front() const { return _events[_head]; }

private:
    // The room of the buffers kept for later packets: a frame's worth of ordinary packets, not a burst of
    // large ones.
    static constexpr std::size_t MaxSpareBytes = 256 * 1024;
    static constexpr std::size_t MinBufferBytes = 128;

    TransportEvent& Append(TransportEventType type, TransportConnectionId connection, NetworkError error) {
        if (_head > 0 && _head * 2 >= _events.size()) {
            // Consumed events at the front: reuse their room (their buffers were taken already).
            _events.erase(_events.begin(), _events.begin() + static_cast<std::ptrdiff_t>(_head));
            _head = 0;
        }
        TransportEvent& event = _events.emplace_back();
        event.Type = type;
        event.Connection = connection;
        event.Error = error;
        return event;
    }

    void Recycle(std::vector<std::uint8_t>& buffer) {
        if (buffer.capacity() > 0 && _spareBytes + buffer.capacity() <= MaxSpareBytes) {
            _spareBytes += buffer.capacity();
            buffer.clear();
            _spare.push_back(std::move(buffer));
        } else {
            std::vector<std::uint8_t>().swap(buffer);
        }
    }

    std::vector<TransportEvent> _events;
    std::size_t _head = 0;
    std::vector<std::vector<std::uint8_t>> _spare;
    std::size_t _spareBytes = 0;
};

struct LoopbackEndpoint {
    EventInbox Events;
    std::map<TransportConnectionId, Link> Links;
    TransportConnectionId NextId = 1;

    TransportConnectionId AddLink(const std::shared_ptr<LoopbackEndpoint>& remote, TransportConnectionId remoteId,
                                  std::string address) {
        TransportConnectionId id = NextId++;
        Links[id] = Link{remote, remoteId, std::move(address)};
        return id;
    }
};

} // namespace

struct LoopbackNetwork::Hub {
    std::map<std::uint16_t, std::weak_ptr<LoopbackEndpoint>> Listeners;
    std::uint16_t NextPort = 1;
    // Numbers the transports, which name their side of a connection.
    std::uint64_t NextTransport = 1;
};

namespace {

class LoopbackTransport final : public ITransport {
public:
    LoopbackTransport(std::shared_ptr<LoopbackNetwork::Hub> hub, ConnectionConfig config)
        : _hub(std::move(hub)), _config(std::move(config)),
          _address("loopback-" + std::to_string(_hub->NextTransport++)) {}

    ~LoopbackTransport() override {
        while (!_self->Links.empty()) {
            Disconnect(_self->Links.begin()->first);
        }
        if (_port != 0) {
            _hub->Listeners.erase(_port);
        }
    }

    const ConnectionConfig& Config() const override { return _config; }

    NetworkError Listen(std::uint16_t port) override {
        if (_port != 0) {
            return NetworkError::WrongOperation;
        }
        if (port == 0) {
            for (int tries = 0; tries < 0x10000 && port == 0; ++tries) {
                std::uint16_t candidate = _hub->NextPort++;
                if (candidate != 0 && !IsListening(candidate)) {
                    port = candidate;
                }
            }
            if (port == 0) {
                return NetworkError::NoResources;
            }
        } else if (IsListening(port)) {
            return NetworkError::AddressInUse;
        }
        _hub->Listeners[port] = _self;
        _port = port;
        return NetworkError::Ok;
    }

    std::uint16_t ListenPort() const override { return _port; }

    NetworkError Connect(std::string_view address, std::uint16_t port, TransportConnectionId& connection) override {
        auto it = _hub->Listeners.find(port);
        std::shared_ptr<LoopbackEndpoint> server = it == _hub->Listeners.end() ? nullptr : it->second.lock();
        if (!server) {
            return NetworkError::Refused;
        }
        if (server->Links.size() >= _config.MaxConnections) {
            return NetworkError::Full;
        }
        // The host's own client keeps its name on both sides; any other client is told apart by its transport.
        const bool hostClient = address == LocalClientAddress;
        TransportConnectionId serverId = server->AddLink(_self, 0, hostClient ? std::string(address) : _address);
        connection = _self->AddLink(server, serverId, std::string(address));
        server->Links[serverId].RemoteId = connection;
        server->Events.Push(TransportEventType::Connected, serverId, NetworkError::Ok);
        _self->Events.Push(TransportEventType::Connected, connection, NetworkError::Ok);
        return NetworkError::Ok;
    }

    NetworkError Send(TransportConnectionId connection, std::uint8_t channel,
                      std::span<const std::uint8_t> packet) override {
        NetworkError check = CheckOutgoingPacket(_config, channel, packet);
        if (check != NetworkError::Ok) {
            return check;
        }
        auto it = _self->Links.find(connection);
        if (it == _self->Links.end() || it->second.PeerGone) {
            return NetworkError::NotConnected;
        }
        std::shared_ptr<LoopbackEndpoint> remote = it->second.Remote.lock();
        if (!remote) {
            return NetworkError::NotConnected;
        }
        auto remoteLink = remote->Links.find(it->second.RemoteId);
        if (remoteLink == remote->Links.end()) {
            return NetworkError::NotConnected;
        }
        ++remoteLink->second.PacketsReceived;
        remote->Events.PushData(it->second.RemoteId, channel, packet);
        return NetworkError::Ok;
    }

    void Disconnect(TransportConnectionId connection) override {
        auto it = _self->Links.find(connection);
        if (it == _self->Links.end()) {
            return;
        }
        Link link = it->second;
        _self->Links.erase(it);
        if (std::shared_ptr<LoopbackEndpoint> remote = link.Remote.lock()) {
            auto remoteLink = remote->Links.find(link.RemoteId);
            if (remoteLink != remote->Links.end() && !remoteLink->second.PeerGone) {
                remoteLink->second.PeerGone = true;
                remote->Events.Push(TransportEventType::Disconnected, link.RemoteId, NetworkError::Ok);
            }
        }
    }

    bool Poll(TransportEvent& event) override {
        EventInbox& inbox = _self->Events;
        while (!inbox.Empty()) {
            const TransportEvent& next = inbox.Front();
            // Packets still queued for a connection this side has closed are dropped.
            if (next.Type == TransportEventType::Data && !_self->Links.contains(next.Connection)) {
                inbox.Drop();
                continue;
            }
            if (next.Type == TransportEventType::Disconnected) {
                _self->Links.erase(next.Connection);
            }
            inbox.PopInto(event);
            return true;
        }
        return false;
    }

    void Flush() override {}

    std::string Address(TransportConnectionId connection) const override {
        auto it = _self->Links.find(connection);
        return it == _self->Links.end() ? std::string() : it->second.Address;
    }

    // Packets are handed over at once: the round trip is known to be 0 for every connection it has.
    std::optional<int> RoundTripTime(TransportConnectionId connection) const override {
        return _self->Links.contains(connection) ? std::optional<int>(0) : std::nullopt;
    }

    int IncomingPacketCount(TransportConnectionId connection, NetworkError& error) const override {
        auto it = _self->Links.find(connection);
        if (it == _self->Links.end()) {
            error = NetworkError::NotConnected;
            return 0;
        }
        error = NetworkError::Ok;
        return it->second.PacketsReceived;
    }

private:
    bool IsListening(std::uint16_t port) const {
        auto it = _hub->Listeners.find(port);
        return it != _hub->Listeners.end() && !it->second.expired();
    }

    std::shared_ptr<LoopbackNetwork::Hub> _hub;
    ConnectionConfig _config;
    std::string _address;
    std::shared_ptr<LoopbackEndpoint> _self = std::make_shared<LoopbackEndpoint>();
    std::uint16_t _port = 0;
};

} // namespace

LoopbackNetwork::LoopbackNetwork() : _hub(std::make_shared<Hub>()) {}
LoopbackNetwork::~LoopbackNetwork() = default;

std::unique_ptr<ITransport> LoopbackNetwork::CreateTransport(ConnectionConfig config) {
    return std::make_unique<LoopbackTransport>(_hub, std::move(config));
}

} // namespace Engine
