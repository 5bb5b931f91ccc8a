// Arbitrary traffic from one client to a server, as the server receives it: numbered messages, commands,
// ready and add-player requests, and the frames only a server sends (spawns, updates, calls), which it must
// refuse. The input is a run of packets, each a channel byte, a 16-bit length (low byte first) and that
// many bytes; the seed corpus (fuzz/corpus/net_server) is the traffic of the network tests, written by them
// with VT_NET_SEED_DIR set.
//
// A server with three objects and two clients runs one frame per packet. Nothing may crash, leak or read
// out of bounds; and whatever arrives, the server's state stays within what its tables declare (speeds
// finite and in range), no frame dispatches more than the budget, and the other client is never blamed.

#include "FuzzSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/transport/LoopbackTransport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace Engine;

using VT::Fuzz::Check;

// Named and declared like the tests' unit, so that the operation ids of the seeds find their operations.
class TestUnit : public NetworkBehaviour {
    VT_NETWORK_CLASS(TestUnit);

public:
    SyncVar<std::int32_t> Health{100};
    SyncVar<float> Speed;
    SyncVar<bool> Alive{true};
    SyncListUInt Ids;
    SyncEvent<std::vector<std::uint32_t>, std::uint32_t> EventOnChanged;
    std::size_t said = 0;

    void CmdSetSpeed(float speed) { Speed = speed; }
    void CmdSay(std::uint32_t quoteId, const std::string& text) { said += quoteId + text.size(); }
    void RpcHit(std::int32_t, Vector3) {}
    void TargetWhisper(std::string) {}
};

VT_NETWORK_DESCRIBE(TestUnit, NetworkBehaviour) {
    t.SyncVar("Health", &TestUnit::Health);
    t.SyncVar("Speed", &TestUnit::Speed);
    t.SyncVar("Alive", &TestUnit::Alive);
    t.SyncList("Ids", &TestUnit::Ids);
    t.Command("CmdSetSpeed", &TestUnit::CmdSetSpeed).Range<0>(0.0f, 50.0f);
    t.Command("CmdSay", &TestUnit::CmdSay)
        .Channel(2)
        .Validate([](const TestUnit& self, std::uint32_t quoteId, const std::string& text) {
            return self.Alive.Get() && quoteId < 1000 && text.size() <= 64;
        });
    t.ClientRpc("RpcHit", &TestUnit::RpcHit);
    t.TargetRpc("TargetWhisper", &TestUnit::TargetWhisper).Channel(2);
    t.Event("EventOnChanged", &TestUnit::EventOnChanged);
}

struct Position {
    std::uint32_t NetId = 0;
    Vector3 Value;
    float YRotation = 0;
    float Time = 0;
    void Serialize(NetworkWriter& w) const {
        w.WritePackedUInt32(NetId);
        w.WriteVector3(Value);
        w.WriteFloat(YRotation);
        w.WriteFloat(Time);
    }
    void Deserialize(NetworkReader& r) {
        NetId = r.ReadPackedUInt32();
        Value = r.ReadVector3();
        YRotation = r.ReadFloat();
        Time = r.ReadFloat();
    }
};

void Run(std::span<const std::uint8_t> input) {
    auto clock = std::make_shared<ManualClock>();
    Runtime runtime(clock);
    RegisterNetworkTemplate("Test/Unit", [](GameObject& root) { root.AddComponent<TestUnit>(); });
    ConnectionConfig config;
    LoopbackNetwork network;
    NetworkServer server;
    if (server.Listen(network.CreateTransport(config), 7777) != NetworkError::Ok) {
        __builtin_trap();
    }
    server.SetAddPlayerHandler([&](const auto& connection, std::int16_t id) {
        GameObject* player = Object::Instantiate("Test/Unit");
        server.AddPlayerForConnection(connection, *player, id);
    });
    // Numbered messages like the match's position and the tests' sequence; their values must be finite.
    server.RegisterHandler(1002, MakeMessageHandler<Position>([](NetworkMessage&, const Position& p) {
                               Check(std::isfinite(p.Value.x) && std::isfinite(p.Value.y) && std::isfinite(p.Value.z) &&
                                     std::isfinite(p.YRotation));
                           }));
    server.RegisterHandler(1100, [](NetworkMessage& m) {
        m.Reader.ReadPackedUInt32();
        m.Reader.ReadPackedUInt32();
    });
    server.RegisterHandler(1300, [](NetworkMessage& m) { m.Reader.ReadBytes(m.Reader.Remaining()); });

    NetworkClient attacker;
    NetworkClient honest;
    for (NetworkClient* client : {&attacker, &honest}) {
        client->RegisterTemplate("Test/Unit");
        client->Connect(network.CreateTransport(config), "localhost", 7777);
    }
    auto frame = [&] {
        server.Update();
        attacker.Update();
        honest.Update();
        runtime.RunFrames(1, 1.0 / 60.0);
    };
    frame();
    for (NetworkClient* client : {&attacker, &honest}) {
        client->Ready();
        client->AddPlayer(0);
        frame();
    }
    GameObject* free = Object::Instantiate("Test/Unit");
    server.Spawn(*free);
    frame();
    if (server.Connections().size() != 2) {
        __builtin_trap();
    }
    std::shared_ptr<NetworkConnection> target = server.Connections()[0];
    std::shared_ptr<NetworkConnection> bystander = server.Connections()[1];

    std::size_t offset = 0;
    while (offset + 3 <= input.size() && attacker.IsConnected()) {
        std::uint8_t channel = input[offset] % 3;
        std::size_t length = input[offset + 1] | (input[offset + 2] << 8);
        offset += 3;
        std::span<const std::uint8_t> packet = input.subspan(offset, std::min(length, input.size() - offset));
        offset += packet.size();
        attacker.Connection()->SendBytes(packet, channel);
        std::uint64_t before = target->MessagesReceived();
        frame();
        Check(target->MessagesReceived() - before <= config.MaxMessagesPerFrame);
        for (NetworkIdentity* identity : server.Objects()) {
            float speed = identity->GetComponent<TestUnit>()->Speed.Get();
            Check(std::isfinite(speed) && speed >= 0.0f && speed <= 50.0f);
        }
    }
    Check(bystander->IsConnected() && bystander->FaultyMessages() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VT::Fuzz::Quiet();
    Run(std::span<const std::uint8_t>(data, size));
    return 0;
}
