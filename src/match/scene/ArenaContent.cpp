#include "match/scene/ArenaContent.h"
#include "match/scene/ArenaDressing.h"
#include "match/scene/ArenaViews.h"

#include "core/net/NetworkPeers.h"
#include "core/util/KLogger.h"
#include "data/records/ArenaRecords.h"
#include "data/records/ModifierServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/ai/UtilityAIComponent.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/math/Uuid.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/arena/Airdrop.h"
#include "match/arena/ArenaCreatures.h"
#include "match/arena/ArenaLayout.h"
#include "match/arena/ArenaLoader.h"
#include "match/arena/BlizzardShapeThickness.h"
#include "match/arena/Bushes.h"
#include "match/arena/FriendlyBoost.h"
#include "match/arena/GameplayManaManager.h"
#include "match/arena/HealthPackManager.h"
#include "match/arena/HealthPackView.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/MagicBoxPoint.h"
#include "match/arena/ManaRegenPoint.h"
#include "match/arena/ManaSphereDropManager.h"
#include "match/arena/ManasphereModel.h"
#include "match/arena/Maneken.h"
#include "match/arena/PickableObjective.h"
#include "match/arena/PrisonPlacement.h"
#include "match/arena/Prop.h"
#include "match/arena/PropsPusher.h"
#include "match/arena/RingHexHooks.h"
#include "match/arena/Rune.h"
#include "match/arena/RuneSystem.h"
#include "match/arena/SceneSwitches.h"
#include "match/arena/SuperabilityActivator.h"
#include "match/arena/SyncTransform.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/bots/behaviours/AINameMap.h"
#include "match/bots/creatures/Influence.h"
#include "match/bots/creatures/Wander.h"
#include "match/bots/creatures/WanderNPCContext.h"
#include "match/bots/decisions/BotMind.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/presentation/arena-views/AmbientArena.h"
#include "match/presentation/arena-views/BushesVertexAnimation.h"
#include "match/presentation/arena-views/HexView.h"
#include "match/presentation/audio/GameplayMusic.h"
#include "match/presentation/audio/ObjectiveViews.h"
#include "match/presentation/avatar/CreatureAnimators.h"
#include "match/presentation/effects/ComponentRecolor.h"
#include "match/presentation/spell-views/InteractiveProps.h"
#include "match/scene/MatchScene.h"
#include "match/session/GameModeTeam.h"
#include "match/session/LerpSyncTransform.h"
#include "match/session/ScorePoint.h"
#include "match/session/ScoresManager.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/LinkContainer.h"
#include "match/spells/catalogue/GrappleProjectileModel.h"

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace VT::MatchScene {

namespace {

namespace DC = DataContainers;

// The regeneration points' glow: the viewer's own team's, and everybody else's.
constexpr Engine::Color OwnPointColor{0.25F, 0.85F, 1.0F, 1.0F};
constexpr Engine::Color OtherPointColor{1.0F, 0.3F, 0.25F, 1.0F};
// The mana sphere's core: bright while it can be taken, dim while it charges.
constexpr Engine::Color ActiveSphereColor{0.35F, 0.7F, 1.0F, 1.0F};
constexpr Engine::Color InactiveSphereColor{0.2F, 0.25F, 0.4F, 1.0F};
using Engine::Vector3;

// Avatars a dying one's orbs can reach: the rest of a team of three.
constexpr int BoostOrbs = 2;
// The turn of the griffin's shadow about the vertical, in degrees per second: its wings sweep the ground.
constexpr float ShadowTurn = 45.0F;
// What a glow's emission rises to when its ring falls.
constexpr float GlowEmission = 1.0F;

std::vector<std::shared_ptr<DC::ModifierServerData>> Records(const std::vector<std::string>& ids) {
    std::vector<std::shared_ptr<DC::ModifierServerData>> records;
    for (const std::string& id : ids) {
        if (auto record = RegistryData::GetDataById<DC::ModifierServerData>(id)) {
            records.push_back(std::move(record));
        } else {
            KLogger::LogError("[MatchScene] The rune modifier \"" + id + "\" is not in the game data");
        }
    }
    return records;
}

template <class T> std::shared_ptr<T> LoadRecord(const std::string& path, const char* what) {
    if (path.empty()) {
        return nullptr;
    }
    auto record = Engine::Resources::Load<T>(path);
    if (!record) {
        KLogger::LogError("[MatchScene] The arena's " + std::string(what) + " record \"" + path + "\" is missing");
    }
    return record;
}

Engine::SphereCollider& AddTrigger(Engine::GameObject& root, float radius) {
    auto* trigger = root.AddComponent<Engine::SphereCollider>();
    trigger->setRadius(radius);
    trigger->setIsTrigger(true);
    return *trigger;
}

// An object of the arena that the server spawns with the scene: inactive until then on every peer.
Engine::GameObject& NetworkedSceneObject(const char* name, unsigned& sceneId, const Vector3& at = Vector3::zero) {
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.SetActive(false);
    object.transform().setPosition(at);
    object.AddComponent<Engine::NetworkIdentity>()->SetSceneId(sceneId++);
    return object;
}

void BuildManaSpheres(const ArenaContent& content, unsigned& sceneId) {
    if (!content.ManaSphereResets.empty()) {
        Engine::GameObject& schedule = Engine::GameObject::Create("ManaSpheres");
        schedule.SetActive(false);
        schedule.AddComponent<ManasphereSystem>()->_resetManaSphereListTime = content.ManaSphereResets;
        schedule.SetActive(true);
    }
    for (const ArenaSphereZone& zone : content.ManaSphereZones) {
        auto* spheres = NetworkedSceneObject("ManaSphereZone", sceneId, zone.Center).AddComponent<ManasphereZone>();
        spheres->_spherePositions = zone.Spots;
        spheres->_sphereModel = ManaSphereTemplate;
        spheres->_sphereCount = zone.Count;
    }
}

// The model an arena object is drawn with, for whoever is at the device: a mesh of the material of that name.
void AddModel(Engine::GameObject& object, const std::shared_ptr<Engine::Material>& material) {
    if (HasPlayerAtDevice()) {
        object.AddComponent<Engine::MeshRenderer>()->setSharedMaterial(material);
    }
}

// A pack's sounds, our own events; the idle hum loops while the local player stands near.
constexpr std::string_view HealthPackSounds[][2] = {{"Idle", "event:/AMBIENT/healthpack/healthpack_idle_loop"},
                                                    {"Appear", "event:/AMBIENT/healthpack/healthpack_appear"},
                                                    {"Pickup", "event:/AMBIENT/healthpack/healthpack_pickup"}};
// How near the local player hears a pack.
constexpr float HealthPackHearing = 4.0F;

void RegisterHealthPackSounds() {
    for (const auto& [id, path] : HealthPackSounds) {
        const bool loop = id == "Idle";
        Engine::AudioSystem::RegisterEvent({.path = std::string(path),
                                            .length = loop ? 2.0F : 1.0F,
                                            .sustainPoint = loop ? 1.0F : -1.0F,
                                            .fadeOut = loop ? 0.3F : 0.0F});
    }
}

// The pack's bottle bouncing while it can be taken, the refill rings and its sounds in its own zone.
void AddHealthPackView(Engine::GameObject& point, HealthPack& pack) {
    Engine::GameObject& bottle = Engine::GameObject::Create("Bottle");
    bottle.transform().SetParent(&point.transform(), false);
    bottle.transform().setLocalPosition({0, 0.5F, 0});
    AddModel(bottle, std::make_shared<Engine::Material>("Default", "HealthBottle"));
    Engine::GameObject& canvas = Engine::CreateUIObject("Canvas", &point.transform());
    canvas.transform().setLocalEulerAngles({90, 0, 0});
    canvas.AddComponent<Engine::Canvas>()->setRenderMode(Engine::RenderMode::WorldSpace);
    const auto fill = [&canvas](const char* name) {
        auto* image = Engine::CreateUIObject(name, &canvas.transform()).AddComponent<Engine::Image>();
        image->setType(Engine::Image::Type::Filled);
        image->setFillMethod(Engine::Image::FillMethod::Radial360);
        return image;
    };
    auto* view = point.AddComponent<HealthPackView>();
    view->_point = &pack;
    view->_bottle = &bottle;
    view->_fillImage = fill("Fill");
    view->_edgefillImage = fill("EdgeFill");
    Engine::GameObject& zone = Engine::GameObject::Create("Sound");
    zone.transform().SetParent(&point.transform(), false);
    AddTrigger(zone, HealthPackHearing);
    auto* sound = zone.AddComponent<HealthPackSound>();
    sound->_point = &pack;
    sound->_bottle = &bottle;
    for (const auto& [id, path] : HealthPackSounds) {
        sound->_audioEventsList.push_back({std::string(id), std::string(path)});
    }
}

void BuildHealthPacks(const ArenaContent& content, unsigned& sceneId) {
    if (content.HealthPacks.empty()) {
        return;
    }
    if (HasPlayerAtDevice()) {
        RegisterHealthPackSounds();
    }
    Engine::GameObject& root = NetworkedSceneObject("HealthPacks", sceneId);
    auto* manager = root.AddComponent<HealthPackManager>();
    for (const Vector3& at : content.HealthPacks) {
        Engine::GameObject& point = Engine::GameObject::Create("HealthPack");
        point.transform().SetParent(&root.transform(), false);
        point.transform().setPosition(at);
        AddTrigger(point, 0.75F);
        auto* pack = point.AddComponent<HealthPack>();
        manager->_points.emplace_back(pack);
        if (HasPlayerAtDevice()) {
            AddHealthPackView(point, *pack);
        }
    }
}

void BuildBushes(const ArenaContent& content) {
    for (const ArenaBox& box : content.Bushes) {
        Engine::GameObject& bush = Engine::GameObject::Create("Bush");
        bush.transform().setPosition(box.Center);
        bush.AddComponent<Engine::BoxCollider>()->setSize(box.Size);
        bush.AddComponent<Bushes>();
        // The local player's own reactions to entering and leaving the bush.
        auto* near = bush.AddComponent<OnPlayerNearTrigger>();
        if (HasPlayerAtDevice()) {
            // Its leaves fly when a spell touches it.
            Engine::GameObject& leaves = Engine::GameObject::Create("Leaves");
            leaves.transform().SetParent(&bush.transform(), false);
            auto* particles = leaves.AddComponent<Engine::ParticleSystem>();
            particles->main().playOnAwake = false;
            particles->main().loop = false;
            // The foliage sways when a player walks in or is hit inside.
            Engine::GameObject& foliage = Engine::GameObject::Create("Foliage");
            foliage.transform().SetParent(&bush.transform(), false);
            const auto look = std::make_shared<Engine::Material>("Default", "Bush");
            look->SetColor(BushColorProperty, Engine::Color::white);
            foliage.AddComponent<Engine::MeshRenderer>()->setSharedMaterial(look);
            // The local player sees through the foliage it hides in.
            for (auto [event, alpha] : {std::pair{&near->OnEnter, BushSeeThroughAlpha}, {&near->OnExit, 1.0F}}) {
                event->Subscribe([look, alpha] { look->SetColor(BushColorProperty, {1, 1, 1, alpha}); });
            }
            const Engine::Ref<BushesVertexAnimation> sway = foliage.AddComponent<BushesVertexAnimation>();
            auto* bushes = bush.GetComponent<Bushes>();
            for (Engine::Event<void()>* disturbed : {&bushes->OnPlayerEnter, &bushes->OnPlayerAttacked}) {
                disturbed->Subscribe([sway] {
                    if (BushesVertexAnimation* bushSway = sway.Get()) {
                        bushSway->SetActive(true);
                    }
                });
            }
            bush.AddComponent<Gameplay::View::PropsAttacked>()->OnAttacked.Subscribe(
                [particles = Engine::Ref<Engine::ParticleSystem>(particles)] {
                    if (Engine::ParticleSystem* system = particles.Get()) {
                        system->Play();
                    }
                });
        }
    }
}

// The roll of a prop knocked across the floor.
constexpr std::string_view PropRollingEvent = "event:/AMBIENT/objects/prop_rolling";

void BuildProps(const ArenaContent& content) {
    if (!NetworkPeers::IsServerActive() || NetworkPeers::IsClientActive()) {
        Engine::AudioSystem::RegisterEvent({.path = std::string(PropRollingEvent), .fadeOut = 0.3F});
    }
    const auto crate = std::make_shared<Engine::Material>("Default", "Crate");
    for (const ArenaBox& box : content.Props) {
        Engine::GameObject& prop = Engine::GameObject::Create("Prop");
        prop.setTag(Gameplay::Abilities::PropsPusher::PropTag);
        prop.transform().setPosition(box.Center);
        prop.AddComponent<Engine::BoxCollider>()->setSize(box.Size);
        AddModel(prop, crate);
        auto* body = prop.AddComponent<Engine::Rigidbody>();
        body->setUseGravity(false);
        body->setIsKinematic(true);
        // A prop knocked free slides to a stop.
        body->setDrag(2.0F);
        prop.AddComponent<Prop>()->layerMask = 1 << ArenaLoader::GroundLayer;
        // Each peer runs its own props: the avatars it does not drive pass through them.
        prop.AddComponent<DisableColliderOnClients>();
        if (!NetworkPeers::IsServerActive() || NetworkPeers::IsClientActive()) {
            auto* sounds = prop.AddComponent<PropsSounds>();
            sounds->_onRolling = AudioEvent(std::string(PropRollingEvent));
        }
    }
}

// The bots' influence map: how safe each probe is from the players, which a fleeing bot runs to.
void BuildInfluence(const ArenaContent& content) {
    if (content.InfluenceProbes.empty()) {
        return;
    }
    Engine::GameObject& root = Engine::GameObject::Create("Influence");
    for (const Vector3& at : content.InfluenceProbes) {
        Engine::GameObject& probe = Engine::GameObject::Create("InfluenceProbe");
        probe.transform().SetParent(&root.transform(), false);
        probe.transform().setPosition(at);
        probe.AddComponent<InfluenceProbe>();
    }
    root.AddComponent<Influence>();
}

// The team's dead-boost visuals: the orbs a dying avatar sends to its living mates.
void AddDeadBoost(Engine::GameObject& root) {
    auto* boost = root.AddComponent<FriendlyBoostManager>();
    for (int i = 0; i < BoostOrbs; ++i) {
        // Waits out of play until the avatar's death sends it.
        Engine::GameObject& orb = Engine::GameObject::Create("DeadBoostOrb");
        orb.SetActive(false);
        orb.transform().SetParent(&root.transform(), false);
        Engine::GameObject& particle = Engine::GameObject::Create("Particle");
        particle.transform().SetParent(&orb.transform(), false);
        particle.SetActive(false);
        auto* flying = orb.AddComponent<FriendlyBoost>();
        flying->_particle = &particle;
        boost->_friendlyBoostPool.emplace_back(flying);
    }
    if (auto* agent = root.GetComponent<Gameplay::Model::DamageAgent>()) {
        agent->OnKnockDown.Subscribe(
            [boost = Engine::Ref<FriendlyBoostManager>(boost)](const Gameplay::Model::DeathData&) {
                if (FriendlyBoostManager* manager = boost.Get()) {
                    manager->Die();
                }
            });
    }
}

// The griffin: its trigger, the body its hops raise, and a shadow on the ground under it.
void BuildGriffin(const Vector3& at) {
    Engine::GameObject& root = Engine::GameObject::Create("Griffin");
    root.transform().setPosition(at);
    AddTrigger(root, 1.0F);
    Engine::GameObject& body = Engine::GameObject::Create("Body");
    body.transform().SetParent(&root.transform(), false);
    auto* griffin = root.AddComponent<GriffinController>();
    griffin->_body = &body.transform();
    // Up from the ground to the hop's full height at mid-flight and down again.
    griffin->_flyCurve = Engine::AnimationCurve{{0.0F, 0.0F}, {0.5F, 1.0F}, {1.0F, 0.0F}};
    // Not a child: it stays where the griffin is when the griffin flies off.
    Engine::GameObject& shadow = Engine::GameObject::Create("GriffinShadow");
    shadow.transform().setPosition(at);
    shadow.AddComponent<FollowPosition>()->_target = &root.transform();
    shadow.AddComponent<RotateOverTimeByVector>()->_rotation = {0, ShadowTurn, 0};
}

// Whoever is at the device sees the creature's model animated by its pace.
template <class Look> void AddCreatureLook(Engine::GameObject& root) {
    if (NetworkPeers::IsServerActive() && !NetworkPeers::IsClientActive()) {
        return;
    }
    Engine::GameObject& model = Engine::GameObject::Create("Model");
    model.transform().SetParent(&root.transform(), false);
    auto controller = std::make_shared<Engine::AnimatorController>("Creature");
    controller->AddParameter(CreatureSpeedAnimator::SpeedParameter, Engine::AnimatorControllerParameterType::Float);
    controller->AddLayer("Base").AddState("Walk", 1.0F, true);
    auto* animator = model.AddComponent<Engine::Animator>();
    animator->setRuntimeAnimatorController(std::move(controller));
    root.AddComponent<Look>()->_animator = animator;
    DressCreatureModel(model, std::is_same_v<Look, HedgehogAnimator> ? CreatureBody::Knight : CreatureBody::Cape);
}

// A creature walked by the wandering agent: its graph's trigger strings drive the creature.
template <class Creature, class Look>
Engine::GameObject& BuildWanderer(const char* name, const Vector3& at, const Engine::Uuid& graph) {
    Engine::GameObject& root = Engine::GameObject::Create(name);
    root.SetActive(false);
    root.transform().setPosition(at);
    root.AddComponent<Engine::NavMeshAgent>();
    auto* wander = root.AddComponent<Wander>();
    root.AddComponent<WanderNPCContext>();
    auto* provider = root.AddComponent<WanderNPCContextProvider>();
    auto* creature = root.AddComponent<Creature>();
    wander->OnSetTrigger.Subscribe([creature = Engine::Ref<Creature>(creature)](const std::string& trigger) {
        if (Creature* walked = creature.Get()) {
            walked->SetTrigger(trigger);
        }
    });
    auto* ai = root.AddComponent<Engine::UtilityAIComponent>();
    ai->SetGraphs(BotMind::BuiltInGraphs());
    ai->AddClient({.GraphId = graph, .ContextProvider = provider});
    AddCreatureLook<Look>(root);
    root.SetActive(true);
    return root;
}

void BuildCreatures(const ArenaContent& content) {
    using Kinds = ArenaCreaturePlace::Kinds;
    for (const ArenaCreaturePlace& creature : content.Creatures) {
        switch (creature.Kind) {
        case Kinds::Griffin:
            BuildGriffin(creature.Position);
            break;
        case Kinds::Beast:
            BuildWanderer<IndrickController, WandererAnimator>("Beast", creature.Position, AINameMap::Indrick);
            break;
        case Kinds::Lizard:
            // Its fire and wing beats sound on every peer it runs on.
            for (const char* path :
                 {SalamanderController::_lizardFireBreatheEvent, SalamanderController::_lizardWingSoundEvent,
                  SalamanderController::_lizardDissappearEvent}) {
                Engine::AudioSystem::RegisterEvent({.path = path, .length = 1.0F});
            }
            AddBreathArea(BuildWanderer<SalamanderController, HedgehogAnimator>("Lizard", creature.Position,
                                                                                AINameMap::Hedgehog));
            break;
        }
    }
}

// The snowstorm of a blizzard arena, for whoever is at the device: a dedicated server has no one to see it.
void BuildStorm(const ArenaLayout* layout) {
    const LevelConfigurator* level = layout ? layout->GetComponent<LevelConfigurator>() : nullptr;
    if (!level || level->BlueZone != BlueZoneType::BLIZZARD ||
        (NetworkPeers::IsServerActive() && !NetworkPeers::IsClientActive())) {
        return;
    }
    // Its thunder sounds where the strikes land.
    Engine::AudioSystem::RegisterEvent({.path = BlizzardShapeThickness::ThunderEvent, .length = 1.0F});
    Engine::GameObject& storm = Engine::GameObject::Create("Blizzard");
    storm.transform().setPosition(level->LevelOffset);
    auto* emitter = storm.AddComponent<Engine::ParticleSystem>();
    storm.AddComponent<BlizzardShapeThickness>()->_particleSystem = emitter;
}

// The point's glow, in the viewer's side's colour: its own team's points differ from the others'.
void AddManaRegenPointView(Engine::GameObject& root) {
    Engine::GameObject& glow = Engine::GameObject::Create("Glow");
    glow.transform().SetParent(&root.transform(), false);
    auto* particles = glow.AddComponent<Engine::ParticleSystem>();
    Engine::GameObject& holder = Engine::GameObject::Create("RecolorComponent");
    holder.transform().SetParent(&root.transform(), false);
    auto* recolor = holder.AddComponent<View::ComponentRecolor>();
    const auto entry = [particles](std::string_view key, Engine::Color color) {
        View::RecolorDictionary item{.Key = std::string(key), .RecolorKit = {}};
        item.RecolorKit.ParticleColors.push_back(
            {.Particles = particles, .EditStartColor = true, .StartColor = {.Color = color}});
        return item;
    };
    recolor->RecolorItems = {entry("TeamAlly", OwnPointColor), entry("TeamEnemy", OtherPointColor),
                             entry("DuelYou", OwnPointColor), entry("DuelEnemy", OtherPointColor)};
    root.AddComponent<View::ManaRegenPointColorOption>()->_componentRecolor = recolor;
    // Heard by the local player standing in it.
    root.AddComponent<ManaRegenPointSound>();
    // Its body bounces from the dying player to where it lands.
    auto* flight = root.AddComponent<ManaRegenPointView>();
    flight->_manaRegenPointRenderer = &glow;
    flight->_bounceCurve =
        Engine::AnimationCurve{Engine::Keyframe(0, 1), Engine::Keyframe(0.3F, 2.0F), Engine::Keyframe(0.6F, 0.5F)};
}

// The sphere's states: its core's colour and its sounds, its hum near the local player.
constexpr std::string_view SphereSounds[][2] = {{"Appear", "event:/AMBIENT/manasphere/manasphere_appear"},
                                                {"Idle", "event:/AMBIENT/manasphere/manasphere_idle_loop"},
                                                {"Collect", "event:/AMBIENT/manasphere/manasphere_collect"}};

void AddManasphereView(Engine::GameObject& root) {
    Engine::GameObject& core = Engine::GameObject::Create("Core");
    core.transform().SetParent(&root.transform(), false);
    auto* view = root.AddComponent<ManasphereView>();
    view->_manasphereCore = core.AddComponent<Engine::SpriteRenderer>();
    const auto colour = [](const Engine::Color& color) {
        Engine::Gradient gradient;
        gradient.SetKeys({{color, 0.0F}, {color, 1.0F}}, {{1.0F, 0.0F}, {1.0F, 1.0F}});
        return gradient;
    };
    view->_activeManasphereCoreGradient = colour(ActiveSphereColor);
    view->_inActiveManasphereCoreGradient = colour(InactiveSphereColor);
    for (const auto& [id, path] : SphereSounds) {
        view->_audioEvents.push_back({std::string(id), AudioEvent(std::string(path))});
    }
    AddSpherePickupSpark(root);
}

// The box shakes when nearly broken and flashes at every hit.
void AddAirdropView(Engine::GameObject& root) {
    auto* view = root.AddComponent<AirdropView>();
    Engine::GameObject& box = Engine::GameObject::Create("Box");
    box.transform().SetParent(&root.transform(), false);
    view->_box = &box;
    Engine::GameObject& impact = Engine::GameObject::Create("Impact");
    impact.transform().SetParent(&root.transform(), false);
    auto* particles = impact.AddComponent<Engine::ParticleSystem>();
    particles->main().playOnAwake = false;
    particles->main().loop = false;
    view->_impactEffect = particles;
    Engine::GameObject& spot = Engine::GameObject::Create("LandingSpot");
    spot.transform().SetParent(&root.transform(), false);
    view->_spawnParticles = &spot;
    const auto timed = [&root](const char* name) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        object.transform().SetParent(&root.transform(), false);
        auto* system = object.AddComponent<Engine::ParticleSystem>();
        system->main().loop = false;
        return system;
    };
    view->_charge = timed("Charge");
    view->_start = timed("Start");
    view->_area = timed("Area");
    view->_timer = timed("Timer");
    AddAirdropGroundMark(root);
}

void RegisterObjectiveSounds() {
    for (const auto& [id, path] : SphereSounds) {
        const bool loop = id == "Idle";
        Engine::AudioSystem::RegisterEvent(
            {.path = std::string(path), .length = loop ? 2.0F : 1.0F, .sustainPoint = loop ? 1.0F : -1.0F});
    }
    for (const char* path :
         {"event:/AMBIENT/manasphere/manaregensphere_appear", "event:/AMBIENT/manasphere/manaregensphere_pickup"}) {
        Engine::AudioSystem::RegisterEvent({.path = path, .length = 1.0F});
    }
    Engine::AudioSystem::RegisterEvent(
        {.path = "event:/AMBIENT/manasphere/manaregensphere_idle_loop", .length = 0, .fadeOut = 0.3F});
}

// A child of the object, switched on or off.
Engine::GameObject& Part(Engine::GameObject& parent, const char* name, bool active) {
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.transform().SetParent(&parent.transform(), false);
    object.SetActive(active);
    return object;
}

// A training dummy on each training place, parked out of play until the tutorial shows it. Its damage agent is
// not alive while parked (the zone leaves it alone, no one aims at it): showing it makes it alive. The server
// owns where it stands: a client's copy, which parks itself again when it starts, follows the server's.
void BuildTrainingDummies(const ArenaLayout* layout, unsigned& sceneId) {
    if (!layout) {
        return;
    }
    for (const ArenaPlace& place : layout->TrainingPlaces) {
        Engine::GameObject& root = NetworkedSceneObject("TrainingDummy", sceneId, place.Position);
        root.transform().setRotation(place.Rotation);
        root.AddComponent<Engine::BoxCollider>()->setSize({0.8F, 2.0F, 0.8F});
        root.AddComponent<Engine::CapsuleCollider>();
        auto* agent = root.AddComponent<Gameplay::Model::DamageAgent>();
        auto* dummy = root.AddComponent<Maneken>();
        agent->FullHealth = dummy->hp;
        agent->RemainHealth = dummy->hp;
        agent->Alive = false;
        root.AddComponent<Gameplay::Model::ModifiersBehaviour>();
        root.AddComponent<LerpSyncTransform>();
        dummy->_model = &Part(root, "Model", true);
        dummy->_deathModel = &Part(root, "BrokenModel", false);
        dummy->_arrow = &Part(root, "Arrow", true);
        dummy->_circle = &Part(root, "Circle", true);
    }
}

// The glows hung on the rings' falls: each lights when its ring starts to fall.
void BuildRingGlows(const ArenaContent& content, const ArenaLayout* layout) {
    if (content.RingGlows.empty()) {
        return;
    }
    const LevelConfigurator* level = layout ? layout->GetComponent<LevelConfigurator>() : nullptr;
    Engine::GameObject& rings = Engine::GameObject::Create("RingGlows");
    rings.transform().setPosition(level ? level->LevelOffset : Vector3::zero);
    for (const int ring : content.RingGlows) {
        Engine::GameObject& glow = Part(rings, "RingGlow", true);
        auto* renderer = glow.AddComponent<Engine::MeshRenderer>();
        auto material = std::make_shared<Engine::Material>("Default", "RingGlow");
        material->SetFloat(EmissionSetter::EmissionProperty, 0);
        // The glow's own material, not one to copy at its first blend in the fight.
        renderer->setMaterial(std::move(material));
        auto* emission = glow.AddComponent<EmissionSetter>();
        emission->_renderer = renderer;
        auto* hook = glow.AddComponent<EventOnHexSystem>();
        hook->_hexIndex = ring;
        hook->_onGroundFallEvent.Subscribe([emission = Engine::Ref<EmissionSetter>(emission)] {
            if (EmissionSetter* setter = emission.Get()) {
                setter->SetEmission(GlowEmission);
            }
        });
    }
}

// The capture ring of a point: its outline and the fill of the capture, in the viewer's side's colour.
void AddScorePointView(Engine::GameObject& root, ScorePoint& point) {
    Engine::GameObject& canvas = Engine::CreateUIObject("Canvas", &root.transform());
    canvas.transform().setLocalEulerAngles({90, 0, 0});
    canvas.AddComponent<Engine::Canvas>()->setRenderMode(Engine::RenderMode::WorldSpace);
    point._radiusImage = Engine::CreateUIObject("Radius", &canvas.transform()).AddComponent<Engine::Image>();
    auto* fill = Engine::CreateUIObject("Fill", &point._radiusImage->transform()).AddComponent<Engine::Image>();
    fill->setType(Engine::Image::Type::Filled);
    fill->setFillMethod(Engine::Image::FillMethod::Radial360);
    fill->setFillAmount(0);
    point._radiusFillImage = fill;
    point._allyColor = OwnPointColor;
    point._enemyColor = OtherPointColor;
    auto appear = std::make_shared<Engine::AnimatorController>("ScorePoint");
    appear->AddLayer("Base Layer").AddState("Appear", 1.0F);
    auto* animator = root.AddComponent<Engine::Animator>();
    animator->setRuntimeAnimatorController(std::move(appear));
    point.AppearAnimator = animator;
}

// The capture points, scored by the server in every mode; the team battle's game mode counts who holds them.
void BuildScorePoints(const ArenaContent& content, unsigned& sceneId) {
    const std::vector<GameModeTeam*> modes = Engine::Object::FindObjectsOfType<GameModeTeam>(true);
    for (const Vector3& at : content.ScorePoints) {
        Engine::GameObject& root = NetworkedSceneObject("ScorePoint", sceneId, at);
        auto* point = root.AddComponent<ScorePoint>();
        if (HasPlayerAtDevice()) {
            AddScorePointView(root, *point);
        }
        for (GameModeTeam* mode : modes) {
            mode->_scorePoints.emplace_back(point);
        }
    }
}

// The items on the floor at the start, each taken once by the first avatar that touches it.
void BuildPickables(const ArenaContent& content, unsigned& sceneId) {
    const auto look = std::make_shared<Engine::Material>("Default", "Pickable");
    for (const Vector3& at : content.Pickables) {
        Engine::GameObject& item = NetworkedSceneObject("Pickable", sceneId, at);
        AddTrigger(item, 0.5F);
        AddModel(item, look);
        item.AddComponent<PickableObjective>();
    }
}

// A prop that spells break: its health is its record's, its destruction plays on every peer.
void BuildDestructibleProps(const ArenaContent& content, unsigned& sceneId) {
    if (content.DestructibleProps.empty()) {
        return;
    }
    auto data = LoadRecord<DC::PropsServerData>(content.DestructiblePropData, "destructible prop");
    const auto barrel = std::make_shared<Engine::Material>("Default", "Barrel");
    auto animation = std::make_shared<Engine::AnimatorController>("DestructibleProp");
    animation->AddParameter(PropsAnimationNetwork::DieTrigger, Engine::AnimatorControllerParameterType::Trigger);
    Engine::AnimatorControllerLayer& layer = animation->AddLayer("Base Layer");
    layer.AddState("Idle", 1.0F, true);
    layer.AddState("Destroyed", 1.0F);
    layer.AddAnyStateTransition("Destroyed")
        .AddCondition(Engine::AnimatorConditionMode::If, 0, PropsAnimationNetwork::DieTrigger);
    for (const ArenaBox& box : content.DestructibleProps) {
        Engine::GameObject& prop = NetworkedSceneObject("DestructibleProp", sceneId, box.Center);
        auto* collider = prop.AddComponent<Engine::BoxCollider>();
        collider->setSize(box.Size);
        AddModel(prop, barrel);
        auto* agent = prop.AddComponent<Gameplay::Model::DamageAgent>();
        auto* animator = prop.AddComponent<Engine::Animator>();
        animator->setRuntimeAnimatorController(animation);
        auto* destructible = prop.AddComponent<PropsAnimationNetwork>();
        destructible->_animator = animator;
        destructible->_damageAgent = agent;
        destructible->_collider = collider;
        destructible->_data = data;
        if (HasPlayerAtDevice()) {
            // Splinters fly at every hit.
            Engine::GameObject& splinters = Part(prop, "Splinters", true);
            auto* particles = splinters.AddComponent<Engine::ParticleSystem>();
            particles->main().playOnAwake = false;
            particles->main().loop = false;
            destructible->OnAttacked.Subscribe([particles = Engine::Ref<Engine::ParticleSystem>(particles)] {
                if (Engine::ParticleSystem* system = particles.Get()) {
                    system->Play();
                }
            });
        }
    }
}

// A tile's fall and rise: the clips drive its fall progress, and the fall's end tells the tile it is down.
constexpr float HexFallTime = 1.5F;

std::shared_ptr<Engine::AnimatorController> HexAnimation() {
    auto fall = std::make_shared<Engine::AnimationClip>("HexFall");
    fall->SetCurve<View::HexView>("", "FallingProgress", Engine::AnimationCurve::Linear(0, 0, HexFallTime, 1));
    fall->AddEvent({HexFallTime, "HexDestroyed"});
    auto rise = std::make_shared<Engine::AnimationClip>("HexRise");
    rise->SetCurve<View::HexView>("", "FallingProgress", Engine::AnimationCurve::Linear(0, 1, HexFallTime, 0));
    auto controller = std::make_shared<Engine::AnimatorController>("Hex");
    controller->AddParameter(View::HexView::FallTrigger, Engine::AnimatorControllerParameterType::Trigger);
    controller->AddParameter(View::HexView::ElevateTrigger, Engine::AnimatorControllerParameterType::Trigger);
    Engine::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    layer.AddState("Idle", 1.0F, true);
    layer.AddState("Falling", fall);
    layer.AddState("Elevating", rise);
    layer.AddAnyStateTransition("Falling").AddCondition(Engine::AnimatorConditionMode::If, 0,
                                                        View::HexView::FallTrigger);
    layer.AddAnyStateTransition("Elevating")
        .AddCondition(Engine::AnimatorConditionMode::If, 0, View::HexView::ElevateTrigger);
    return controller;
}

// The floor's hexagon rings: each ring's holder stands for its ring (its place among the rings) and drops its
// tiles when that ring falls, which the server hears.
void BuildHexRings(const ArenaContent& content, const ArenaLayout* layout, unsigned& sceneId) {
    if (content.HexRings.empty()) {
        return;
    }
    const LevelConfigurator* level = layout ? layout->GetComponent<LevelConfigurator>() : nullptr;
    const Vector3 centre = level ? level->LevelOffset : Vector3::zero;
    const std::shared_ptr<Engine::AnimatorController> animation = HexAnimation();
    const auto material = std::make_shared<Engine::Material>("Default", "Hexagon");
    Engine::GameObject& rings = Engine::GameObject::Create("HexRings");
    for (const ArenaHexRing& ring : content.HexRings) {
        Engine::GameObject& holder = Part(rings, "HexRing", true);
        std::vector<Engine::Ref<View::HexView>> tiles;
        for (int k = 0; k < ring.Tiles; ++k) {
            const float angle = 2.0F * Engine::Mathf::PI * static_cast<float>(k) / static_cast<float>(ring.Tiles);
            Engine::GameObject& tile = NetworkedSceneObject(
                "Hex", sceneId, centre + Vector3{ring.Radius * std::cos(angle), 0, ring.Radius * std::sin(angle)});
            tile.AddComponent<Engine::Animator>()->setRuntimeAnimatorController(animation);
            AddModel(tile, material);
            tiles.emplace_back(tile.AddComponent<View::HexView>());
        }
        holder.AddComponent<TurnOffOnGroundFall>()->OnFallEvent.Subscribe([tiles] {
            for (const Engine::Ref<View::HexView>& tile : tiles) {
                if (View::HexView* hex = tile.Get()) {
                    hex->FallOnServer();
                }
            }
        });
    }
}

// The flocks over the arena, for whoever is at the device.
void BuildBirds(const ArenaContent& content) {
    const auto look = std::make_shared<Engine::Material>("Default", "Birds");
    for (const ArenaFlock& flock : content.Birds) {
        Engine::GameObject& birds = Engine::GameObject::Create("Birds");
        birds.transform().setPosition(flock.Position);
        AddModel(birds, look);
        birds.AddComponent<DisableObjectOnServerAtStartup>();
        auto* flying = birds.AddComponent<Birds>();
        flying->_minDelay = flock.MinDelay;
        flying->_maxDelay = flock.MaxDelay;
        flying->_radiusTerrain = flock.Radius;
    }
}

// The surroundings' sounds, looping on the ambient group from the start, for whoever is at the device; the
// level keeps them so that they can be switched together.
void BuildAmbientEmitters(const ArenaContent& content, const ArenaLayout* layout) {
    auto* level = layout ? layout->GetComponent<LevelConfigurator>() : nullptr;
    if (!level || !HasPlayerAtDevice()) {
        return;
    }
    for (const ArenaAmbientEmitter& source : content.AmbientEmitters) {
        if (!Engine::AudioSystem::HasEvent(source.Event)) {
            Engine::AudioSystem::RegisterEvent(
                {.path = source.Event, .vcas = {std::string(GameplayMusic::AMBIENT_PATH)}});
        }
        Engine::GameObject& object = Engine::GameObject::Create("AmbientEmitter");
        object.transform().SetParent(&level->transform(), false);
        object.transform().setPosition(source.Position);
        auto* emitter = object.AddComponent<Engine::AudioEmitter>();
        emitter->setEventPath(source.Event);
        emitter->Play();
        level->AmbientEmitters.emplace_back(emitter);
    }
}

} // namespace

