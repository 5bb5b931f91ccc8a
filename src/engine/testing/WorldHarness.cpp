#include "engine/testing/WorldHarness.h"

#include "engine/log/Log.h"
#include "engine/net/NetworkManager.h"
#include "engine/time/PlayerLoop.h"

namespace Engine::Testing {

Peer::Peer(std::string name, Role role, const std::shared_ptr<ManualClock>& clock, int seed, bool physics,
           bool navigation)
    : _name(std::move(name)), _role(role), _world(std::make_unique<World>(clock, _name, seed)) {
    World::Scope scope(*_world);
    if (physics) {
        _physics = std::make_unique<PhysicsWorld>(_world->Loop());
    }
    if (navigation) {
        _navigation = std::make_unique<NavigationWorld>(_world->Loop());
    }
    if (role != Role::Client) {
        _server = std::make_unique<NetworkServer>();
    }
    if (role != Role::Server) {
        _client = std::make_unique<NetworkClient>();
    }
    // The peers poll at the start of the frame, where a connection manager would.
    _world->Loop().AddSystem(
        PlayerLoopPhase::Input,
        [this] {
            if (_server) {
                _server->Update();
            }
            if (_client) {
                _client->Update();
            }
        },
        NetworkManager::UpdateOrder);
}

Peer::~Peer() {
    // The network ends first, while the world its objects live in is still there.
    _client.reset();
    _server.reset();
    _navigation.reset();
    _physics.reset();
    _world.reset();
}

GameObject* Peer::FindNetObject(std::uint32_t netId) const {
    if (_server) {
        return _server->FindLocalObject(netId);
    }
    return _client ? _client->FindLocalObject(netId) : nullptr;
}

WorldHarness::WorldHarness() : WorldHarness(Options{}) {}

WorldHarness::WorldHarness(Options options) : _options(std::move(options)), _nextPort(_options.Port) {
    if (_options.Transport == Network::Simulated) {
        _simulated = std::make_unique<SimulatedNetwork>(_clock, _options.Simulation, _options.SimulationSeed);
    }
}

WorldHarness::~WorldHarness() {
    while (!_peers.empty()) {
        _peers.pop_back();
    }
}

Peer& WorldHarness::Add(std::string name, Peer::Role role) {
    _peers.push_back(std::unique_ptr<Peer>(
        new Peer(std::move(name), role, _clock, _options.Seed, _options.Physics, _options.Navigation)));
    return *_peers.back();
}

void WorldHarness::SetUp(Peer& peer) {
    if (_options.SetUp) {
        peer.Run([&] { _options.SetUp(peer); });
    }
}

void WorldHarness::Listen(Peer& peer) {
    peer._port = _nextPort++;
    if (peer._server->Listen(_loopback.CreateTransport(), peer._port) != NetworkError::Ok) {
        Log::Error("WorldHarness: " + peer.Name() + " cannot listen on the loopback");
    }
    if (_simulated && peer._server->Listen(_simulated->CreateTransport(peer.Name()), peer._port) != NetworkError::Ok) {
        Log::Error("WorldHarness: " + peer.Name() + " cannot listen on the simulated network");
    }
}

Peer& WorldHarness::StartServer(std::string name) {
    Peer& peer = Add(std::move(name), Peer::Role::Server);
    SetUp(peer);
    Listen(peer);
    return peer;
}

Peer& WorldHarness::StartHost(std::string name) {
    Peer& peer = Add(std::move(name), Peer::Role::Host);
    SetUp(peer);
    Listen(peer);
    if (peer._client->ConnectLocal(*peer._server, _loopback.CreateTransport(), peer._port) != NetworkError::Ok ||
        !StepUntil([&] { return peer._client->IsConnected(); }, _options.MaxConnectFrames)) {
        Log::Error("WorldHarness: the host's own client of " + peer.Name() + " did not connect");
        return peer;
    }
    peer._client->Ready();
    return peer;
}

Peer& WorldHarness::AddClient(std::string name, Peer* server, bool ready) {
    if (!server) {
        server = &ServerPeer();
    }
    ++_clients;
    Peer& peer = Add(name.empty() ? "client " + std::to_string(_clients) : std::move(name), Peer::Role::Client);
    SetUp(peer);
    std::unique_ptr<ITransport> transport =
        _simulated ? _simulated->CreateTransport(peer.Name()) : _loopback.CreateTransport();
    const std::string address = _simulated ? server->Name() : "localhost";
    if (peer._client->Connect(std::move(transport), address, server->_port) != NetworkError::Ok ||
        !StepUntil([&] { return peer._client->IsConnected(); }, _options.MaxConnectFrames)) {
        Log::Error("WorldHarness: " + peer.Name() + " did not connect to " + server->Name());
        return peer;
    }
    if (ready) {
        peer._client->Ready();
    }
    return peer;
}

void WorldHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        _clock->Advance(_options.FrameTime);
        for (std::size_t p = 0; p < _peers.size(); ++p) {
            _peers[p]->_world->RunFrame();
        }
    }
}

bool WorldHarness::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) {
            return true;
        }
        Step(1);
    }
    return predicate();
}

Peer& WorldHarness::ServerPeer() {
    for (const auto& peer : _peers) {
        if (peer->_server) {
            return *peer;
        }
    }
    Log::Error("WorldHarness: no server was started; starting one");
    return StartServer();
}

} // namespace Engine::Testing
