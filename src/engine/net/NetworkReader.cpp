/*
 * Decodes integers, floats, text and arrays from a borrowed byte span by moving one cursor,
 * _position, forward. Larger reads are built from smaller ones, and every fetch of bytes first
 * passes Need, which tests both the sticky error and the bytes left. Since reads after a failure
 * yield zero values, callers can chain several and test Ok() once at the end. ReadFrameHeader runs
 * a reader of its own over the start of a frame.
 */
#include "engine/net/NetworkReader.h"

#include "engine/net/NetworkWriter.h"
#include "engine/net/Utf8.h"

#include <bit>
#include <cmath>

namespace Engine {

std::string_view ToString(ReadError error) {
    switch (error) {
    case ReadError::None:
        return "none";
    case ReadError::Short:
        return "short";
    case ReadError::Oversized:
        return "oversized";
    case ReadError::Malformed:
        return "malformed";
    case ReadError::NonFinite:
        return "non-finite";
    case ReadError::Refused:
        return "refused";
    }
    return "unknown";
}

void NetworkReader::Fail(ReadError error) {
    if (_error == ReadError::None) {
        _error = error;
    }
}

// Tests the error before the size, so after a failure even Need(0) is false. It only checks; the
// caller moves the cursor.
bool NetworkReader::Need(std::size_t count) {
    if (_error != ReadError::None) {
        return false;
    }
    if (Remaining() < count) {
        _error = ReadError::Short;
        return false;
    }
    return true;
}

std::uint8_t NetworkReader::ReadByte() {
    if (!Need(1)) {
        return 0;
    }
    return _data[_position++];
}

std::uint16_t NetworkReader::ReadUInt16() {
    if (!Need(2)) {
        return 0;
    }
    auto value = static_cast<std::uint16_t>(_data[_position] | (_data[_position + 1] << 8));
    _position += 2;
    return value;
}

std::uint32_t NetworkReader::ReadUInt32() {
    if (!Need(4)) {
        return 0;
    }
    std::uint32_t value = 0;
    // Runs from the last byte down so that the first ends up lowest: 78 56 34 12 gives 0x12345678.
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | _data[_position + static_cast<std::size_t>(i)];
    }
    _position += 4;
    return value;
}

std::int32_t NetworkReader::ReadInt32() {
    return static_cast<std::int32_t>(ReadUInt32());
}

std::uint32_t NetworkReader::ReadPackedUInt32() {
    if (!Need(1)) {
        return 0;
    }
    std::uint8_t first = _data[_position];
    // The first byte alone tells the total length, itself included. 252 to 255 start no value and
    // give 0.
    std::size_t length = first <= 240   ? 1
                         : first <= 248 ? 2
                         : first == 249 ? 3
                         : first == 250 ? 4
                         : first == 251 ? 5
                                        : 0;
    if (length == 0) {
        Fail(ReadError::Malformed);
        return 0;
    }
    if (!Need(length)) {
        return 0;
    }
    const std::uint8_t* p = _data.data() + _position;
    _position += length;
    switch (length) {
    case 1:
        return first;
    case 2:
        // Each form starts where the shorter one stops: 241 0 is 240, and 248 255 is 240 + 7 * 256
        // + 255 = 2287, so three bytes begin at 2288.
        return 240u + ((first - 241u) << 8) + p[1];
    case 3:
        return 2288u + (static_cast<std::uint32_t>(p[1]) << 8) + p[2];
    case 4:
        // The longer forms carry the plain value without an offset: 250 1 0 1 gives 65537.
        return p[1] | (static_cast<std::uint32_t>(p[2]) << 8) | (static_cast<std::uint32_t>(p[3]) << 16);
    default:
        return p[1] | (static_cast<std::uint32_t>(p[2]) << 8) | (static_cast<std::uint32_t>(p[3]) << 16) |
               (static_cast<std::uint32_t>(p[4]) << 24);
    }
}

std::int32_t NetworkReader::ReadPackedInt32() {
    // Two's complement without zigzag, so -1 travels as 4294967295 and takes all five bytes.
    return static_cast<std::int32_t>(ReadPackedUInt32());
}

float NetworkReader::ReadFloat() {
    std::size_t at = _position;
    float value = std::bit_cast<float>(ReadUInt32());
    if (_finiteOnly && Ok() && !std::isfinite(value)) {
        // The four bytes are already consumed, so the cursor goes back to leave Position() at the
        // refused float.
        _position = at;
        Fail(ReadError::NonFinite);
        return 0.0f;
    }
    return value;
}

