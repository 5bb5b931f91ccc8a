// What the dedicated server costs, held by counts that are exact for a seed, never by time: a seeded match of the
// battle scene's six places (one human client on scripted fingers, five bots) on the simulated network, the server
// started from its command line as the executable starts it. Over a fixed span of the fight after a warm-up, the
// bytes per player-second the message layer hands the transport each way stay within the budget, and the server's
// ticks make no heap allocation (counted on the server's thread through AddressSanitizer's allocator hooks, in
// the sanitized tree CI tests). A new stream, a dearer one or an allocation each frame fails here, where it is
// made. A fight of ten places, the modes opened to them, holds its allocations to a budget that counts its new
// objects alone. The same seed replays the same bytes, packet for packet.
#include "testing/match/scene/SceneMatch.h"

#include "analytics/hub/Analytics.h"
#include "analytics/hub/AnalyticsServices.h"
#include "analytics/hub/KStatsClient.h"
#include "analytics/telemetry/ServerTelemetry.h"

#include "engine/core/Object.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClass.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/WorldNetwork.h"
#include "engine/transport/CountingTransport.h"
#include "engine/transport/Transport.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/hud/controls/FingerScript.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "testing/analytics/LoopbackCollector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VT_GUARD_COUNTS_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VT_GUARD_COUNTS_ALLOCATIONS 1
#endif
#endif
#ifdef VT_GUARD_COUNTS_ALLOCATIONS
// AddressSanitizer's own interface (<sanitizer/allocator_interface.h>, which GCC does not install): the hooks run
// on every allocation and release of its allocator, operator new's and the C libraries' alike.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace VT {
namespace {

using SceneMatchTest::SceneMatch;
using SceneMatchTest::ScenePeer;
using Testing::LoopbackCollector;

// Bytes per player-second at the message layer: what the server sends each client (download) and what each
// client sends the server (upload).
struct PlayerTraffic {
    double Download = 0;
    double Upload = 0;
};

// Today's figures for the seed, exactly: any growth fails the guard. A change that makes the match cheaper lowers
// them to its own figures, which the guard prints.
constexpr PlayerTraffic TrafficBudget{.Download = 1922.5, .Upload = 1104.4};

constexpr int GuardSeed = 126;
constexpr int GuardPort = 9420;
constexpr int GuardPlaces = 6;
constexpr int GuardHumans = 1;
constexpr double GuardFrameSeconds = 1.0 / 60; // the dedicated server's frame rate
constexpr int GuardWarmUpFrames = 5 * 60;
constexpr int GuardSpanFrames = 10 * 60;
constexpr double GuardPlayerSeconds = GuardHumans * GuardSpanFrames * GuardFrameSeconds;

#ifdef VT_GUARD_COUNTS_ALLOCATIONS
// Static TLS of the test program: reading it in the hook never allocates.
thread_local std::uint64_t guardThreadAllocations = 0;
thread_local int guardUncounted = 0;
void CountGuardAllocation(const volatile void*, std::size_t) {
    if (guardUncounted == 0) {
        ++guardThreadAllocations;
    }
}
void IgnoreGuardFree(const volatile void*) {}
std::uint64_t GuardThreadAllocations() {
    return guardThreadAllocations;
}
#endif

// While it lives, the calling thread's allocations are not counted: those of the simulated network, which
// stands in for the server's socket and keeps a copy of every datagram on its way.
class UncountedScope {
public:
#ifdef VT_GUARD_COUNTS_ALLOCATIONS
    UncountedScope() {
        ++guardUncounted;
    }
    ~UncountedScope() {
        --guardUncounted;
    }
#else
    // User-provided, so that a scope without hooks is still a used variable where it stands.
    UncountedScope() {}
    ~UncountedScope() {}
#endif
    UncountedScope(const UncountedScope&) = delete;
    UncountedScope& operator=(const UncountedScope&) = delete;
};

// The heap allocations the calling thread makes from now on, or nothing in a build whose allocator has no hooks.
std::uint64_t (*GuardAllocationCounter())() {
#ifdef VT_GUARD_COUNTS_ALLOCATIONS
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(&CountGuardAllocation, &IgnoreGuardFree) != 0;
    return installed ? &GuardThreadAllocations : nullptr;
#else
    return nullptr;
#endif
}

// FNV-1a over a packet's channel and bytes, into a running digest.
void Fold(std::uint64_t& digest, std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    const auto fold = [&](std::uint8_t byte) {
        digest ^= byte;
        digest *= 1099511628211ULL;
    };
    fold(channel);
    for (std::uint8_t byte : bytes) {
        fold(byte);
    }
}

// The bytes the server sent, frame headers included, by message type and channel, calls also by operation id and
// name, updates by variable (their ids and masks apart): what a download that grew is made of.
using DownloadKinds = std::map<std::string, std::uint64_t>;

Engine::NetworkIdentity* FindServerIdentity(std::uint32_t netId) {
    const auto peers = Engine::Detail::WorldPeers::Current();
    for (Engine::NetworkServer* server : peers->Servers) {
        if (Engine::NetworkIdentity* identity = server->FindIdentity(netId)) {
            return identity;
        }
    }
    return nullptr;
}

// An update's variables, each counted under its class and name ("var Class.Name"); the ids and masks are left to
// the caller's kind. False where the object is not the server's (nothing counted).
bool CountUpdateParts(DownloadKinds& kinds, Engine::NetworkReader& reader, std::uint8_t channel) {
    const std::size_t start = reader.Position();
    Engine::NetworkIdentity* identity = FindServerIdentity(reader.ReadPackedUInt32());
    if (identity == nullptr) {
        return false;
    }
    std::vector<Engine::NetworkBehaviour*> behaviours;
    for (Engine::NetworkBehaviour* behaviour : identity->NetworkBehaviours()) {
        behaviours.push_back(behaviour);
    }
    std::size_t values = 0;
    const std::uint32_t count = reader.ReadPackedUInt32();
    for (std::uint32_t part = 0; part < count && reader.Ok(); ++part) {
        const std::uint32_t index = reader.ReadPackedUInt32();
        if (index >= behaviours.size()) {
            return false;
        }
        for (const Engine::NetworkClass* level : behaviours[index]->GetNetworkClass().Chain()) {
            if (!level->HasSyncVars()) {
                continue;
            }
            const std::uint32_t mask = reader.ReadPackedUInt32();
            for (const Engine::NetworkSyncVarEntry& entry : level->SyncVars()) {
                if (mask & (1u << entry.Bit)) {
                    const std::size_t before = reader.Position();
                    entry.Skip(reader);
                    kinds["var channel " + std::to_string(channel) + " " + level->Name() + "." + entry.Name] +=
                        reader.Position() - before;
                    values += reader.Position() - before;
                }
            }
        }
    }
    kinds["type 8 channel " + std::to_string(channel) + " (ids and masks)"] += reader.Position() - start - values;
    return true;
}

void CountKinds(DownloadKinds& kinds, std::uint8_t channel, std::span<const std::uint8_t> frames) {
    std::size_t offset = 0;
    Engine::FrameHeader header;
    while (offset < frames.size() &&
           Engine::ReadFrameHeader(frames.subspan(offset), header) == Engine::ReadError::None) {
        const std::uint16_t type = header.MessageType;
        const std::size_t size = std::min(header.Size + header.Length, frames.size() - offset);
        std::ostringstream kind;
        kind << "type " << type << " channel " << static_cast<int>(channel);
        Engine::NetworkReader reader(frames.subspan(offset + header.Size, size - header.Size),
                                     Engine::NetworkReader::Floats::Any);
        if (type == Engine::MessageTypes::Rpc) {
            const std::uint32_t id = reader.ReadOperationId();
            const std::uint32_t netId = reader.ReadPackedUInt32();
            kind << " call 0x" << std::hex << std::setw(8) << std::setfill('0') << id;
            if (const Engine::NetworkIdentity* identity = FindServerIdentity(netId)) {
                Engine::NetworkBehaviour* target = nullptr;
                if (const Engine::NetworkOperation* operation = identity->FindOperation(id, target)) {
                    kind << " " << operation->Class->Name() << "." << operation->Name;
                }
            }
        }
        if (type == Engine::MessageTypes::UpdateVars && CountUpdateParts(kinds, reader, channel)) {
            kind << " (ids and masks)";
            kinds[kind.str()] += header.Size;
        } else {
            kinds[kind.str()] += size;
        }
        offset += size;
    }
}

// "  type 1002 channel 1: 9000 B per player-second", the largest first.
std::string DescribeKinds(const DownloadKinds& kinds, double playerSeconds) {
    std::vector<std::pair<std::uint64_t, std::string>> largest;
    for (const auto& [kind, bytes] : kinds) {
        largest.emplace_back(bytes, kind);
    }
    std::sort(largest.begin(), largest.end(), std::greater<>());
    std::ostringstream text;
    text.precision(6);
    for (const auto& [bytes, kind] : largest) {
        text << "  " << kind << ": " << static_cast<double>(bytes) / playerSeconds << " B per player-second\n";
    }
    return text.str();
}

// A peer's transport that folds every packet the message layer sends into the peer's digest (the server's and the
// client's together cover both ways), and counts what the server sends by kind while asked to; everything is
// forwarded unchanged, and what the simulated network allocates meanwhile is not counted.
class DigestTransport final : public Engine::ITransport {
public:
    DigestTransport(std::unique_ptr<Engine::ITransport> inner, std::uint64_t& digest, DownloadKinds* kinds,
                    const bool& counting)
        : _inner(std::move(inner)), _digest(digest), _kinds(kinds), _counting(counting) {}

