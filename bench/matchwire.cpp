// The match through the battle scene with human clients: a dedicated server and clients in their own worlds
// on the manual clock, over the loopback under a counting transport, the places filled to ten with bots.
// Reports the server's CPU time per simulated second of the fight (ten players) and the bytes each client
// and the server put on the wire and took from it per second, over a fixed span of the fight after a
// warm-up; and the same figures over a whole match, from the clients' connecting to its game-over screens.
#include "testing/match/scene/SceneMatch.h"

#include "engine/core/Object.h"
#include "engine/transport/CountingTransport.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using VT::GameSession;
using VT::GameSessionState;
using VT::SceneMatchTest::SceneMatch;
using VT::SceneMatchTest::ScenePeer;

constexpr int Places = 10;
constexpr int Port = 9300;
constexpr int FramesPerSecond = 10;
constexpr int WarmUpFrames = 5 * FramesPerSecond;
constexpr int SpanFrames = 30 * FramesPerSecond;
constexpr int MaxFrames = 6000;

// Traffic and server time from one point of a match on.
struct Mark {
    int Frames = 0;
    std::chrono::nanoseconds ServerTime{0};
    std::vector<Engine::TransportTraffic> Sent;
    std::vector<Engine::TransportTraffic> Received;
};

Mark Take(const SceneMatch& match) {
    Mark mark;
    mark.Frames = match.Frames();
    for (const auto& peer : match.Peers()) {
        if (peer->Name == SceneMatch::ServerName) {
            mark.ServerTime = peer->FrameTime;
        }
        mark.Sent.push_back(peer->Transport ? peer->Transport->Sent() : Engine::TransportTraffic{});
        mark.Received.push_back(peer->Transport ? peer->Transport->Received() : Engine::TransportTraffic{});
    }
    return mark;
}

// The battle scene's modes hold six; the match is measured with ten. The modes are there once the server
// has loaded the scene.
bool OpenTenPlaces(SceneMatch& match, ScenePeer& server) {
    return match.StepUntil(
        [&] {
            return server.World->Run([] {
                const auto modes = Engine::Object::FindObjectsOfType<VT::GameMode>(true);
                for (VT::GameMode* mode : modes) {
                    mode->_maximumPlayerCount = Places;
                }
                return !modes.empty();
            });
        },
        100);
}

// The server and its clients connected, each client with its avatar, the rest of the places bots, the fight
// begun; null where the match did not get there.
std::unique_ptr<SceneMatch> BeginFight(int clients, int& players) {
    auto match = std::make_unique<SceneMatch>();
    ScenePeer& server = match->Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(Port)});
    if (!server.Started || !OpenTenPlaces(*match, server)) {
        return nullptr;
    }
    std::vector<ScenePeer*> humans;
    for (int i = 0; i < clients; ++i) {
        ScenePeer& client = match->Client("u" + std::to_string(i + 1), Port);
        if (!client.Started) {
            return nullptr;
        }
        humans.push_back(&client);
    }
    const bool joined = match->StepUntil(
        [&] {
            for (ScenePeer* human : humans) {
                if (!human->World->Run([] { return VT::Player::My() != nullptr; })) {
                    return false;
                }
            }
            return true;
        },
        600);
    if (!joined) {
        return nullptr;
    }
    players = server.World->Run([] {
        GameSession* session = GameSession::Instance();
        for (auto known = static_cast<int>(session->GetKnownPlayers().size()); known < Places; ++known) {
            session->SpawnBot(false, {}, Engine::Quaternion::identity, false);
        }
        session->IsForceStartGame = true;
        return static_cast<int>(session->GetKnownPlayers().size());
    });
    if (!match->StepUntil([&] { return SceneMatch::StateOn(server) == GameSessionState::InProgress; }, 600)) {
        return nullptr;
    }
    return match;
}

// Counters per simulated second between two marks: the server's CPU time, the mean bytes a client sent and
// received, and the server's bytes in total and per client.
void Report(benchmark::State& state, const Mark& from, const Mark& to, int clients) {
    const double seconds = static_cast<double>(to.Frames - from.Frames) / FramesPerSecond;
    const auto average = [&](double value) { return benchmark::Counter(value, benchmark::Counter::kAvgIterations); };
    state.counters["match_seconds"] = average(seconds);
    state.counters["server_cpu_ms_per_match_second"] =
        average(std::chrono::duration<double, std::milli>(to.ServerTime - from.ServerTime).count() / seconds);
    double clientSent = 0;
    double clientReceived = 0;
    // The server is the first peer; the clients follow.
    for (std::size_t peer = 1; peer < to.Sent.size(); ++peer) {
        clientSent += static_cast<double>(to.Sent[peer].Bytes - from.Sent[peer].Bytes);
        clientReceived += static_cast<double>(to.Received[peer].Bytes - from.Received[peer].Bytes);
    }
    const double serverSent = static_cast<double>(to.Sent[0].Bytes - from.Sent[0].Bytes);
    const double serverReceived = static_cast<double>(to.Received[0].Bytes - from.Received[0].Bytes);
    state.counters["client_sent_bytes_per_second"] = average(clientSent / clients / seconds);
    state.counters["client_received_bytes_per_second"] = average(clientReceived / clients / seconds);
    state.counters["server_sent_bytes_per_second"] = average(serverSent / seconds);
    state.counters["server_received_bytes_per_second"] = average(serverReceived / seconds);
    state.counters["server_sent_bytes_per_client_second"] = average(serverSent / clients / seconds);
}

// Plays one match per iteration from its fight on: play reports its figures, or returns why it could not.
template <class Play> void PlayMatches(benchmark::State& state, Play play) {
    const int clients = static_cast<int>(state.range(0));
    for (auto _ : state) {
        int players = 0;
        std::unique_ptr<SceneMatch> match = BeginFight(clients, players);
        const char* error =
            match ? play(*match, *match->Peers().front(), clients) : "the match did not reach its fight";
        if (error != nullptr) {
            state.SkipWithError(error);
            break;
        }
        state.counters["players"] = benchmark::Counter(players, benchmark::Counter::kAvgIterations);
        state.PauseTiming();
        match.reset();
        state.ResumeTiming();
    }
}

// A span of the fight after a warm-up; the span ends early if the fight does.
void BM_SceneMatchFight(benchmark::State& state) {
    PlayMatches(state, [&](SceneMatch& match, ScenePeer& server, int clients) -> const char* {
        match.Step(WarmUpFrames);
        const Mark from = Take(match);
        for (int frame = 0; frame < SpanFrames && SceneMatch::StateOn(server) == GameSessionState::InProgress;
             ++frame) {
            match.Step(1);
        }
        if (match.Frames() == from.Frames) {
            return "the fight ended within the warm-up";
        }
        Report(state, from, Take(match), clients);
        return nullptr;
    });
}
BENCHMARK(BM_SceneMatchFight)->Arg(2)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(1);

// A whole match: from the clients' connecting to its game-over screens, the last stage in which every
// client is still connected (and its transport still there to read).
void BM_SceneMatchWhole(benchmark::State& state) {
    PlayMatches(state, [&](SceneMatch& match, ScenePeer& server, int clients) -> const char* {
        if (!match.StepUntil([&] { return SceneMatch::StateOn(server) >= GameSessionState::Finished; }, MaxFrames)) {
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
BENCHMARK(BM_SceneMatchWhole)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
