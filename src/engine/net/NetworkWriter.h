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

// Builds the bytes of network messages. All multi-byte values are written low byte first.
//
// Frame: the payload's length and the message type, both packed (two bytes for most messages: every message
// pays its header, and most payloads are short), then the payload. StartMessage(type) leaves room for the
// longest length; FinishMessage writes the length and closes the gap. A writer may hold several frames one
// after another; ReadFrameHeader reads a header back.
//
// A write that cannot be represented (a string of 32768 bytes or more, or not UTF-8; an array of more than
// 65535 items; a payload over 65535 bytes) writes nothing, returns false and marks the writer failed; a
// failed writer is refused by every send.
//
// Writers are made per message, so their buffers are pooled: a new writer takes a buffer a gone writer of
// the same thread left behind, and in steady state writing a message allocates nothing.
class NetworkWriter {
public:
    static constexpr std::size_t MaxPayloadSize = 0xFFFF;
    static constexpr std::size_t MaxStringBytes = 32767;
    static constexpr std::size_t MaxArrayItems = 0xFFFF;
    // Room that holds the usual message without regrowing.
    static constexpr std::size_t UsualMessageBytes = 128;

    NetworkWriter();
    ~NetworkWriter();
    NetworkWriter(const NetworkWriter& other) = default;
    NetworkWriter& operator=(const NetworkWriter& other) = default;
    NetworkWriter(NetworkWriter&& other) noexcept = default;
    NetworkWriter& operator=(NetworkWriter&& other) noexcept = default;

    void WriteByte(std::uint8_t value);
    void WriteUInt16(std::uint16_t value);
    void WriteUInt32(std::uint32_t value);
    // Enumerations travel as 32-bit signed integers.
    void WriteInt32(std::int32_t value);
    // Packed unsigned 32-bit: 1 byte up to 240, 2 up to 2287, 3 up to 67823, 4 below 2^24, else 5.
    void WritePackedUInt32(std::uint32_t value);
    // A signed value sends its 32-bit two's-complement pattern packed (so -1 takes five bytes).
    void WritePackedInt32(std::int32_t value);
    // Operation and list ids are 32-bit hashes, nearly all at or above 2^24: four bytes, where packed they would
    // take five.
    void WriteOperationId(std::uint32_t id) { WriteUInt32(id); }
    void WriteFloat(float value);
    void WriteBoolean(bool value);
    // A 16-bit count of UTF-8 bytes, then the bytes. An absent string is written as the empty one.
    bool WriteString(std::string_view value);
    void WriteBytes(std::span<const std::uint8_t> bytes);

    // x, y, z: twelve bytes.
    void WriteVector3(const Vector3& value);
    // x, y, z, w: sixteen bytes.
    void WriteQuaternion(const Quaternion& value);

    // Arrays: a 16-bit item count, then the items. An absent array is written as count 0.
    bool WritePackedUInt32Array(std::span<const std::uint32_t> items);
    bool WritePackedInt32Array(std::span<const std::int32_t> items);
    bool WriteFloatArray(std::span<const float> items);
    bool WriteStringArray(std::span<const std::string> items);

    // Opens a frame of the message type; false (and failed) when one is already open.
    bool StartMessage(std::uint16_t messageType);
    // Closes the open frame: false (and failed) when none is open or its payload exceeds 65535 bytes.
    bool FinishMessage();
    bool MessageOpen() const { return _messageStart != NoMessage; }

    std::span<const std::uint8_t> Data() const { return _buffer; }
    std::size_t Size() const { return _buffer.size(); }
    bool Failed() const { return _failed; }
    void Reset();
    // Room for `bytes` in all, so that writing or copying in as much allocates nothing.
    void Reserve(std::size_t bytes) { _buffer.reserve(bytes); }

private:
    static constexpr std::size_t NoMessage = static_cast<std::size_t>(-1);
    static constexpr std::size_t MaxPackedBytes = 5;
    // The packed form of the value into out (room for MaxPackedBytes); its size.
    static std::size_t Pack(std::uint32_t value, std::uint8_t* out);
    bool BeginArray(std::size_t count);

    std::vector<std::uint8_t> _buffer;
    // Packed, a length up to MaxPayloadSize takes at most this many bytes.
    static constexpr std::size_t LengthRoom = 3;
    std::size_t _messageStart = NoMessage;
    // Where the open frame's payload starts.
    std::size_t _payloadStart = 0;
    bool _failed = false;
};

} // namespace Engine