    const Engine::ConnectionConfig& Config() const override { return _inner->Config(); }
    Engine::NetworkError Listen(std::uint16_t port) override {
        UncountedScope uncounted;
        return _inner->Listen(port);
    }
    std::uint16_t ListenPort() const override { return _inner->ListenPort(); }
    Engine::NetworkError Connect(std::string_view address, std::uint16_t port,
                                 Engine::TransportConnectionId& connection) override {
        UncountedScope uncounted;
        return _inner->Connect(address, port, connection);
    }
    Engine::NetworkError Send(Engine::TransportConnectionId connection, std::uint8_t channel,
                              std::span<const std::uint8_t> packet) override {
        Fold(_digest, channel, packet);
        UncountedScope uncounted;
        Count(channel, packet);
        return _inner->Send(connection, channel, packet);
    }
    Engine::NetworkError SendFrames(Engine::TransportConnectionId connection, std::uint8_t channel,
                                    std::span<const std::uint8_t> frames) override {
        Fold(_digest, channel, frames);
        UncountedScope uncounted;
        Count(channel, frames);
        return _inner->SendFrames(connection, channel, frames);
    }
    void Disconnect(Engine::TransportConnectionId connection) override {
        UncountedScope uncounted;
        _inner->Disconnect(connection);
    }
    void DisconnectWithReason(Engine::TransportConnectionId connection, Engine::NetworkError reason) override {
        UncountedScope uncounted;
        _inner->DisconnectWithReason(connection, reason);
    }
    bool Poll(Engine::TransportEvent& event) override {
        UncountedScope uncounted;
        return _inner->Poll(event);
    }
    void Flush() override {
        UncountedScope uncounted;
        _inner->Flush();
    }
    std::string Address(Engine::TransportConnectionId connection) const override { return _inner->Address(connection); }
    std::optional<int> RoundTripTime(Engine::TransportConnectionId connection) const override {
        return _inner->RoundTripTime(connection);
    }
    int IncomingPacketCount(Engine::TransportConnectionId connection, Engine::NetworkError& error) const override {
        return _inner->IncomingPacketCount(connection, error);
    }

private:
    void Count(std::uint8_t channel, std::span<const std::uint8_t> frames) {
        if (_kinds != nullptr && _counting) {
            CountKinds(*_kinds, channel, frames);
        }
    }

