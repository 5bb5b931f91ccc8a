#pragma once

#include "engine/math/Vector3.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

#include <cstdint>

namespace VT {

// Message 1002: where a networked object is, from its owner to the server and from the server to all.
struct TransformMessage {
    static constexpr std::uint16_t SendDataMsg = 1002;

    std::uint32_t NetID = 0;
    Engine::Vector3 Position;
    // Degrees about the up axis.
    float YRotation = 0.0F;
    // The sender's clock, seconds.
    float Time = 0.0F;

    void Serialize(Engine::NetworkWriter& writer) const {
        writer.WritePackedUInt32(NetID);
        writer.WriteVector3(Position);
        writer.WriteFloat(YRotation);
        writer.WriteFloat(Time);
    }
    void Deserialize(Engine::NetworkReader& reader) {
        NetID = reader.ReadPackedUInt32();
        Position = reader.ReadVector3();
        YRotation = reader.ReadFloat();
        Time = reader.ReadFloat();
    }
};

} // namespace VT
