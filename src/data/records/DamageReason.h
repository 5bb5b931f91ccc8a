#pragma once

// The cause of one damage, as the match core's damage pipeline reports it. It lives with the records because
// a modifier record stores a mask of these bits; the match core includes it from here.

#include "engine/reflect/Reflect.h"

#include <cstdint>

namespace VT {

enum class DamageReason : std::int32_t { Weapon = 1, DamageZone = 2, RedZone = 4, Modifier = 8 };
VT_ENUM(DamageReason, Weapon, DamageZone, RedZone, Modifier);

constexpr DamageReason operator|(DamageReason a, DamageReason b) {
    return static_cast<DamageReason>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr DamageReason operator&(DamageReason a, DamageReason b) {
    return static_cast<DamageReason>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
// True when the reason shares a bit with the mask.
constexpr bool HasAnyReason(DamageReason mask, DamageReason reason) {
    return (static_cast<std::int32_t>(mask) & static_cast<std::int32_t>(reason)) != 0;
}

} // namespace VT
