// The network layer: bytes on the wire and heap allocations per message (a command call, a call to the
// clients, a synchronised-variable update, an idle server update), counted through a counting transport and
// a counting operator new, and messages per second through the in-process loopback.
#include "AllocationCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/time/Clock.h"
#include "engine/transport/CountingTransport.h"
#include "engine/transport/LoopbackTransport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace Engine;

class BenchUnit final : public NetworkBehaviour {
    VT_NETWORK_CLASS(BenchUnit);

public:
    SyncVar<std::int32_t> Health;
    SyncVar<float> Speed;
    SyncVar<Vector3> Place;
    SyncVar<bool> Alive;
    std::uint64_t calls = 0;
    std::uint64_t commands = 0;

    void Hit(std::int32_t damage, Vector3 point) { SendRpc(&BenchUnit::RpcHit, damage, point); }
    void RpcHit(std::int32_t, Vector3) { ++calls; }
    void Aim(std::int32_t target, Vector3 point) { SendCommand(&BenchUnit::CmdAim, target, point); }
    void CmdAim(std::int32_t, Vector3) { ++commands; }
};

VT_NETWORK_DESCRIBE(BenchUnit, NetworkBehaviour) {
    t.SyncVar("Health", &BenchUnit::Health);
    t.SyncVar("Speed", &BenchUnit::Speed);
    t.SyncVar("Place", &BenchUnit::Place);
    t.SyncVar("Alive", &BenchUnit::Alive);
    t.ClientRpc("RpcHit", &BenchUnit::RpcHit);
    t.Command("CmdAim", &BenchUnit::CmdAim).Range<0>(0, 1 << 20);
}

// State on the unreliable channel: its updates are batched, and resent whole now and then.
class BenchMover final : public NetworkBehaviour {
    VT_NETWORK_CLASS(BenchMover);

public:
    SyncVar<Vector3> Place;
};

VT_NETWORK_DESCRIBE(BenchMover, NetworkBehaviour) {
    t.NetworkSettings(Channels::DefaultUnreliable, 0.1f);
    t.SyncVar("Place", &BenchMover::Place);
}

// The loopback benchmarks send far more per frame than a server takes from a client in play.
ConnectionConfig Unbudgeted() {
    ConnectionConfig config;
    config.MaxMessagesPerFrame = 0;
    config.MaxBytesPerSecond = 0;
    return config;
}

// A server and one ready client on the loopback, pumped by hand, with spawned objects; the client has
// authority over the first.
struct Session {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    LoopbackNetwork network;
    CountingTransport* serverTransport = nullptr;
    CountingTransport* clientTransport = nullptr;
    NetworkServer server;
    NetworkClient client;
    BenchUnit* unit = nullptr;
    BenchUnit* copy = nullptr;
    BenchMover* mover = nullptr;

    explicit Session(int objects = 1, bool withMover = false) {
        RegisterNetworkTemplate("Bench/Unit", [](GameObject& root) { root.AddComponent<BenchUnit>(); });
        RegisterNetworkTemplate("Bench/Mover", [](GameObject& root) { root.AddComponent<BenchMover>(); });
        auto transport = std::make_unique<CountingTransport>(network.CreateTransport(Unbudgeted()));
        serverTransport = transport.get();
        server.Listen(std::move(transport), 7777);
        auto toServer = std::make_unique<CountingTransport>(network.CreateTransport(Unbudgeted()));
        clientTransport = toServer.get();
        client.RegisterTemplate("Bench/Unit");
        client.RegisterTemplate("Bench/Mover");
        client.Connect(std::move(toServer), "localhost", 7777);
        Step();
        client.Ready();
        Step();
        for (int i = 0; i < objects; ++i) {
            GameObject* object = Object::Instantiate("Bench/Unit");
            server.Spawn(*object);
            if (i == 0) {
                unit = object->GetComponent<BenchUnit>();
                unit->netIdentity()->AssignClientAuthority(server.Connections().front());
            }
        }
        if (withMover) {
            GameObject* object = Object::Instantiate("Bench/Mover");
            server.Spawn(*object);
            mover = object->GetComponent<BenchMover>();
        }
        Step();
        copy = client.FindLocalObject(unit->netId())->GetComponent<BenchUnit>();
        // Buffers and tables settle in the first rounds.
        for (int i = 0; i < 3; ++i) {
            Step();
        }
        serverTransport->ResetCounts();
        clientTransport->ResetCounts();
    }

    // More than a send interval passes (exactly, in binary): every change goes out, and the client takes it.
    void Step() {
        clock->Advance(0.125);
        server.Update();
        client.Update();
    }
};

double PerItem(std::uint64_t count, std::uint64_t items) {
    return items > 0 ? static_cast<double>(count) / static_cast<double>(items) : 0;
}