    std::unique_ptr<Engine::ITransport> _inner;
    std::uint64_t& _digest;
    DownloadKinds* _kinds;
    const bool& _counting;
};

// What one seeded match came to.
struct GuardFigures {
    // Why the match did not get to the end of its span; empty when it did.
    std::string Error;
    // Over the span: the human's traffic both ways and the server's allocations (none without a counter).
    Engine::TransportTraffic Download;
    Engine::TransportTraffic Upload;
    std::optional<std::uint64_t> ServerAllocations;
    // Over the span: what the server sent, by kind (to the one human: the bots have no connection).
    DownloadKinds ServerSent;
    // Over the whole match: each peer's digest of what it sent.
    std::map<std::string, std::uint64_t> Digests;

    PlayerTraffic PerPlayerSecond() const {
        return {static_cast<double>(Download.Bytes) / GuardPlayerSeconds,
                static_cast<double>(Upload.Bytes) / GuardPlayerSeconds};
    }
};

// Whether the server's telemetry is uploading a round of its chunks.
bool TelemetryUploading(ScenePeer& server) {
    return server.World->Run([] {
        AnalyticsClasses::Analytics* hub = AnalyticsClasses::Analytics::Instance();
        AnalyticsClasses::KStats* sink = hub ? hub->CollectorSink() : nullptr;
        return sink != nullptr && sink->Client().IsSending();
    });
}

class GuardMatch : public SceneMatch {
public:
    // telemetry: the server's battle content as the executable gives it, its telemetry included; else the match's.
    explicit GuardMatch(bool telemetry = true) : SceneMatch(GuardFrameSeconds) {
        if (telemetry) {
            SetServerContent(MatchTelemetry::BuildBattleScene);
        }
        SetSeed(GuardSeed);
        SetSimulation({}, GuardSeed);
        CountAllocations(GuardAllocationCounter());
    }
    std::map<std::string, std::uint64_t> digests;
    DownloadKinds serverSent;
    bool countingKinds = false;

protected:
    std::unique_ptr<Engine::ITransport> Wrap(ScenePeer& peer, std::unique_ptr<Engine::ITransport> transport) override {
        return std::make_unique<DigestTransport>(std::move(transport), digests[peer.Name],
                                                 peer.Name == SceneMatch::ServerName ? &serverSent : nullptr,
                                                 countingKinds);
    }
};

// Steps the match with the human's fingers on the HUD until done, at most that many frames.
bool PlayUntil(GuardMatch& match, ScenePeer& human, Hud::FingerScript& fingers, const std::function<bool()>& done,
               int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        if (done()) {
            return true;
        }
        human.World->Run([&] { fingers.Play(); });
        match.Step(1);
    }
    return done();
}

