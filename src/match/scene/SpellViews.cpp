/*
 * Completes the spell templates with particles, trails, side colours and sounds by registering a
 * build step for each template path. AddSpellViewParts is the entry: it walks the projectile
 * choices, registers the sound events of each template and picks a builder by class or path, then
 * handles the gravity well, the shield, the turret, the sun ray and the tethers. Most projectile
 * builders start from Flying and add what is special to their view. SoundsOf is the shared source
 * of event names, so registration and views agree. Each step first looks for a part it would add,
 * which makes repeated steps harmless.
 */
#include "match/scene/SpellViews.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplateSteps.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/presentation/audio/GameplaySoundPlayer.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/presentation/effects/ComponentRecolor.h"
#include "match/presentation/spell-views/InteractiveProps.h"
#include "match/presentation/spell-views/LinkRenderer.h"
#include "match/presentation/spell-views/ProjectileView.h"
#include "match/presentation/spell-views/ReflectiveShieldRotationView.h"
#include "match/presentation/spell-views/SpecialProjectileViews.h"
#include "match/spells/ModifierAbilityView.h"
#include "match/spells/area/MirrorImageTurretView.h"
#include "match/spells/area/TrapAndTurretTemplatePaths.h"
#include "match/spells/catalogue/BaseProjectileTimer.h"
#include "match/spells/projectiles/ProjectileSpellTemplates.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <type_traits>

