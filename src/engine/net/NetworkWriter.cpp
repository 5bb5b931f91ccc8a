/*
 * Appends values to a growing byte buffer and frames them as messages, with the buffers recycled
 * through a per-thread pool. A writer takes a buffer when constructed and offers it back when
 * destroyed. Between StartMessage and FinishMessage the write methods append the payload, and
 * FinishMessage then puts the packed length in front of the message type. A refused write sets
 * _failed, which later successful writes leave set and Reset clears.
 */
#include "engine/net/NetworkWriter.h"

#include "engine/log/Log.h"
#include "engine/net/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

namespace {

// The buffers of gone writers, per thread. Only buffers of ordinary sizes are kept, and only a few: a
// message path holds a handful of writers at once.
class BufferPool {
public:
    static constexpr std::size_t MaxBuffers = 16;
    // With MaxBuffers this bounds what a thread's pool holds: 16 buffers of 64 KiB, 1 MiB in all.
    static constexpr std::size_t MaxKeptCapacity = 64 * 1024;
    // What a new buffer starts with: the usual message fits without regrowing.
    static constexpr std::size_t InitialCapacity = NetworkWriter::UsualMessageBytes;

    // Room for every buffer up front, so the push_back in Give, which runs in a writer's
    // destructor, never has to allocate.
    BufferPool() { _free.reserve(MaxBuffers); }
    ~BufferPool() { _destroyed = true; }
    BufferPool(const BufferPool&) = delete;
    BufferPool& operator=(const BufferPool&) = delete;

    static BufferPool* Get() {
        // Tested before the pool itself is touched, because using a thread_local object after its
        // destructor has run is undefined.
        if (_destroyed) {
            return nullptr; // a writer that outlives its thread's pool (a static one at exit)
        }
        thread_local BufferPool pool;
        return &pool;
    }

    // An empty pool yields a vector without capacity; allocation is left to StartMessage or the
    // first write.
    std::vector<std::uint8_t> Take() {
        std::vector<std::uint8_t> buffer;
        if (!_free.empty()) {
            buffer = std::move(_free.back());
            _free.pop_back();
        }
        return buffer;
    }

    // A refused buffer stays with the caller, whose vector frees it. Capacity 0 means the writer
    // never allocated or was moved from, so there is nothing worth keeping.
    void Give(std::vector<std::uint8_t>& buffer) {
        if (buffer.capacity() == 0 || buffer.capacity() > MaxKeptCapacity || _free.size() >= MaxBuffers) {
            return;
        }
        // Drops the contents but keeps the capacity, so the next writer starts at size 0 with room
        // already there.
        buffer.clear();
        _free.push_back(std::move(buffer));
    }

private:
    // Kept outside the pool object and trivially destructible, so it can still be read after the
    // pool is destroyed.
    static thread_local bool _destroyed;
    std::vector<std::vector<std::uint8_t>> _free;
};

thread_local bool BufferPool::_destroyed = false;

} // namespace

NetworkWriter::NetworkWriter() {
    if (BufferPool* pool = BufferPool::Get()) {
        _buffer = pool->Take();
    }
}

NetworkWriter::~NetworkWriter() {
    if (BufferPool* pool = BufferPool::Get()) {
        pool->Give(_buffer);
    }
}

void NetworkWriter::WriteByte(std::uint8_t value) {
    _buffer.push_back(value);
}