// The server started from its command line, its modes opened to that many places where the scene's own six are not
// asked for, the human's avatar come, the bots in the rest of the places and the fight begun; why not, where the
// match did not get there.
std::string BeginFight(GuardMatch& match, ScenePeer*& server, ScenePeer*& human, int openPlaces) {
    server = &match.Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(GuardPort)},
                           SceneMatch::Network::Simulated);
    if (!server->Started) {
        return "the server did not start";
    }
    // The scene's own places: the modes hold six.
    const auto places = [&] {
        return server->World->Run([] {
            const auto modes = Engine::Object::FindObjectsOfType<GameMode>(true);
            return modes.empty() ? 0 : modes.front()->MaximumPlayerCount();
        });
    };
    if (!match.StepUntil([&] { return places() != 0; }, 600) || places() != GuardPlaces) {
        return "the scene's modes hold " + std::to_string(places()) + " places, not six";
    }
    if (openPlaces != GuardPlaces) {
        server->World->Run([openPlaces] {
            for (GameMode* mode : Engine::Object::FindObjectsOfType<GameMode>(true)) {
                mode->_maximumPlayerCount = openPlaces;
            }
        });
    }
    human = &match.Client("u1", GuardPort, SceneMatch::Network::Simulated);
    if (!human->Started ||
        !match.StepUntil([&] { return human->World->Run([] { return Player::My() != nullptr; }); }, 1200)) {
        return "the human's avatar never came";
    }
    if (!match.StartWithBots(*server, openPlaces - GuardHumans)) {
        return "the fight did not begin";
    }
    return "";
}

bool FightOver(ScenePeer& server) {
    return SceneMatch::StateOn(server) != GameSessionState::InProgress;
}

// The fight begun and its warm-up played, with the human's fingers on the HUD where given; why not, where the
// match did not get there.
std::string BeginAndWarmUp(GuardMatch& match, ScenePeer*& server, ScenePeer*& human, Hud::FingerScript* fingers,
                           int places = GuardPlaces) {
    if (std::string error = BeginFight(match, server, human, places); !error.empty()) {
        return error;
    }
    const auto over = [&] { return FightOver(*server); };
    const bool ended = fingers != nullptr ? PlayUntil(match, *human, *fingers, over, GuardWarmUpFrames)
                                          : match.StepUntil(over, GuardWarmUpFrames);
    return ended ? "the fight ended within the warm-up" : "";
}

GuardFigures PlaySeededMatch() {
    GuardFigures figures;
    const LoopbackCollector collector;
    if (!collector.Started()) {
        figures.Error = "the collector did not start";
        return figures;
    }
    GuardMatch match;
    ScenePeer* serverPeer = nullptr;
    ScenePeer* humanPeer = nullptr;
    Hud::FingerScript fingers;
    if (figures.Error = BeginAndWarmUp(match, serverPeer, humanPeer, &fingers); !figures.Error.empty()) {
        return figures;
    }
    ScenePeer& server = *serverPeer;
    ScenePeer& human = *humanPeer;
    const auto over = [&] { return FightOver(server); };
    const Engine::TransportTraffic download = human.Transport->Received();
    const Engine::TransportTraffic upload = human.Transport->Sent();
    const std::uint64_t allocations = server.FrameAllocations;
    match.countingKinds = true;
    if (PlayUntil(match, human, fingers, over, GuardSpanFrames)) {
        figures.Error = "the fight ended within the span";
        return figures;
    }
    match.countingKinds = false;
    figures.ServerSent = match.serverSent;
    figures.Download = {human.Transport->Received().Packets - download.Packets,
                        human.Transport->Received().Bytes - download.Bytes};
    figures.Upload = {human.Transport->Sent().Packets - upload.Packets, human.Transport->Sent().Bytes - upload.Bytes};
    if (GuardAllocationCounter()) {
        figures.ServerAllocations = server.FrameAllocations - allocations;
    }
    figures.Digests = match.digests;
    return figures;
}

