/*
 * Answers questions about a unit by finding its modifiers and then asking them. ModifiersOf gives
 * null for a null player or for modifiers of another type, and the checks then answer false, so a
 * unit without modifiers counts as neither astral, hidden nor invisible.
 */
#include "match/spells/catalogue/UnitChecks.h"

#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"

namespace VT::Gameplay::Abilities::UnitChecks {

namespace Exp = Gameplay::Model::Modifiers::Experimental;


Gameplay::Model::AbilitySelector* SelectorOf(const VT::Player* player) {
    return player ? player->GetComponent<Gameplay::Model::AbilitySelector>() : nullptr;
}

Gameplay::Model::ModifiersBehaviour* ModifiersOf(const VT::Player* player) {
    return player ? dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get()) : nullptr;
}

Gameplay::Model::ModifiersBehaviour* ModifiersOf(const Gameplay::Model::DamageAgent& agent) {
    // An agent with a player gets that player's result even when it is null; the two fallbacks
    // below are reached only without a player.
    if (VT::Player* player = agent.OwnPlayer.Get()) {
        return ModifiersOf(player);
    }
    if (auto* own = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(agent.OwnModifiers.Get())) {
        return own;
    }
    return agent.GetComponent<Gameplay::Model::ModifiersBehaviour>();
}

bool IsAstral(const Gameplay::Model::ModifiersBehaviour* modifiers) {
    return modifiers && modifiers->Status.Check<Exp::IAstral>();
}

bool IsAstral(const VT::Player* player) {
    return IsAstral(ModifiersOf(player));
}

bool IsHiddenFromAttack(const VT::Player* player) {
    const Gameplay::Model::ModifiersBehaviour* modifiers = ModifiersOf(player);
    bool hidden = false;
    if (modifiers) {
        modifiers->BuffContainer.ForEach<Exp::IInvisibility>([&](Exp::IInvisibility* invisibility) {
            // One hiding invisibility is enough: a later one that does not hide cannot clear the
            // flag.
            hidden = hidden || (invisibility && invisibility->GetHideFromAttack());
        });
    }
    return hidden;
}

bool IsInvisibleTo(const VT::Player& target, std::uint32_t casterId) {
    const Gameplay::Model::ModifiersBehaviour* modifiers = ModifiersOf(&target);
    if (!modifiers || modifiers->VisibleFor(casterId)) {
        return false;
    }
    // An active bush modifier makes the answer false even when another invisibility is active at
    // the same time.
    return !modifiers->IsModifierActive(BushModifier);
}

bool IsModifierActive(const VT::Player* player, std::string_view modifierId) {
    const Gameplay::Model::ModifiersBehaviour* modifiers = ModifiersOf(player);
    return modifiers && modifiers->IsModifierActive(modifierId);
}

} // namespace VT::Gameplay::Abilities::UnitChecks
