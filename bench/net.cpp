// The network layer: bytes on the wire per synchronised-variable update, and messages per second through
// the in-process loopback (custom messages client to server, calls server to client).
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/time/Clock.h"
#include "engine/transport/LoopbackTransport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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

    void Hit(std::int32_t damage, Vector3 point) { SendRpc(&BenchUnit::RpcHit, damage, point); }
    void RpcHit(std::int32_t, Vector3) { ++calls; }
};

VT_NETWORK_DESCRIBE(BenchUnit, NetworkBehaviour) {
    t.SyncVar("Health", &BenchUnit::Health);
    t.SyncVar("Speed", &BenchUnit::Speed);
    t.SyncVar("Place", &BenchUnit::Place);
    t.SyncVar("Alive", &BenchUnit::Alive);
    t.ClientRpc("RpcHit", &BenchUnit::RpcHit);
}

// Counts what a transport sends: packets and bytes of one message type (of the first frame).
class CountingTransport final : public ITransport {
public:
    CountingTransport(std::unique_ptr<ITransport> inner, std::uint16_t type) : _inner(std::move(inner)), _type(type) {}

    std::uint64_t packets = 0;
    std::uint64_t bytes = 0;

    const ConnectionConfig& Config() const override { return _inner->Config(); }
    NetworkError Listen(std::uint16_t port) override { return _inner->Listen(port); }
    std::uint16_t ListenPort() const override { return _inner->ListenPort(); }
    NetworkError Connect(std::string_view address, std::uint16_t port, TransportConnectionId& id) override {
        return _inner->Connect(address, port, id);
    }
    NetworkError Send(TransportConnectionId id, std::uint8_t channel, std::span<const std::uint8_t> packet) override {
        if (packet.size() >= 4 && (packet[2] | (packet[3] << 8)) == _type) {
            ++packets;
            bytes += packet.size();
        }
        return _inner->Send(id, channel, packet);
    }
    void Disconnect(TransportConnectionId id) override { _inner->Disconnect(id); }
    bool Poll(TransportEvent& event) override { return _inner->Poll(event); }
    void Flush() override { _inner->Flush(); }
    std::string Address(TransportConnectionId id) const override { return _inner->Address(id); }
    std::optional<int> RoundTripTime(TransportConnectionId id) const override { return _inner->RoundTripTime(id); }
    int IncomingPacketCount(TransportConnectionId id, NetworkError& error) const override {
        return _inner->IncomingPacketCount(id, error);
    }

private:
    std::unique_ptr<ITransport> _inner;
    std::uint16_t _type;
};

// The loopback benchmarks send far more per frame than a server takes from a client in play.
ConnectionConfig Unbudgeted() {
    ConnectionConfig config;
    config.MaxMessagesPerFrame = 0;
    config.MaxBytesPerSecond = 0;
    return config;
}

// A server and one ready client on the loopback, pumped by hand, with one spawned object.
struct Session {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    LoopbackNetwork network;
    CountingTransport* serverTransport = nullptr;
    NetworkServer server;
    NetworkClient client;
    BenchUnit* unit = nullptr;
    BenchUnit* copy = nullptr;

    explicit Session(std::uint16_t countedType) {
        RegisterNetworkTemplate("Bench/Unit", [](GameObject& root) { root.AddComponent<BenchUnit>(); });
        auto transport = std::make_unique<CountingTransport>(network.CreateTransport(Unbudgeted()), countedType);
        serverTransport = transport.get();
        server.Listen(std::move(transport), 7777);
        client.RegisterTemplate("Bench/Unit");
        client.Connect(network.CreateTransport(Unbudgeted()), "localhost", 7777);
        Pump();
        client.Ready();
        Pump();
        GameObject* object = Object::Instantiate("Bench/Unit");
        server.Spawn(*object);
        unit = object->GetComponent<BenchUnit>();
        Pump();
        copy = client.FindLocalObject(unit->netId())->GetComponent<BenchUnit>();
        serverTransport->packets = 0;
        serverTransport->bytes = 0;
    }

    // One frame a send interval long, so that every change goes out.
    void Pump() {
        runtime.RunFrames(1, 0.1);
        server.Update();
        client.Update();
    }
};

// Arg: 0 = one int changes, 1 = one float, 2 = one Vector3, 3 = all four variables.
void BM_SyncVarUpdate(benchmark::State& state) {
    Session session(MessageTypes::UpdateVars);
    std::int32_t value = 0;
    for (auto _ : state) {
        ++value;
        switch (state.range(0)) {
        case 0:
            session.unit->Health = value;
            break;
        case 1:
            session.unit->Speed = static_cast<float>(value);
            break;
        case 2:
            session.unit->Place = Vector3(static_cast<float>(value), 0, 1);
            break;
        default:
            session.unit->Health = value;
            session.unit->Speed = static_cast<float>(value);
            session.unit->Place = Vector3(static_cast<float>(value), 0, 1);
            session.unit->Alive = (value & 1) != 0;
            break;
        }
        session.Pump();
    }
    benchmark::DoNotOptimize(session.copy->Health.Get());
    double updates = static_cast<double>(session.serverTransport->packets);
    state.counters["bytes_per_update"] =
        updates > 0 ? static_cast<double>(session.serverTransport->bytes) / updates : 0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SyncVarUpdate)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// Custom messages from the client to the server, a batch per iteration.
void BM_LoopbackMessages(benchmark::State& state) {
    Session session(1500);
    std::uint64_t received = 0;
    session.server.RegisterHandler(1500, [&](NetworkMessage& m) { received += m.Reader.ReadPackedUInt32(); });
    const auto batch = static_cast<int>(state.range(0));
    NetworkWriter writer;
    writer.StartMessage(1500);
    writer.WritePackedUInt32(1);
    writer.WriteVector3(Vector3(1, 2, 3));
    writer.FinishMessage();
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            session.client.SendWriter(writer, Channels::DefaultUnreliable);
        }
        session.server.Update();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(received));
}
BENCHMARK(BM_LoopbackMessages)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Calls to all clients, server to client, run on the client's copy.
void BM_LoopbackCalls(benchmark::State& state) {
    Session session(MessageTypes::Rpc);
    const auto batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            session.unit->Hit(i, Vector3(1, 0, 0));
        }
        session.client.Update();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(session.copy->calls));
    double sent = static_cast<double>(session.serverTransport->packets);
    state.counters["bytes_per_call"] = sent > 0 ? static_cast<double>(session.serverTransport->bytes) / sent : 0;
}
BENCHMARK(BM_LoopbackCalls)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