// The match's frames run faster than real time, and the collector answers in real time: while an upload is out,
// each frame first leaves it a moment, so that the answer comes within a few frames even on a busy machine (the
// second upload, 30 s after the first one's answer, must fall within the span).
void GiveTheCollectorTime() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The idle server's frames from its start: past its telemetry's first round.
constexpr int IdleFrames = 40 * 60;

// The longer fight with the human standing still, on the server's battle content as the executable gives it, its
// telemetry uploading to a collector on loopback every 30 s: past the first of the manaspheres' listed moments
// (30 s, met 5 s on), the first ring's fall and its glow's first blend (64 s), the bots' regeneration and zone
// ticks, the message layer's lists outgrowing their first room and two of the telemetry's uploads.
constexpr int LongFightFrames = 70 * 60;
// Today's allocations for the seed in the ticks that spawn nothing, exactly: none (a rune's capture is recorded in
// room its capturer made at the start, an upload's request is copied into room its HTTP client made at the start).
// Anything a tick makes every time adds thousands.
constexpr std::uint64_t LongFightAllocationBudget = 0;

// What the server's ticks of a fight with the human standing still allocated after the same warm-up, by the fight's
// second, apart from the ticks that spawned a networked object (a spawn makes an object), whose own are summed apart.
struct LongFightFigures {
    std::string Error;
    int Ticks = 0;
    int SpawningTicks = 0;
    std::uint64_t Allocations = 0;
    std::uint64_t SpawningAllocations = 0;
    std::map<int, std::uint64_t> AllocationsBySecond;
    // With the telemetry: the ticks that began one of its uploads and the uploads the collector took.
    int UploadTicks = 0;
    std::size_t Uploads = 0;
};

// The highest net id the server gave so far: it grows with every spawn.
std::uint32_t HighestNetId(ScenePeer& server) {
    return server.World->Run([] {
        std::uint32_t highest = 0;
        for (Engine::NetworkServer* peer : Engine::Detail::WorldPeers::Current()->Servers) {
            for (const Engine::NetworkIdentity* identity : peer->Objects()) {
                highest = std::max(highest, identity->netId());
            }
        }
        return highest;
    });
}

// The fight of that many places up to that frame of the match's, on the match's own battle content, or with
// the telemetry uploading to a collector on loopback.
LongFightFigures PlayStillFight(int places, int frames, bool telemetry = false) {
    LongFightFigures figures;
    std::optional<LoopbackCollector> collector;
    if (telemetry && !collector.emplace().Started()) {
        figures.Error = "the collector did not start";
        return figures;
    }
    GuardMatch match(telemetry);
    ScenePeer* serverPeer = nullptr;
    ScenePeer* humanPeer = nullptr;
    if (figures.Error = BeginAndWarmUp(match, serverPeer, humanPeer, nullptr, places); !figures.Error.empty()) {
        return figures;
    }
    ScenePeer& server = *serverPeer;
    const auto over = [&] { return FightOver(server); };
    for (int frame = GuardWarmUpFrames; frame < frames; ++frame) {
        if (over()) {
            figures.Error = "the fight ended at its second " + std::to_string(frame / 60);
            return figures;
        }
        const std::uint64_t allocations = server.FrameAllocations;
        const std::uint32_t highest = HighestNetId(server);
        const bool uploading = telemetry && TelemetryUploading(server);
        if (uploading) {
            GiveTheCollectorTime();
        }
        match.Step(1);
        ++figures.Ticks;
        figures.UploadTicks += telemetry && !uploading && TelemetryUploading(server) ? 1 : 0;
        if (HighestNetId(server) != highest) {
            ++figures.SpawningTicks;
            figures.SpawningAllocations += server.FrameAllocations - allocations;
        } else if (server.FrameAllocations != allocations) {
            figures.Allocations += server.FrameAllocations - allocations;
            figures.AllocationsBySecond[frame / 60] += server.FrameAllocations - allocations;
        }
    }
    // The last upload's answer may still be on its way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (telemetry && TelemetryUploading(server)) {
        if (std::chrono::steady_clock::now() > deadline) {
            figures.Error = "the telemetry's last upload got no answer";
            break;
        }
        GiveTheCollectorTime();
        match.Step(1);
    }
    figures.Uploads = telemetry ? collector->Uploads() : 0;
    return figures;
}

