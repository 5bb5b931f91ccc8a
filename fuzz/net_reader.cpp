// Arbitrary bytes against the network message reader, three ways:
//  1. a script of typed reads: the first byte gives how many of the following bytes are read operations,
//     the rest is the message they read;
//  2. the whole input as a packet arriving on a server connection, again and again: framing, dispatch to
//     typed and raw handlers, the fault count and the close after repeated faults;
//  3. the whole input as packets between a server and a client that share networked objects, both ways:
//     commands to the client's player on the server; spawns, state updates, list changes, calls, events
//     and authority changes on the client.
// Nothing may crash, leak or read out of bounds, and a failed reader must keep returning zero values.

#include "FuzzSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkWriter.h"
#include "engine/transport/LoopbackTransport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace Engine;

using VT::Fuzz::Check;

// Replays the op bytes as typed reads on one reader over the message, so each read starts where
// the last one ended and lengths or counts inside the message are themselves arbitrary. The
// results are mostly dropped; the checks after the switch are what judges the reader. The script
// ends at the first failed read, leaving later ops unused.
void RunReadScript(std::span<const std::uint8_t> ops, std::span<const std::uint8_t> message) {
    NetworkReader reader(message);
    for (std::uint8_t op : ops) {
        // The low four bits pick the read and, for 15, the high four bits give the byte count. Op
        // 79 is 79 % 16 = 15, so it reads 79 / 16 = 4 bytes; op 15 asks for 0 bytes, and 15 is the
        // most that can be asked for.
        switch (op % 16) {
        case 0:
            reader.ReadByte();
            break;
        case 1:
            reader.ReadUInt16();
            break;
        case 2:
            reader.ReadUInt32();
            break;
        case 3:
            reader.ReadInt32();
            break;
        case 4:
            reader.ReadPackedUInt32();
            break;
        case 5:
            reader.ReadPackedInt32();
            break;
        case 6:
            reader.ReadFloat();
            break;
        case 7:
            reader.ReadBoolean();
            break;
        case 8:
            // The length comes from the message, so the result is held to the limit the writer
            // declares.
            Check(reader.ReadString().size() <= NetworkWriter::MaxStringBytes);
            break;
        case 9:
            reader.ReadVector3();
            break;
        case 10:
            reader.ReadQuaternion();
            break;
        case 11:
            reader.ReadPackedUInt32Array();
            break;
        case 12:
            reader.ReadPackedInt32Array();
            break;
        case 13:
            reader.ReadFloatArray();
            break;
        case 14:
            reader.ReadStringArray();
            break;
        default:
            reader.ReadBytes(op / 16);
            break;
        }
        // Checked after successful and failed reads alike: a refused read must not leave the
        // position past the end.
        Check(reader.Position() <= message.size());
        if (!reader.Ok()) {
            // Failure must be sticky. These three cover a number, a string and an array, and must
            // come back empty even if unread bytes remain.
            Check(reader.ReadPackedUInt32() == 0 && reader.ReadString().empty() && reader.ReadStringArray().empty());
            return;
        }
    }
}

// Read and written in the same field order, as the wire form carries no field names. Deserialize
// does no checking of its own and relies on the reader giving zeros once it has failed.
struct Position {
    std::uint32_t NetId = 0;
    Vector3 Value;
    float Time = 0;
    void Serialize(NetworkWriter& w) const {
        w.WritePackedUInt32(NetId);
        w.WriteVector3(Value);
        w.WriteFloat(Time);
    }
    void Deserialize(NetworkReader& r) {
        NetId = r.ReadPackedUInt32();
        Value = r.ReadVector3();
        Time = r.ReadFloat();
    }
};

