/*
 * Builds the flat DamageCard an attack reads from a registry weapon card and its optional modules.
 * The identifier lookup comes first, and the scan over all weapon cards runs only when it fails.
 */
#include "match/session/damage/DamageCardLookup.h"

#include "data/records/CardServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/records/SpellDataModules.h"
#include "data/registry/RegistryData.h"

#include <memory>

namespace VT::Gameplay::Model {

namespace {
namespace DC = DataContainers;

std::shared_ptr<DC::WeaponCardServerData> FindWeaponCard(const std::string& dataId, const std::string& abilityName) {
    if (auto card = RegistryData::GetDataById<DC::WeaponCardServerData>(dataId)) {
        return card;
    }
    // Without this exit an empty name would match the first card whose own NameId is empty.
    if (abilityName.empty()) {
        return nullptr;
    }
    for (auto& card : RegistryData::GetDataList<DC::WeaponCardServerData>()) {
        if (card->NameId() == abilityName) {
            return card;
        }
    }
    return nullptr;
}
} // namespace

std::optional<DamageCard> DamageCardFromRegistry(const std::string& dataId, const std::string& abilityName) {
    const auto card = FindWeaponCard(dataId, abilityName);
    if (!card) {
        return std::nullopt;
    }
    DamageCard found{.Id = card->Id};
    // The module can be present with no modifier set; ModifierId then stays empty, as it does for
    // a card without the module.
    if (const auto* module = card->GetDataModule<DC::ModifierDataModule>(); module && module->Modifier()) {
        found.ModifierId = module->Modifier()->Id;
    }
    if (const auto* ragdoll = card->GetDataModule<DC::RagDollDataModule>()) {
        found.HasRagDoll = true;
        found.RageMultiplier = ragdoll->ForceData().RageMultiplier;
        found.Torque = ragdoll->ForceData().Torque;
    }
    return found;
}

} // namespace VT::Gameplay::Model