// The whole fight on the human's fingers, on the match's own battle content (without the telemetry's upload), from
// the same warm-up to the fight's end: its kills (each refreshes every score), the super spells the crystals give,
// the passing shots' hits and the human's refused swings (each logged).
constexpr int WholeFightFrames = 600 * 60;
// Today's allocations for the seed in the fight's ticks that spawn nothing, exactly: none.
constexpr std::uint64_t WholeFightAllocationBudget = 0;

struct WholeFightFigures {
    std::string Error;
    int Ticks = 0;
    int SpawningTicks = 0;
    // Among the ticks that spawn nothing: those where an avatar died, those where the crystals gave a super spell.
    int DeathTicks = 0;
    int ActivationTicks = 0;
    std::uint64_t Allocations = 0;
    std::map<int, std::uint64_t> AllocationsBySecond;
};

// The avatars alive and the crystals giving a super spell now, on the server.
std::pair<int, int> AliveAndActive(ScenePeer& server) {
    return server.World->Run([] {
        std::pair<int, int> counts{0, 0};
        for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            counts.first += player->IsAlive() ? 1 : 0;
        }
        for (const ObjectiveCrystals* crystals : Engine::Object::FindObjectsOfType<ObjectiveCrystals>()) {
            counts.second += crystals->Active() ? 1 : 0;
        }
        return counts;
    });
}

WholeFightFigures PlayWholeFight() {
    WholeFightFigures figures;
    GuardMatch match(false);
    ScenePeer* serverPeer = nullptr;
    ScenePeer* humanPeer = nullptr;
    Hud::FingerScript fingers;
    if (figures.Error = BeginAndWarmUp(match, serverPeer, humanPeer, &fingers); !figures.Error.empty()) {
        return figures;
    }
    ScenePeer& server = *serverPeer;
    ScenePeer& human = *humanPeer;
    const auto over = [&] { return FightOver(server); };
    for (int frame = GuardWarmUpFrames; !over(); ++frame) {
        if (frame == WholeFightFrames) {
            figures.Error = "the fight did not end in " + std::to_string(WholeFightFrames / 60) + " s";
            return figures;
        }
        const std::uint64_t allocations = server.FrameAllocations;
        const std::uint32_t highest = HighestNetId(server);
        const auto [alive, active] = AliveAndActive(server);
        human.World->Run([&] { fingers.Play(); });
        match.Step(1);
        // The tick that ends the fight begins the end of the match: it is not the fight's.
        if (over()) {
            break;
        }
        ++figures.Ticks;
        if (HighestNetId(server) != highest) {
            ++figures.SpawningTicks;
            continue;
        }
        const auto [aliveAfter, activeAfter] = AliveAndActive(server);
        figures.DeathTicks += aliveAfter < alive ? 1 : 0;
        figures.ActivationTicks += activeAfter > active ? 1 : 0;
        if (server.FrameAllocations != allocations) {
            figures.Allocations += server.FrameAllocations - allocations;
            figures.AllocationsBySecond[frame / 60] += server.FrameAllocations - allocations;
        }
    }
    return figures;
}

// A fight of ten places, the scene's modes opened to them (the human standing still, nine bots), on the match's own
// battle content (without the telemetry's upload): every server tick of a span after the same warm-up, those that
// spawned included.
constexpr int TenPlaces = 10;
constexpr int TenPlaceSpanFrames = 30 * 60;
// Today's allocations for the seed over the span, exactly. All of them come of a projectile pool that runs short and
// makes four more projectiles (new networked objects, each with its components, its bodies and its place on the
// network, and their first Start a tick later), and, in a process that has not played such a fight before, of the
// physics' kept blocks taking a new batch as the contacts grow. Anything a tick makes every time adds 1,800.
constexpr std::uint64_t TenPlaceAllocationBudget = 182;

// " 35 s: 8; 88 s: 1;", the allocations by the fight's second.
std::string BySecond(const std::map<int, std::uint64_t>& allocationsBySecond) {
    std::ostringstream text;
    for (const auto& [second, allocations] : allocationsBySecond) {
        text << " " << second << " s: " << allocations << ";";
    }
    return text.str();
}