// Builds a fresh server and client for each input, so no fault count or handler state carries over
// from one input to the next.
void RunPacket(std::span<const std::uint8_t> packet) {
    ConnectionConfig config;
    config.MaxMessageFaults = 4;
    LoopbackNetwork network;
    NetworkServer server;
    if (server.Listen(network.CreateTransport(config), 7777) != NetworkError::Ok) {
        __builtin_trap();
    }
    // Custom types near the match's 1002 and 1003 (the layer's own types are registered by the server).
    auto positions = MakeMessageHandler<Position>([](NetworkMessage&, const Position&) {});
    // One typed handler serves three ids, so a mutated id still has a good chance of reaching
    // Position's decoding.
    for (std::uint16_t type : {1000, 1001, 1002}) {
        server.RegisterHandler(type, positions);
    }
    // A raw handler that reads without checking for failure: after a bad string the two array
    // reads run on a failed reader.
    server.RegisterHandler(1003, [](NetworkMessage& m) {
        m.Reader.ReadString();
        m.Reader.ReadStringArray();
        m.Reader.ReadFloatArray();
    });
    // Closes the connection from inside its own handler, while further copies of the packet may
    // still be waiting.
    server.RegisterHandler(1004, [](NetworkMessage& m) { m.Connection->Disconnect(); });
    NetworkClient client;
    client.Connect(network.CreateTransport(config), "localhost", 7777);
    server.Update();
    client.Update();
    std::uint8_t channel = packet.empty() ? 0 : packet[0] % 4; // 3 is outside the configuration
    // Six copies are more than the four faults configured, so a packet that faults each time
    // reaches the limit within one input.
    for (int i = 0; i < 6; ++i) {
        client.Connection()->SendBytes(packet, channel % 3);
    }
    server.Update();
    client.Update();
    for (const auto& connection : server.Connections()) {
        Check(connection->FaultyMessages() <= 4);
    }
}

enum class Phase : std::uint8_t { A, B };

// A structured command argument for CmdHit, with a string between two fixed parts so that a bad
// length shifts or cuts off what follows.
struct Record {
    std::uint32_t Id = 0;
    std::string Name;
    Vector3 Point;
    void Serialize(NetworkWriter& w) const {
        w.WritePackedUInt32(Id);
        w.WriteString(Name);
        w.WriteVector3(Point);
    }
    void Deserialize(NetworkReader& r) {
        Id = r.ReadPackedUInt32();
        Name = r.ReadString();
        Point = r.ReadVector3();
    }
};

// A networked class with a member of every kind; its hooks and handlers touch what they receive.
class FuzzUnit : public NetworkBehaviour {
    VT_NETWORK_CLASS(FuzzUnit);

public:
    SyncVar<std::int32_t> Health;
    SyncVar<std::string> Name;
    SyncVar<Vector3> Place;
    SyncVar<Quaternion> Turn;
    SyncVar<bool> Alive;
    SyncVar<Phase> State;
    SyncListUInt Ids;
    SyncListInt Scores;
    SyncListString Tags;
    SyncEvent<std::vector<std::uint32_t>, std::uint32_t> Changed;
    // Plain local state, not described to the network layer. The handlers add to it so that the
    // received arguments are really read.
    std::size_t touched = 0;

    // The hook assigns Health itself, so the variable is written again from within its own change
    // handling.
    void OnHealth(std::int32_t value) { Health = value; }
    void CmdSet(std::string name, std::vector<float> values) { touched += name.size() + values.size(); }
    void CmdHit(Record record, std::uint32_t target) { touched += record.Name.size() + target; }
    void RpcSay(std::vector<std::string> lines, Quaternion turn) { touched += lines.size() + (turn.w > 0); }
    // A negative value wraps when cast and the sum is unsigned: -1 with the flag set adds 0.
    void TargetTell(std::int32_t value, bool flag) { touched += static_cast<std::size_t>(value) + flag; }
};

