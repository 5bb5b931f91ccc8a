#include "match/spells/ModifierSpellTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "match/spells/ModifierAbilityModel.h"
#include "match/spells/ModifierAbilityView.h"

namespace VT::Gameplay::Abilities {

void RegisterModifierSpellTemplates() {
    for (const char* path : {"Spells/Barrier", "Spells/Reflect", "Spells/Counter", "Templates/Abilities/Overpower"}) {
        Engine::RegisterNetworkTemplate(path, [](Engine::GameObject& root) {
            root.AddComponent<ModifierAbilityModel>();
            root.AddComponent<ModifierAbilityView>();
        });
    }
}

} // namespace VT::Gameplay::Abilities
