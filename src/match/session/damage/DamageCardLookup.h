#pragma once

// The match's card data as the damage pipeline reads it (`DamageServices::FindCard`).

#include "match/session/damage/DamageParts.h"

#include <optional>
#include <string>

namespace VT::Gameplay::Model {

// The registry's weapon card of that identifier, else the first whose name identifier is abilityName (an
// empty name matches none): its modifier module's modifier and its knock-back module's force data. None when
// neither finds a card.
std::optional<DamageCard> DamageCardFromRegistry(const std::string& dataId, const std::string& abilityName);

} // namespace VT::Gameplay::Model