VT_NETWORK_DESCRIBE(FuzzUnit, NetworkBehaviour) {
    t.SyncVar("Health", &FuzzUnit::Health).Hook(&FuzzUnit::OnHealth);
    t.SyncVar("Name", &FuzzUnit::Name);
    t.SyncVar("Place", &FuzzUnit::Place);
    t.SyncVar("Turn", &FuzzUnit::Turn);
    t.SyncVar("Alive", &FuzzUnit::Alive);
    t.SyncVar("State", &FuzzUnit::State);
    t.SyncList("Ids", &FuzzUnit::Ids);
    t.SyncList("Scores", &FuzzUnit::Scores);
    t.SyncList("Tags", &FuzzUnit::Tags);
    t.Command("CmdSet", &FuzzUnit::CmdSet);
    t.Command("CmdHit", &FuzzUnit::CmdHit);
    t.ClientRpc("RpcSay", &FuzzUnit::RpcSay);
    t.TargetRpc("TargetTell", &FuzzUnit::TargetTell);
    t.Event("Changed", &FuzzUnit::Changed);
}

// Sets up a server and a client with live objects before any fuzzed byte is sent, so that ids in
// the packet can match existing objects and operations. Time comes from a manual clock, which
// keeps a run repeatable for the same input.
void RunObjects(std::span<const std::uint8_t> packet) {
    auto clock = std::make_shared<ManualClock>();
    Runtime runtime(clock);
    // Must precede both Instantiate calls below, which find the object by this name; the client
    // registers the same name for its side.
    RegisterNetworkTemplate("Fuzz/Unit", [](GameObject& root) { root.AddComponent<FuzzUnit>(); });
    ConnectionConfig config;
    config.MaxMessageFaults = 4;
    LoopbackNetwork network;
    NetworkServer server;
    if (server.Listen(network.CreateTransport(config), 7777) != NetworkError::Ok) {
        __builtin_trap();
    }
    // Gives the client a player object tied to its connection, the target for the commands in the
    // packet.
    server.SetAddPlayerHandler([&](const auto& connection, std::int16_t id) {
        GameObject* player = Object::Instantiate("Fuzz/Unit");
        server.AddPlayerForConnection(connection, *player, id);
    });
    NetworkClient client;
    client.RegisterTemplate("Fuzz/Unit");
    client.Connect(network.CreateTransport(config), "localhost", 7777);
    auto frame = [&] {
        server.Update();
        client.Update();
        runtime.RunFrames(1, 0.02);
    };
    // One frame completes the connection before the client declares itself ready and asks for a
    // player.
    frame();
    client.Ready();
    client.AddPlayer(0);
    GameObject* other = Object::Instantiate("Fuzz/Unit");
    server.Spawn(*other);
    // Changed after the spawn, so the list also has a change to send, beyond its initial state.
    other->GetComponent<FuzzUnit>()->Ids.Add(1);
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    std::uint8_t channel = packet.empty() ? 0 : packet[0] % 3;
    // Each round sends the packet both ways. Either end may have dropped the connection in an
    // earlier round, hence the tests before each send.
    for (int i = 0; i < 3; ++i) {
        if (client.Connection()) {
            client.Connection()->SendBytes(packet, channel);
        }
        if (!server.Connections().empty()) {
            server.Connections()[0]->SendBytes(packet, channel);
        }
        frame();
    }
    for (const auto& connection : server.Connections()) {
        Check(connection->FaultyMessages() <= 4);
    }
    if (client.Connection()) {
        Check(client.Connection()->FaultyMessages() <= 4);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VT::Fuzz::Quiet();
    std::span<const std::uint8_t> input(data, size);
    if (!input.empty()) {
        // Capped by the bytes left after the first: with 3 bytes starting with 40, 40 % 32 = 8 is
        // cut to 2 ops and the message is empty. The emptiness test above keeps size - 1 from
        // wrapping.
        std::size_t opCount = std::min<std::size_t>(input[0] % 32, input.size() - 1);
        RunReadScript(input.subspan(1, opCount), input.subspan(1 + opCount));
    }
    RunPacket(input);
    RunObjects(input);
    return 0;
}
