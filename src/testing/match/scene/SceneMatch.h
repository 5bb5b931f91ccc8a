#pragma once

// The battle scene in process: a dedicated server and human clients, each in its own world on its own
// manual clock, over the in-process loopback, the simulated network (its own manual clock stepped with the
// worlds, its random source seeded) or real UDP on 127.0.0.1. Every peer's transport is wrapped by a counting
// transport, so what a peer puts on the wire and takes from it can be read at any time; each peer's frames are timed in
// thread CPU time, so the server's cost can be told apart from the clients' in one process. An error line that
// tells of a fault in the scene's own assembly or built-in data (RefusedLines), logged while the match lives,
// fails the running test.

#include "app/DedicatedServer.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkManager.h"
#include "engine/time/Clock.h"
#include "engine/transport/LoopbackTransport.h"
#include "engine/transport/SimulatedTransport.h"
#include "match/session/GameSession.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class CountingTransport;
class UdpTransport;
} // namespace Engine

namespace VT {
class Application;
class Player;
namespace Gameplay::Model {
class AbilitiesBehaviour;
}
} // namespace VT

namespace VT::SceneMatchTest {

// In the current world: the avatar of the user, and the hand of an avatar (null when there is none).
Player* AvatarOf(const std::string& userId);
Gameplay::Model::AbilitiesBehaviour* HandOf(const Player* player);
// Switches the avatar's health regeneration off, so that the health a case sets holds while it reads it.
void StopRegeneration(Player& player);

struct ScenePeer {
    std::string Name;
    std::unique_ptr<Engine::World> World;
    // Whether the server or client started.
    bool Started = false;
    // The counting transport under the peer's newest connection, or null before it made one; it goes with
    // the connection, so read it only while the peer is connected (or listening).
    Engine::CountingTransport* Transport = nullptr;
    // The UDP transport under it, on real UDP only; the same lifetime.
    Engine::UdpTransport* Socket = nullptr;
    // Thread CPU time spent in the peer's frames.
    std::chrono::nanoseconds FrameTime{0};
    // A frozen peer's world is not stepped: a device that fell silent.
    bool Frozen = false;
    // Heap allocations made in the peer's frames, when the match has a counter of them.
    std::uint64_t FrameAllocations = 0;
};

class SceneMatch {
public:
    // Real UDP runs in real time: its caller paces the frames (a relay's Serve between them, say). The
    // simulated network runs on the frames, as the loopback does, with a reliability layer of its own between
    // the message layer and the datagrams: what the message layer hands it is what the transport counts.
    enum class Network : std::uint8_t { Loopback, Udp, Simulated };

    static constexpr double FrameSeconds = 0.1;
    // The starts of the error lines no scene may log: an avatar's model that cannot be built, a deck card
    // missing from its player's collection (a bot's deck is never checked), a sound without its event, a
    // mixing group the client's start-up did not enter.
    static constexpr std::array<std::string_view, 5> RefusedLines = {
        "[CharacterSkinBuilder]", "[AvatarsController] Card", "[Audio] Event not found", "[Audio] VCA not found",
        "GlobalAudioSettings: no mixing group"};
    static constexpr const char* ServerName = "server";

    // How a refused line fails the running test. Made in the test program, not in this library: each shared
    // library that carried its own copy of the test framework would construct and free its globals again.
    using RefusedReport = void (*)(const std::string& line, int count);
    static void ReportRefused(const std::string& line, int count) {
        ADD_FAILURE() << "The scene logged (" << count << " times): " << line;
    }

    // Every world steps by frameSeconds of its manual clock per frame.
    explicit SceneMatch(double frameSeconds = FrameSeconds) : SceneMatch(frameSeconds, &ReportRefused) {}
    SceneMatch(double frameSeconds, RefusedReport report);
    virtual ~SceneMatch();
    SceneMatch(const SceneMatch&) = delete;
    SceneMatch& operator=(const SceneMatch&) = delete;

    // Each frame's seconds (FrameSeconds unless told) and the random seed of the worlds made from now on.
    void SetFrame(double seconds) { _frameSeconds = seconds; }
    void SetSeed(int seed) { _seed = seed; }
    double Frame() const { return _frameSeconds; }

