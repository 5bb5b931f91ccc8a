/*
 * Builds a card's spell object in a fixed order: the template is instantiated, then ids, parent
 * and authority are set on it, and the network spawn comes last, so whatever BeforeSpawn changes
 * is in place by then.
 */
#include "match/combat/hand/CardSpellSpawn.h"

#include "core/util/KLogger.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetworkServer.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/Player.h"
#include "match/spells/AbilityModel.h"

namespace VT::Gameplay::Model {

Abilities::AbilityModel* SpawnCardSpell(const std::string& cardId, const CardSpellPlacement& placement) {
    const auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(cardId);
    const std::string path = card ? card->AbilityBehaviourPrefabPath() : std::string();
    Engine::GameObject* object =
        path.empty() ? nullptr : Engine::Object::Instantiate(path, placement.Position, Engine::Quaternion::identity);
    auto* spell = object ? object->GetComponent<Abilities::AbilityModel>() : nullptr;
    // An unknown card, an empty path and a template without a spell all end here, as does a
    // placement with neither owner nor owner id. An instance already made is destroyed, so a
    // failed call leaves none behind.
    if (!spell || (!placement.Owner && !placement.OwnerlessId)) {
        if (object) {
            Engine::Object::Destroy(object);
        }
        KLogger::LogError("Error. Prefab \"" + path + "\" (" + cardId + ") not found.");
        return nullptr;
    }
    spell->OwnerId = placement.Owner ? placement.Owner->AsNetId() : *placement.OwnerlessId;
    spell->SourceId = placement.SourceId;
    spell->DataId = cardId;
    object->transform().SetParent(placement.Parent);
    if (placement.BeforeSpawn) {
        // The card is not null here, since a spell exists only when the path came from one.
        placement.BeforeSpawn(*spell, *card);
    }
    if (auto* authority = object->GetComponent<AuthorityOverUserId>(); authority && placement.Owner) {
        authority->UserId = placement.Owner->UserId();
    }
    if (placement.Server) {
        placement.Server->Spawn(*object);
    }
    return spell;
}

} // namespace VT::Gameplay::Model
