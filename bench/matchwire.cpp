// The match through the battle scene with human clients: a dedicated server and clients in their own worlds
// on the manual clock at the dedicated server's 60 frames a second, the places the humans leave filled with bots.
// First, the server's cost as an operator pays it: over real UDP on 127.0.0.1, frames paced in real time, the
// battle scene's own six places (one human and five bots, three and three, six humans) and ten places (the modes
// opened to ten), the humans on scripted fingers (strokes of the movement stick and taps on their cards), so that
// every player moves, casts and fights; then the dedicated server alone over UDP, listening with no players; then
// the same over the in-process loopback, which is fast and shows the message layer alone.
// Reports the server's CPU time per simulated second of the fight and per frame, with the real-time matches one
// core could run and its heap allocations per frame; and the bytes each client and the server put on the wire and
// took from it per second, over a fixed span of the fight after a warm-up, and over a whole match, from the
// clients' connecting to its game-over screens. Over the loopback the bytes are those the message layer hands to
// the transport; over UDP they are also counted on the socket, ENet's and the IPv4 and UDP headers included, with
// the datagrams per second.
#include "testing/match/scene/SceneMatch.h"

#include "AllocationCounter.h"

#include "analytics/telemetry/ServerTelemetry.h"

#include "engine/core/Object.h"
#include "engine/core/RunLoop.h"
#include "engine/time/Clock.h"
#include "engine/transport/CountingTransport.h"
#include "engine/transport/UdpTransport.h"
#include "match/hud/controls/FingerScript.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using VT::GameSession;
using VT::GameSessionState;
using VT::SceneMatchTest::SceneMatch;
using VT::SceneMatchTest::ScenePeer;
using Network = SceneMatch::Network;

// What the battle scene's modes hold, and what the loopback's match is measured with.
constexpr int ScenePlaces = 6;
constexpr int LoopbackPlaces = 10;
constexpr int Port = 9300;
constexpr int FramesPerSecond = 60; // DedicatedServer::FrameRate
constexpr int WarmUpFrames = 5 * FramesPerSecond;
constexpr int SpanFrames = 30 * FramesPerSecond;
constexpr int UdpSpanFrames = 20 * FramesPerSecond;
constexpr int MaxFrames = 600 * FramesPerSecond;

// Traffic and server time from one point of a match on.
struct Mark {
    int Frames = 0;
    std::chrono::nanoseconds ServerTime{0};
    std::uint64_t ServerAllocations = 0;
    std::vector<Engine::TransportTraffic> Sent;
    std::vector<Engine::TransportTraffic> Received;
    std::vector<Engine::TransportTraffic> SocketSent; // empty over the loopback
    std::vector<Engine::TransportTraffic> SocketReceived;
};

Mark Take(const SceneMatch& match) {
    Mark mark;
    mark.Frames = match.Frames();
    for (const auto& peer : match.Peers()) {
        if (peer->Name == SceneMatch::ServerName) {
            mark.ServerTime = peer->FrameTime;
            mark.ServerAllocations = peer->FrameAllocations;
        }
        mark.Sent.push_back(peer->Transport ? peer->Transport->Sent() : Engine::TransportTraffic{});
        mark.Received.push_back(peer->Transport ? peer->Transport->Received() : Engine::TransportTraffic{});
        if (peer->Socket) {
            mark.SocketSent.push_back(peer->Socket->SocketSent());
            mark.SocketReceived.push_back(peer->Socket->SocketReceived());
        }
    }
    return mark;
}

