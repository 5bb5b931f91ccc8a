/*
 * Builds spell objects in code: each builder receives a root object, adds the ability's model and
 * view, hangs the visual parts on child objects and stores pointers to them in the view. Nothing
 * is built when the file's one public function runs; it only ties builders to template paths, and
 * a builder does its work when its template is made. Builders that look alike share helpers: the
 * tethers one for the model and one for the look, the dashes a common view, the cones a function
 * template. Parts meant to appear later are built stopped or disabled.
 */
#include "match/spells/area/BeamSpellTemplates.h"
#include "match/spells/area/ElecticSpray.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/ChildObject.h"
#include "match/spells/area/AggressiveLeapAbility.h"
#include "match/spells/area/BlinkAbility.h"
#include "match/spells/area/BlinkAbilityView.h"
#include "match/spells/area/ConicAbilityModel.h"
#include "match/spells/area/ConicAbilityView.h"
#include "match/spells/area/LaserShotAbility.h"
#include "match/spells/area/LaserShotView.h"
#include "match/spells/area/LifeDrainAbility.h"
#include "match/spells/area/LifeDrainAbilityView.h"
#include "match/spells/area/PowerStompAbilityModel.h"
#include "match/spells/area/PowerStompAbilityView.h"
#include "match/spells/area/RushAbility.h"
#include "match/spells/area/RushAbilityView.h"
#include "match/spells/area/ShieldAbility.h"
#include "match/spells/area/ShieldView.h"
#include "match/spells/area/StarBeam.h"
#include "match/spells/area/StarBeamView.h"
#include "match/spells/area/TetherView.h"

#include <memory>
#include <utility>