void NetworkWriter::WriteUInt16(std::uint16_t value) {
    _buffer.push_back(static_cast<std::uint8_t>(value));
    _buffer.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void NetworkWriter::WriteUInt32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        _buffer.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void NetworkWriter::WriteInt32(std::int32_t value) {
    WriteUInt32(static_cast<std::uint32_t>(value));
}

void NetworkWriter::WritePackedUInt32(std::uint32_t value) {
    if (value <= 240) {
        WriteByte(static_cast<std::uint8_t>(value));
        return;
    }
    std::uint8_t bytes[MaxPackedBytes];
    // Braced initialisers are evaluated left to right and before the call, so Pack has filled the
    // bytes when WriteBytes copies them.
    WriteBytes({bytes, Pack(value, bytes)});
}

// The first byte tells the reader the form: up to 240 it is the value itself, 241 to 248 start two
// bytes, 249 three, 250 four and 251 five. Each range must continue where the previous one ends,
// and the reader must use the same bounds.
std::size_t NetworkWriter::Pack(std::uint32_t value, std::uint8_t* out) {
    if (value <= 240) {
        out[0] = static_cast<std::uint8_t>(value);
        return 1;
    }
    if (value <= 2287) {
        // For 1000 the offset is 760, giving 241 + 2 = 243 and then 248. The largest offset, 2047,
        // gives 248 and 255, so 249 stays free for the next form.
        out[0] = static_cast<std::uint8_t>(241 + ((value - 240) >> 8));
        out[1] = static_cast<std::uint8_t>((value - 240) & 0xFF);
        return 2;
    }
    if (value <= 67823) {
        // Offsets from 2288 run to 65535 and just fill two bytes, here high byte first.
        out[0] = 249;
        out[1] = static_cast<std::uint8_t>((value - 2288) >> 8);
        out[2] = static_cast<std::uint8_t>((value - 2288) & 0xFF);
        return 3;
    }
    // No offset from here on: the value's own three or four bytes follow, low byte first. 70000
    // (0x011170) becomes 250, 0x70, 0x11, 0x01.
    const std::size_t size = value < (1u << 24) ? 4 : 5;
    out[0] = size == 4 ? 250 : 251;
    for (std::size_t i = 1; i < size; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * (i - 1)));
    }
    return size;
}

void NetworkWriter::WritePackedInt32(std::int32_t value) {
    WritePackedUInt32(static_cast<std::uint32_t>(value));
}

void NetworkWriter::WriteFloat(float value) {
    // Sends the exact bit pattern, so negative zero and NaN payloads are kept; 1.0f (0x3F800000)
    // goes out as 00 00 80 3F.
    WriteUInt32(std::bit_cast<std::uint32_t>(value));
}

void NetworkWriter::WriteBoolean(bool value) {
    WriteByte(value ? 1 : 0);
}

void NetworkWriter::WriteVector3(const Vector3& value) {
    WriteFloat(value.x);
    WriteFloat(value.y);
    WriteFloat(value.z);
}

void NetworkWriter::WriteQuaternion(const Quaternion& value) {
    WriteFloat(value.x);
    WriteFloat(value.y);
    WriteFloat(value.z);
    WriteFloat(value.w);
}

// Both checks come before the count is written, so a refused string leaves the buffer as it was.
bool NetworkWriter::WriteString(std::string_view value) {
    if (value.size() > MaxStringBytes) {
        Log::Error("NetworkWriter: a string of " + std::to_string(value.size()) + " bytes cannot be written (at most " +
                   std::to_string(MaxStringBytes) + ")");
        _failed = true;
        return false;
    }
    if (!IsValidUtf8(value)) {
        Log::Error("NetworkWriter: a string that is not UTF-8 cannot be written");
        _failed = true;
        return false;
    }
    WriteUInt16(static_cast<std::uint16_t>(value.size()));
    _buffer.insert(_buffer.end(), value.begin(), value.end());
    return true;
}

void NetworkWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    _buffer.insert(_buffer.end(), bytes.begin(), bytes.end());
}

// Writes the count only when it fits in 16 bits; callers must stop on false, or items would follow
// without a count.
bool NetworkWriter::BeginArray(std::size_t count) {
    if (count > MaxArrayItems) {
        Log::Error("NetworkWriter: an array of " + std::to_string(count) + " items cannot be written (at most " +
                   std::to_string(MaxArrayItems) + ")");
        _failed = true;
        return false;
    }
    WriteUInt16(static_cast<std::uint16_t>(count));
    return true;
}

