#pragma once

#include "data/records/DamageReason.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

#include <cstdint>
#include <string>

namespace VT {

// DamageReason (a set of bits: some buffs deal Weapon and Modifier together, 9) is the records' own.
constexpr bool HasReason(DamageReason set, DamageReason bit) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(bit)) != 0;
}

} // namespace VT

// The event records travel as call arguments, each written and read field by field in declaration order.
// A string or array that was absent reads back empty; a reader that fails leaves the record at its zero
// value (the networking layer refuses the call).
namespace VT::Gameplay::Model {

enum class HealSource : std::int32_t { Rune = 0, Regeneration = 1, AbilityModifier = 2 };

struct AttackData {
    std::uint32_t TargetId = 0;
    std::uint32_t AttackerId = 0;
    std::int32_t DamageDealt = 0;
    std::int32_t DamageAttempted = 0;
    DamageReason Reason{};
    std::string AbilityName;
    std::string AbilityId;
    Engine::Vector3 AttackPoint;
    bool IsCritical = false;

    void Serialize(Engine::NetworkWriter& writer) const;
    void Deserialize(Engine::NetworkReader& reader);
    friend bool operator==(const AttackData&, const AttackData&);
};

struct HealData {
    std::uint32_t TargetId = 0;
    std::uint32_t HealerId = 0;
    std::int32_t HealAmountReceived = 0;
    std::int32_t HealAmountAttempted = 0;
    HealSource Source{};
    std::string HealReasonId;
    bool IsCritical = false;

    void Serialize(Engine::NetworkWriter& writer) const;
    void Deserialize(Engine::NetworkReader& reader);
    friend bool operator==(const HealData&, const HealData&) = default;
};

struct SpiritData {
    std::uint32_t TargetId = 0;
    std::uint32_t AttackerId = 0;
    DamageReason Reason{};
    std::string ReasonId;

    void Serialize(Engine::NetworkWriter& writer) const;
    void Deserialize(Engine::NetworkReader& reader);
    friend bool operator==(const SpiritData&, const SpiritData&) = default;
};

struct DeathData {
    std::uint32_t TargetId = 0;
    std::uint32_t AttackerId = 0;
    DamageReason Reason{};
    std::string AbilityName;
    std::string ReasonId;
    Engine::Vector3 AttackPoint;
    std::int32_t AttackerKillCount = 0;
    Engine::Vector3 RagDollForce;
    Engine::Vector3 RagDollTorque;

    void Serialize(Engine::NetworkWriter& writer) const;
    void Deserialize(Engine::NetworkReader& reader);
    friend bool operator==(const DeathData&, const DeathData&);
};

} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Abilities {

struct CastData {
    Engine::Vector3 Position;
    Engine::Vector3 TargetPosition;
    Engine::Vector3 Direction;

    void Serialize(Engine::NetworkWriter& writer) const;
    void Deserialize(Engine::NetworkReader& reader);
    friend bool operator==(const CastData&, const CastData&);
};

struct HitData {
    Engine::Vector3 Position;
    bool IsHealImpact = false;

    void Serialize(Engine::NetworkWriter& writer) const;
    void Deserialize(Engine::NetworkReader& reader);
    friend bool operator==(const HitData&, const HitData&);
};

struct DestroyData {
    bool Explode = false;
    bool Hit = false;

    void Serialize(Engine::NetworkWriter& writer) const;
    void Deserialize(Engine::NetworkReader& reader);
    friend bool operator==(const DestroyData&, const DestroyData&) = default;
};

} // namespace VT::Gameplay::Abilities