    // A fresh world with the dedicated server's content registered. Unless it is named ServerName (a dedicated
    // server the test starts itself), it is someone's device (a client, or a local host the test starts itself):
    // the client's start-up has entered its mixing groups.
    ScenePeer& Make(const std::string& name);
    // The battle content the dedicated server's world registers from now on (the match's own unless set): the
    // program's, where it adds more than the match.
    void SetServerContent(DedicatedServer::BattleContent content) { _serverContent = std::move(content); }
    // The battle content every world made from now on registers (a server's own, where set, comes first): a
    // program's build that adds to the scene on every peer.
    void SetContent(DedicatedServer::BattleContent content) { _content = std::move(content); }
    // The dedicated server, started from its command line.
    ScenePeer& Server(const std::vector<std::string>& args, Network network = Network::Loopback);
    // A client with a profile of this user id and the built-in networking settings, connecting to the port.
    ScenePeer& Client(const std::string& userId, int port, Network network = Network::Loopback);
    // A local host as the client's start-up makes it on entering the battle scene: the scene, the user's profile
    // and the application over the match's loopback; the test starts it a few frames later. Null when the scene
    // does not load.
    Application* LocalHost(ScenePeer& host, const std::string& userId, const std::string& scene);
    // The transport for a peer's connection manager, counted into the peer.
    Engine::NetworkManager::TransportFactory Loopback(ScenePeer& peer);
    Engine::NetworkManager::TransportFactory Udp(ScenePeer& peer);
    // On the simulated network, the peer's datagrams coming from the address (the server's is 127.0.0.1, where
    // the clients connect).
    Engine::NetworkManager::TransportFactory Simulated(ScenePeer& peer, const std::string& address);
    // The simulated network's settings and seed, before its first transport is made.
    void SetSimulation(Engine::NetworkSimulationSettings settings, std::uint32_t seed) {
        _simulation = settings;
        _simulationSeed = seed;
    }
    // A UDP port of 127.0.0.1 that is free now (0 when none could be found).
    static int FreeUdpPort();

    // A count of heap allocations so far (a benchmark's replaced allocator: this thread's, as the frame's CPU
    // time is), read around each peer's frame.
    void CountAllocations(std::uint64_t (*allocations)()) { _allocations = allocations; }
    // One frame of every world, in turn; Observe sees each client after its frame.
    void Step(int frames);
    bool StepUntil(const std::function<bool()>& done, int frames);
    static GameSessionState StateOn(ScenePeer& peer);
    // The server's session adds the bots and starts the fight at once; true once it is in progress within
    // the frames.
    bool StartWithBots(ScenePeer& server, int bots, int frames = 600);

    const std::vector<std::unique_ptr<ScenePeer>>& Peers() const { return _peers; }
    // Frames stepped since the match was made.
    int Frames() const { return _frames; }

    // True once the client sees the fight and its avatar may attack, within the frames.
    bool UntilMayAttack(ScenePeer& client, int frames);
    // A dedicated server on the port whose players' decks hold the cards, and the clients of u1 and u2: true
    // once the fight runs, u1's hand is dealt and u1 may attack.
    bool StartDeckMatch(int port, const std::vector<std::string>& deck, ScenePeer*& server, ScenePeer*& first,
                        ScenePeer*& second);
    // The slot of the client's own hand that holds the card, as the client sees it; -1 when it is not in hand.
    static int SlotOf(ScenePeer& client, const std::string& card);
    // The client's player casts the card at the point through its own hand, with the mana for it; the server
    // first brings the card into the hand when the deal left it out. False when the card never reached the
    // client's hand or the hand refused the cast.
    bool CastFrom(ScenePeer& server, ScenePeer& client, const std::string& card, Engine::Vector3 target);

protected:
    virtual void Observe(ScenePeer&) {}
    // The in-process transport (loopback or simulated) a peer's connection runs on, before it is counted: a test
    // may put a reader of the raw traffic under a peer.
    virtual std::unique_ptr<Engine::ITransport> Wrap(ScenePeer&, std::unique_ptr<Engine::ITransport> transport) {
        return transport;
    }

private:
    // A fresh world with the dedicated server's content registered, and nothing more.
    ScenePeer& MakeWorld(const std::string& name);
    // One frame of the server's world, in a function of its own that a profiler can single out
    // (valgrind --tool=callgrind --toggle-collect='*SceneMatch::RunServerFrame*').
    [[gnu::noinline]] void RunServerFrame(ScenePeer& server);

    // The factory of a peer's transport on the network.
    Engine::NetworkManager::TransportFactory Factory(ScenePeer& peer, Network network);

    DedicatedServer::BattleContent _serverContent;
    DedicatedServer::BattleContent _content;
    Engine::LoopbackNetwork _network;
    // The simulated network and its clock, made with its first transport; the clock moves with every Step frame.
    std::shared_ptr<Engine::ManualClock> _simulationClock = std::make_shared<Engine::ManualClock>();
    std::unique_ptr<Engine::SimulatedNetwork> _simulated;
    Engine::NetworkSimulationSettings _simulation;
    std::uint32_t _simulationSeed = 1;
    std::vector<std::unique_ptr<ScenePeer>> _peers;
    int _frames = 0;
    double _frameSeconds = FrameSeconds;
    int _seed = 0;
    std::uint64_t (*_allocations)() = nullptr;
    int _logListener = -1;
    std::mutex _refusedMutex;
    // Each refused line logged, with how often.
    std::map<std::string, int> _refused;
    RefusedReport _report = nullptr;
};

} // namespace VT::SceneMatchTest
