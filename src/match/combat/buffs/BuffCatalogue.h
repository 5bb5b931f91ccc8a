#pragma once

// The rows of the buff catalogue in the buff factory. Each group of buffs registers its own rows, so the
// groups grow apart; RegisterCatalogueBuffs() registers them all and is idempotent.

namespace VT::Gameplay::Model::Modifiers::Experimental {

void RegisterCatalogueBuffs();

// Damage, health and heal buffs.
void RegisterDamageBuffs();
// Attack receivers: shields, reflectors, absorbers, hit counters.
void RegisterAttackReceiverBuffs();
// Regeneration, mana and cost buffs.
void RegisterRegenerationBuffs();
// Movement-speed buffs.
void RegisterSpeedBuffs();
// Control and status buffs.
void RegisterControlBuffs();
// Removal triggers, purges and chaining.
void RegisterRemovalBuffs();
// Auras and collision buffs.
void RegisterAuraBuffs();

} // namespace VT::Gameplay::Model::Modifiers::Experimental
