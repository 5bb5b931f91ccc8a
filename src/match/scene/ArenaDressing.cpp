/*
 * Hangs the decorative children and components of the arena's views on objects the caller has
 * already made. Most children are created inactive, given their components and fields, and
 * switched on last, so nothing wakes half filled; a few stay off until an event or another
 * component shows them. The lava and rim parts are curves keyed by the zone's height, and each
 * holds the BaseLava it follows. The spark and the ground mark react to events instead, and their
 * handlers keep Refs, checked on each call, because an event can outlive the object it moves.
 */
#include "match/scene/ArenaDressing.h"

#include "core/preferences/PreferencesKeys.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "match/arena/Airdrop.h"
#include "match/arena/BaseLava.h"
#include "match/arena/ManasphereModel.h"
#include "match/presentation/arena-views/BlizzardEffects.h"
#include "match/presentation/arena-views/SmallVisuals.h"
#include "match/presentation/avatar/PlayerModelControllers.h"
#include "match/presentation/spell-views/AttackAOE.h"
#include "match/session/Player.h"

#include <memory>
#include <string>
#include <vector>

namespace VT::MatchScene {

namespace {

// The object is switched off before it gets a parent, so components added to it do not wake until
// the caller calls SetActive(true). Passing false to SetParent keeps the local pose, which puts
// the child at its parent's origin.
Engine::GameObject& Inactive(Engine::GameObject& parent, const char* name) {
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.SetActive(false);
    object.transform().SetParent(&parent.transform(), false);
    return object;
}

} // namespace

void AddLavaFollowers(Engine::GameObject& ring, BaseLava& lava, float firstHeight, float lastHeight) {
    // This writes to the shared material, so it recolours everything drawn with that material; the
    // ring has to own its own. A ring without a renderer or material skips the colour but still
    // gets its followers.
    if (auto* renderer = ring.GetComponent<Engine::Renderer>(); renderer && renderer->sharedMaterial()) {
        renderer->sharedMaterial()->SetColor(LavaEmissionProperty, LavaEmissionColor);
    }
    // The lava glows hotter the higher it stands.
    auto* glow = ring.AddComponent<MaterialFloatPropertyChanger>();
    glow->_baseLava = &lava;
    glow->_propertyName = LavaGlowProperty;
    // Both curves take the zone's height as their time. With heights from -4 to 0, a zone at -2
    // has a glow of 0.5 and, with LavaFinalBrightness at 1.6, an emission brightness of 1.3.
    glow->FloatValues = Engine::AnimationCurve::Linear(firstHeight, 0, lastHeight, 1);
    auto* emission = ring.AddComponent<MaterialColorBrightnessPropertyChanger>();
    emission->_baseLava = &lava;
    emission->_propertyName = LavaEmissionProperty;
    emission->_baseColor = LavaEmissionColor;
    emission->Brightness = Engine::AnimationCurve::Linear(firstHeight, 1, lastHeight, LavaFinalBrightness);
}

void AddRimFollower(Engine::GameObject& rim, BaseLava& lava, float firstHeight, float lastHeight) {
    if (auto* renderer = rim.GetComponent<Engine::Renderer>(); renderer && renderer->sharedMaterial()) {
        // The starting alpha equals the first key of the curve below, so the rim does not jump
        // when its follower first writes. Halfway between the two heights the alpha is 0.7.
        renderer->sharedMaterial()->SetColor(RimColorProperty, {1.0F, 0.5F, 0.2F, RimFirstAlpha});
    }
    auto* fade = rim.AddComponent<MaterialColorAlphaPropertyChanger>();
    fade->_baseLava = &lava;
    fade->_propertyName = RimColorProperty;
    fade->Alpha = Engine::AnimationCurve::Linear(firstHeight, RimFirstAlpha, lastHeight, 1);
}

void AddBlizzardDress(Engine::GameObject& zone, Engine::GameObject& ring) {
    // Only a zone with JustLava is dressed, and one that already has BlizzardEffects is left as it
    // is, so calling this twice does not stack a second visual group.
    if (!zone.GetComponent<JustLava>() || zone.GetComponent<BlizzardEffects>()) {
        return;
    }
    Engine::GameObject& group = Engine::GameObject::Create(BlizzardVisualName);
    group.transform().SetParent(&zone.transform(), false);
    const auto child = [&group](const char* name, bool active) -> Engine::GameObject& {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        object.SetActive(active);
        object.transform().SetParent(&group.transform(), false);
        return object;
    };
    // The volume's object is active from the start, so its particles are held back by playOnAwake.
    // The snowfall and the fog are held back by inactive objects instead, and BlizzardEffects is
    // given those objects to switch on.
    auto* volume = child(BlizzardVolumeName, true).AddComponent<Engine::ParticleSystem>();
    volume->main().playOnAwake = false;
    Engine::GameObject& snowfall = child(SnowfallName, false);
    snowfall.AddComponent<Engine::ParticleSystem>();
    Engine::GameObject& fog = child(BlizzardFogName, false);
    fog.AddComponent<Engine::ParticleSystem>();

    auto* blizzard = zone.AddComponent<BlizzardEffects>();
    blizzard->_visualGroup = &group;
    blizzard->_blizzardVolume = volume;
    blizzard->_goEnableWithStartMove = {&snowfall};
    blizzard->_goForEnable = &fog;
    BlizzardEffects::BlizzardElement frost;
    // The frost is drawn on the lava ring, not on the zone, so the ring needs its renderer before
    // this runs.
    frost.Renderer = ring.GetComponent<Engine::Renderer>();
    frost.PropertyName = FrostProperty;
    frost.StartValue = 0;
    frost.EndValue = 1;
    frost.Time = FrostTime;
    blizzard->_blizzardElements = {frost};
}

namespace {

// The halo's pulse, one looping clip on its emission's colour channels.
std::shared_ptr<Engine::AnimatorController> RuneHaloGlow() {
    auto glow = std::make_shared<Engine::AnimationClip>("RuneHaloGlow");
    // The keys are 1 at 0 s, 0.4 at 1 s and 1 at 2 s. The first and last values match, so the loop
    // has no visible seam.
    const Engine::AnimationCurve pulse(std::vector<Engine::Keyframe>{
        {0, 1}, {RuneHaloGlowPeriod / 2, RuneHaloGlowLow}, {RuneHaloGlowPeriod, 1}});
    for (const char* channel : {"EmissionColor.r", "EmissionColor.g", "EmissionColor.b"}) {
        // The empty path binds the curve to the object that carries the Animator, so
        // MaterialAnimator has to sit on that same object. All three channels share one curve,
        // which dims the emission without shifting its hue.
        glow->SetCurve<MaterialAnimator>("", channel, pulse);
    }
    auto controller = std::make_shared<Engine::AnimatorController>("RuneHalo");
    controller->AddLayer("Base Layer").AddState("Glow", glow, true);
    return controller;
}

} // namespace

void DressRuneView(Engine::GameObject& view, Engine::GameObject& model) {
    // A halo under the rune that turns against its spin and bobs gently, its emission animated.
    Engine::GameObject& halo = Inactive(view, RuneHaloName);
    auto* renderer = halo.AddComponent<Engine::MeshRenderer>();
    auto material = std::make_shared<Engine::Material>("Default", "RuneHalo");
    renderer->setSharedMaterial(material);
    halo.AddComponent<RotateOverTime>()->_rotationSpeed = RuneHaloSpeed;
    halo.AddComponent<MoveOverTime>()->_offset = 0.05F;
    // The material is taken from the renderer, so it must already have been set there; the
    // animated emission then reaches what the halo draws.
    halo.AddComponent<MaterialAnimator>()->material = renderer->material();
    halo.AddComponent<Engine::Animator>()->setRuntimeAnimatorController(RuneHaloGlow());
    halo.SetActive(true);

    // Its light, a misc effect the player may switch off.
    Engine::GameObject& light = Inactive(view, RuneLightName);
    light.transform().setLocalPosition({0, 1, 0});
    light.AddComponent<Engine::Light>()->setRange(4);
    light.AddComponent<LightIntensityChanger>()->_multiplier = RuneLightMultiplier;
    light.AddComponent<TurnOffOnSetting>()->SettingKey = std::string(PreferencesKeys::MISC_EFFECTS_KEY);
    light.SetActive(true);

    // The model spins; its blob shadow does not.
    Engine::GameObject& shadow = Inactive(model, RuneShadowName);
    // The shadow hangs under the model rather than the view, so it follows the model's position,
    // while LockRotation cancels the spin it would inherit.
    shadow.AddComponent<Engine::SpriteRenderer>();
    shadow.AddComponent<LockRotation>();
    shadow.SetActive(true);
}

void AddSpherePickupSpark(Engine::GameObject& sphere) {
    // Unlike the other children here, the spark is left inactive; only a pick-up of this sphere
    // switches it on.
    Engine::GameObject& spark = Inactive(sphere, SphereSparkName);
    spark.AddComponent<Engine::ParticleSystem>();
    auto* flight = spark.AddComponent<MoveToTransform>();
    flight->Speed = SphereSparkSpeed;
    flight->DestroyOnReach = true;
    const Engine::Ref<Engine::GameObject> sparkRef = &spark;
    flight->OnEnd.Subscribe([sparkRef] {
        if (Engine::GameObject* live = sparkRef.Get()) {
            live->SetActive(false);
        }
    });
    const Engine::Ref<ManasphereModel> model = sphere.GetComponent<ManasphereModel>();
    const Engine::Ref<MoveToTransform> flightRef = flight;
    // Heard on every peer that shows the sphere; the subscription goes with the sphere's world.
    ManasphereModel::OnPickup().Subscribe([model, sparkRef, flightRef](std::uint32_t picker, ManasphereModel* taken) {
        // OnPickup is shared by all spheres, so every sphere's handler runs at each pick-up. With
        // three spheres, one pick-up makes three calls, and the two whose model is not the taken
        // one return here. A picker with no known player, or a spark already gone, also ends the
        // call.
        Engine::GameObject* live = sparkRef.Get();
        MoveToTransform* mover = flightRef.Get();
        Player* taker = Player::GetPlayerByNetID(picker);
        if (!live || !mover || !taker || taken != model.Get()) {
            return;
        }
        // The position and the target are set before the spark is switched on, so its flight
        // starts at the sphere and already knows where to go.
        live->transform().setLocalPosition(Engine::Vector3::zero);
        mover->Target = &taker->transform();
        live->SetActive(true);
    });
}

void DressCreatureModel(Engine::GameObject& model, CreatureBody kind) {
    namespace GV = Gameplay::View;
    Engine::GameObject& body = Inactive(model, CreatureBodyName);
    auto* mesh = body.AddComponent<Engine::SkinnedMeshRenderer>();
    // Each call makes a separate material, so the two body slots and every part can change without
    // touching one another.
    const auto material = [](const char* name) {
        auto made = std::make_shared<Engine::Material>("Character", name);
        made->SetFloat(GV::PlayerModelControllerBase::InvisibilityProperty, 1);
        return made;
    };
    // Two slots, as the creatures' meshes have: the controller fills both with its one material.
    mesh->setSharedMaterials({material("CreatureBody"), material("CreatureBody")});
    const auto part = [&](const char* name) {
        // Each part is switched on by itself but stays asleep under the inactive body, so all of
        // them wake together when the body is activated at the end.
        Engine::GameObject& object = Inactive(body, name);
        auto* renderer = object.AddComponent<Engine::SkinnedMeshRenderer>();
        renderer->setSharedMaterial(material(name));
        object.SetActive(true);
        return renderer;
    };
    Engine::SkinnedMeshRenderer* staff = part("Staff");
    GV::PlayerModelControllerBase* controller = nullptr;
    // Both branches leave a controller behind, so the shared fields below can be set through the
    // base pointer. Any kind other than Knight takes the cape branch.
    if (kind == CreatureBody::Knight) {
        auto* knight = body.AddComponent<GV::DarkKnightModelController>();
        knight->_modelMaterial.Normal = material("KnightBody");
        knight->_dagger = part("Dagger");
        knight->_daggerHolder = part("DaggerHolder");
        controller = knight;
    } else {
        auto* cape = body.AddComponent<GV::CapeModelController>();
        cape->_modelMaterial = material("CapeBody");
        controller = cape;
    }
    controller->_model = mesh;
    controller->_staff = staff;
    controller->_deathMaterial = material("CreatureDissolve");
    body.SetActive(true);
}

void AddBreathArea(Engine::GameObject& lizard) {
    Engine::GameObject& area = Inactive(lizard, BreathAreaName);
    // Shifting the centre forward by its own radius puts the whole sphere in front of the lizard:
    // with a radius of 1.5 it runs from 0 to 3 units ahead.
    area.transform().setLocalPosition({0, 0, BreathRadius});
    auto* trigger = area.AddComponent<Engine::SphereCollider>();
    trigger->setRadius(BreathRadius);
    trigger->setIsTrigger(true);
    area.AddComponent<Gameplay::View::AttackAOE>()->AttackFrequency(BreathPeriod);
    area.SetActive(true);
}

void AddAirdropGroundMark(Engine::GameObject& airdrop) {
    Engine::GameObject& mark = Inactive(airdrop, AirdropGroundMarkName);
    mark.AddComponent<Engine::SpriteRenderer>();
    auto* hold = mark.AddComponent<KeepYPosition>();
    mark.SetActive(true);
    // Once the box is down the mark stays on the ground, where a sinking box leaves it.
    if (auto* box = airdrop.GetComponent<Airdrop>()) {
        // The height is recorded on arrival because the box has not yet reached the ground when
        // the mark is made. An object without an Airdrop keeps the mark but gets no such update.
        box->OnDestinationReached.Subscribe([hold = Engine::Ref<KeepYPosition>(hold)] {
            if (KeepYPosition* live = hold.Get()) {
                live->RememberYPosition();
            }
        });
    }
}

} // namespace VT::MatchScene