std::vector<std::string> ArenaTemplatePaths() {
    return {ManaSphereTemplate, ManaRegenPointTemplate, RuneTemplate,
            MagicBoxTemplate,   AirdropTemplate,        PickableTemplate};
}

void RegisterArenaTemplates(const ArenaLayout* layout) {
    if (Engine::ObjectTemplates::Contains(ManaSphereTemplate)) {
        return;
    }
    const ArenaContent content = layout ? layout->Content : ArenaContent{};
    auto sphereData = LoadRecord<DC::ManasphereData>(content.ManaSphereData, "mana sphere");
    if (HasPlayerAtDevice()) {
        RegisterObjectiveSounds();
    }
    Engine::RegisterNetworkTemplate(ManaSphereTemplate, [sphereData](Engine::GameObject& root) {
        AddTrigger(root, 0.5F);
        root.AddComponent<ManasphereModel>()->_data = sphereData ? sphereData : std::make_shared<DC::ManasphereData>();
        if (HasPlayerAtDevice()) {
            AddManasphereView(root);
        }
    });
    Engine::RegisterNetworkTemplate(ManaRegenPointTemplate, [](Engine::GameObject& root) {
        // Collectable only once the drop has landed.
        AddTrigger(root, 0.5F).setEnabled(false);
        root.AddComponent<ManaRegenPoint>();
        // The server keeps the point inside the safe circle; a client's point jumps to where it is.
        root.AddComponent<SyncTransform>()->_positionModel.InterpolateOption = InterpolateOptions::Disabled;
        if (HasPlayerAtDevice()) {
            AddManaRegenPointView(root);
        }
    });
    Engine::RegisterNetworkTemplate(
        RuneTemplate, [runes = content.RuneModifiers, duels = content.DuelRuneModifiers](Engine::GameObject& root) {
            auto* rune = root.AddComponent<Rune>();
            rune->Datas = Records(runes);
            rune->DuelDatas = Records(duels);
            Engine::GameObject& view = Engine::GameObject::Create("View");
            view.SetActive(false);
            view.transform().SetParent(&root.transform(), false);
            if (HasPlayerAtDevice()) {
                AddRuneView(view);
            }
        });
    Engine::RegisterNetworkTemplate(MagicBoxTemplate,
                                    [](Engine::GameObject& root) { root.AddComponent<MagicBoxPoint>(); });
    Engine::RegisterNetworkTemplate(AirdropTemplate, [](Engine::GameObject& root) {
        root.AddComponent<Engine::Rigidbody>()->setUseGravity(false);
        root.AddComponent<Engine::BoxCollider>()->setSize({1, 1, 1});
        // The spawner gives the landed box its hit points.
        auto* agent = root.AddComponent<Gameplay::Model::DamageAgent>();
        agent->FullHealth = 1;
        agent->RemainHealth = 1;
        auto* box = root.AddComponent<Airdrop>();
        Engine::GameObject& tempest = Engine::GameObject::Create("Tempest");
        tempest.transform().SetParent(&root.transform(), false);
        tempest.SetActive(false);
        box->_tempestTransition = &tempest;
        root.AddComponent<PushOnDrop>();
        if (HasPlayerAtDevice()) {
            AddAirdropView(root);
        }
    });
    Engine::RegisterNetworkTemplate(PickableTemplate, [](Engine::GameObject& root) {
        AddTrigger(root, 0.5F);
        root.AddComponent<PickableObjective>();
    });
}

