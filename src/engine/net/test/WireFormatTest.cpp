/*
 * Pins the bytes that NetworkWriter produces and NetworkReader accepts. Most tests write values,
 * compare the buffer with a literal byte list and read it back; the others hand made-up bytes to a
 * reader and check which ReadError it reports. Values carry no type tags, so reads must follow the
 * order of the writes. Frames are opened with StartMessage, filled by ordinary writes and closed
 * with FinishMessage, and their payload length and type come before the payload. Both classes
 * remember a failure, so a caller may check once after several operations.
 */
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const NetworkWriter& writer) {
    return Bytes(writer.Data().begin(), writer.Data().end());
}

// The hit record of the match's damage calls: its wire form is fixed byte for byte.
struct AttackData {
    std::uint32_t TargetId = 0;
    std::uint32_t AttackerId = 0;
    std::int32_t DamageDealt = 0;
    std::int32_t DamageAttempted = 0;
    std::int32_t Reason = 0;
    std::string AbilityName;
    std::string AbilityId;
    Vector3 AttackPoint;
    bool IsCritical = false;

    // The field order here is the format: Deserialize must read the same fields in the same order
    // with the matching calls, or every later field is decoded from the wrong bytes.
    void Serialize(NetworkWriter& w) const {
        w.WritePackedUInt32(TargetId);
        w.WritePackedUInt32(AttackerId);
        w.WritePackedInt32(DamageDealt);
        w.WritePackedInt32(DamageAttempted);
        // Fixed width, unlike the damage values: four bytes whatever the value.
        w.WriteInt32(Reason);
        w.WriteString(AbilityName);
        w.WriteString(AbilityId);
        w.WriteVector3(AttackPoint);
        w.WriteBoolean(IsCritical);
    }
    // No read is checked here. A failure sticks in the reader and later reads give zero or empty
    // values, so the caller must check Ok() before using the record.
    void Deserialize(NetworkReader& r) {
        TargetId = r.ReadPackedUInt32();
        AttackerId = r.ReadPackedUInt32();
        DamageDealt = r.ReadPackedInt32();
        DamageAttempted = r.ReadPackedInt32();
        Reason = r.ReadInt32();
        AbilityName = r.ReadString();
        AbilityId = r.ReadString();
        AttackPoint = r.ReadVector3();
        IsCritical = r.ReadBoolean();
    }
};

