// Arbitrary bytes against the network message reader, two ways:
//  1. a script of typed reads: the first byte gives how many of the following bytes are read operations,
//     the rest is the message they read;
//  2. the whole input as a packet arriving on a server connection, again and again: framing, dispatch to
//     typed and raw handlers, the fault count and the close after repeated faults.
// Nothing may crash, leak or read out of bounds, and a failed reader must keep returning zero values.

#include "engine/log/Log.h"
#include "engine/net/LoopbackTransport.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace Engine;

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void RunReadScript(std::span<const std::uint8_t> ops, std::span<const std::uint8_t> message) {
    NetworkReader reader(message);
    for (std::uint8_t op : ops) {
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
        Check(reader.Position() <= message.size());
        if (!reader.Ok()) {
            Check(reader.ReadPackedUInt32() == 0 && reader.ReadString().empty() && reader.ReadStringArray().empty());
            return;
        }
    }
}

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

void RunPacket(std::span<const std::uint8_t> packet) {
    ConnectionConfig config;
    config.MaxMessageFaults = 4;
    LoopbackNetwork network;
    NetworkServer server;
    if (server.Listen(network.CreateTransport(config), 7777) != NetworkError::Ok) {
        __builtin_trap();
    }
    // Types that the packet's own bytes are likely to name: small numbers, and the match's 1002 and 1003.
    auto positions = MakeMessageHandler<Position>([](NetworkMessage&, const Position&) {});
    for (std::uint16_t type : {0, 1, 2, 5, 1002}) {
        server.RegisterHandler(type, positions);
    }
    server.RegisterHandler(1003, [](NetworkMessage& m) {
        m.Reader.ReadString();
        m.Reader.ReadStringArray();
        m.Reader.ReadFloatArray();
    });
    server.RegisterHandler(3, [](NetworkMessage& m) { m.Connection->Disconnect(); });
    NetworkClient client;
    client.Connect(network.CreateTransport(config), "localhost", 7777);
    server.Update();
    client.Update();
    std::uint8_t channel = packet.empty() ? 0 : packet[0] % 4; // 3 is outside the configuration
    for (int i = 0; i < 6; ++i) {
        client.Connection()->SendBytes(packet, channel % 3);
    }
    server.Update();
    client.Update();
    for (const auto& connection : server.Connections()) {
        Check(connection->FaultyMessages() <= 4);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Engine::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)quiet;
    std::span<const std::uint8_t> input(data, size);
    if (!input.empty()) {
        std::size_t opCount = std::min<std::size_t>(input[0] % 32, input.size() - 1);
        RunReadScript(input.subspan(1, opCount), input.subspan(1 + opCount));
    }
    RunPacket(input);
    return 0;
}
