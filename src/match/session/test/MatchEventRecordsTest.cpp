/*
 * Writes match event records to bytes and reads them back, pinning both the exact wire layout and
 * the round trip. Encode and Decode are the two halves the tests share; ExpectRoundTrip joins them
 * and needs the record to be comparable. A change to a record's field order or to an integer's
 * packing shows up in the tests that spell out the bytes, even when writer and reader still agree
 * with each other.
 */
#include "match/session/MatchEventRecords.h"

#include "engine/net/NetworkTraits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace VT::Gameplay {
namespace {

using Bytes = std::vector<std::uint8_t>;

template <class T> Bytes Encode(const T& record) {
    Engine::NetworkWriter writer;
    record.Serialize(writer);
    return Bytes(writer.Data().begin(), writer.Data().end());
}

template <class T> T Decode(const Bytes& bytes, bool& ok) {
    Engine::NetworkReader reader(bytes);
    T record = Engine::NetworkTraits<T>::Read(reader);
    // Needs the end of the data as well as a clean read, so a reader that skips a trailing field
    // fails even if the fields it did read are right.
    ok = reader.Ok() && reader.AtEnd();
    return record;
}

template <class T> void ExpectRoundTrip(const T& record) {
    bool ok = false;
    EXPECT_EQ(Decode<T>(Encode(record), ok), record);
    EXPECT_TRUE(ok);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(MatchEventRecords, AttackDataEncodesAsTheWireTableGivesIt) {
    const Model::AttackData attack{5, 300, 0, 2300, DamageReason::Weapon, "Lava", "200001", {0, 0, 0}, false};
    // Small numbers are a single byte. 300 is 240 + 60 and becomes 241, 60; 2300 is 2288 + 12 and
    // becomes 249, 0, 12. The reason takes four bytes, low byte first, and a string has a two-byte
    // length before its characters. Bytes(12, 0) needs its parentheses: with braces it would be
    // the two bytes 12 and 0.
    const Bytes expected = Concat({{5},
                                   {241, 60},
                                   {0},
                                   {249, 0, 12},
                                   {1, 0, 0, 0},
                                   {4, 0, 'L', 'a', 'v', 'a'},
                                   {6, 0, '2', '0', '0', '0', '0', '1'},
                                   Bytes(12, 0),
                                   {0}});
    EXPECT_EQ(Encode(attack), expected);
    ExpectRoundTrip(attack);
}

TEST(MatchEventRecords, ANegativePackedFieldTakesFiveBytesAndReadsBack) {
    Model::AttackData attack;
    attack.DamageDealt = -1;
    const Bytes bytes = Encode(attack);
    // Stops the test before the range below could run past the end of a shorter encoding. Two
    // one-byte fields come first, so the packed -1 starts at index 2: the marker 251 and four
    // bytes of 255.
    ASSERT_GE(bytes.size(), 7U);
    EXPECT_EQ(Bytes(bytes.begin() + 2, bytes.begin() + 7), (Bytes{251, 255, 255, 255, 255}));
    bool ok = false;
    EXPECT_EQ(Decode<Model::AttackData>(bytes, ok).DamageDealt, -1);
    EXPECT_TRUE(ok);
}

TEST(MatchEventRecords, EveryRecordReadsBackAsWrittenWithCombinedReasons) {
    ExpectRoundTrip(Model::HealData{7, 8, 120, 150, Model::HealSource::AbilityModifier, "300014", true});
    ExpectRoundTrip(Model::SpiritData{9, 2400, DamageReason::Weapon | DamageReason::Modifier, "500003"});
    // The two large numbers reach the longer packed forms: 70000 needs three bytes after its
    // marker, and 16777216 is the first value that no longer fits in three.
    ExpectRoundTrip(Model::DeathData{
        70000, 16777216, DamageReason::DamageZone, "Zone", "200001", {1.5F, -2, 3}, 4, {0, 10, 0}, {0.25F, 0, -1}});
    ExpectRoundTrip(Abilities::CastData{{1, 2, 3}, {4, 5, 6}, {0, 0, 1}});
    ExpectRoundTrip(Abilities::HitData{{-1, 0, 2}, true});
    ExpectRoundTrip(Abilities::DestroyData{true, false});
}

TEST(MatchEventRecords, FixedSizeRecordsHaveTheirLengths) {
    // Three vectors of 12 bytes make 36; one vector and a flag make 13; two flags make 2.
    EXPECT_EQ(Encode(Abilities::CastData{}).size(), 36U);
    EXPECT_EQ(Encode(Abilities::HitData{}).size(), 13U);
    EXPECT_EQ(Encode(Abilities::DestroyData{}).size(), 2U);
}

TEST(MatchEventRecords, AbsentStringsAndArraysArriveEmpty) {
    // A record made elsewhere with no strings: each is a zero count on the wire, and present once read.
    Model::SpiritData spirit{1, 2, DamageReason::RedZone, {}};
    const Bytes bytes = Encode(spirit);
    // The two packed numbers take a byte each, the reason four, and the empty string is just its
    // two-byte length of zero.
    EXPECT_EQ(bytes, (Bytes{1, 2, 4, 0, 0, 0, 0, 0}));
    bool ok = false;
    EXPECT_EQ(Decode<Model::SpiritData>(bytes, ok).ReasonId, "");
    EXPECT_TRUE(ok);

    Engine::NetworkWriter writer;
    Engine::NetworkTraits<std::vector<std::uint32_t>>::Write(writer, {});
    Engine::NetworkReader reader(writer.Data());
    EXPECT_TRUE(Engine::NetworkTraits<std::vector<std::uint32_t>>::Read(reader).empty());
    EXPECT_TRUE(reader.Ok());
}

TEST(MatchEventRecords, ATruncatedRecordFailsTheReadAndYieldsTheZeroRecord) {
    Bytes bytes = Encode(Model::HealData{7, 8, 120, 150, Model::HealSource::Rune, "300014", true});
    // Cuts off the last flag, so the fields before it can still be read. The result must
    // nevertheless be the zero record, not a partly filled one.
    bytes.pop_back();
    // Starts as true, so the check below passes only if Decode has really reported the failure.
    bool ok = true;
    EXPECT_EQ(Decode<Model::HealData>(bytes, ok), Model::HealData{});
    EXPECT_FALSE(ok);
}

} // namespace
} // namespace VT::Gameplay