Vector3 NetworkReader::ReadVector3() {
    // Separate locals fix the order of the reads, which constructor arguments would not. If one
    // fails, the whole vector is dropped.
    float x = ReadFloat();
    float y = ReadFloat();
    float z = ReadFloat();
    return Ok() ? Vector3(x, y, z) : Vector3();
}

Quaternion NetworkReader::ReadQuaternion() {
    float x = ReadFloat();
    float y = ReadFloat();
    float z = ReadFloat();
    float w = ReadFloat();
    return Ok() ? Quaternion(x, y, z, w) : Quaternion();
}

bool NetworkReader::ReadBoolean() {
    std::size_t at = _position;
    std::uint8_t value = ReadByte();
    // A failed ReadByte gives 0 and passes as false, keeping its own error.
    if (value > 1) {
        _position = at;
        Fail(ReadError::Malformed);
        return false;
    }
    return value == 1;
}

std::string NetworkReader::ReadString() {
    std::size_t at = _position;
    std::uint16_t count = ReadUInt16();
    // Tested before the bytes left, so a length over the limit is Oversized even in a cut-off
    // message.
    if (count > NetworkWriter::MaxStringBytes) {
        _position = at;
        Fail(ReadError::Oversized);
        return {};
    }
    // If the prefix itself failed, count is 0 and Need still returns false. The rewind undoes the
    // two length bytes.
    if (!Need(count)) {
        _position = at;
        return {};
    }
    std::string value(reinterpret_cast<const char*>(_data.data() + _position), count);
    if (!IsValidUtf8(value)) {
        _position = at;
        Fail(ReadError::Malformed);
        return {};
    }
    _position += count;
    return value;
}

std::span<const std::uint8_t> NetworkReader::ReadBytes(std::size_t count) {
    if (!Need(count)) {
        return {};
    }
    auto bytes = _data.subspan(_position, count);
    _position += count;
    return bytes;
}

std::size_t NetworkReader::ReadCount(std::size_t minItemBytes) {
    std::size_t at = _position;
    std::size_t count = ReadUInt16();
    // Stops a small message from making the callers allocate a large array: 60000 floats with 100
    // bytes left fails as 240000 > 100, before any vector is sized.
    if (Ok() && count * minItemBytes > Remaining()) {
        _position = at;
        Fail(ReadError::Short);
        return 0;
    }
    return Ok() ? count : 0;
}

std::vector<std::uint32_t> NetworkReader::ReadPackedUInt32Array() {
    // One byte is the shortest packed value, so the items can still run out midway; the array is
    // then dropped whole.
    std::vector<std::uint32_t> items(ReadCount(1));
    for (auto& item : items) {
        item = ReadPackedUInt32();
    }
    return Ok() ? items : std::vector<std::uint32_t>{};
}

std::vector<std::int32_t> NetworkReader::ReadPackedInt32Array() {
    std::vector<std::int32_t> items(ReadCount(1));
    for (auto& item : items) {
        item = ReadPackedInt32();
    }
    return Ok() ? items : std::vector<std::int32_t>{};
}

std::vector<float> NetworkReader::ReadFloatArray() {
    std::vector<float> items(ReadCount(4));
    for (auto& item : items) {
        item = ReadFloat();
    }
    return Ok() ? items : std::vector<float>{};
}

std::vector<std::string> NetworkReader::ReadStringArray() {
    // An empty string still takes its two length bytes.
    std::vector<std::string> items(ReadCount(2));
    for (auto& item : items) {
        item = ReadString();
    }
    return Ok() ? items : std::vector<std::string>{};
}

ReadError ReadFrameHeader(std::span<const std::uint8_t> bytes, FrameHeader& header) {
    NetworkReader reader(bytes);
    const std::uint32_t length = reader.ReadPackedUInt32();
    const std::uint32_t type = reader.ReadPackedUInt32();
    if (!reader.Ok()) {
        return reader.Error();
    }
    if (type > 0xFFFF) {
        return ReadError::Malformed;
    }
    if (length > NetworkWriter::MaxPayloadSize) {
        return ReadError::Oversized;
    }
    // Written only on success. Position() is now the header's size: length 300 takes two bytes and
    // type 5 one, so the payload starts at 3.
    header = {reader.Position(), length, static_cast<std::uint16_t>(type)};
    return ReadError::None;
}

} // namespace Engine