void BuildArenaContent(const ArenaLayout* layout) {
    const ArenaContent content = layout ? layout->Content : ArenaContent{};
    unsigned sceneId = FirstArenaSceneId;
    NetworkedSceneObject("ManaSchedule", sceneId).AddComponent<GameplayManaManager>();
    auto* drops = NetworkedSceneObject("ManaRegenPoints", sceneId).AddComponent<ManaSphereDropManager>();
    drops->PointTemplate = ManaRegenPointTemplate;
    drops->_data = LoadRecord<ManaRegenPointData>(content.ManaRegenPointData, "regeneration point");
    BuildManaSpheres(content, sceneId);
    BuildHealthPacks(content, sceneId);
    BuildBushes(content);
    BuildProps(content);
    BuildInfluence(content);
    BuildCreatures(content);
    BuildStorm(layout);
    // Where the prison spell can stand its cell: clear of the walls.
    Engine::GameObject::Create("PrisonPlacement").AddComponent<PrisonCollisionDetector>()->_sphereCastMask =
        LevelConfigurator::WALL_MASK;
    auto* runes = NetworkedSceneObject("Runes", sceneId).AddComponent<RuneSystem>();
    runes->_runeTemplate = RuneTemplate;
    runes->_rune3x3Template = RuneTemplate;
    runes->_rune1x1Template = RuneTemplate;
    NetworkedSceneObject("MagicBoxes", sceneId, content.MagicBoxPool)
        .AddComponent<MagicBoxPointSpawner>()
        ->BoxTemplate = MagicBoxTemplate;
    NetworkedSceneObject("Airdrops", sceneId).AddComponent<AirdropSpawner>()->BoxTemplate = AirdropTemplate;
    BuildTrainingDummies(layout, sceneId);
    BuildScorePoints(content, sceneId);
    BuildPickables(content, sceneId);
    BuildDestructibleProps(content, sceneId);
    BuildHexRings(content, layout, sceneId);
    BuildRingGlows(content, layout);
    BuildBirds(content);
    BuildAmbientEmitters(content, layout);
    // The grapple's hook holds on the low walls too, which projectiles fly over.
    if (const auto* level = Engine::Object::FindObjectOfType<LevelConfigurator>(true)) {
        for (const auto& wall : level->LowWalls()) {
            if (wall) {
                wall->gameObject().AddComponent<Gameplay::Abilities::LinkGettable>();
            }
        }
    }
    // What spells and bots reach through the scene; the closing zone joins it when it is spawned.
    auto* links = Engine::GameObject::Create("Links").AddComponent<Gameplay::LinkContainer>();
    links->RuneSystem = runes;
    // The session's, built before and waiting for its spawn.
    if (const auto scores = Engine::Object::FindObjectsOfType<ScoresManager>(true); !scores.empty()) {
        links->ScoresManager = scores.front();
    }
}

void AddAvatarArenaParts(Engine::GameObject& root, const AvatarVariant& variant) {
    // Packs, regeneration points and griffins know an avatar by its tag, and packs and bushes by its trigger.
    root.setTag("Player");
    auto* trigger = root.AddComponent<Engine::CapsuleCollider>();
    trigger->setIsTrigger(true);
    // No handler acts on the avatar's trigger in the ground (the floor it stands in all match long, the
    // lava): tested every step, that pair would report nothing of use.
    trigger->setExcludeLayers(1 << ArenaLoader::GroundLayer);
    if (variant.Keeps("SuperabilityActivator")) {
        root.AddComponent<SuperabilityActivator>();
    }
    if (variant.Keeps("ObjectiveCrystals")) {
        const ArenaLayout* layout = ArenaLayout::Current();
        root.AddComponent<ObjectiveCrystals>()->_abilities =
            layout ? layout->Content.CrystalAbilities : std::vector<std::string>{};
    }
    if (variant.Keeps("PickableObjectivesManager")) {
        root.AddComponent<PickableObjectivesManager>()->ItemTemplate = PickableTemplate;
    }
    if (variant.Keeps("FriendlyBoostManager")) {
        AddDeadBoost(root);
    }
}

} // namespace VT::MatchScene
