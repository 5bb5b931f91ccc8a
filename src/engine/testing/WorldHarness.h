#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/transport/LoopbackTransport.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/transport/SimulatedTransport.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Testing {

// One peer of a WorldHarness: its own world, with its own physics and navigation worlds, and its end of the
// network: a server, a remote client, or a local host (a server and its own client sharing one world).
class Peer {
public:
    enum class Role : std::uint8_t { Server, Client, Host };

    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    ~Peer();

    const std::string& Name() const { return _name; }
    Role GetRole() const { return _role; }
    World& GetWorld() { return *_world; }
    PhysicsWorld* Physics() { return _physics.get(); }
    NavigationWorld* Navigation() { return _navigation.get(); }
    // The server of a server or host peer; null for a client.
    NetworkServer* Server() { return _server.get(); }
    // The client of a client peer, or the host's own client; null for a server.
    NetworkClient* Client() { return _client.get(); }

    // Runs the call inside the peer's world and gives its result.
    template <class F> decltype(auto) Run(F&& call) { return _world->Run(std::forward<F>(call)); }
    template <class T> T* Find(bool includeInactive = false) {
        return Run([includeInactive] { return Object::FindObjectOfType<T>(includeInactive); });
    }
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) {
        return Run([includeInactive] { return Object::FindObjectsOfType<T>(includeInactive); });
    }
    // This peer's copy of the networked object: the server's own on a server or host.
    GameObject* FindNetObject(std::uint32_t netId) const;
    template <class T> T* FindNetObject(std::uint32_t netId) const {
        GameObject* object = FindNetObject(netId);
        return object ? object->GetComponent<T>() : nullptr;
    }

private:
    friend class WorldHarness;
    Peer(std::string name, Role role, const std::shared_ptr<ManualClock>& clock, int seed, bool physics,
         bool navigation);

    std::string _name;
    Role _role;
    std::unique_ptr<World> _world;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<NavigationWorld> _navigation;
    std::unique_ptr<NetworkServer> _server;
    std::unique_ptr<NetworkClient> _client;
    std::uint16_t _port = 0;
};

// A match in one process for tests: a server world, client worlds and local hosts, all on one manual clock
// and joined by the loopback or the simulated network. Step advances the clock by one frame and runs one
// frame of every world in the order they were made; each world's peers poll their network at the start of
// its frame. Every world keeps its own objects, scenes, time, physics, navigation, random generator and
// statics, so what each peer sees can be checked on its own.
class WorldHarness {
public:
    enum class Network : std::uint8_t { Loopback, Simulated };

    struct Options {
        double FrameTime = 1.0 / 60.0;
        // The first server's port; each later server or host takes the next.
        std::uint16_t Port = 7777;
        // How remote clients reach their server; a host's own client is always on the loopback.
        Network Transport = Network::Loopback;
        NetworkSimulationSettings Simulation;
        std::uint32_t SimulationSeed = 1;
        // Every world's random generator starts from it.
        int Seed = 1;
        bool Physics = true;
        bool Navigation = false;
        // Runs inside each new world once its peers are made and before they connect: register the scenes,
        // object templates and the client's network templates there.
        std::function<void(Peer&)> SetUp;
        int MaxConnectFrames = 600;
    };

    WorldHarness();
    explicit WorldHarness(Options options);
    // Clients first, then servers: the peers end in the reverse order they were made.
    ~WorldHarness();
    WorldHarness(const WorldHarness&) = delete;
    WorldHarness& operator=(const WorldHarness&) = delete;

    // A world with a server listening on the next port.
    Peer& StartServer(std::string name = "server");
    // A world with a server listening on the next port and its own client, connected and ready.
    Peer& StartHost(std::string name = "host");
    // A world with a remote client of the server (the first one made when null): connected once this
    // returns and, unless told not, ready, so the server's objects arrive with the next frames. Named
    // "client N" by default.
    Peer& AddClient(std::string name = {}, Peer* server = nullptr, bool ready = true);

    void Step(int frames = 1);
    // Steps until the predicate holds (checked before each frame) or maxFrames ran; true when it held.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 600);

    const std::vector<std::unique_ptr<Peer>>& Peers() const { return _peers; }
    // The first server or host made.
    Peer& ServerPeer();
    ManualClock& Clock() { return *_clock; }
    const Options& GetOptions() const { return _options; }
    // Null unless the transport is the simulated network.
    SimulatedNetwork* Simulated() { return _simulated.get(); }

private:
    Peer& Add(std::string name, Peer::Role role);
    void Listen(Peer& peer);
    void SetUp(Peer& peer);

    Options _options;
    std::shared_ptr<ManualClock> _clock = std::make_shared<ManualClock>();
    LoopbackNetwork _loopback;
    std::unique_ptr<SimulatedNetwork> _simulated;
    std::vector<std::unique_ptr<Peer>> _peers;
    std::uint16_t _nextPort;
    int _clients = 0;
};

} // namespace Engine::Testing