// Up to 240 the byte is the value. Up to 2287 the prefix is 241 + (v - 240) / 256 and the next
// byte the remainder: 300 leaves 60, giving {241, 60}. Up to 67823 the prefix 249 is followed by v
// - 2288, high byte first: 2300 gives {249, 0, 12}. Larger values go whole, low byte first, after
// 250 (three bytes) or 251 (four).
TEST(WireFormatTest, PackedUnsignedUsesTheSizeClassOfItsRange) {
    struct Case {
        std::uint32_t Value;
        Bytes Expected;
    };
    // The values sit on both sides of each boundary between size classes, where an off-by-one
    // would pick the wrong form.
    const Case cases[] = {
        {0, {0}},
        {240, {240}},
        {241, {241, 1}},
        {300, {241, 60}},
        {2287, {248, 255}},
        {2288, {249, 0, 0}},
        {2300, {249, 0, 12}},
        {67823, {249, 255, 255}},
        {67824, {250, 0xF0, 0x08, 0x01}},
        {0xFFFFFF, {250, 0xFF, 0xFF, 0xFF}},
        {0x1000000, {251, 0, 0, 0, 1}},
        {0xFFFFFFFF, {251, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        NetworkWriter writer;
        writer.WritePackedUInt32(c.Value);
        EXPECT_EQ(ToBytes(writer), c.Expected) << c.Value;
        NetworkReader reader(writer.Data());
        EXPECT_EQ(reader.ReadPackedUInt32(), c.Value);
        // AtEnd catches a reader that returns the right value but consumes too few bytes.
        EXPECT_TRUE(reader.Ok() && reader.AtEnd()) << c.Value;
    }
}

// There is no zigzag step: -1 is sent as 0xFFFFFFFF and the minimum as 0x80000000, low byte first
// after 251. Any negative value therefore costs five bytes.
TEST(WireFormatTest, NegativePackedIntSendsItsBitPattern) {
    NetworkWriter writer;
    writer.WritePackedInt32(-1);
    writer.WritePackedInt32(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ToBytes(writer), (Bytes{251, 255, 255, 255, 255, 251, 0, 0, 0, 0x80}));
    NetworkReader reader(writer.Data());
    EXPECT_EQ(reader.ReadPackedInt32(), -1);
    EXPECT_EQ(reader.ReadPackedInt32(), std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE(reader.Ok());
}

TEST(WireFormatTest, AttackRecordEncodesByteForByteAndReadsBack) {
    AttackData hit{5, 300, 0, 2300, 1, "Lava", "200001", Vector3(0, 0, 0), false};
    NetworkWriter writer;
    hit.Serialize(writer);
    // Field by field: 5; 300 as {241, 60}; 0; 2300 as {249, 0, 12}; Reason as four bytes, low byte
    // first; then each string as a 16-bit byte count, low byte first, and its characters without a
    // terminator.
    Bytes expected{5, 241, 60, 0, 249, 0, 12, 1, 0, 0, 0, 4, 0, 'L', 'a', 'v', 'a', 6, 0, '2', '0', '0', '0', '0', '1'};
    // The attack point: three floats of four bytes, all zero. The single byte after them is
    // IsCritical.
    expected.insert(expected.end(), 12, 0);
    expected.push_back(0);
    EXPECT_EQ(ToBytes(writer), expected);

    NetworkReader reader(writer.Data());
    AttackData back;
    back.Deserialize(reader);
    ASSERT_TRUE(reader.Ok());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(back.TargetId, 5u);
    EXPECT_EQ(back.AttackerId, 300u);
    EXPECT_EQ(back.DamageAttempted, 2300);
    EXPECT_EQ(back.AbilityName, "Lava");
    EXPECT_EQ(back.AbilityId, "200001");
}

TEST(WireFormatTest, EveryValueTypeRoundTrips) {
    // Exactly at the limit, so it must still be accepted; one byte more is refused in the writer's
    // refusal test.
    const std::string longest(NetworkWriter::MaxStringBytes, 'x');
    const std::vector<std::uint32_t> uints{0, 241, 70000, 0xFFFFFFFF};
    const std::vector<std::int32_t> ints{-1, 0, 2300};
    const std::vector<float> floats{1.5f, -0.0f, 1e30f};
    const std::vector<std::string> strings{"", "HELLO", "Привет"};

    NetworkWriter w;
    w.WriteByte(0xAB);
    w.WriteUInt16(0xBEEF);
    w.WriteUInt32(0xDEADBEEF);
    w.WriteInt32(-7);
    w.WriteFloat(3.25f);
    w.WriteFloat(std::bit_cast<float>(0x7FC00001u)); // a NaN keeps its bits
    w.WriteBoolean(true);
    w.WriteBoolean(false);
    ASSERT_TRUE(w.WriteString(""));
    ASSERT_TRUE(w.WriteString("Привет, 世界"));
    ASSERT_TRUE(w.WriteString(longest));
    w.WriteVector3(Vector3(1, -2, 3.5f));
    w.WriteQuaternion(Quaternion(0.1f, 0.2f, 0.3f, 0.9f));
    ASSERT_TRUE(w.WritePackedUInt32Array(uints));
    ASSERT_TRUE(w.WritePackedInt32Array(ints));
    ASSERT_TRUE(w.WriteFloatArray(floats));
    ASSERT_TRUE(w.WriteStringArray(strings));
    // An empty array comes last, so reading it back must also leave the reader exactly at the end.
    ASSERT_TRUE(w.WritePackedUInt32Array({}));
    ASSERT_FALSE(w.Failed());

    NetworkReader r(w.Data());
    EXPECT_EQ(r.ReadByte(), 0xAB);
    EXPECT_EQ(r.ReadUInt16(), 0xBEEF);
    EXPECT_EQ(r.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(r.ReadInt32(), -7);
    EXPECT_EQ(r.ReadFloat(), 3.25f);
    // Compared as bits, because a NaN is never equal to itself.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(r.ReadFloat()), 0x7FC00001u);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_EQ(r.ReadString(), "Привет, 世界");
    EXPECT_EQ(r.ReadString(), longest);
    Vector3 v = r.ReadVector3();
    EXPECT_TRUE(v.x == 1 && v.y == -2 && v.z == 3.5f);
    Quaternion q = r.ReadQuaternion();
    EXPECT_TRUE(q.x == 0.1f && q.y == 0.2f && q.z == 0.3f && q.w == 0.9f);
    EXPECT_EQ(r.ReadPackedUInt32Array(), uints);
    EXPECT_EQ(r.ReadPackedInt32Array(), ints);
    std::vector<float> floatsBack = r.ReadFloatArray();
    ASSERT_EQ(floatsBack.size(), 3u);
    // -0.0f == 0.0f holds, so an ordinary comparison would not notice a lost sign.
    EXPECT_TRUE(std::signbit(floatsBack[1]));
    EXPECT_EQ(floatsBack[2], 1e30f);
    EXPECT_EQ(r.ReadStringArray(), strings);
    EXPECT_TRUE(r.ReadPackedUInt32Array().empty());
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.AtEnd());
}

TEST(WireFormatTest, WriterRefusesWhatTheFormatCannotCarry) {
    LogCapture log;
    struct Case {
        const char* Name;
        std::function<bool(NetworkWriter&)> Write;
    };
    const std::vector<std::string> tooManyStrings(NetworkWriter::MaxArrayItems + 1);
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte. The valid item
    // before it checks that a failure partway through the array leaves none of the array in the
    // buffer.
    const std::vector<std::string> oneBadString{"ok", std::string("\xC3\x28")};
    const std::vector<std::uint32_t> tooManyUints(NetworkWriter::MaxArrayItems + 1);
    const Case cases[] = {
        {"string of 32768 bytes", [](NetworkWriter& w) { return w.WriteString(std::string(32768, 'x')); }},
        {"string not UTF-8", [](NetworkWriter& w) { return w.WriteString("\xFF"); }},
        {"uint array of 65536", [&](NetworkWriter& w) { return w.WritePackedUInt32Array(tooManyUints); }},
        {"string array of 65536", [&](NetworkWriter& w) { return w.WriteStringArray(tooManyStrings); }},
        {"string array with a bad item", [&](NetworkWriter& w) { return w.WriteStringArray(oneBadString); }},
    };
    for (const Case& c : cases) {
        NetworkWriter writer;
        // A byte already in the buffer tells "nothing added" from "buffer cleared": the size must
        // stay at 1 after the refusal.
        writer.WriteByte(7);
        EXPECT_FALSE(c.Write(writer)) << c.Name;
        EXPECT_TRUE(writer.Failed()) << c.Name;
        EXPECT_EQ(writer.Size(), 1u) << c.Name << ": nothing written";
    }
}

TEST(WireFormatTest, FrameCarriesPackedPayloadLengthAndType) {
    NetworkWriter writer;
    ASSERT_TRUE(writer.StartMessage(1002));
    writer.WritePackedUInt32(300);
    ASSERT_TRUE(writer.FinishMessage());
    ASSERT_TRUE(writer.StartMessage(5));
    ASSERT_TRUE(writer.FinishMessage());
    // The length counts the payload only, not the type: 300 packs into two bytes, hence 2. Type
    // 1002 is packed as well: 1002 - 240 = 762 = 2 * 256 + 250, giving {243, 250}. The second
    // frame has no payload, so it is just length 0 and type 5.
    EXPECT_EQ(ToBytes(writer), (Bytes{2, 243, 250, 241, 60, 0, 5}));
}

// The length takes one, two or three bytes; the payload moves up to it whole, and the header reads back.
TEST(WireFormatTest, AFramesHeaderGrowsWithItsPayloadAndReadsBack) {
    struct Case {
        std::size_t Payload;
        Bytes Length;
    };
    // The payload sizes straddle the packed length's size classes. The last length decodes as 2288
    // + 0xF70F = 65535, the largest payload.
    const Case cases[] = {{0, {0}},           {240, {240}},        {241, {241, 1}},
                          {2287, {248, 255}}, {2288, {249, 0, 0}}, {NetworkWriter::MaxPayloadSize, {249, 0xF7, 0x0F}}};
    for (const Case& c : cases) {
        NetworkWriter writer;
        writer.WriteByte(9); // a frame before it in the writer stays as it was
        ASSERT_TRUE(writer.StartMessage(1200));
        for (std::size_t i = 0; i < c.Payload; ++i) {
            // Neighbouring bytes differ, so a payload moved by a wrong offset would not match when
            // checked below.
            writer.WriteByte(static_cast<std::uint8_t>(i * 7));
        }
        ASSERT_TRUE(writer.FinishMessage()) << c.Payload;
        const Bytes bytes = ToBytes(writer);
        // The leading 9, the length, two bytes for type 1200 and the payload.
        ASSERT_EQ(bytes.size(), 1 + c.Length.size() + 2 + c.Payload) << c.Payload;
        EXPECT_EQ(bytes[0], 9);
        EXPECT_EQ(Bytes(bytes.begin() + 1, bytes.begin() + 1 + static_cast<std::ptrdiff_t>(c.Length.size())), c.Length)
            << c.Payload;
        FrameHeader header;
        // Skips the leading 9, since the header must start at the first byte of the span. The
        // resulting Size covers length and type, so the payload begins at 1 + header.Size in the
        // whole buffer.
        ASSERT_EQ(ReadFrameHeader(std::span<const std::uint8_t>(bytes).subspan(1), header), ReadError::None);
        EXPECT_EQ(header.Size, c.Length.size() + 2) << c.Payload;
        EXPECT_EQ(header.Length, c.Payload);
        EXPECT_EQ(header.MessageType, 1200);
        bool intact = true;
        for (std::size_t i = 0; i < c.Payload; ++i) {
            intact = intact && bytes[1 + header.Size + i] == static_cast<std::uint8_t>(i * 7);
        }
        EXPECT_TRUE(intact) << c.Payload;
    }
}

// Writers draw their buffers from a pool: a new writer never holds what a gone one wrote, and writers alive
// at once (or moved) keep their own bytes.
TEST(WireFormatTest, PooledWritersStartEmptyAndKeepTheirOwnBytes) {
    // Several rounds, so that a later round can draw buffers the earlier one gave back. The
    // payload changes with the round (300 packs to {241, 60}, 301 to {241, 61}), which would
    // expose leftover bytes.
    for (std::uint8_t round = 0; round < 3; ++round) {
        NetworkWriter first;
        EXPECT_EQ(first.Size(), 0u);
        first.StartMessage(1002);
        first.WritePackedUInt32(300u + round);
        first.FinishMessage();
        NetworkWriter second;
        EXPECT_EQ(second.Size(), 0u);
        second.StartMessage(5);
        second.FinishMessage();
        // The bytes must follow the move while the second writer is alive; first is not used again
        // after it.
        NetworkWriter moved = std::move(first);
        EXPECT_EQ(ToBytes(moved), (Bytes{2, 243, 250, 241, static_cast<std::uint8_t>(60 + round)}));
        EXPECT_EQ(ToBytes(second), (Bytes{0, 5}));
    }
}

TEST(WireFormatTest, FrameMisuseAndOversizedPayloadFailTheWriter) {
    LogCapture log;
    NetworkWriter nested;
    nested.StartMessage(1);
    // Frames do not nest: the open one must be finished before another starts.
    EXPECT_FALSE(nested.StartMessage(2));
    EXPECT_TRUE(nested.Failed());

    NetworkWriter unopened;
    EXPECT_FALSE(unopened.FinishMessage());
    EXPECT_TRUE(unopened.Failed());

    NetworkWriter largest;
    largest.StartMessage(1);
    largest.WriteBytes(std::vector<std::uint8_t>(NetworkWriter::MaxPayloadSize));
    EXPECT_TRUE(largest.FinishMessage());
    // 65535 lies in the three-byte length class and type 1 takes a single byte, hence 3 + 1 on top
    // of the payload.
    EXPECT_EQ(largest.Size(), 3 + 1 + NetworkWriter::MaxPayloadSize);

    NetworkWriter over;
    over.StartMessage(1);
    over.WriteBytes(std::vector<std::uint8_t>(NetworkWriter::MaxPayloadSize + 1));
    EXPECT_FALSE(over.FinishMessage());
    EXPECT_TRUE(over.Failed());
    // Reset clears the failure as well as the bytes, so a failed writer can be used again.
    over.Reset();
    EXPECT_FALSE(over.Failed());
    EXPECT_EQ(over.Size(), 0u);
}

TEST(WireFormatTest, MalformedInputIsRefusedWithItsReason) {
    // Short means the input ended before the value did, Malformed that its bytes cannot be a valid
    // value, and Oversized that a count is above the limit.
    struct Case {
        const char* Name;
        Bytes Input;
        std::function<void(NetworkReader&)> Read;
        ReadError Expected;
    };
    // Prefixes 252 to 255 stand for no size class. The 252 case has eight bytes after it, so the
    // refusal comes from the prefix and not from missing data.
    auto packed = [](NetworkReader& r) { r.ReadPackedUInt32(); };
    // The oversized cases hold only the count, so the limit must be tested before the remaining
    // length, or they would report Short. The UTF-8 cases include a NUL in two bytes, the
    // surrogate U+D800 and U+110000, one past the last code point.
    auto string = [](NetworkReader& r) { r.ReadString(); };
    // An array starts with a 16-bit item count, which the data must be able to back: two floats
    // need eight bytes and that case has four. A bad item fails the whole array with the item's
    // own reason.
    const Case cases[] = {
        {"empty byte", {}, [](NetworkReader& r) { r.ReadByte(); }, ReadError::Short},
        {"half a uint16", {1}, [](NetworkReader& r) { r.ReadUInt16(); }, ReadError::Short},
        {"three bytes of int32", {1, 2, 3}, [](NetworkReader& r) { r.ReadInt32(); }, ReadError::Short},
        {"packed empty", {}, packed, ReadError::Short},
        {"packed prefix 252", {252, 0, 0, 0, 0, 0, 0, 0, 0}, packed, ReadError::Malformed},
        {"packed prefix 255", {255}, packed, ReadError::Malformed},
        {"packed 2-byte cut", {241}, packed, ReadError::Short},
        {"packed 3-byte cut", {249, 0}, packed, ReadError::Short},
        {"packed 4-byte cut", {250, 1, 2}, packed, ReadError::Short},
        {"packed 5-byte cut", {251, 1, 2, 3}, packed, ReadError::Short},
        {"bool 2", {2}, [](NetworkReader& r) { r.ReadBoolean(); }, ReadError::Malformed},
        {"string cut", {5, 0, 'a', 'b'}, string, ReadError::Short},
        {"string count cut", {5}, string, ReadError::Short},
        {"string of 32768", {0x00, 0x80}, string, ReadError::Oversized},
        {"string of 65535", {0xFF, 0xFF}, string, ReadError::Oversized},
        {"string bad continuation", {2, 0, 0xC3, 0x28}, string, ReadError::Malformed},
        {"string overlong NUL", {2, 0, 0xC0, 0x80}, string, ReadError::Malformed},
        {"string surrogate", {3, 0, 0xED, 0xA0, 0x80}, string, ReadError::Malformed},
        {"string above U+10FFFF", {4, 0, 0xF4, 0x90, 0x80, 0x80}, string, ReadError::Malformed},
        {"vector3 of 11 bytes", Bytes(11), [](NetworkReader& r) { r.ReadVector3(); }, ReadError::Short},
        {"quaternion of 15 bytes", Bytes(15), [](NetworkReader& r) { r.ReadQuaternion(); }, ReadError::Short},
        {"float array count above data",
         {2, 0, 1, 2, 3, 4},
         [](NetworkReader& r) { r.ReadFloatArray(); },
         ReadError::Short},
        {"uint array of 65535 in 3 bytes",
         {0xFF, 0xFF, 1, 2, 3},
         [](NetworkReader& r) { r.ReadPackedUInt32Array(); },
         ReadError::Short},
        {"int array with bad item",
         {2, 0, 1, 252},
         [](NetworkReader& r) { r.ReadPackedInt32Array(); },
         ReadError::Malformed},
        {"string array with bad item",
         {1, 0, 1, 0, 0xFF},
         [](NetworkReader& r) { r.ReadStringArray(); },
         ReadError::Malformed},
        {"bytes beyond end", {1, 2}, [](NetworkReader& r) { r.ReadBytes(3); }, ReadError::Short},
    };
    for (const Case& c : cases) {
        // A fresh reader for each case, because an error would carry over to the next.
        NetworkReader reader(c.Input);
        c.Read(reader);
        EXPECT_EQ(reader.Error(), c.Expected) << c.Name;
        EXPECT_FALSE(reader.Ok()) << c.Name;
    }
}

TEST(WireFormatTest, FailureIsStickyAndLaterReadsReturnZero) {
    // The 2 is no boolean, but the bytes after it would decode as the integer 7 and the string
    // "abc". Getting 0 and "" therefore shows that reads stop after a failure, not that data ran
    // out.
    Bytes input{2, 7, 0, 0, 0, 3, 0, 'a', 'b', 'c'};
    NetworkReader reader(input);
    EXPECT_FALSE(reader.ReadBoolean());
    EXPECT_EQ(reader.Error(), ReadError::Malformed);
    EXPECT_EQ(reader.ReadInt32(), 0);
    EXPECT_EQ(reader.ReadString(), "");
    EXPECT_TRUE(reader.ReadFloatArray().empty());
    // The first reason is kept: a later Fail does not replace it.
    reader.Fail(ReadError::Short);
    EXPECT_EQ(reader.Error(), ReadError::Malformed);
}

TEST(WireFormatTest, PartiallyReadArrayComesBackEmpty) {
    // Three items are announced; 1 and 2 are valid, then 252 is no packed prefix. The two good
    // items are dropped, so a caller never takes a partial array for a whole one.
    Bytes input{3, 0, 1, 2, 252};
    NetworkReader reader(input);
    EXPECT_TRUE(reader.ReadPackedUInt32Array().empty());
    EXPECT_EQ(reader.Error(), ReadError::Malformed);
}

} // namespace
} // namespace Engine
