/*
 * Builds the templates of the self and area spells in code and registers them under their paths.
 * Plain spells get just their component, ring spells a kinematic body with a sphere trigger, and
 * the more elaborate ones a builder that also adds views, child objects and effects and links them
 * through the views' fields. The spells are registered as network templates, whereas the single
 * mark effect and the pooled prison are plain object templates that each peer creates for itself.
 * The builders run when an object is made, so whatever they need from the registering call is
 * captured by value.
 */
#include "match/spells/area/SelfAndAreaSpellTemplates.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/spells/AbilityView.h"
#include "match/spells/ChildObject.h"
#include "match/spells/area/AroundAbilityModel.h"
#include "match/spells/area/AroundAbilityView.h"
#include "match/spells/area/AstralShiftAbility.h"
#include "match/spells/area/EvocationAbility.h"
#include "match/spells/area/HealAbilityView.h"
#include "match/spells/area/ModifierSpells.h"
#include "match/spells/area/PrisonAbility.h"
#include "match/spells/area/PrisonView.h"
#include "match/spells/area/RingSpells.h"
#include "match/spells/area/RootsAbility.h"
#include "match/spells/area/RootsAbilityView.h"
#include "match/spells/area/SacrificialMarkAbility.h"
#include "match/spells/area/SacrificialMarkView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace VT::Gameplay::Abilities {

