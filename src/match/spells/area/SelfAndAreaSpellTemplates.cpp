#include "match/spells/area/SelfAndAreaSpellTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "match/spells/area/AroundAbilityModel.h"
#include "match/spells/area/AstralShiftAbility.h"
#include "match/spells/area/HealAbilityView.h"
#include "match/spells/area/ModifierSpells.h"
#include "match/spells/area/PrisonAbility.h"
#include "match/spells/area/RingSpells.h"
#include "match/spells/area/RootsAbility.h"
#include "match/spells/area/SacrificialMarkAbility.h"

namespace VT::Gameplay::Abilities {

namespace {
template <class Spell> void Register(const char* path) {
    Engine::RegisterNetworkTemplate(path, [](Engine::GameObject& root) { root.AddComponent<Spell>(); });
}

// A spell whose reach is a growing sphere trigger on its own kinematic body.
// The trigger starts switched off.
template <class Spell> void RegisterRing(const char* path) {
    Engine::RegisterNetworkTemplate(path, [](Engine::GameObject& root) {
        auto* body = root.AddComponent<Engine::Rigidbody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
        auto* trigger = root.AddComponent<Engine::SphereCollider>();
        trigger->setIsTrigger(true);
        trigger->setRadius(0);
        trigger->setEnabled(false);
        root.AddComponent<Spell>();
    });
}
} // namespace

void RegisterSelfAndAreaSpellTemplates() {
    Engine::RegisterNetworkTemplate(
        "Spells/Haste", [](Engine::GameObject& root) { root.AddComponent<HasteAbility>()->_collisionRadius = 1.0F; });
    Engine::RegisterNetworkTemplate("Spells/Heal", [](Engine::GameObject& root) {
        root.AddComponent<HealAbility>();
        auto* view = root.AddComponent<HealAbilityView>();
        Engine::GameObject& radius = Engine::GameObject::Create("Radius");
        radius.transform().SetParent(&root.transform(), false);
        view->_radiusSprite = radius.AddComponent<Engine::SpriteRenderer>();
        view->_particle = radius.AddComponent<Engine::ParticleSystem>();
        radius.SetActive(false);
        view->_radiusObject = &radius;
    });
    Register<IcePrisonAbility>("Templates/Abilities/IcePrison");
    Register<InvisibilityAbility>("Spells/Invisibility");
    Register<MovementTauntAbility>("Templates/Abilities/MovementTaunt");
    Register<AstralShiftAbility>("Spells/Astral");
    Register<SacrificialMarkAbility>("Templates/Abilities/SacrificialMark");
    for (const char* path : {"Spells/Whirlwind", "Spells/Nightmare", "Spells/Freeze"}) {
        RegisterRing<AroundAbilityModel>(path);
    }
    RegisterRing<SilenceAbility>("Spells/Silence");
    // The purify card channels its modifier: the modifier spell serves it (the purifying wave has no card).
    Register<PurifyAbility>("Spells/Purify");
    Register<GlobalBarrierAbility>("Templates/Abilities/GlobalBarrier");
    Register<PrisonAbility>("Spells/Prison");
    Engine::RegisterNetworkTemplate("Spells/Roots", [](Engine::GameObject& root) {
        auto* body = root.AddComponent<Engine::Rigidbody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
        auto* area = root.AddComponent<Engine::CapsuleCollider>();
        area->setIsTrigger(true);
        area->setHeight(2);
        area->setEnabled(false);
        root.AddComponent<RootsAbility>();
    });
    // One pooled prison of the prison spell (made on every peer, not networked).
    Engine::ObjectTemplates::Register("Spells/Prison/Prison", [](Engine::GameObject& root) {
        root.AddComponent<PrisonView>();
        root.AddComponent<PrisonModel>();
    });
}

} // namespace VT::Gameplay::Abilities
