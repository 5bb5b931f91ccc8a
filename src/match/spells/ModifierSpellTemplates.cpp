/*
 * Registers the object templates behind the modifier cards. Three of them share one recipe, a
 * spell model plus its view, while the overpower spell also carries an idle particle effect and a
 * second view that copies this effect onto the caster.
 */
#include "match/spells/ModifierSpellTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/ParticleSystem.h"
#include "match/spells/ModifierAbilityModel.h"
#include "match/spells/ModifierAbilityView.h"
#include "match/spells/OverpowerAbilityView.h"

namespace VT::Gameplay::Abilities {

namespace {
constexpr const char* OverpowerParticleTemplate = "Spells/Overpower/OverpowerParticle";
}

void RegisterModifierSpellTemplates() {
    for (const char* path : {"Spells/Barrier", "Spells/Reflect", "Spells/Counter"}) {
        Engine::RegisterNetworkTemplate(path, [](Engine::GameObject& root) {
            root.AddComponent<ModifierAbilityModel>();
            root.AddComponent<ModifierAbilityView>();
        });
    }
    // The elbow effect the overpower view copies onto the caster's rig.
    Engine::ObjectTemplates::Register(OverpowerParticleTemplate, [](Engine::GameObject& root) {
        auto* particles = root.AddComponent<Engine::ParticleSystem>();
        // Stopped, emptied and kept from playing on awake, so that a copy shows nothing until the
        // overpower view plays it.
        particles->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        particles->main().playOnAwake = false;
    });
    Engine::RegisterNetworkTemplate("Templates/Abilities/Overpower", [](Engine::GameObject& root) {
        root.AddComponent<ModifierAbilityModel>();
        root.AddComponent<ModifierAbilityView>();
        // Idle on the spell object itself.
        Engine::GameObject* effect = Engine::Object::Instantiate(OverpowerParticleTemplate, &root.transform());
        // Null when the effect could not be made; the view then makes no elbow copies, and its
        // start and end handlers find nothing to play or stop.
        root.AddComponent<OverpowerAbilityView>()->_overpowerParticleTemplate =
            effect ? effect->GetComponent<Engine::ParticleSystem>() : nullptr;
    });
}

} // namespace VT::Gameplay::Abilities
