/*
 * Turns per-level numbers from the data records into values that the carrier's BuffContainer
 * exposes while a buff is active. An activation looks up the numbers for the message's level and
 * then registers the buff under its interfaces; a deactivation takes it out again. The plain
 * regeneration buffs overwrite their values, while the eternal ones add to them and keep the sum
 * between activations. OverloadManaBuff has no numbers: it fills the mana once and stays
 * registered only to pause regeneration.
 */
#include "match/combat/buffs/RegenerationBuffs.h"

#include "data/records/LevelValues.h"
#include "data/records/ModifierServerData.h"
#include "match/arena/ManaBehaviour.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/buffs/detail/BuffRecord.h"
#include "match/session/Player.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

namespace DC = DataContainers;
using Detail::DataOf;

// HealRegenerationBuff

HealRegenerationBuff::HealRegenerationBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IHealthRegeneration, IVitalityFFA, IBuffElement>()),
      _healRegenerationBuffData(DataOf<DC::HealRegenerationBuffData>(args)) {}

// The values are assigned, not added: two activations with 5 points at their level leave 5, not
// 10. They are set before the buff is registered, so a reader of the container finds the numbers
// of this activation.
void HealRegenerationBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _healingPercentValue = DC::AtLevel(_healRegenerationBuffData->PercentList, message.Level);
    _healingPointValue = DC::AtLevel(_healRegenerationBuffData->PointList, message.Level);
    _modifiersBehaviour->BuffContainer.Add<IHealthRegeneration>(this);
    // Registered under both interfaces, so OnDeactivate has to remove both; one left behind would
    // keep a pointer to this buff in the container.
    _modifiersBehaviour->BuffContainer.Add<IVitalityFFA>(this);
}

void HealRegenerationBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _modifiersBehaviour->BuffContainer.Remove<IHealthRegeneration>(this);
    _modifiersBehaviour->BuffContainer.Remove<IVitalityFFA>(this);
    // Zeroed so that the getters report nothing once the buff is off. The next activation looks
    // the numbers up again.
    _healingPercentValue = 0;
    _healingPointValue = 0;
}

// EternalHealRegenerationBuff

EternalHealRegenerationBuff::EternalHealRegenerationBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IHealthRegeneration, IBuffElement>()),
      _healRegenerationBuffData(DataOf<DC::EternalHealRegenerationBuffData>(args)) {}

void EternalHealRegenerationBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    // The sum lives in this object: with 5 points at the level, the first activation gives 5, the
    // second 10. A later activation at another level adds that level's number to what is already
    // there.
    _healingPercentValue += DC::AtLevel(_healRegenerationBuffData->PercentList, message.Level);
    _healingPointValue += DC::AtLevel(_healRegenerationBuffData->PointList, message.Level);
    _modifiersBehaviour->BuffContainer.Add<IHealthRegeneration>(this);
}

// Only the registration ends. The sums are left alone on purpose of the += above, so activating
// the same object again goes on from them.
void EternalHealRegenerationBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _modifiersBehaviour->BuffContainer.Remove<IHealthRegeneration>(this);
}

// ManaRegenerationBuff

ManaRegenerationBuff::ManaRegenerationBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IManaRegeneration, IMysteryFFA, IBuffElement>()),
      _healRegenerationBuffData(DataOf<DC::ManaRegenerationBuffData>(args)) {}

// Same scheme as HealRegenerationBuff: look up, overwrite, then register under both interfaces.
void ManaRegenerationBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _manaRegenPercentValue = DC::AtLevel(_healRegenerationBuffData->PercentList, message.Level);
    _manaRegenPointValue = DC::AtLevel(_healRegenerationBuffData->PointList, message.Level);
    _modifiersBehaviour->BuffContainer.Add<IManaRegeneration>(this);
    _modifiersBehaviour->BuffContainer.Add<IMysteryFFA>(this);
}

void ManaRegenerationBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _modifiersBehaviour->BuffContainer.Remove<IManaRegeneration>(this);
    _modifiersBehaviour->BuffContainer.Remove<IMysteryFFA>(this);
    // Matches the plain health buff; the eternal variant below leaves its values standing.
    _manaRegenPercentValue = 0;
    _manaRegenPointValue = 0;
}

// EternalManaRegenerationBuff

EternalManaRegenerationBuff::EternalManaRegenerationBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IManaRegeneration, IBuffElement>()),
      _healRegenerationBuffData(DataOf<DC::EternalManaRegenerationBuffData>(args)) {}

void EternalManaRegenerationBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    // Adds to the earlier sum, as in EternalHealRegenerationBuff: 0.5 points per activation gives
    // 1.5 after the third.
    _manaRegenPercentValue += DC::AtLevel(_healRegenerationBuffData->PercentList, message.Level);
    _manaRegenPointValue += DC::AtLevel(_healRegenerationBuffData->PointList, message.Level);
    _modifiersBehaviour->BuffContainer.Add<IManaRegeneration>(this);
}

// Takes the buff out of the container but keeps the sums for the next activation.
void EternalManaRegenerationBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _modifiersBehaviour->BuffContainer.Remove<IManaRegeneration>(this);
}

// OverloadManaBuff

OverloadManaBuff::OverloadManaBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IOverloadManaBuff, IManaRegeneration, IBuffElement>()) {}

// Registering comes first and does not depend on the lookups below, so regeneration is paused even
// when no player or no ManaBehaviour is found and nothing can be filled.
void OverloadManaBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _modifiersBehaviour->BuffContainer.Add<IManaRegeneration>(this);
    if (Player* player = Player::GetPlayerByNetID(message.RecieverId)) {
        // The player's mana component is held under a more general type; the cast yields null for
        // another implementation, and the fill is then skipped.
        if (auto* mana = dynamic_cast<ManaBehaviour*>(player->ManaBehaviour.Get())) {
            mana->CurrentMana(mana->MaxMana);
        }
    }
}

// Lets regeneration run again. The mana given at activation is not taken back.
void OverloadManaBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _modifiersBehaviour->BuffContainer.Remove<IManaRegeneration>(this);
}

// ManaCostModifierBuff

ManaCostModifierBuff::ManaCostModifierBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IManaCostModification, IBuffElement>()),
      _manaCostModifierData(DataOf<DC::ManaCostModifierBuffData>(args)) {}

void ManaCostModifierBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    // Overwritten at each activation, so a new level replaces the old modifier instead of adding
    // to it.
    _manaCostModifier = DC::AtLevel(_manaCostModifierData->ManaCostModifierList, message.Level);
    _modifiersBehaviour->BuffContainer.Add<IManaCostModification>(this);
}

// The value itself is not reset. Once removed, the buff is no longer found through the container,
// and the next activation overwrites the number.
void ManaCostModifierBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _modifiersBehaviour->BuffContainer.Remove<IManaCostModification>(this);
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