// Frames of a match over real UDP keep to real time: ENet's acknowledgements, resends and keep-alives run on it.
class PacedMatch : public SceneMatch {
public:
    explicit PacedMatch(Network network) : SceneMatch(1.0 / FramesPerSecond), _network(network) {
        // The server's battle content as the executable gives it, its telemetry included.
        SetServerContent(VT::MatchTelemetry::BuildBattleScene);
        // The server's frames run on this thread, among the clients': the transports' threads and the clients'
        // own frames stay out of its count.
        CountAllocations(&Bench::ThreadAllocations);
    }
    Network network() const { return _network; }
    // Puts scripted fingers on every client from the next frame on.
    void PlayOnFingers() {
        for (const auto& peer : Peers()) {
            if (peer->Name != SceneMatch::ServerName) {
                _fingers.push_back({peer.get(), {}});
            }
        }
    }
    // What the fingers did in all, summed over the clients: metres walked and cards tapped.
    std::pair<double, int> Played() const {
        std::pair<double, int> played{0.0, 0};
        for (const auto& [peer, script] : _fingers) {
            played.first += script.Walked();
            played.second += script.Taps();
        }
        return played;
    }
    // The fingers' touches for the next frame, in each client's world.
    void Touch() {
        for (auto& [peer, script] : _fingers) {
            peer->World->Run([&script] { script.Play(); });
        }
    }
    void Pace() {
        if (_serverPace) {
            _serverPace->Next(FramesPerSecond, [] { return false; });
        } else if (_network == Network::Udp) {
            std::this_thread::sleep_until(_start + std::chrono::duration<double>(Frames() / double(FramesPerSecond)));
        }
    }
    // From now on, the frames keep the dedicated server's own pace, which waits in its socket (the worlds' manual
    // clocks already give each frame the time it was due).
    void PaceAsServer(std::shared_ptr<Engine::IFrameWait> socket) {
        _serverPace.emplace(_clock, std::make_shared<Engine::ThreadSleeper>(), std::move(socket));
    }

private:
    Network _network;
    std::vector<std::pair<ScenePeer*, VT::Hud::FingerScript>> _fingers;
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
    Engine::RealClock _clock;
    std::optional<Engine::FramePace> _serverPace;
};

// Steps one frame at a time, in real time over UDP, until done.
bool Until(PacedMatch& match, const std::function<bool()>& done, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        if (done()) {
            return true;
        }
        match.Touch();
        match.Step(1);
        match.Pace();
    }
    return done();
}

// The places of every mode once the server has loaded the scene: the modes keep their own where that is the
// count asked for, else they are opened (or closed) to it. False when the scene did not load.
bool OpenPlaces(PacedMatch& match, ScenePeer& server, int places) {
    return Until(
        match,
        [&] {
            return server.World->Run([places] {
                const auto modes = Engine::Object::FindObjectsOfType<VT::GameMode>(true);
                for (VT::GameMode* mode : modes) {
                    if (mode->MaximumPlayerCount() != places) {
                        mode->_maximumPlayerCount = places;
                    }
                }
                return !modes.empty();
            });
        },
        FramesPerSecond * 10);
}

// A match to measure: its places, how many of them humans take (the rest are bots), the network, and whether
// the humans play on scripted fingers or stand idle.
struct MatchShape {
    int Places = ScenePlaces;
    int Humans = 1;
    Network Net = Network::Udp;
    bool Fingers = true;
};

