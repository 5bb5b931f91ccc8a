/*
 * Writes, reads and compares the match's event records. Each Serialize is paired with a
 * Deserialize that must make the matching reads in the same order, because these calls write
 * values without field names. Enums share one pair of helpers, and the records that hold vectors
 * share one exact comparison, which the ability records borrow from the model namespace.
 */
#include "match/session/MatchEventRecords.h"

#include "engine/net/NetworkTraits.h"

namespace VT::Gameplay::Model {

namespace {
// Exact: a record read back holds the very floats written (the math type's == is approximate).
bool Same(const Engine::Vector3& a, const Engine::Vector3& b) {
    return !Engine::SyncValueChanged(a, b);
}

// Both enum helpers go through the same traits type, so the two directions of an enum cannot drift
// apart through a change made in only one record.
template <class E> void WriteEnum(Engine::NetworkWriter& writer, E value) {
    Engine::NetworkTraits<E>::Write(writer, value);
}
// The type cannot be deduced from the reader, so callers name it, as in
// ReadEnum<DamageReason>(reader).
template <class E> E ReadEnum(Engine::NetworkReader& reader) {
    return Engine::NetworkTraits<E>::Read(reader);
}
} // namespace

// This order is the wire format. Moving a field here but not in Deserialize may go unnoticed: with
// AbilityName and AbilityId exchanged on one side, both still read as strings but land in each
// other's field.
void AttackData::Serialize(Engine::NetworkWriter& writer) const {
    writer.WritePackedUInt32(TargetId);
    writer.WritePackedUInt32(AttackerId);
    writer.WritePackedInt32(DamageDealt);
    writer.WritePackedInt32(DamageAttempted);
    WriteEnum(writer, Reason);
    writer.WriteString(AbilityName);
    writer.WriteString(AbilityId);
    writer.WriteVector3(AttackPoint);
    writer.WriteBoolean(IsCritical);
}

// Assigns all nine fields, so a record used again keeps nothing of its earlier content. A new
// field needs a line here, in Serialize and in the comparison.
void AttackData::Deserialize(Engine::NetworkReader& reader) {
    TargetId = reader.ReadPackedUInt32();
    AttackerId = reader.ReadPackedUInt32();
    DamageDealt = reader.ReadPackedInt32();
    DamageAttempted = reader.ReadPackedInt32();
    Reason = ReadEnum<DamageReason>(reader);
    AbilityName = reader.ReadString();
    AbilityId = reader.ReadString();
    AttackPoint = reader.ReadVector3();
    IsCritical = reader.ReadBoolean();
}

// Spelled out because a defaulted comparison would use the vector's approximate ==. The price is
// that a new field is not compared until it is added here.
bool operator==(const AttackData& a, const AttackData& b) {
    return a.TargetId == b.TargetId && a.AttackerId == b.AttackerId && a.DamageDealt == b.DamageDealt &&
           a.DamageAttempted == b.DamageAttempted && a.Reason == b.Reason && a.AbilityName == b.AbilityName &&
           a.AbilityId == b.AbilityId && Same(a.AttackPoint, b.AttackPoint) && a.IsCritical == b.IsCritical;
}

// Opens like AttackData, with two ids, two amounts and a cause, but holds no vector, so its
// defaulted comparison is exact and takes in new fields by itself.
void HealData::Serialize(Engine::NetworkWriter& writer) const {
    writer.WritePackedUInt32(TargetId);
    writer.WritePackedUInt32(HealerId);
    writer.WritePackedInt32(HealAmountReceived);
    writer.WritePackedInt32(HealAmountAttempted);
    WriteEnum(writer, Source);
    writer.WriteString(HealReasonId);
    writer.WriteBoolean(IsCritical);
}

void HealData::Deserialize(Engine::NetworkReader& reader) {
    TargetId = reader.ReadPackedUInt32();
    HealerId = reader.ReadPackedUInt32();
    HealAmountReceived = reader.ReadPackedInt32();
    HealAmountAttempted = reader.ReadPackedInt32();
    Source = ReadEnum<HealSource>(reader);
    HealReasonId = reader.ReadString();
    IsCritical = reader.ReadBoolean();
}

// Carries who, whom and why but no amount, so a receiver cannot learn one from this record.
void SpiritData::Serialize(Engine::NetworkWriter& writer) const {
    writer.WritePackedUInt32(TargetId);
    writer.WritePackedUInt32(AttackerId);
    WriteEnum(writer, Reason);
    writer.WriteString(ReasonId);
}

void SpiritData::Deserialize(Engine::NetworkReader& reader) {
    TargetId = reader.ReadPackedUInt32();
    AttackerId = reader.ReadPackedUInt32();
    Reason = ReadEnum<DamageReason>(reader);
    ReasonId = reader.ReadString();
}

// Three of these fields are vectors, told apart only by their place in the order; the kill count
// sits between the first and the second.
void DeathData::Serialize(Engine::NetworkWriter& writer) const {
    writer.WritePackedUInt32(TargetId);
    writer.WritePackedUInt32(AttackerId);
    WriteEnum(writer, Reason);
    writer.WriteString(AbilityName);
    writer.WriteString(ReasonId);
    writer.WriteVector3(AttackPoint);
    writer.WritePackedInt32(AttackerKillCount);
    writer.WriteVector3(RagDollForce);
    writer.WriteVector3(RagDollTorque);
}

void DeathData::Deserialize(Engine::NetworkReader& reader) {
    TargetId = reader.ReadPackedUInt32();
    AttackerId = reader.ReadPackedUInt32();
    Reason = ReadEnum<DamageReason>(reader);
    AbilityName = reader.ReadString();
    ReasonId = reader.ReadString();
    AttackPoint = reader.ReadVector3();
    AttackerKillCount = reader.ReadPackedInt32();
    RagDollForce = reader.ReadVector3();
    RagDollTorque = reader.ReadVector3();
}

// The rag doll vectors count too: two deaths alike in all else are unequal if one force component
// differs slightly.
bool operator==(const DeathData& a, const DeathData& b) {
    return a.TargetId == b.TargetId && a.AttackerId == b.AttackerId && a.Reason == b.Reason &&
           a.AbilityName == b.AbilityName && a.ReasonId == b.ReasonId && Same(a.AttackPoint, b.AttackPoint) &&
           a.AttackerKillCount == b.AttackerKillCount && Same(a.RagDollForce, b.RagDollForce) &&
           Same(a.RagDollTorque, b.RagDollTorque);
}

} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Abilities {

using Model::Same;

// Three values of one type in a row: a reader that swapped two of them would still succeed, with
// the cast pointing elsewhere.
void CastData::Serialize(Engine::NetworkWriter& writer) const {
    writer.WriteVector3(Position);
    writer.WriteVector3(TargetPosition);
    writer.WriteVector3(Direction);
}

void CastData::Deserialize(Engine::NetworkReader& reader) {
    Position = reader.ReadVector3();
    TargetPosition = reader.ReadVector3();
    Direction = reader.ReadVector3();
}

bool operator==(const CastData& a, const CastData& b) {
    return Same(a.Position, b.Position) && Same(a.TargetPosition, b.TargetPosition) && Same(a.Direction, b.Direction);
}

void HitData::Serialize(Engine::NetworkWriter& writer) const {
    writer.WriteVector3(Position);
    writer.WriteBoolean(IsHealImpact);
}

void HitData::Deserialize(Engine::NetworkReader& reader) {
    Position = reader.ReadVector3();
    IsHealImpact = reader.ReadBoolean();
}

bool operator==(const HitData& a, const HitData& b) {
    return Same(a.Position, b.Position) && a.IsHealImpact == b.IsHealImpact;
}

// Two flags in a fixed order. Read the other way round, Explode true and Hit false would arrive as
// a hit without an explosion.
void DestroyData::Serialize(Engine::NetworkWriter& writer) const {
    writer.WriteBoolean(Explode);
    writer.WriteBoolean(Hit);
}

void DestroyData::Deserialize(Engine::NetworkReader& reader) {
    Explode = reader.ReadBoolean();
    Hit = reader.ReadBoolean();
}

} // namespace VT::Gameplay::Abilities