bool NetworkWriter::WritePackedUInt32Array(std::span<const std::uint32_t> items) {
    if (!BeginArray(items.size())) {
        return false;
    }
    for (std::uint32_t item : items) {
        WritePackedUInt32(item);
    }
    return true;
}

bool NetworkWriter::WritePackedInt32Array(std::span<const std::int32_t> items) {
    if (!BeginArray(items.size())) {
        return false;
    }
    for (std::int32_t item : items) {
        WritePackedInt32(item);
    }
    return true;
}

bool NetworkWriter::WriteFloatArray(std::span<const float> items) {
    if (!BeginArray(items.size())) {
        return false;
    }
    for (float item : items) {
        WriteFloat(item);
    }
    return true;
}

bool NetworkWriter::WriteStringArray(std::span<const std::string> items) {
    if (items.size() > MaxArrayItems) {
        // BeginArray refuses this size, so the call only logs, marks the writer failed and returns
        // false.
        return BeginArray(items.size());
    }
    // Checked before anything is written, so a failed array leaves no partial count behind.
    for (const std::string& item : items) {
        if (item.size() > MaxStringBytes || !IsValidUtf8(item)) {
            // WriteString repeats the failed check, which logs the reason and marks the writer
            // failed without writing.
            return WriteString(item);
        }
    }
    // The count and the items have all been checked above, so the results here and in the loop
    // need no test.
    BeginArray(items.size());
    for (const std::string& item : items) {
        WriteString(item);
    }
    return true;
}

bool NetworkWriter::StartMessage(std::uint16_t messageType) {
    if (MessageOpen()) {
        Log::Error("NetworkWriter: StartMessage(" + std::to_string(messageType) + ") while another frame is open");
        _failed = true;
        return false;
    }
    if (_buffer.capacity() == 0) {
        _buffer.reserve(BufferPool::InitialCapacity);
    }
    // Positions are kept as indices, not pointers, because the buffer may move as it grows. A
    // nonzero start means earlier frames lie before this one.
    _messageStart = _buffer.size();
    _buffer.resize(_buffer.size() + LengthRoom);
    WritePackedUInt32(messageType);
    // Taken after the type is written, so the length counts the payload alone.
    _payloadStart = _buffer.size();
    return true;
}

bool NetworkWriter::FinishMessage() {
    if (!MessageOpen()) {
        Log::Error("NetworkWriter: FinishMessage without StartMessage");
        _failed = true;
        return false;
    }
    std::size_t payload = _buffer.size() - _payloadStart;
    std::size_t start = _messageStart;
    // The frame counts as closed even if the size check below fails.
    _messageStart = NoMessage;
    if (payload > MaxPayloadSize) {
        Log::Error("NetworkWriter: a message payload of " + std::to_string(payload) + " bytes exceeds " +
                   std::to_string(MaxPayloadSize));
        _failed = true;
        return false;
    }
    // The type and payload move up to the length, which takes less room than was left for it.
    std::uint8_t length[LengthRoom];
    const std::size_t lengthBytes = Pack(static_cast<std::uint32_t>(payload), length);
    const std::size_t body = start + LengthRoom;
    if (lengthBytes < LengthRoom) {
        // The ranges overlap, hence memmove. With a one-byte type and a 10-byte payload at start
        // 0, the length takes one byte, 11 bytes move from offset 3 to 1, and the size drops from
        // 14 to 12. From a payload of 2288 bytes the length fills all three and nothing moves.
        std::memmove(_buffer.data() + start + lengthBytes, _buffer.data() + body, _buffer.size() - body);
        _buffer.resize(_buffer.size() - (LengthRoom - lengthBytes));
    }
    std::copy(length, length + lengthBytes, _buffer.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

// The capacity is kept for reuse. _payloadStart needs no reset, since StartMessage sets it before
// it is read.
void NetworkWriter::Reset() {
    _buffer.clear();
    _messageStart = NoMessage;
    _failed = false;
}

} // namespace Engine
