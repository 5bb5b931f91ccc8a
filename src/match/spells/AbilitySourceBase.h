#pragma once

// What a spell is cast from: the avatar's hand for its deck cards, a turret for the turret's copies. The
// source's object is the cast origin; the spells follow its aiming through these events. A mix-in beside
// the source's own networked component (the hand is already the avatar's AAbilitiesBehaviour).

#include "engine/reflect/HandlerList.h"

#include <string>

namespace VT::Gameplay::Abilities::Model {

class AbilitySourceBase {
public:
    using AimingAbility = Engine::Event<void(std::string abilityId, bool aim)>;
    using AimCancelAbility = Engine::Event<void(std::string abilityId)>;

    virtual ~AbilitySourceBase() = default;

    // The owner started (aim true) or ended (false) aiming the card with that id.
    virtual AimingAbility& OnAbilityAiming() = 0;
    virtual AimCancelAbility& OnAbilityAimCancel() = 0;

protected:
    AbilitySourceBase() = default;
};

} // namespace VT::Gameplay::Abilities::Model