// "grew to X B per player-second, Y over the budget's Z (+P%)".
std::string Growth(double figure, double budget) {
    std::ostringstream text;
    text.precision(12);
    text << "grew to " << figure << " B per player-second, " << figure - budget << " over the budget's " << budget;
    if (budget > 0) {
        text << " (+" << (figure - budget) * 100 / budget << "%)";
    }
    return text.str();
}

class ServerCostGuardTest : public ::testing::Test {
protected:
    // One match for the suite: it is the costly part.
    static void SetUpTestSuite() { _first = std::make_unique<GuardFigures>(PlaySeededMatch()); }
    static void TearDownTestSuite() { _first.reset(); }
    static const GuardFigures& First() { return *_first; }

private:
    static inline std::unique_ptr<GuardFigures> _first;
};

TEST_F(ServerCostGuardTest, ASixPlaceFightsBytesPerPlayerSecondStayWithinTheBudget) {
    ASSERT_EQ(First().Error, "");
    const PlayerTraffic traffic = First().PerPlayerSecond();
    std::ostringstream today;
    today.precision(12);
    today << "today: download " << traffic.Download << " B per player-second (" << First().Download.Packets
          << " packets), upload " << traffic.Upload << " (" << First().Upload.Packets << " packets)";
    EXPECT_LE(traffic.Download, TrafficBudget.Download)
        << "The download (server to client) " << Growth(traffic.Download, TrafficBudget.Download) << "; " << today.str()
        << "; by kind:\n"
        << DescribeKinds(First().ServerSent, GuardPlayerSeconds);
    EXPECT_LE(traffic.Upload, TrafficBudget.Upload)
        << "The upload (client to server) " << Growth(traffic.Upload, TrafficBudget.Upload) << "; " << today.str();
    std::cout << today.str() << "\n";
}

TEST_F(ServerCostGuardTest, AServerTickMakesNoHeapAllocationAfterTheWarmUp) {
    ASSERT_EQ(First().Error, "");
#ifndef VT_GUARD_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "this build's allocator has no hooks to count with (AddressSanitizer's count here)";
#endif
    ASSERT_TRUE(First().ServerAllocations) << "AddressSanitizer's allocator hooks could not be installed";
    const std::uint64_t allocations = *First().ServerAllocations;
    const double perTick = static_cast<double>(allocations) / GuardSpanFrames;
    EXPECT_EQ(allocations, 0U) << "The server's heap allocations grew to " << allocations << " in " << GuardSpanFrames
                               << " ticks after the warm-up (" << perTick << " a tick), against none";
}

// Through the moments of a longer fight that each allocated (a manasphere moment's wait, a ring glow's first blend,
// the message layer's lists outgrowing their room, the regeneration's and the zone's lists), a tick that spawns
// nothing allocates nothing, a rune's capture included.
TEST_F(ServerCostGuardTest, ALongerFightsTicksThatSpawnNothingAllocateNothing) {
#ifndef VT_GUARD_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "this build's allocator has no hooks to count with (AddressSanitizer's count here)";
#endif
    ASSERT_TRUE(GuardAllocationCounter()) << "AddressSanitizer's allocator hooks could not be installed";
    const LongFightFigures figures = PlayStillFight(GuardPlaces, LongFightFrames, true);
    ASSERT_EQ(figures.Error, "");
    // The span must hold what the guard is for: the first upload and one after it.
    EXPECT_GE(figures.UploadTicks, 2);
    EXPECT_GE(figures.Uploads, 2U);
    const std::string seconds = BySecond(figures.AllocationsBySecond);
    EXPECT_LE(figures.Allocations, LongFightAllocationBudget)
        << "The server's ticks that spawned nothing allocated " << figures.Allocations << " times, against "
        << LongFightAllocationBudget << "; by the fight's second:" << seconds << " (" << figures.Ticks << " ticks, "
        << figures.SpawningTicks << " of them spawning, " << figures.UploadTicks << " beginning an upload)";
    std::cout << "today: " << figures.Allocations << " allocations in " << figures.Ticks - figures.SpawningTicks
              << " ticks that spawned nothing, " << figures.UploadTicks << " of them beginning one of the "
              << figures.Uploads << " uploads; by the fight's second:" << seconds << "\n";
}