// The server and its clients connected, each client with its avatar, the rest of the places bots, the fight
// begun; null where the match did not get there. players: the players the server knows then.
std::unique_ptr<PacedMatch> BeginFight(const MatchShape& shape, int& players) {
    auto match = std::make_unique<PacedMatch>(shape.Net);
    const int port = shape.Net == Network::Udp ? SceneMatch::FreeUdpPort() : Port;
    ScenePeer& server =
        match->Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(port)}, shape.Net);
    if (!server.Started || !OpenPlaces(*match, server, shape.Places)) {
        return nullptr;
    }
    std::vector<ScenePeer*> humans;
    for (int i = 0; i < shape.Humans; ++i) {
        ScenePeer& client = match->Client("u" + std::to_string(i + 1), port, shape.Net);
        if (!client.Started) {
            return nullptr;
        }
        humans.push_back(&client);
    }
    const bool joined = Until(
        *match,
        [&] {
            for (ScenePeer* human : humans) {
                if (!human->World->Run([] { return VT::Player::My() != nullptr; })) {
                    return false;
                }
            }
            return true;
        },
        FramesPerSecond * 60);
    if (!joined) {
        return nullptr;
    }
    players = server.World->Run([&] {
        GameSession* session = GameSession::Instance();
        for (auto known = static_cast<int>(session->GetKnownPlayers().size()); known < shape.Places; ++known) {
            session->SpawnBot(false, {}, Engine::Quaternion::identity, false);
        }
        session->IsForceStartGame = true;
        return static_cast<int>(session->GetKnownPlayers().size());
    });
    if (!Until(
            *match, [&] { return SceneMatch::StateOn(server) == GameSessionState::InProgress; },
            FramesPerSecond * 60)) {
        return nullptr;
    }
    if (shape.Fingers) {
        match->PlayOnFingers();
    }
    return match;
}

// Counters per simulated second between two marks: the server's CPU time (and per frame, with the real-time
// matches a core could run at that cost, and the heap allocations per frame),
// the mean bytes a client sent and received, the server's bytes in total and per client; over UDP also what went over
// the sockets: per client both ways, and the datagrams each way.
void Report(benchmark::State& state, const Mark& from, const Mark& to, int clients) {
    const int frames = to.Frames - from.Frames;
    const double seconds = static_cast<double>(frames) / FramesPerSecond;
    const auto average = [&](double value) { return benchmark::Counter(value, benchmark::Counter::kAvgIterations); };
    const double serverMs = std::chrono::duration<double, std::milli>(to.ServerTime - from.ServerTime).count();
    state.counters["match_seconds"] = average(seconds);
    state.counters["server_cpu_ms_per_match_second"] = average(serverMs / seconds);
    state.counters["server_cpu_us_per_tick"] = average(serverMs * 1000.0 / frames);
    state.counters["matches_per_core"] = average(1000.0 / (serverMs / seconds));
    state.counters["server_allocations_per_tick"] =
        average(static_cast<double>(to.ServerAllocations - from.ServerAllocations) / frames);
    const auto sum = [&](const std::vector<Engine::TransportTraffic>& a, const std::vector<Engine::TransportTraffic>& b,
                         auto field) {
        // The server is the first peer; the clients follow.
        double total = 0;
        for (std::size_t peer = 1; peer < a.size(); ++peer) {
            total += static_cast<double>(b[peer].*field - a[peer].*field);
        }
        return total;
    };
    constexpr auto bytes = &Engine::TransportTraffic::Bytes;
    constexpr auto packets = &Engine::TransportTraffic::Packets;
    const double serverSent = static_cast<double>(to.Sent[0].Bytes - from.Sent[0].Bytes);
    const double serverReceived = static_cast<double>(to.Received[0].Bytes - from.Received[0].Bytes);
    state.counters["client_sent_bytes_per_second"] = average(sum(from.Sent, to.Sent, bytes) / clients / seconds);
    state.counters["client_received_bytes_per_second"] =
        average(sum(from.Received, to.Received, bytes) / clients / seconds);
    state.counters["server_sent_bytes_per_second"] = average(serverSent / seconds);
    state.counters["server_received_bytes_per_second"] = average(serverReceived / seconds);
    state.counters["server_sent_bytes_per_client_second"] = average(serverSent / clients / seconds);
    if (to.SocketSent.empty()) {
        return;
    }
    const double sent = sum(from.SocketSent, to.SocketSent, bytes);
    const double received = sum(from.SocketReceived, to.SocketReceived, bytes);
    state.counters["socket_bytes_per_player_second"] = average((sent + received) / clients / seconds);
    state.counters["socket_client_sent_bytes_per_second"] = average(sent / clients / seconds);
    state.counters["socket_client_received_bytes_per_second"] = average(received / clients / seconds);
    state.counters["socket_client_sent_packets_per_second"] =
        average(sum(from.SocketSent, to.SocketSent, packets) / clients / seconds);
    state.counters["socket_client_received_packets_per_second"] =
        average(sum(from.SocketReceived, to.SocketReceived, packets) / clients / seconds);
}

