#pragma once

#include "match/session/damage/DamageParts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace VT::DataContainers {
class WeaponCardServerData;
}

namespace VT::Gameplay::Model {

class ModifiersBehaviour;
namespace Modifiers::Experimental {
class IAttackReciever;
}

// Passes a hit through the unit's attack receivers, heaviest first, until nothing is left of it.
class DamageReciever final : public IDamageReceiver {
public:
    explicit DamageReciever(ModifiersBehaviour* modifiersBehaviour);
    ~DamageReciever() override;

    std::int32_t RecieveDamage(std::uint32_t attackerId, std::int32_t damage, DamageReason reason,
                               const std::string& abilityName, Engine::Vector3 attackPoint) override;

    static bool IsHeavy(const Modifiers::Experimental::IAttackReciever& receiver);
    static bool IsMedium(const Modifiers::Experimental::IAttackReciever& receiver);
    // A known card's name: the needles, or any other card but the hook that flies in a direction.
    bool IsProjectile(const std::string& abilityName) const;

private:
    ModifiersBehaviour* _modifiersBehaviour;
    // Cards by name; of two cards with one name, the first in the registry.
    std::unordered_map<std::string, std::shared_ptr<const DataContainers::WeaponCardServerData>> _abilityData;
    // A hit's copy of the receivers, kept between hits.
    std::vector<Modifiers::Experimental::IAttackReciever*> _receivers;
};

} // namespace VT::Gameplay::Model
