#include "match/combat/DamageReciever.h"

#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "match/combat/ModifiersBehaviour.h"

#include <algorithm>

namespace VT::Gameplay::Model {

namespace Exp = Modifiers::Experimental;
namespace DC = DataContainers;

DamageReciever::DamageReciever(ModifiersBehaviour* modifiersBehaviour) : _modifiersBehaviour(modifiersBehaviour) {
    // Room for the receivers a unit has up at once (shields, blocks, absorbers), made with the unit rather than at
    // its first hit in the fight.
    constexpr std::size_t KeptReceivers = 8;
    _receivers.reserve(KeptReceivers);
    for (auto& card : RegistryData::GetDataList<DC::WeaponCardServerData>()) {
        _abilityData.try_emplace(card->NameId(), std::move(card));
    }
}

DamageReciever::~DamageReciever() = default;

bool DamageReciever::IsHeavy(const Exp::IAttackReciever& receiver) {
    return receiver.GetWeight() > 99;
}

bool DamageReciever::IsMedium(const Exp::IAttackReciever& receiver) {
    return receiver.GetWeight() >= 1 && receiver.GetWeight() <= 99;
}

bool DamageReciever::IsProjectile(const std::string& abilityName) const {
    const auto it = _abilityData.find(abilityName);
    if (it == _abilityData.end()) {
        return false;
    }
    return abilityName == "CAST_NAME_NEEDLES" ||
           (abilityName != "CAST_NAME_HOOK" &&
            it->second->Behavior() == DC::WeaponCardServerData::BehaviorList::Direction);
}

std::int32_t DamageReciever::RecieveDamage(std::uint32_t attackerId, std::int32_t damage, DamageReason reason,
                                           const std::string& abilityName, Engine::Vector3 attackPoint) {
    if (!_modifiersBehaviour) {
        return damage;
    }
    // A copy: a receiver may end its modifier, and with it its registration, while the hit passes. It takes the
    // room the last hit left (a hit dealt within a receiver finds it taken and makes its own).
    std::vector<Exp::IAttackReciever*> receivers = std::move(_receivers);
    receivers.clear();
    _modifiersBehaviour->BuffContainer.ForEach<Exp::IAttackReciever>(
        [&](Exp::IAttackReciever* receiver) { receivers.push_back(receiver); });
    std::sort(receivers.begin(), receivers.end(), [](const Exp::IAttackReciever* a, const Exp::IAttackReciever* b) {
        return a->GetWeight() > b->GetWeight();
    });
    for (Exp::IAttackReciever* receiver : receivers) {
        if (damage == 0) {
            break;
        }
        damage = receiver->Recieve(attackerId, damage, reason, abilityName, attackPoint);
    }
    receivers.clear();
    _receivers = std::move(receivers);
    return damage;
}

} // namespace VT::Gameplay::Model