// Plays one match of the shape per iteration from its fight on: play reports its figures, or returns why it could
// not.
template <class Play> void PlayMatches(benchmark::State& state, const MatchShape& shape, Play play) {
    for (auto _ : state) {
        int players = 0;
        std::unique_ptr<PacedMatch> match = BeginFight(shape, players);
        const char* error =
            match ? play(*match, *match->Peers().front(), shape.Humans) : "the match did not reach its fight";
        if (error != nullptr) {
            state.SkipWithError(error);
            break;
        }
        const int places =
            match->Peers().front()->World->Run([] { return GameSession::Instance()->MaximumPlayerCount(); });
        state.counters["places_per_match"] = benchmark::Counter(places, benchmark::Counter::kAvgIterations);
        state.counters["players"] = benchmark::Counter(players, benchmark::Counter::kAvgIterations);
        state.PauseTiming();
        match.reset();
        state.ResumeTiming();
    }
}

// A span of the fight after a warm-up, shorter over UDP (it runs in real time); the span ends early if the
// fight does. Reports the figures, or returns why it could not.
const char* MeasureFight(benchmark::State& state, PacedMatch& match, ScenePeer& server, int clients) {
    const auto over = [&] { return SceneMatch::StateOn(server) != GameSessionState::InProgress; };
    Until(match, over, WarmUpFrames);
    const Mark from = Take(match);
    const auto played = match.Played();
    Until(match, over, match.network() == Network::Udp ? UdpSpanFrames : SpanFrames);
    if (match.Frames() == from.Frames) {
        return "the fight ended within the warm-up";
    }
    const Mark to = Take(match);
    Report(state, from, to, clients);
    // What a human on fingers did, per second of the span: the proof that the players play.
    const double humanSeconds = clients * static_cast<double>(to.Frames - from.Frames) / FramesPerSecond;
    const auto average = [&](double value) { return benchmark::Counter(value, benchmark::Counter::kAvgIterations); };
    state.counters["human_metres_walked_per_second"] = average((match.Played().first - played.first) / humanSeconds);
    state.counters["human_card_taps_per_second"] = average((match.Played().second - played.second) / humanSeconds);
    return nullptr;
}

// The server's cost as an operator pays it: a fight over real UDP at the server's frame rate, every human on
// fingers. Arguments: the places (the scene's own six, or ten), the humans among them.
void BM_UdpMatchServer(benchmark::State& state) {
    const MatchShape shape{.Places = static_cast<int>(state.range(0)), .Humans = static_cast<int>(state.range(1))};
    PlayMatches(state, shape, [&](PacedMatch& match, ScenePeer& server, int clients) {
        return MeasureFight(state, match, server, clients);
    });
}
// Registered first, so it runs and prints first.
BENCHMARK(BM_UdpMatchServer)
    ->ArgNames({"places", "humans"})
    ->Args({ScenePlaces, 1})
    ->Args({ScenePlaces, 3})
    ->Args({ScenePlaces, 6})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The dedicated server listening with no players: its battle scene loaded, the session waiting for its first