namespace VT::MatchScene {

namespace {

namespace SV = Gameplay::View;

constexpr const char* GravityWellTemplate = "Spells/Gravity/GravityWell";
constexpr const char* ReflectTemplate = "Spells/Reflect";
// Degrees per second.
constexpr float ReflectiveShieldSpeed = 180.0F;
constexpr const char* SunRayTemplate = "Spells/Projectiles/SunRay";
constexpr const char* NetTemplate = "Spells/Projectiles/Net";
constexpr const char* DivineWaveTemplate = "Spells/Projectiles/DivineWave";
// Compared with a choice's projectile class, not with its template path as the constants around it
// are.
constexpr const char* SteerableProjectileClass = "GlobalProjectileModel";
constexpr const char* IcePathTemplate = "Templates/Projectiles/IcePathWave";
// Explosions that shake the camera.
constexpr std::string_view Shaking[] = {"Spells/Projectiles/Fireball", "Spells/Projectiles/FireballTutorial",
                                        "Spells/Projectiles/Pyroblaze", "Spells/Projectiles/Boulder",
                                        "Templates/Projectiles/MegaburstBolt"};
// The tethers whose line lives.
constexpr const char* TetherTemplates[] = {"Spells/Lifedrain", "Spells/Starbeam"};
constexpr std::int32_t LinkNodes = 16;
// The flight particles go out this long after the end: the last sparks fly on.
constexpr float FlightAfterglow = 0.5F;

// The spell's colours: the viewer's side's, and the others'.
constexpr Engine::Color OwnSpellColor{0.3F, 0.8F, 1.0F, 1.0F};
constexpr Engine::Color OtherSpellColor{1.0F, 0.35F, 0.2F, 1.0F};

// Takes the part after the last slash in lower case: "Spells/Projectiles/SunRay" gives "sunray". A
// path without a slash is used whole, because npos + 1 wraps to 0.
std::string SoundName(std::string_view templatePath) {
    std::string name(templatePath.substr(templatePath.find_last_of('/') + 1));
    // The unsigned char parameter keeps tolower defined for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

Engine::ParticleSystem& Particles(Engine::GameObject& root, const char* name, bool loop) {
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.transform().SetParent(&root.transform(), false);
    auto* particles = object.AddComponent<Engine::ParticleSystem>();
    // With this off the effect stays silent on creation and waits until something plays it.
    particles->main().playOnAwake = false;
    particles->main().loop = loop;
    return *particles;
}

Engine::TrailRenderer& Trail(Engine::GameObject& root) {
    Engine::GameObject& object = Engine::GameObject::Create("Trail");
    object.transform().SetParent(&root.transform(), false);
    return *object.AddComponent<Engine::TrailRenderer>();
}

// Both colour keys are equal and both alpha keys are 1, so the trail has one flat colour and does
// not fade along its length.
Engine::Gradient OneColour(const Engine::Color& color) {
    Engine::Gradient gradient;
    gradient.SetKeys({{color, 0.0F}, {color, 1.0F}}, {{1.0F, 0.0F}, {1.0F, 1.0F}});
    return gradient;
}

// The flight's particles and trail in the caster's side's colour, set at every shot.
void AddColorOption(Engine::GameObject& root, Engine::ParticleSystem* flight, Engine::TrailRenderer* trail) {
    auto* option = root.AddComponent<View::AbilityColorOption>();
    View::ComponentRecolor& recolor = option->AddRecolorComponent();
    // Makes the recolouring for one key. A null flight or trail is skipped, so with both null the
    // entry holds its key and paints nothing.
    const auto entry = [&](std::string_view key, const Engine::Color& color) {
        View::RecolorDictionary item{.Key = std::string(key), .RecolorKit = {}};
        if (flight) {
            item.RecolorKit.ParticleColors.push_back(
                {.Particles = flight, .EditStartColor = true, .StartColor = {.Color = color}});
        }
        if (trail) {
            item.RecolorKit.TrailColors.push_back({.Renderer = trail, .Gradient = OneColour(color)});
        }
        return item;
    };
    // Two keys serve team matches and two serve duels; both kinds share the same pair of colours,
    // one for the viewer's side and one for the others.
    recolor.RecolorItems = {entry("TeamAlly", OwnSpellColor), entry("TeamEnemy", OtherSpellColor),
                            entry("DuelYou", OwnSpellColor), entry("DuelEnemy", OtherSpellColor)};
}

Engine::AudioEmitter& Loop(Engine::GameObject& root, const std::string& path) {
    auto* loop = root.AddComponent<Engine::AudioEmitter>();
    loop->setEventPath(path);
    return *loop;
}

// The parts every flying projectile's view shows.
// The colour option paints the flight particles too unless the view colours them itself.
template <class View> View& Flying(Engine::GameObject& root, std::string_view path, bool recolorFlight = true) {
    const ProjectileSounds sounds = SoundsOf(path);
    auto* view = root.AddComponent<View>();
    view->_startParticleSystem = &Particles(root, "StartParticles", false);
    Engine::ParticleSystem& flight = Particles(root, "FlightParticles", true);
    view->_projectileParticleSystem = &flight;
    view->_impactParticleSystem = &Particles(root, "ImpactParticles", false);
    view->_dampingParticleSystem = &Particles(root, "DampingParticles", false);
    view->_projectileParticleSystemDelay = FlightAfterglow;
    // The whole path must match: "Spells/Projectiles/Fireball" shakes the camera, while another
    // template whose path merely contains that text does not.
    view->_shakeCamera = std::find(std::begin(Shaking), std::end(Shaking), path) != std::end(Shaking);
    view->_startSound = sounds.Start;
    view->_dumpingSound = sounds.Dumping;
    view->_loopEmitter = &Loop(root, sounds.Loop);
    Engine::TrailRenderer* trail = nullptr;
    // Only views derived from ProjectileView have these fields. The test runs at compile time, so
    // any other view type still compiles, and its colour option is then given no trail.
    if constexpr (std::is_base_of_v<SV::ProjectileView, View>) {
        trail = &Trail(root);
        view->_trailRenderers = {trail};
        view->_impactSound = sounds.Impact;
        // The three outcomes need distinct values so that the sound can tell them apart; 0 is also
        // the value at which RegisterSounds declares "past".
        view->_soundPastParameterOnMiss = 0;
        view->_soundPastParameterOnExplode = 1;
        view->_soundPastParameterOnHit = 2;
    }
    // Besides painting, this adds the AbilityColorOption that the steps in AddSpellViewParts look
    // for. A builder guarded by that component must add it to the root, or a repeated step would
    // build everything twice.
    AddColorOption(root, recolorFlight ? &flight : nullptr, trail);
    // A bush it flies through rustles.
    root.AddComponent<SV::InteractProps>();
    return *view;
}

std::shared_ptr<Engine::AnimatorController> DivineWaveController() {
    auto controller = std::make_shared<Engine::AnimatorController>("DivineWave");
    controller->AddParameter(SV::DivineWaveProjectileView::StopHealTrigger,
                             Engine::AnimatorControllerParameterType::Trigger);
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState(SV::DivineWaveProjectileView::TransformationState, 0.3F);
    layer.AddState(SV::DivineWaveProjectileView::AttackState, 0.3F);
    layer.AddState(SV::DivineWaveProjectileView::HealState, 0.3F);
    // No transition leaves this state, so the wave stays here once its healing has been stopped.
    layer.AddState("Gone", 0.3F);
    layer.defaultState = SV::DivineWaveProjectileView::TransformationState;
    // Index 2 is HealState only because of the order of the AddState calls above; a state inserted
    // before it would move this transition to the wrong one.
    layer.states[2].AddTransition("Gone").AddCondition(Engine::AnimatorConditionMode::If, 0,
                                                       SV::DivineWaveProjectileView::StopHealTrigger);
    return controller;
}

void DivineWave(Engine::GameObject& root) {
    Engine::GameObject& body = Engine::GameObject::Create("Body");
    body.transform().SetParent(&root.transform(), false);
    // Flying comes before the lines that copy _trailRenderers and _loopEmitter, since it is what
    // fills them.
    auto& view = Flying<SV::DivineWaveProjectileView>(root, DivineWaveTemplate);
    view._viewObject = &body;
    auto* animator = body.AddComponent<Engine::Animator>();
    animator->setRuntimeAnimatorController(DivineWaveController());
    view._animatorController = animator;
    view._divineImpact = &Particles(root, "DivineImpact", false);
    // A child of the body, unlike the impact, so it shares the body's movement and active state.
    view._healParticle = &Particles(body, "HealParticles", true);
    view._trails = view._trailRenderers;
    const std::string name = SoundName(DivineWaveTemplate);
    // Gives "event:/PLAYER/ability/divinewave/ability_divinewave_damage". The end of
    // AddSpellViewParts builds the same two names to register them, so both places must change
    // together.
    view._damageImpactSoundPath = "event:/PLAYER/ability/" + name + "/ability_" + name + "_damage";
    view._healImpactSoundPath = "event:/PLAYER/ability/" + name + "/ability_" + name + "_heal";
    // The wave's own emitter field points at the loop emitter made by Flying; there is no second
    // emitter.
    view._emitter = view._loopEmitter;
}

// The well does not go through Flying: its view has start, base and end effects and two distance
// rings instead of the flight parts, so sounds, colour option and prop interaction are wired here.
void GravityWell(Engine::GameObject& root) {
    auto* view = root.AddComponent<SV::GravityProjectileView>();
    view->_startEffect = &Particles(root, "StartEffect", false);
    Engine::ParticleSystem& well = Particles(root, "BaseEffect", true);
    view->_baseEffect = &well;
    view->_endEffect = &Particles(root, "EndEffect", false);
    view->_distanceRingRed = &Particles(root, "DistanceRingRed", true);
    view->_distanceRingBlue = &Particles(root, "DistanceRingBlue", true);
    const ProjectileSounds sounds = SoundsOf(GravityWellTemplate);
    view->_loopEmitter = &Loop(root, sounds.Loop);
    view->_impactSoundEventPath = sounds.Impact;
    // Only the base effect takes the side's colour. The red and blue rings keep their own, and
    // there is no trail to paint.
    AddColorOption(root, &well, nullptr);
    root.AddComponent<SV::GravityInteractProps>();
}

void IcePath(Engine::GameObject& root) {
    // Its loop is the path's own sound (on the wave's "PathSound" child), which follows the nearest point.
    root.AddComponent<SV::IcePathProjectileView>()->_impactSound = SoundsOf(IcePathTemplate).Impact;
    // With no particles and no trail the option paints nothing, but it is still needed as the
    // marker by which Extend knows that the template is complete.
    AddColorOption(root, nullptr, nullptr);
}

// The tether's line wiggles like a current: most in its middle, travelling from the target to the caster.
void LivingLink(Engine::GameObject& root) {
    // The template must already have a child named "Link". Without it nothing is added, and a
    // LinkRenderer found on it means that this step has run before.
    Engine::Transform* child = root.transform().Find("Link");
    if (!child || child->gameObject().GetComponent<SV::LinkRenderer>()) {
        return;
    }
    auto* link = child->gameObject().AddComponent<SV::LinkRenderer>();
    link->_nodeCount = LinkNodes;
    link->_speed = 1.5F;
    // Zero at both ends keeps the line attached there, while the middle may swing by up to 0.3.
    const Engine::AnimationCurve envelope{Engine::Keyframe(0, 0), Engine::Keyframe(0.5F, 0.3F), Engine::Keyframe(1, 0)};
    link->_X_amplitude = envelope;
    link->_Y_amplitude = envelope;
    // X runs from -1 to 1 while Y runs from 1 to -1 over the same time, so the sway on one axis
    // mirrors the other.
    link->_X_dynamic = Engine::AnimationCurve::EaseInOut(0, -1, 1, 1);
    link->_Y_dynamic = Engine::AnimationCurve::EaseInOut(0, 1, 1, -1);
    link->SetWidth(0.2F);
}

// Registers the four events that SoundsOf names for a template. The loop gets a sustain point, a
// fade-out and the "past" parameter; the other three are plain one-second sounds.
void RegisterSounds(std::string_view path) {
    const ProjectileSounds sounds = SoundsOf(path);
    Engine::AudioSystem::RegisterEvent(
        {.path = sounds.Loop, .length = 2.0F, .sustainPoint = 1.0F, .fadeOut = 0.3F, .parameters = {{"past", 0}}});
    for (const std::string* oneShot : {&sounds.Start, &sounds.Impact, &sounds.Dumping}) {
        Engine::AudioSystem::RegisterEvent({.path = *oneShot, .length = 1.0F});
    }
}

// A template completed once, however often the scene is built in its world.
// The reflect spell's shield spins at its caster while the shield holds.
void ReflectiveShield(Engine::GameObject& root) {
    auto* spell = root.GetComponent<Gameplay::Abilities::ModifierAbilityView>();
    // The "Shield" child doubles as the sign that this template is complete. A template without
    // the modifier view is left as it is, since there would be no events to follow.
    if (!spell || root.transform().Find("Shield")) {
        return;
    }
    Engine::GameObject& shield = Engine::GameObject::Create("Shield");
    shield.transform().SetParent(&root.transform(), false);
    shield.AddComponent<Engine::ParticleSystem>()->main().playOnAwake = false;
    Engine::Ref<SV::ReflectiveShieldRotationView> view = shield.AddComponent<SV::ReflectiveShieldRotationView>();
    // The reference is captured by value and tested at each event, because the subscription
    // belongs to the spell and the shield may be gone by the time it fires.
    spell->OnStart.Subscribe([view] {
        if (view) {
            view->ActivateReflectiveShiled(ReflectiveShieldSpeed);
        }
    });
    spell->OnEnd.Subscribe([view] {
        if (view) {
            view->DeactivateReflectiveShield();
        }
    });
}

// The steered projectile's countdown over it while it flies.
void SteerableProjectile(Engine::GameObject& root, const std::string& path) {
    auto& view = Flying<SV::GlobalProjectileView>(root, path);
    Engine::GameObject& timerObject = Engine::GameObject::Create("Timer");
    // Kept inactive until both images are assigned, so that the timer does not wake half built.
    timerObject.SetActive(false);
    timerObject.transform().SetParent(&root.transform(), false);
    auto* timer = timerObject.AddComponent<Gameplay::Abilities::View::BaseProjectileTimer>();
    // Walks the addresses of the two fields, so each new image is stored straight into the timer;
    // comparing the address picks the child's name.
    for (auto* image : {&timer->_background, &timer->_circle}) {
        Engine::GameObject& part =
            Engine::CreateUIObject(image == &timer->_background ? "Background" : "Circle", &timerObject.transform());
        *image = part.AddComponent<Engine::Image>();
    }
    timerObject.SetActive(true);
    view._timerUI = timer;
}

// The mirror image's hum where it stands, from its cast to its end.
void TurretSound(Engine::GameObject& root) {
    auto* view = root.GetComponent<Gameplay::Abilities::MirrorImageTurretView>();
    // A sound player already set means that the hum was added before.
    if (!view || view->_soundPlayer) {
        return;
    }
    Engine::GameObject& sound = Engine::GameObject::Create(TurretSoundName);
    // Inactive while it is put together, so the emitter has its event path and the player exists
    // before anything on the object wakes.
    sound.SetActive(false);
    sound.transform().SetParent(&root.transform(), false);
    sound.AddComponent<Engine::AudioEmitter>()->setEventPath(TurretLoop);
    view->_soundPlayer = sound.AddComponent<Gameplay::Music::GameplaySoundPlayer>();
    sound.SetActive(true);
}

// The mirror image's clone: a model dressed at start-up like the turret's owner, in the mirror's material.
void TurretClone(Engine::GameObject& root) {
    auto* view = root.GetComponent<Gameplay::Abilities::MirrorImageTurretView>();
    Engine::GameObject* clone = view ? view->_cloneModel.Get() : nullptr;
    // The clone is null whenever the view is, so the second test never reads through a null view.
    // A renderer manager already set means that the clone is complete.
    if (!clone || view->_rendererManager) {
        return;
    }
    view->_rendererManager = clone->AddComponent<RendererManager>();
    view->_mirrorImageCloneMaterial = std::make_shared<Engine::Material>(TurretCloneShader, TurretCloneMaterial);
}

// Registers a template's sounds and a step that builds only when the root lacks Marker. The
// builder must therefore add Marker to the root itself, not to a child. It is a plain function
// pointer and cannot capture, so steps that need their path call ExtendObjectTemplate directly.
template <class Marker> void Extend(std::string_view path, void (*build)(Engine::GameObject&)) {
    RegisterSounds(path);
    Engine::ExtendObjectTemplate(path, [build](Engine::GameObject& root) {
        if (!root.GetComponent<Marker>()) {
            build(root);
        }
    });
}

} // namespace

// "Spells/Projectiles/Net" gives "event:/PLAYER/ability/net/ability_net_loop" and the same with
// "_cast", "_impact" and "_fizzle". Only the last part of the path counts, so templates that share
// it share their sounds. The values are positional and must keep the order of the struct's fields.
ProjectileSounds SoundsOf(std::string_view templatePath) {
    const std::string name = SoundName(templatePath);
    const std::string prefix = "event:/PLAYER/ability/" + name + "/ability_" + name;
    return {prefix + "_loop", prefix + "_cast", prefix + "_impact", prefix + "_fizzle"};
}

void AddSpellViewParts() {
    // Registered once outside the loop, because its name is fixed and does not derive from a
    // template path.
    Engine::AudioSystem::RegisterEvent({.path = std::string(SV::ProjectileView::ReflectSound), .length = 1.0F});
    for (const Gameplay::Abilities::ProjectileSpellChoice& choice : Gameplay::Abilities::ProjectileSpellChoices()) {
        for (std::size_t i = 0; i < choice.ProjectileTemplates.size(); ++i) {
            // If several choices list the same template, its step is registered for each of them,
            // and the marker test inside lets only the first one build.
            const std::string& path = choice.ProjectileTemplates[i];
            // The class list may be shorter than the template list; the bound check keeps the
            // index valid, and a template without a class goes on to the path tests. The class is
            // tested first, so it wins over any path.
            if (i < choice.ProjectileClasses.size() && choice.ProjectileClasses[i] == SteerableProjectileClass) {
                // Covers the cast, impact and fizzle sounds as well; the loop's path is registered
                // again right after, with its two further parameters.
                RegisterSounds(path);
                // Its loop also follows how hard its caster steers.
                Engine::AudioSystem::RegisterEvent({.path = SoundsOf(path).Loop,
                                                    .length = 2.0F,
                                                    .sustainPoint = 1.0F,
                                                    .fadeOut = 0.3F,
                                                    .parameters = {{"past", 0},
                                                                   {SV::GlobalProjectileView::HomingParameter, 0},
                                                                   {SV::GlobalProjectileView::YourAlienParameter, 0}}});
                // The path is copied into the step, which may run after this loop has moved on.
                Engine::ExtendObjectTemplate(path, [path](Engine::GameObject& root) {
                    if (!root.GetComponent<View::AbilityColorOption>()) {
                        SteerableProjectile(root, path);
                    }
                });
            } else if (path == NetTemplate) {
                // Uses the constant instead of path, so that the lambda captures nothing and
                // converts to the function pointer Extend takes.
                Extend<View::AbilityColorOption>(
                    path, [](Engine::GameObject& root) { Flying<SV::NetProjectileView>(root, NetTemplate); });
            } else if (path == DivineWaveTemplate) {
                Extend<View::AbilityColorOption>(path, DivineWave);
            } else if (path == IcePathTemplate) {
                // Matches any path that contains the name, unlike the exact comparisons above, so
                // variants of the bolt are built alike, each with the sounds of its own path.
                Extend<View::AbilityColorOption>(path, IcePath);
            } else if (path.find("ArcaneBolt") != std::string::npos) {
                RegisterSounds(path);
                const ProjectileSounds sounds = SoundsOf(path);
                // A second loop for the boosted bolt. The suffix must equal the one given to
                // boostEventEmitter below, or the view would ask for an event that was not
                // registered here.
                Engine::AudioSystem::RegisterEvent({.path = sounds.Loop + "_boosted",
                                                    .length = 2.0F,
                                                    .sustainPoint = 1.0F,
                                                    .parameters = {{"past", 0}}});
                Engine::ExtendObjectTemplate(path, [path](Engine::GameObject& root) {
                    if (root.GetComponent<View::AbilityColorOption>()) {
                        return;
                    }
                    // The false keeps the flight particles out of the side's colours, because the
                    // bolt switches them between its default and powered-up colours itself.
                    auto& bolt = Flying<SV::ArcaneBoltProjectileView>(root, path, false);
                    const ProjectileSounds own = SoundsOf(path);
                    bolt.defaultEventEmitter = own.Loop;
                    bolt.boostEventEmitter = own.Loop + "_boosted";
                    bolt._poweredUpParticles = {{.Particle = bolt._projectileParticleSystem,
                                                 .DefaultColor = {0.6F, 0.3F, 1.0F, 1.0F},
                                                 .PoweredUpColor = {1.0F, 0.85F, 0.3F, 1.0F}}};
                    // The same flight particles as in the colour entry above: powered up, they
                    // change colour and also grow to 1.5 times their size.
                    bolt._resizeableParticle = {.Particle = bolt._projectileParticleSystem,
                                                .DefaultSize = Engine::Vector3::one,
                                                .PoweredUpSize = {1.5F, 1.5F, 1.5F}};
                });
            } else {
                // Every other projectile gets the common view with nothing added, so a new
                // template in the choices works without a case of its own.
                RegisterSounds(path);
                Engine::ExtendObjectTemplate(path, [path](Engine::GameObject& root) {
                    if (!root.GetComponent<View::AbilityColorOption>()) {
                        Flying<SV::ProjectileView>(root, path);
                    }
                });
            }
        }
    }
    Extend<View::AbilityColorOption>(GravityWellTemplate, GravityWell);
    // These steps skip Extend because they carry their own guards and their sounds, where they
    // have any, do not follow the four names of SoundsOf.
    Engine::ExtendObjectTemplate(ReflectTemplate, ReflectiveShield);
    Engine::AudioSystem::RegisterEvent({.path = TurretLoop, .length = 2.0F, .sustainPoint = 1.0F, .fadeOut = 0.3F});
    // Two separate steps on one template, each guarded by the field it fills, so neither depends
    // on the other having run.
    Engine::ExtendObjectTemplate(Gameplay::Abilities::TrapAndTurretTemplatePaths::Turret, TurretSound);
    Engine::ExtendObjectTemplate(Gameplay::Abilities::TrapAndTurretTemplatePaths::Turret, TurretClone);
    Engine::ExtendObjectTemplate(SunRayTemplate, [](Engine::GameObject& root) {
        // Guarded by the component it adds and not by the colour option, which a projectile step
        // may already have put on the same root.
        if (!root.GetComponent<SV::SunRayInteractProps>()) {
            root.AddComponent<SV::SunRayInteractProps>();
        }
    });
    for (const char* tether : TetherTemplates) {
        Engine::ExtendObjectTemplate(tether, LivingLink);
    }
    // The well's hum for its enemies holds until the well ends; the wave's hits sound on their own.
    Engine::AudioSystem::RegisterEvent(
        {.path = SoundsOf(GravityWellTemplate).Impact, .length = 2.0F, .sustainPoint = 1.0F, .fadeOut = 0.3F});
    const std::string wave = SoundName(DivineWaveTemplate);
    // Yields "ability_divinewave_damage" and "ability_divinewave_heal", the names DivineWave gives
    // its view.
    for (const char* kind : {"_damage", "_heal"}) {
        Engine::AudioSystem::RegisterEvent(
            {.path = "event:/PLAYER/ability/" + wave + "/ability_" + wave + kind, .length = 1.0F});
    }
}

} // namespace VT::MatchScene