namespace VT::Gameplay::Abilities {

namespace {
void BuildShield(Engine::GameObject& root) {
    // Enemies' barriers stay on the wall layer on a client; the server and own-team clients move them.
    root.setLayer(LevelConfigurator::WALL_LAYER);
    // The collider starts disabled and the agent starts out ignoring damage, so a freshly built
    // shield neither blocks nor absorbs. The ability gets both pointers below and is the one that
    // holds them from then on.
    auto* collider = root.AddComponent<Engine::BoxCollider>();
    collider->setSize({3.0F, 3.0F, 0.5F});
    collider->setEnabled(false);
    auto* agent = root.AddComponent<Gameplay::Model::DamageAgent>();
    // This flag tells a barrier from an ordinary unit. The cone's LineCounts reads it: a strike
    // passes when the first thing on its line is a shield of the caster's side.
    agent->IsShield = true;
    agent->IgnoreDamage = true;
    auto* shield = root.AddComponent<ShieldAbility>();
    shield->_damageAgent = agent;
    shield->_collider = collider;

    auto* view = root.AddComponent<ShieldView>();
    view->_shieldAbility = shield;
    Engine::GameObject& cracks = Engine::GameObject::Create("Cracks");
    cracks.transform().SetParent(&root.transform(), false);
    view->_crackMaterialHolder = cracks.AddComponent<Engine::ParticleSystem>();
    // A new Material object is made for each shield, so changing it on one shield leaves the
    // others as they are.
    cracks.AddComponent<Engine::MeshRenderer>()->setSharedMaterial(std::make_shared<Engine::Material>("Shield"));
    auto* emitter = root.AddComponent<Engine::AudioEmitter>();
    emitter->setEventPath("event:/PLAYER/ability/shield/shield");
    view->_shieldEmitter = emitter;
}

// Adds the tether model with the wall layers as its break mask and returns it, because the two
// tether views keep their model in differently named fields and the caller has to store it.
template <class Tether> Tether* BuildTether(Engine::GameObject& root) {
    auto* tether = root.AddComponent<Tether>();
    tether->_breakSpellMask = LevelConfigurator::WALL_MASK;
    return tether;
}

// The tether's common look: one link, the caster's particle, the range sprite and the sound, on children
// of the spell object drawn in world space.
void BuildTetherLook(Engine::GameObject& root, TetherView& view, const char* soundPath) {
    auto* link = CreateChild(root, "Link").AddComponent<Engine::LineRenderer>();
    // Two points, one for each end of the link. The link is built disabled, as is the range sprite
    // below, so neither is drawn until something enables it.
    link->setPositionCount(2);
    link->setEnabled(false);
    // The view keeps a list of links; this look puts exactly one in it.
    view._linksRenderers.emplace_back(link);
    view._casterParticle = CreateChild(root, "CasterParticle").AddComponent<Engine::ParticleSystem>();
    auto* radius = CreateChild(root, "Radius").AddComponent<Engine::SpriteRenderer>();
    radius->setEnabled(false);
    view._radiusDrawer = radius;
    auto* sound = CreateChild(root, "Sound").AddComponent<Engine::AudioEmitter>();
    sound->setEventPath(soundPath);
    view._soundEmitter = sound;
}

// The view is added before its model, so its ability pointer is empty until the tether has been
// built on the following line. The target's particle is extra to the common look, which has only
// the caster's.
void BuildLifeDrain(Engine::GameObject& root) {
    auto* view = root.AddComponent<LifeDrainAbilityView>();
    view->_ability = BuildTether<LifeDrainAbility>(root);
    BuildTetherLook(root, *view, "event:/PLAYER/ability/lifedrain/lifedrain");
    view->_targetParticle = CreateChild(root, "TargetParticle").AddComponent<Engine::ParticleSystem>();
}

void BuildStarBeam(Engine::GameObject& root) {
    auto* view = root.AddComponent<StarBeamView>();
    view->_model = BuildTether<StarBeam>(root);
    BuildTetherLook(root, *view, "event:/PLAYER/ability/starbeam/starbeam");
    // These two are bare objects, and the view keeps the objects themselves rather than a
    // component on them.
    view->_allyEffects = &CreateChild(root, "AllyEffects");
    view->_enemyEffects = &CreateChild(root, "EnemyEffects");
    // Sparks stream from the caster to the beam's target.
    Engine::GameObject& sparks = CreateChild(root, StarBeamSparksName);
    sparks.AddComponent<Engine::ParticleSystem>();
    // The child's name and this speed both come from the header's constants, so code that looks
    // the sparks up by name agrees with what is built here.
    sparks.AddComponent<ParticlesAttract>()->Speed = StarBeamSparksSpeed;
    // Added last, when the sparks child is already in place under the root.
    root.AddComponent<ElecticSpray>();
}

void BuildBlink(Engine::GameObject& root) {
    // The mask defaults to 0, which names no layer. Without this assignment
    // BlinkAbility::IsObstacle would have no wall to find and a blink could end inside one.
    root.AddComponent<BlinkAbility>()->SceneBoundsMask = LevelConfigurator::WALL_MASK;
    // No model pointer is handed over here, unlike for the tethers: this view finds BlinkAbility
    // on the same object in its Start, so the two have to stay on one object.
    auto* view = root.AddComponent<BlinkAbilityView>();
    view->_blinkInEffect = CreateChild(root, "BlinkIn").AddComponent<Engine::ParticleSystem>();
    view->_blinkOutEffect = CreateChild(root, "BlinkOut").AddComponent<Engine::ParticleSystem>();
    view->_blinkInSoundEffect = "event:/PLAYER/ability/blink/blink_in";
    view->_blinkOutSoundEffect = "event:/PLAYER/ability/blink/blink_out";
    view->_blinkImpactSoundEffect = "event:/PLAYER/ability/blink/blink_impact";
}
// The dash's look, the same for the rush and the ram.
void BuildDashView(Engine::GameObject& root) {
    // Adds only the view and its effects. The model differs between the spells that use this look,
    // so each registration adds its own before calling here.
    auto* view = root.AddComponent<RushAbilityView>();
    view->ImpactSound = "event:/PLAYER/ability/dash/dash_impact";
    view->_effects = CreateChild(root, "DashEffects").AddComponent<Engine::ParticleSystem>();
    view->_trail = CreateChild(root, "DashTrail").AddComponent<Engine::TrailRenderer>();
}
// One builder serves each cone model; the type parameter decides only which component is added,
// while the view, sounds and particle stay the same.
template <class Cone> void BuildCone(Engine::GameObject& root) {
    root.AddComponent<Cone>();
    auto* sweep = root.AddComponent<Engine::BoxCollider>();
    // As a trigger the box reports overlaps without pushing bodies away.
    sweep->setIsTrigger(true);
    auto* view = root.AddComponent<ConicAbilityView>();
    view->_castSound = "event:/PLAYER/ability/forcewave/forcewave_cast";
    view->_impactSound = "event:/PLAYER/ability/forcewave/forcewave_impact";
    view->_pushProps = true;
    auto* cast = CreateChild(root, "CastParticle").AddComponent<Engine::ParticleSystem>();
    cast->collision().enabled = true;
    view->_castParticle = cast;
}
// The power stomp's one-off effects: each plays for a second. Pooled ones are object templates of their own,
// so that the pool can make more of them.
constexpr const char* StompTrailTemplate = "Templates/Abilities/PowerStomp/Trail";
// Both paths are used twice, once to register the effect and once to instantiate it for the stomp.
// They are constants so that the two uses can't differ, since an effect under an unknown path
// can't be made.
constexpr const char* StompSpikeTemplate = "Templates/Abilities/PowerStomp/Spike";

// Stops and clears the system first, so that its duration is set while it isn't playing. With
// looping and play on awake both off, it stays silent until told to play and then runs once.
void BuildStompEffect(Engine::GameObject& root) {
    auto* effect = root.AddComponent<Engine::ParticleSystem>();
    effect->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    effect->main().loop = false;
    effect->main().duration = 1.0F;
    effect->main().playOnAwake = false;
}

// Makes a live instance of the template under the spell object and returns its particle system.
// The result is null when nothing could be instantiated, and the view then holds null for that
// effect.
Engine::ParticleSystem* StompEffect(Engine::GameObject& root, const char* templatePath) {
    Engine::GameObject* effect = Engine::Object::Instantiate(templatePath, &root.transform());
    return effect ? effect->GetComponent<Engine::ParticleSystem>() : nullptr;
}

void BuildPowerStomp(Engine::GameObject& root) {
    root.AddComponent<PowerStompAbilityModel>();
    auto* view = root.AddComponent<PowerStompAbilityView>();
    view->_trailParticleTemplate = StompEffect(root, StompTrailTemplate);
    view->_spikeParticleTemplate = StompEffect(root, StompSpikeTemplate);
    Engine::GameObject& shake = CreateChild(root, "ShakeStart");
    // The shake isn't one of the pooled effects, so it is built in place with the same settings
    // instead of being instantiated from a registered template.
    BuildStompEffect(shake);
    view->_shakeStartParticle = shake.GetComponent<Engine::ParticleSystem>();
    view->_castSoundId = "event:/PLAYER/ability/powerstomp/powerstomp_cast";
    view->_impactSoundId = "event:/PLAYER/ability/powerstomp/powerstomp_impact";
}
void BuildLaserShot(Engine::GameObject& root) {
    // The owner's client holds authority over its laser: the charge shows there.
    root.AddComponent<AuthorityOverUserId>();
    auto* laser = root.AddComponent<LaserShotAbility>();
    auto* view = root.AddComponent<LaserShotView>();
    view->_laserShotAbility = laser;
    view->_wallMask = LevelConfigurator::WALL_MASK;
    // Makes a named child with a particle system that is stopped and emptied, so no part of the
    // laser shows before it is played.
    auto effect = [&root](const char* name) {
        auto* particles = CreateChild(root, name).AddComponent<Engine::ParticleSystem>();
        particles->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        return particles;
    };
    Engine::ParticleSystem* charge = effect("ChargeParticles");
    view->_chargeParticles = charge;
    Engine::ParticleSystem* shoot = effect("ShootParticles");
    view->_shootParticles = shoot;
    // The charge's lines and glow ride on the charge point.
    for (auto [field, name] :
         {std::pair{&view->_chargeLine, "ChargeLine"}, std::pair{&view->_prewarmLine, "PrewarmLine"},
          std::pair{&view->_chargeGroundGlow, "ChargeGroundGlow"}}) {
        // The field is a pointer to one of the view's members, so the assignment at the end of
        // each pass fills a different slot: the second pass, for example, stores the child
        // PrewarmLine in _prewarmLine.
        auto* part = effect(name);
        // The part is created under the root and then moved under the charge, keeping its local
        // pose, so from here on it follows the charge.
        part->transform().SetParent(&charge->transform(), false);
        *field = part;
    }
    Engine::ParticleSystem* beam = effect("Beam");
    // Beam and blast hang under the shoot particles as the lines hang under the charge; the
    // end-of-charge effect stays directly under the root.
    beam->transform().SetParent(&shoot->transform(), false);
    view->_beamParticles.emplace_back(beam);
    Engine::ParticleSystem* blast = effect("Blast");
    blast->transform().SetParent(&shoot->transform(), false);
    blast->shape().radius = 2.0F;
    view->_blastParticles = blast;
    view->_endChargeParticles = effect("EndChargeParticles");
    view->_loopers.push_back({charge, {0.2F, 0.8F}});
    // The handler keeps a Ref, not the raw pointer, and checks it on each call. If the particle
    // system is gone when the event fires, the call does nothing instead of touching a dead
    // object.
    view->OnStartChargeEvent.Subscribe([charge = Engine::Ref<Engine::ParticleSystem>(charge)] {
        if (Engine::ParticleSystem* particles = charge.Get()) {
            particles->Play();
        }
    });
    view->OnShootEvent.Subscribe([shoot = Engine::Ref<Engine::ParticleSystem>(shoot)] {
        if (Engine::ParticleSystem* particles = shoot.Get()) {
            particles->Play();
        }
    });
}
} // namespace

void RegisterBeamSpellTemplates() {
    Engine::RegisterNetworkTemplate("Templates/Abilities/Shield", BuildShield);
    Engine::RegisterNetworkTemplate("Spells/Lifedrain", BuildLifeDrain);
    Engine::RegisterNetworkTemplate("Spells/Starbeam", BuildStarBeam);
    Engine::RegisterNetworkTemplate("Spells/Blink", BuildBlink);
    Engine::RegisterNetworkTemplate("Spells/Dash", [](Engine::GameObject& root) {
        root.AddComponent<RushAbility>();
        BuildDashView(root);
    });
    Engine::RegisterNetworkTemplate("Spells/Forcewave", BuildCone<ConicAbilityModel>);
    // The surge is a cone that heals its caster's side; it looks and sounds as the force wave.
    Engine::RegisterNetworkTemplate("Templates/Abilities/Surge", BuildCone<SurgeAbility>);
    Engine::RegisterNetworkTemplate("Templates/Abilities/LaserShot", BuildLaserShot);
    Engine::RegisterNetworkTemplate("Templates/Abilities/AggressiveLeap",
                                    [](Engine::GameObject& root) { root.AddComponent<AggressiveLeapAbility>(); });
    // The stomp's effects are plain object templates, not network ones: BuildPowerStomp
    // instantiates them itself wherever a stomp is built. They are registered ahead of the stomp,
    // so its builder can already find them.
    Engine::ObjectTemplates::Register(StompTrailTemplate, BuildStompEffect);
    Engine::ObjectTemplates::Register(StompSpikeTemplate, BuildStompEffect);
    Engine::RegisterNetworkTemplate("Templates/Abilities/PowerStomp", BuildPowerStomp);
    Engine::RegisterNetworkTemplate("Spells/Ram", [](Engine::GameObject& root) {
        root.AddComponent<Ram>();
        BuildDashView(root);
    });
}

} // namespace VT::Gameplay::Abilities