// player. Over a span after a warm-up, per tick: its frames' CPU time and heap allocations, as in the fights, and
// the whole process's CPU time. Argument: the network; over UDP the frames keep the server's own pace, which lets up to a second of
// them fall due in its quiet socket and runs them together.
void BM_DedicatedServerIdle(benchmark::State& state) {
    const auto network = static_cast<Network>(state.range(0));
    for (auto _ : state) {
        PacedMatch match(network);
        const int port = network == Network::Udp ? SceneMatch::FreeUdpPort() : Port;
        ScenePeer& server =
            match.Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(port)}, network);
        if (!server.Started || !OpenPlaces(match, server, ScenePlaces)) {
            state.SkipWithError("the server did not load its battle scene");
            break;
        }
        if (server.Socket != nullptr) {
            match.PaceAsServer(server.Socket->FrameWait());
        }
        Until(
            match, [] { return false; }, WarmUpFrames);
        const Mark from = Take(match);
        const std::chrono::nanoseconds processFrom = Engine::ProcessCpuTime();
        Until(
            match, [] { return false; }, network == Network::Udp ? UdpSpanFrames : SpanFrames);
        const std::chrono::nanoseconds processTo = Engine::ProcessCpuTime();
        const Mark to = Take(match);
        const int frames = to.Frames - from.Frames;
        const double serverMs = std::chrono::duration<double, std::milli>(to.ServerTime - from.ServerTime).count();
        const double processMs = std::chrono::duration<double, std::milli>(processTo - processFrom).count();
        const auto average = [&](double value) {
            return benchmark::Counter(value, benchmark::Counter::kAvgIterations);
        };
        // With no client in the process, all of its threads' time is the server's: the frames, the waits in its
        // socket and the wake-ups after them, the transport's and the HTTP client's threads, as an operator pays.
        state.counters["server_process_cpu_us_per_tick"] = average(processMs * 1000.0 / frames);
        state.counters["server_cpu_us_per_tick"] = average(serverMs * 1000.0 / frames);
        state.counters["server_allocations_per_tick"] =
            average(static_cast<double>(to.ServerAllocations - from.ServerAllocations) / frames);
    }
}

constexpr auto Loopback = static_cast<std::int64_t>(Network::Loopback);
constexpr auto Udp = static_cast<std::int64_t>(Network::Udp);

// Paced over UDP, after the fights over UDP; over the loopback with the loopback's runs below.
BENCHMARK(BM_DedicatedServerIdle)->Arg(Udp)->Unit(benchmark::kMillisecond)->Iterations(1);

// The loopback's match with ten places. Arguments: the clients, the network (the loopback), the humans idle (0)
// or on scripted fingers (1).
MatchShape LoopbackShape(const benchmark::State& state) {
    return {.Places = LoopbackPlaces,
            .Humans = static_cast<int>(state.range(0)),
            .Net = static_cast<Network>(state.range(1)),
            .Fingers = state.range(2) != 0};
}

void BM_SceneMatchFight(benchmark::State& state) {
    PlayMatches(state, LoopbackShape(state), [&](PacedMatch& match, ScenePeer& server, int clients) {
        return MeasureFight(state, match, server, clients);
    });
}
BENCHMARK(BM_SceneMatchFight)
    ->Args({2, Loopback, 0})
    ->Args({9, Loopback, 0})
    ->Args({9, Loopback, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_DedicatedServerIdle)->Arg(Loopback)->Unit(benchmark::kMillisecond)->Iterations(1);

// A whole match over the loopback with ten places: from the clients' connecting to its game-over screens, the
// last stage in which every client is still connected (and its transport still there to read).
void BM_SceneMatchWhole(benchmark::State& state) {
    PlayMatches(state, LoopbackShape(state), [&](PacedMatch& match, ScenePeer& server, int clients) -> const char* {
        if (!Until(
                match, [&] { return SceneMatch::StateOn(server) >= GameSessionState::Finished; }, MaxFrames)) {
            return "the match did not finish";
        }
        // The counts began with each peer's transport, before the first frame.
        const std::size_t peers = match.Peers().size();
        Report(state,
               Mark{.Sent = std::vector<Engine::TransportTraffic>(peers),
                    .Received = std::vector<Engine::TransportTraffic>(peers)},
               Take(match), clients);
        return nullptr;
    });
}
BENCHMARK(BM_SceneMatchWhole)->Args({2, Loopback, 0})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
