#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

// How a value of T travels as a synchronised variable, a list item or a call argument. Read returns a zero
// value once the reader has failed. Supported: unsigned and signed 32-bit integers (packed; a signed value
// sends its 32-bit pattern), float, bool, strings, Vector3, Quaternion, enumerations (32-bit signed
// integers, four bytes), arrays of uint, int, float and string (16-bit count), and records with their own
// Serialize/Deserialize (NetworkSerializable). Other types can be added by specialising NetworkTraits.
template <class T, class Enable = void> struct NetworkTraits;

template <> struct NetworkTraits<std::uint32_t> {
    static void Write(NetworkWriter& writer, std::uint32_t value) { writer.WritePackedUInt32(value); }
    static std::uint32_t Read(NetworkReader& reader) { return reader.ReadPackedUInt32(); }
};

template <> struct NetworkTraits<std::int32_t> {
    static void Write(NetworkWriter& writer, std::int32_t value) { writer.WritePackedInt32(value); }
    static std::int32_t Read(NetworkReader& reader) { return reader.ReadPackedInt32(); }
};

template <> struct NetworkTraits<float> {
    static void Write(NetworkWriter& writer, float value) { writer.WriteFloat(value); }
    static float Read(NetworkReader& reader) { return reader.ReadFloat(); }
};

template <> struct NetworkTraits<bool> {
    static void Write(NetworkWriter& writer, bool value) { writer.WriteBoolean(value); }
    static bool Read(NetworkReader& reader) { return reader.ReadBoolean(); }
};

template <> struct NetworkTraits<std::string> {
    static void Write(NetworkWriter& writer, const std::string& value) { writer.WriteString(value); }
    static std::string Read(NetworkReader& reader) { return reader.ReadString(); }
};

template <> struct NetworkTraits<Vector3> {
    static void Write(NetworkWriter& writer, const Vector3& value) { writer.WriteVector3(value); }
    static Vector3 Read(NetworkReader& reader) { return reader.ReadVector3(); }
};

template <> struct NetworkTraits<Quaternion> {
    static void Write(NetworkWriter& writer, const Quaternion& value) { writer.WriteQuaternion(value); }
    static Quaternion Read(NetworkReader& reader) { return reader.ReadQuaternion(); }
};

template <class E> struct NetworkTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    using Underlying = std::underlying_type_t<E>;
    static void Write(NetworkWriter& writer, E value) { writer.WriteInt32(static_cast<std::int32_t>(value)); }
    // A value the enumeration's type cannot hold is malformed.
    static E Read(NetworkReader& reader) {
        std::int64_t value = reader.ReadInt32();
        if (value < static_cast<std::int64_t>(std::numeric_limits<Underlying>::min()) ||
            value > static_cast<std::int64_t>(std::numeric_limits<Underlying>::max())) {
            reader.Fail(ReadError::Malformed);
            return E{};
        }
        return static_cast<E>(static_cast<Underlying>(value));
    }
};

template <> struct NetworkTraits<std::vector<std::uint32_t>> {
    static void Write(NetworkWriter& writer, const std::vector<std::uint32_t>& value) {
        writer.WritePackedUInt32Array(value);
    }
    static std::vector<std::uint32_t> Read(NetworkReader& reader) { return reader.ReadPackedUInt32Array(); }
};

template <> struct NetworkTraits<std::vector<std::int32_t>> {
    static void Write(NetworkWriter& writer, const std::vector<std::int32_t>& value) {
        writer.WritePackedInt32Array(value);
    }
    static std::vector<std::int32_t> Read(NetworkReader& reader) { return reader.ReadPackedInt32Array(); }
};

template <> struct NetworkTraits<std::vector<float>> {
    static void Write(NetworkWriter& writer, const std::vector<float>& value) { writer.WriteFloatArray(value); }
    static std::vector<float> Read(NetworkReader& reader) { return reader.ReadFloatArray(); }
};

template <> struct NetworkTraits<std::vector<std::string>> {
    static void Write(NetworkWriter& writer, const std::vector<std::string>& value) { writer.WriteStringArray(value); }
    static std::vector<std::string> Read(NetworkReader& reader) { return reader.ReadStringArray(); }
};

template <class T> struct NetworkTraits<T, std::enable_if_t<NetworkSerializable<T> && !std::is_enum_v<T>>> {
    static void Write(NetworkWriter& writer, const T& value) { value.Serialize(writer); }
    static T Read(NetworkReader& reader) {
        T value{};
        value.Deserialize(reader);
        return reader.Ok() ? value : T{};
    }
};

template <class T>
concept NetworkValue = requires(NetworkWriter& writer, NetworkReader& reader, const T& value) {
    NetworkTraits<T>::Write(writer, value);
    { NetworkTraits<T>::Read(reader) } -> std::convertible_to<T>;
};

// Whether a new value of a synchronised variable differs from the stored one: exact comparison, so that
// a small change of a float or a vector still travels (the math types' == is approximate).
template <class T> bool SyncValueChanged(const T& stored, const T& value) {
    if constexpr (std::is_same_v<T, Vector3>) {
        return stored.x != value.x || stored.y != value.y || stored.z != value.z;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return stored.x != value.x || stored.y != value.y || stored.z != value.z || stored.w != value.w;
    } else if constexpr (std::equality_comparable<T>) {
        return !(stored == value);
    } else {
        return true;
    }
}

} // namespace Engine
