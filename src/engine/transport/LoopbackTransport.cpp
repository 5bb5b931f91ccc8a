#include "engine/transport/LoopbackTransport.h"

#include <deque>
#include <map>
#include <optional>

namespace Engine {

namespace {

struct Endpoint;

struct Link {
    std::weak_ptr<Endpoint> Remote;
    TransportConnectionId RemoteId = 0;
    int PacketsReceived = 0;
    // The other side closed; this side drains what it sent first, then sees the disconnect.
    bool PeerGone = false;
};

struct Endpoint {
    std::deque<TransportEvent> Inbox;
    std::map<TransportConnectionId, Link> Links;
    TransportConnectionId NextId = 1;

    TransportConnectionId AddLink(const std::shared_ptr<Endpoint>& remote, TransportConnectionId remoteId) {
        TransportConnectionId id = NextId++;
        Links[id] = Link{remote, remoteId, 0};
        return id;
    }
};

} // namespace

struct LoopbackNetwork::Hub {
    std::map<std::uint16_t, std::weak_ptr<Endpoint>> Listeners;
    std::uint16_t NextPort = 1;
};

namespace {

class LoopbackTransport final : public ITransport {
public:
    LoopbackTransport(std::shared_ptr<LoopbackNetwork::Hub> hub, ConnectionConfig config)
        : _hub(std::move(hub)), _config(std::move(config)) {}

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

    NetworkError Connect(std::string_view, std::uint16_t port, TransportConnectionId& connection) override {
        auto it = _hub->Listeners.find(port);
        std::shared_ptr<Endpoint> server = it == _hub->Listeners.end() ? nullptr : it->second.lock();
        if (!server) {
            return NetworkError::Refused;
        }
        if (server->Links.size() >= _config.MaxConnections) {
            return NetworkError::NoResources;
        }
        TransportConnectionId serverId = server->AddLink(_self, 0);
        connection = _self->AddLink(server, serverId);
        server->Links[serverId].RemoteId = connection;
        server->Inbox.push_back(TransportEvent{TransportEventType::Connected, serverId, 0, {}, NetworkError::Ok});
        _self->Inbox.push_back(TransportEvent{TransportEventType::Connected, connection, 0, {}, NetworkError::Ok});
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
        std::shared_ptr<Endpoint> remote = it->second.Remote.lock();
        if (!remote) {
            return NetworkError::NotConnected;
        }
        auto remoteLink = remote->Links.find(it->second.RemoteId);
        if (remoteLink == remote->Links.end()) {
            return NetworkError::NotConnected;
        }
        ++remoteLink->second.PacketsReceived;
        remote->Inbox.push_back(TransportEvent{TransportEventType::Data, it->second.RemoteId, channel,
                                               std::vector<std::uint8_t>(packet.begin(), packet.end()),
                                               NetworkError::Ok});
        return NetworkError::Ok;
    }

    void Disconnect(TransportConnectionId connection) override {
        auto it = _self->Links.find(connection);
        if (it == _self->Links.end()) {
            return;
        }
        Link link = it->second;
        _self->Links.erase(it);
        if (std::shared_ptr<Endpoint> remote = link.Remote.lock()) {
            auto remoteLink = remote->Links.find(link.RemoteId);
            if (remoteLink != remote->Links.end() && !remoteLink->second.PeerGone) {
                remoteLink->second.PeerGone = true;
                remote->Inbox.push_back(
                    TransportEvent{TransportEventType::Disconnected, link.RemoteId, 0, {}, NetworkError::Ok});
            }
        }
    }

    bool Poll(TransportEvent& event) override {
        while (!_self->Inbox.empty()) {
            TransportEvent next = std::move(_self->Inbox.front());
            _self->Inbox.pop_front();
            // Packets still queued for a connection this side has closed are dropped.
            if (next.Type == TransportEventType::Data && !_self->Links.contains(next.Connection)) {
                continue;
            }
            if (next.Type == TransportEventType::Disconnected) {
                _self->Links.erase(next.Connection);
            }
            event = std::move(next);
            return true;
        }
        return false;
    }

    void Flush() override {}

    std::string Address(TransportConnectionId) const override { return "localClient"; }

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
    std::shared_ptr<Endpoint> _self = std::make_shared<Endpoint>();
    std::uint16_t _port = 0;
};

} // namespace

LoopbackNetwork::LoopbackNetwork() : _hub(std::make_shared<Hub>()) {}
LoopbackNetwork::~LoopbackNetwork() = default;

std::unique_ptr<ITransport> LoopbackNetwork::CreateTransport(ConnectionConfig config) {
    return std::make_unique<LoopbackTransport>(_hub, std::move(config));
}

} // namespace Engine
