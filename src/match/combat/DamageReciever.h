#pragma once

#include "match/session/damage/DamageParts.h"

#include <cstdint>
#include <string>

namespace VT::Gameplay::Model {

class ModifiersBehaviour;

// Passes a hit through the unit's attack receivers, heaviest first, until nothing is left of it.
class DamageReciever final : public IDamageReceiver {
public:
    explicit DamageReciever(ModifiersBehaviour* modifiersBehaviour) : _modifiersBehaviour(modifiersBehaviour) {}

    std::int32_t RecieveDamage(std::uint32_t attackerId, std::int32_t damage, DamageReason reason,
                               const std::string& abilityName, Engine::Vector3 attackPoint) override;

private:
    ModifiersBehaviour* _modifiersBehaviour;
};

} // namespace VT::Gameplay::Model
