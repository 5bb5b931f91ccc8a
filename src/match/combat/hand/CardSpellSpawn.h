#pragma once

// Making the spell object of a card, as the hand and the spells that copy the hand's spells do.

#include "data/records/CardServerData.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Engine {
class NetworkServer;
class Transform;
} // namespace Engine

namespace VT {
class Player;
}

namespace VT::Gameplay::Abilities {
class AbilityModel;
}

namespace VT::Gameplay::Model {

// Where and for whom a card's spell object is made.
struct CardSpellPlacement {
    Engine::Vector3 Position;
    Engine::Transform* Parent = nullptr;
    // The spell's owner: its net id, and its user gets authority over the spell.
    VT::Player* Owner = nullptr;
    // The owner id without an owner; with neither the spell is not made.
    std::optional<std::uint32_t> OwnerlessId;
    std::uint32_t SourceId = 0;
    // Spawns the spell when set.
    Engine::NetworkServer* Server = nullptr;
    // Runs on the made spell before it spawns.
    std::function<void(Abilities::AbilityModel&, const DataContainers::WeaponCardServerData&)> BeforeSpawn;
};

// The card's spell object made from the card's template, with its owner, source and data ids set, under
// the parent, and spawned. Without a template holding a spell (or an owner) it logs
// "Error. Prefab "<path>" (<id>) not found." and answers null.
Abilities::AbilityModel* SpawnCardSpell(const std::string& cardId, const CardSpellPlacement& placement);

} // namespace VT::Gameplay::Model
