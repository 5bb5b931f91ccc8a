#include "match/combat/DamageReciever.h"

#include "match/combat/ModifiersBehaviour.h"

#include <algorithm>

namespace VT::Gameplay::Model {

namespace Exp = Modifiers::Experimental;

std::int32_t DamageReciever::RecieveDamage(std::uint32_t attackerId, std::int32_t damage, DamageReason reason,
                                           const std::string& abilityName, Engine::Vector3 attackPoint) {
    if (!_modifiersBehaviour) {
        return damage;
    }
    // A copy: a receiver may end its modifier, and with it its registration, while the hit passes.
    std::vector<Exp::IAttackReciever*> receivers = _modifiersBehaviour->BuffContainer.GetList<Exp::IAttackReciever>();
    std::sort(receivers.begin(), receivers.end(), [](const Exp::IAttackReciever* a, const Exp::IAttackReciever* b) {
        return a->GetWeight() > b->GetWeight();
    });
    for (Exp::IAttackReciever* receiver : receivers) {
        if (damage == 0) {
            break;
        }
        damage = receiver->Recieve(attackerId, damage, reason, abilityName, attackPoint);
    }
    return damage;
}

} // namespace VT::Gameplay::Model