// A server waiting for its players, as an idle dedicated server does between matches: after the warm-up its ticks
// allocate nothing, through its telemetry's first round (30 s after the start) included.
TEST_F(ServerCostGuardTest, AnIdleServersTicksAllocateNothing) {
#ifndef VT_GUARD_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "this build's allocator has no hooks to count with (AddressSanitizer's count here)";
#endif
    ASSERT_TRUE(GuardAllocationCounter()) << "AddressSanitizer's allocator hooks could not be installed";
    const LoopbackCollector collector;
    ASSERT_TRUE(collector.Started());
    GuardMatch match;
    ScenePeer& server = match.Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(GuardPort)},
                                     SceneMatch::Network::Simulated);
    ASSERT_TRUE(server.Started);
    match.Step(GuardWarmUpFrames);
    const std::uint64_t allocations = server.FrameAllocations;
    std::map<int, std::uint64_t> bySecond;
    for (int frame = GuardWarmUpFrames; frame < IdleFrames; ++frame) {
        const std::uint64_t before = server.FrameAllocations;
        match.Step(1);
        if (server.FrameAllocations != before) {
            bySecond[frame / 60] += server.FrameAllocations - before;
        }
    }
    EXPECT_EQ(SceneMatch::StateOn(server), GameSessionState::Created) << "the server did not stay idle";
    EXPECT_EQ(server.FrameAllocations - allocations, 0U)
        << "The idle server's ticks allocated; by its second:" << BySecond(bySecond);
}

// Through a whole fight on fingers, a tick that spawns nothing allocates nothing, kills, super spells and refused
// swings included.
TEST_F(ServerCostGuardTest, AWholeFightsTicksThatSpawnNothingAllocateNothing) {
#ifndef VT_GUARD_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "this build's allocator has no hooks to count with (AddressSanitizer's count here)";
#endif
    ASSERT_TRUE(GuardAllocationCounter()) << "AddressSanitizer's allocator hooks could not be installed";
    const WholeFightFigures figures = PlayWholeFight();
    ASSERT_EQ(figures.Error, "");
    const std::string seconds = BySecond(figures.AllocationsBySecond);
    std::ostringstream ticks;
    ticks << figures.Ticks << " ticks, " << figures.SpawningTicks << " of them spawning, " << figures.DeathTicks
          << " with a death, " << figures.ActivationTicks << " with a super spell";
    // The fight must hold what the guard is for.
    EXPECT_GT(figures.DeathTicks, 0) << ticks.str();
    EXPECT_GT(figures.ActivationTicks, 0) << ticks.str();
    EXPECT_LE(figures.Allocations, WholeFightAllocationBudget)
        << "The server's ticks that spawned nothing allocated " << figures.Allocations << " times, against "
        << WholeFightAllocationBudget << "; by the fight's second:" << seconds << " (" << ticks.str() << ")";
    std::cout << "today: " << figures.Allocations << " allocations; by the fight's second:" << seconds << " ("
              << ticks.str() << ")\n";
}

// With ten places, more than the rating data scores (each death of a player placed past them is logged), the
// server's ticks allocate only what the fight's new objects need.
TEST_F(ServerCostGuardTest, ATenPlaceFightsTicksAllocateOnlyForTheObjectsTheFightMakes) {
#ifndef VT_GUARD_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "this build's allocator has no hooks to count with (AddressSanitizer's count here)";
#endif
    ASSERT_TRUE(GuardAllocationCounter()) << "AddressSanitizer's allocator hooks could not be installed";
    const LongFightFigures figures = PlayStillFight(TenPlaces, GuardWarmUpFrames + TenPlaceSpanFrames);
    ASSERT_EQ(figures.Error, "");
    const std::uint64_t allocations = figures.Allocations + figures.SpawningAllocations;
    std::ostringstream today;
    today << allocations << " allocations in " << figures.Ticks << " ticks ("
          << static_cast<double>(allocations) / figures.Ticks << " a tick): " << figures.SpawningAllocations
          << " in the " << figures.SpawningTicks << " that spawned, " << figures.Allocations
          << " in the rest; by the fight's second:" << BySecond(figures.AllocationsBySecond);
    EXPECT_LE(allocations, TenPlaceAllocationBudget) << "The server's ticks allocated more than the "
                                                     << TenPlaceAllocationBudget << " of the budget: " << today.str();
    std::cout << "today: " << today.str() << "\n";
}

TEST_F(ServerCostGuardTest, TheSeedReplaysTheSameBytesPacketForPacket) {
    ASSERT_EQ(First().Error, "");
    const GuardFigures again = PlaySeededMatch();
    ASSERT_EQ(again.Error, "");
    EXPECT_EQ(again.Digests, First().Digests) << "some traffic differs between two runs of one seed";
    EXPECT_EQ(again.Download.Bytes, First().Download.Bytes);
    EXPECT_EQ(again.Upload.Bytes, First().Upload.Bytes);
    EXPECT_EQ(again.ServerAllocations, First().ServerAllocations);
}

} // namespace
} // namespace VT