// Runs the round a few times untimed, so that buffers and queues reach their steady sizes, then once per
// iteration; returns the allocations of the timed rounds. The transports count the timed rounds only.
template <class Round> std::uint64_t SteadyRounds(benchmark::State& state, Session& session, Round round) {
    for (int i = 0; i < 3; ++i) {
        round();
    }
    session.serverTransport->ResetCounts();
    session.clientTransport->ResetCounts();
    std::uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        round();
    }
    return Bench::Allocations() - before;
}

// Arg: 0 = one int changes, 1 = one float, 2 = one Vector3, 3 = all four variables, 4 = one Vector3 on the
// unreliable channel.
void BM_SyncVarUpdate(benchmark::State& state) {
    Session session(1, state.range(0) == 4);
    std::int32_t value = 0;
    std::uint64_t allocations = SteadyRounds(state, session, [&] {
        ++value;
        auto f = static_cast<float>(value);
        switch (state.range(0)) {
        case 0:
            session.unit->Health = value;
            break;
        case 1:
            session.unit->Speed = f;
            break;
        case 2:
            session.unit->Place = Vector3(f, 0, 1);
            break;
        case 3:
            session.unit->Health = value;
            session.unit->Speed = f;
            session.unit->Place = Vector3(f, 0, 1);
            session.unit->Alive = (value & 1) != 0;
            break;
        default:
            session.mover->Place = Vector3(f, 0, 1);
            break;
        }
        session.Step();
    });
    benchmark::DoNotOptimize(session.copy->Health.Get());
    const TransportTraffic& sent = session.serverTransport->Sent();
    state.counters["bytes_per_update"] = PerItem(sent.Bytes, sent.Packets);
    state.counters["allocs_per_update"] = PerItem(allocations, state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SyncVarUpdate)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A server update and the client's with nothing changed on any of the spawned objects.
void BM_IdleServerUpdate(benchmark::State& state) {
    Session session(static_cast<int>(state.range(0)));
    std::uint64_t allocations = SteadyRounds(state, session, [&] { session.Step(); });
    state.counters["allocs_per_update"] = PerItem(allocations, state.iterations());
    state.counters["bytes_per_update"] = PerItem(session.serverTransport->Sent().Bytes, state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IdleServerUpdate)->Arg(100)->Unit(benchmark::kMicrosecond);

// Custom messages from the client to the server, a batch per iteration.
void BM_LoopbackMessages(benchmark::State& state) {
    Session session;
    std::uint64_t received = 0;
    session.server.RegisterHandler(1500, [&](NetworkMessage& m) { received += m.Reader.ReadPackedUInt32(); });
    const auto batch = static_cast<int>(state.range(0));
    NetworkWriter writer;
    writer.StartMessage(1500);
    writer.WritePackedUInt32(1);
    writer.WriteVector3(Vector3(1, 2, 3));
    writer.FinishMessage();
    std::uint64_t allocations = SteadyRounds(state, session, [&] {
        for (int i = 0; i < batch; ++i) {
            session.client.SendWriter(writer, Channels::DefaultUnreliable);
        }
        session.server.Update();
    });
    benchmark::DoNotOptimize(received);
    auto messages = static_cast<std::uint64_t>(state.iterations()) * static_cast<std::uint64_t>(batch);
    state.counters["allocs_per_message"] = PerItem(allocations, messages);
    state.SetItemsProcessed(static_cast<std::int64_t>(messages));
}
BENCHMARK(BM_LoopbackMessages)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Calls to all clients (server to client, run on the client's copy) or commands from the client with
// authority over the object (run on the server), a batch per iteration.
void BM_LoopbackCalls(benchmark::State& state, bool commands) {
    Session session;
    const auto batch = static_cast<int>(state.range(0));
    std::uint64_t allocations = SteadyRounds(state, session, [&] {
        for (int i = 0; i < batch; ++i) {
            if (commands) {
                session.copy->Aim(i, Vector3(1, 0, 0));
            } else {
                session.unit->Hit(i, Vector3(1, 0, 0));
            }
        }
        session.client.Update();
        session.server.Update();
    });
    benchmark::DoNotOptimize(commands ? session.unit->commands : session.copy->calls);
    auto calls = static_cast<std::uint64_t>(state.iterations()) * static_cast<std::uint64_t>(batch);
    const TransportTraffic& sent = (commands ? session.clientTransport : session.serverTransport)->Sent();
    state.SetItemsProcessed(static_cast<std::int64_t>(calls));
    state.counters["bytes_per_call"] = PerItem(sent.Bytes, sent.Packets);
    state.counters["allocs_per_call"] = PerItem(allocations, calls);
}
BENCHMARK_CAPTURE(BM_LoopbackCalls, rpc, false)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoopbackCalls, command, true)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