namespace {
constexpr const char* EvocationTemplate = "Templates/Abilities/Evocation";
constexpr std::int32_t EvocationDamageThreshold = 100;

// Suits spells that need nothing on the root but their own component; anything with a collider,
// view or child object goes through RegisterRing or a builder.
template <class Spell> void Register(const char* path) {
    Engine::RegisterNetworkTemplate(path, [](Engine::GameObject& root) { root.AddComponent<Spell>(); });
}

// A spell whose reach is a growing sphere trigger on its own kinematic body.
// The trigger starts switched off.
template <class Spell> void RegisterRing(const char* path, std::function<void(Engine::GameObject&)> look = {}) {
    // The callback is copied into the builder, because the parameter is gone once this function
    // has returned.
    Engine::RegisterNetworkTemplate(path, [look](Engine::GameObject& root) {
        auto* body = root.AddComponent<Engine::Rigidbody>();
        // Kinematic and without gravity, so physics neither pushes nor drops the body and the ring
        // moves only when code moves it.
        body->setIsKinematic(true);
        body->setUseGravity(false);
        auto* trigger = root.AddComponent<Engine::SphereCollider>();
        trigger->setIsTrigger(true);
        // Growth starts from nothing: even when the trigger is enabled, it has no reach until its
        // radius is raised.
        trigger->setRadius(0);
        trigger->setEnabled(false);
        // Added after the body and the trigger, so both already exist when the spell component
        // arrives.
        root.AddComponent<Spell>();
        // Silence and the purifying wave pass no callback, and calling an empty std::function
        // would throw.
        if (look) {
            look(root);
        }
    });
}

// An effect that waits to be played.
Engine::ParticleSystem* Effect(Engine::GameObject& object) {
    auto* effect = object.AddComponent<Engine::ParticleSystem>();
    effect->main().playOnAwake = false;
    return effect;
}

// The view creates marks by this path at run time, so the same constant must be used for the
// view's field and for the registration of the effect.
constexpr const char* SacrificialMarkEffect = "Templates/Abilities/SacrificialMark/Mark";

void BuildSacrificialMark(Engine::GameObject& root) {
    auto* view = root.AddComponent<SacrificialMarkView>();
    // The view doesn't search for its ability. It reads this reference in Start and stays idle
    // when it is null, so the link has to be made here.
    view->_sacrificialMarkAbility = root.AddComponent<SacrificialMarkAbility>();
    view->_damageParticles = Effect(CreateChild(root, "DamageParticles"));
    view->_healParticles = Effect(CreateChild(root, "HealParticles"));
    view->_sacrificialMarkTemplate = SacrificialMarkEffect;
}

// The ring of force with its look; sounds under "event:/PLAYER/ability/<name>/".
void RegisterAroundArea(const char* path, const std::string& name, bool triggerBushes) {
    RegisterRing<AroundAbilityModel>(path, [name, triggerBushes](Engine::GameObject& root) {
        auto* view = root.AddComponent<AroundAbilityView>();
        // The name \"whirlwind\" gives \"event:/PLAYER/ability/whirlwind/cast\", and likewise for
        // activate and impact, so it must match the folder of the sound events.
        const std::string sounds = "event:/PLAYER/ability/" + name + "/";
        view->_castSound = sounds + "cast";
        view->_activateSound = sounds + "activate";
        view->_impactSound = sounds + "impact";
        view->_triggerBushes = triggerBushes;
        view->castParticle = Effect(CreateChild(root, "CastParticle"));
        view->activateParticle = Effect(CreateChild(root, "ActivateParticle"));
    });
}

void BuildRoots(Engine::GameObject& root) {
    auto* body = root.AddComponent<Engine::Rigidbody>();
    body->setIsKinematic(true);
    body->setUseGravity(false);
    auto* area = root.AddComponent<Engine::CapsuleCollider>();
    area->setIsTrigger(true);
    area->setHeight(2);
    // Starts disabled like the ring triggers, so a newly made object reports no overlaps until the
    // area is switched on.
    area->setEnabled(false);
    root.AddComponent<RootsAbility>();
    // Two views share this object: this one is given the sounds, the other the ring, the roots and
    // the particles.
    auto* sounds = root.AddComponent<AbilityView>();
    sounds->_castSoundEvent = "event:/PLAYER/ability/roots/cast";
    sounds->_impactSound = "event:/PLAYER/ability/roots/impact";
    auto* view = root.AddComponent<RootsAbilityView>();
    auto* ring = CreateChild(root, "Ring").AddComponent<Engine::SpriteRenderer>();
    // Sliced drawing keeps the sprite's border at its own width when the ring is resized.
    ring->setDrawMode(Engine::SpriteDrawMode::Sliced);
    view->_ring = ring;
    Engine::GameObject& roots = CreateChild(root, "Roots");
    roots.AddComponent<Engine::MeshRenderer>()->setSharedMaterial(std::make_shared<Engine::Material>("Roots"));
    view->_roots = &roots.transform();
    view->_particles = Effect(CreateChild(root, "Particles"));
}

// One pooled prison: shown by its spell, so it waits hidden from the start.
void BuildPrison(Engine::GameObject& root) {
    root.AddComponent<Engine::AudioEmitter>()->setEventPath("event:/PLAYER/ability/prison/prison");
    auto* view = root.AddComponent<PrisonView>();
    root.AddComponent<PrisonModel>();
    // The shards break with the effect left behind.
    Engine::GameObject& breaking = CreateChild(root, "Break");
    // The effect and the shard animator sit on the same child, apart from the packs, so the break
    // can be handled as one object.
    view->_effectOnDisable = Effect(breaking);
    auto shards = std::make_shared<Engine::AnimatorController>("PrisonShards");
    auto& layer = shards->AddLayer("Base Layer");
    layer.AddState("Idle");
    // Named by the view's constant, so the state in the controller and the name the view knows
    // stay the same.
    layer.AddState(PrisonView::ShardsDisappear);
    auto* animator = breaking.AddComponent<Engine::Animator>();
    animator->setRuntimeAnimatorController(shards);
    view->_endAnimator = animator;
    // Pairs each pack of the view with the name of its child object. A new pack needs a field in
    // the view and a row here, and the loop does the rest.
    const std::pair<PrisonView::Pack*, const char*> packs[] = {{&view->_prison_pack_1, "Pack1"},
                                                               {&view->_prison_pack_2, "Pack2"},
                                                               {&view->_prison_pack_3, "Pack3"},
                                                               {&view->_prison_start_pack_1, "StartPack1"},
                                                               {&view->_prison_start_pack_2, "StartPack2"},
                                                               {&view->_prison_start_pack_3, "StartPack3"},
                                                               {&view->_prison_start_pack_4, "StartPack4"}};
    for (const auto& [pack, name] : packs) {
        // Each pack receives one particle system. These aren't made through Effect, so they keep
        // the component's own play-on-awake setting.
        pack->emplace_back(CreateChild(root, name).AddComponent<Engine::ParticleSystem>());
    }
    // Switching off the root hides all the children with it, so none of them needs its own switch.
    root.SetActive(false);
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
        // The sprite and the particles share this object, so the view can show or hide the whole
        // radius through one reference. It starts hidden.
        radius.SetActive(false);
        view->_radiusObject = &radius;
    });
    Register<IcePrisonAbility>("Templates/Abilities/IcePrison");
    Register<InvisibilityAbility>("Spells/Invisibility");
    Register<MovementTauntAbility>("Templates/Abilities/MovementTaunt");
    Register<ManaTotemAbilityModel>("Templates/Abilities/ManaTotem");
    Register<AstralShiftAbility>("Spells/Astral");
    Engine::RegisterNetworkTemplate("Templates/Abilities/SacrificialMark", BuildSacrificialMark);
    // Not a network template: the server announces only which unit is marked, and each client
    // makes and pools its own effects.
    Engine::ObjectTemplates::Register(SacrificialMarkEffect, [](Engine::GameObject& root) { Effect(root); });
    // These three cards share one model and one view; they differ here in path, sound folder and
    // the bush flag, which only the whirlwind sets.
    RegisterAroundArea("Spells/Whirlwind", "whirlwind", true);
    RegisterAroundArea("Spells/Nightmare", "nightmare", false);
    RegisterAroundArea("Spells/Freeze", "freeze", false);
    RegisterRing<SilenceAbility>("Spells/Silence");
    // The purify card channels its modifier; the purifying wave's card sends out the rings.
    Register<PurifyAbility>("Spells/Purify");
    RegisterRing<PurifyAbilityModel>("Templates/Abilities/PurifyingWave");
    Register<GlobalBarrierAbility>("Templates/Abilities/GlobalBarrier");
    Register<PrisonAbility>("Spells/Prison");
    Engine::RegisterNetworkTemplate(EvocationTemplate, [](Engine::GameObject& root) {
        root.AddComponent<AuthorityOverUserId>();
        auto* spell = root.AddComponent<EvocationAbility>();
        // The damage a channel withstands, the same at every card level.
        spell->_damageTreshold = {EvocationDamageThreshold};
        spell->_completedEffect = CreateChild(root, "Completed").AddComponent<Engine::ParticleSystem>();
    });
    Engine::RegisterNetworkTemplate("Spells/Roots", BuildRoots);
    // One pooled prison of the prison spell (made on every peer, not networked).
    Engine::ObjectTemplates::Register("Spells/Prison/Prison", BuildPrison);
}

} // namespace VT::Gameplay::Abilities
