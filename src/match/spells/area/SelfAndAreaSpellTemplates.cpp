#include "match/spells/area/SelfAndAreaSpellTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "match/spells/area/ModifierSpells.h"

namespace VT::Gameplay::Abilities {

namespace {
template <class Spell> void Register(const char* path) {
    Engine::RegisterNetworkTemplate(path, [](Engine::GameObject& root) { root.AddComponent<Spell>(); });
}
} // namespace

void RegisterSelfAndAreaSpellTemplates() {
    Engine::RegisterNetworkTemplate(
        "Spells/Haste", [](Engine::GameObject& root) { root.AddComponent<HasteAbility>()->_collisionRadius = 1.0F; });
    Register<HealAbility>("Spells/Heal");
    Register<IcePrisonAbility>("Templates/Abilities/IcePrison");
    Register<InvisibilityAbility>("Spells/Invisibility");
    Register<MovementTauntAbility>("Templates/Abilities/MovementTaunt");
}

} // namespace VT::Gameplay::Abilities
