#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Why a message could not be read.
enum class ReadError : std::uint8_t {
    None = 0,
    Short = 1,     // a read ran past the end of the message
    Oversized = 2, // a length or count above what the format allows, or bytes left after a complete message
    Malformed = 3, // bytes no writer produces: a bad packed prefix, a bool other than 0/1, text not UTF-8
    NonFinite = 4, // a NaN or an infinity where only finite numbers are taken
    Refused = 5,   // a well-formed value the receiver refuses: outside its declared range, or by a validator
};

std::string_view ToString(ReadError error);

// Reads what NetworkWriter wrote, from bytes that may come from anyone. Every read is bounds-checked. The
// first failure is sticky: it is kept in Error(), and that read and every later one return a zero value
// (empty strings and arrays). Check Ok() before acting on what was read.
class NetworkReader {
public:
    enum class Floats : std::uint8_t {
        Any,
        // A NaN or an infinity (in a float, a vector, a quaternion or a float array) fails the read with
        // NonFinite: how a server reads what clients send.
        FiniteOnly,
    };

    explicit NetworkReader(std::span<const std::uint8_t> data, Floats floats = Floats::Any)
        : _data(data), _finiteOnly(floats == Floats::FiniteOnly) {}

    std::uint8_t ReadByte();
    std::uint16_t ReadUInt16();
    std::uint32_t ReadUInt32();
    std::int32_t ReadInt32();
    std::uint32_t ReadPackedUInt32();
    std::int32_t ReadPackedInt32();
    // What NetworkWriter::WriteOperationId wrote.
    std::uint32_t ReadOperationId() { return ReadUInt32(); }
    float ReadFloat();
    bool ReadBoolean();
    // A count of 0 reads as the empty string.
    std::string ReadString();
    // A view into the message; empty on failure.
    std::span<const std::uint8_t> ReadBytes(std::size_t count);

    Vector3 ReadVector3();
    Quaternion ReadQuaternion();

    // A count of 0 reads as an empty array (never absent).
    std::vector<std::uint32_t> ReadPackedUInt32Array();
    std::vector<std::int32_t> ReadPackedInt32Array();
    std::vector<float> ReadFloatArray();
    std::vector<std::string> ReadStringArray();

    bool Ok() const { return _error == ReadError::None; }
    ReadError Error() const { return _error; }
    // Marks the message bad (the first error is kept); handlers use it for values they refuse.
    void Fail(ReadError error);
    std::size_t Position() const { return _position; }
    std::size_t Remaining() const { return _data.size() - _position; }
    bool AtEnd() const { return _position == _data.size(); }

private:
    bool Need(std::size_t count);
    // Reads an array count, refusing one whose items cannot all fit in what is left.
    std::size_t ReadCount(std::size_t minItemBytes);

    std::span<const std::uint8_t> _data;
    std::size_t _position = 0;
    ReadError _error = ReadError::None;
    bool _finiteOnly = false;
};

// The header of one frame (NetworkWriter): its own size, the payload's length and the message type.
struct FrameHeader {
    std::size_t Size = 0;
    std::size_t Length = 0;
    std::uint16_t MessageType = 0;
};
// Reads the header at the start of the bytes. None, or why it cannot be read: Short where the bytes end within
// it, Malformed where it holds what no writer writes (a bad packed prefix, a type over 16 bits), Oversized where
// the length is over the largest payload. Whether the payload fits in the bytes is the caller's to check.
ReadError ReadFrameHeader(std::span<const std::uint8_t> bytes, FrameHeader& header);

} // namespace Engine
