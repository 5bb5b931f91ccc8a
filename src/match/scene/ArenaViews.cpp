/*
 * Builds the views of the damage zone, the rune and the rune's screen indicator out of engine
 * components. The zone's views are not built at once: AddArenaViewParts measures the level and
 * registers a step on the ArenaZone template, and that step later runs AddZoneViews on the
 * template's root. There the lava ring, the warning band and the rim all take their shape from one
 * curve, the LavaChecker's height to radius, so they agree on where the edge is. The rune's view
 * and the indicator are built directly. Throughout, parts are assembled inactive and switched on
 * once their fields are filled.
 */
#include "match/scene/ArenaViews.h"

#include "app/audio/AudioEvent.h"
#include "data/records/ArenaRecords.h"
#include "data/records/MapRecords.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplateSteps.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/arena/ArenaLayout.h"
#include "match/arena/ArenaZone.h"
#include "match/arena/BaseLava.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LavaFlowingController.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/presentation/arena-views/AmbientArena.h"
#include "match/presentation/arena-views/LavaWaves.h"
#include "match/presentation/arena-views/MaterialFadeTweneer.h"
#include "match/presentation/arena-views/RingHexSystemView.h"
#include "match/presentation/arena-views/RingMeshGenerators.h"
#include "match/presentation/arena-views/RuneIndicator.h"
#include "match/presentation/arena-views/RuneViews.h"
#include "match/scene/ArenaDressing.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::MatchScene {

namespace {

// An inactive child with a drawn mesh: its generator wakes once it knows its filter.
Engine::GameObject& MeshPart(Engine::GameObject& root, const char* name, Engine::MeshFilter*& filter) {
    // The part comes back inactive, and the caller adds the generator and activates it. The filter
    // is handed out through the reference and overwritten by the next call that uses the same
    // variable, so it must be stored in its generator before another part is made.
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.SetActive(false);
    object.transform().SetParent(&root.transform(), false);
    filter = object.AddComponent<Engine::MeshFilter>();
    object.AddComponent<Engine::MeshRenderer>()->setSharedMaterial(std::make_shared<Engine::Material>("Default", name));
    return object;
}

// The warning band's colour, which its fade brings in.
constexpr const char* WarningFadeProperty = "_MainColor";
constexpr Engine::Color WarningBandColor{1.0F, 0.3F, 0.1F, 1.0F};

// The flow's layers: one for the surface before any fall and one after each ring.
constexpr int FlowLayers = static_cast<int>(DataContainers::RingHexSystemData::MostRings) + 1;

// Works on a copy of the keys and raises only their values, leaving the times alone. A key at
// height 2 with radius 10, offset by 3, becomes height 2 with radius 13.
Engine::AnimationCurve Offset(const Engine::AnimationCurve& curve, float by) {
    std::vector<Engine::Keyframe> keys = curve.keys();
    for (Engine::Keyframe& key : keys) {
        key.value += by;
    }
    return Engine::AnimationCurve(std::move(keys));
}

Engine::GameObject& Child(Engine::GameObject& parent, const char* name, bool active = true) {
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.SetActive(active);
    object.transform().SetParent(&parent.transform(), false);
    return object;
}

// The water riding on the zone, clearer as it rises; electric water shocks now and then.
void AddWater(Engine::GameObject& root, const ArenaWater& water) {
    // The surface is a child of the zone's root, so it moves with the zone without any code of its
    // own; WaterDepth is given only the colour and the two alphas.
    Engine::GameObject& surface = Child(root, "Water", false);
    surface.AddComponent<Engine::MeshRenderer>()->setSharedMaterial(
        std::make_shared<Engine::Material>("Default", "Water"));
    auto* depth = surface.AddComponent<WaterDepth>();
    depth->colorWithoutAlpha = water.Color;
    depth->startAlpha = water.StartAlpha;
    depth->endAlpha = water.EndAlpha;
    surface.SetActive(true);
    if (!water.Shocks) {
        return;
    }
    Engine::GameObject& shock = Child(surface, "Shock", false);
    auto animation = std::make_shared<Engine::AnimatorController>("WaterShock");
    animation->AddParameter(WaterElectric::Shock, Engine::AnimatorControllerParameterType::Trigger);
    animation->AddParameter(WaterElectric::StopShock, Engine::AnimatorControllerParameterType::Trigger);
    Engine::AnimatorControllerLayer& layer = animation->AddLayer("Base Layer");
    layer.AddState("Calm", 1.0F, true);
    layer.AddState("Shock", 1.0F, true);
    // Both transitions start from any state, so either trigger works whichever state is playing.
    // The 0 is the threshold argument, which an If condition on a trigger does not use.
    layer.AddAnyStateTransition("Shock").AddCondition(Engine::AnimatorConditionMode::If, 0, WaterElectric::Shock);
    layer.AddAnyStateTransition("Calm").AddCondition(Engine::AnimatorConditionMode::If, 0, WaterElectric::StopShock);
    auto* animator = shock.AddComponent<Engine::Animator>();
    animator->setRuntimeAnimatorController(std::move(animation));
    auto* sparks = shock.AddComponent<Engine::ParticleSystem>();
    // The sparks neither start on waking nor repeat, so each burst has to be asked for;
    // WaterElectric receives them together with the animator and the range of delays.
    sparks->main().playOnAwake = false;
    sparks->main().loop = false;
    auto* electric = shock.AddComponent<WaterElectric>();
    electric->_animator = animator;
    electric->_particle = sparks;
    electric->_minDelay = water.MinShockDelay;
    electric->_maxDelay = water.MaxShockDelay;
    shock.SetActive(true);
}

void AddZoneViews(Engine::GameObject& root, float outerRadius, const std::optional<ArenaWater>& water) {
    auto* lava = root.GetComponent<BaseLava>();
    const auto* checker = root.GetComponent<LavaChecker>();
    // The views need both the lava, whose height they follow, and the checker, which holds the
    // radius curve. A root without either one gets no views at all, not even the water.
    if (!lava || !checker) {
        return;
    }
    // In this curve a key's time is a zone height and its value is the radius at that height.
    const Engine::AnimationCurve& heightToRadius = checker->_heightToRadius;
    root.AddComponent<Engine::AudioEmitter>();
    root.AddComponent<RingHexSystemView>();

    Engine::MeshFilter* filter = nullptr;
    // The lava from the zone's edge out past the level.
    Engine::GameObject& ring = MeshPart(root, LavaRingName, filter);
    auto* generator = ring.AddComponent<LavaMeshGenerator>();
    generator->_meshFilters = {filter};
    generator->_bigRadius = outerRadius;
    // The lava's shape in the physics world, rebuilt with the ring. A trigger on the layer rays pass by default,
    // so nothing walks on it and no ground check, aim or prop's look for lava meets it: on a client only, it must
    // not change where anyone can go.
    Engine::GameObject& shape = Child(ring, LavaShapeName);
    shape.setLayer(Engine::LayerMask::NameToLayer("Ignore Raycast"));
    auto* collider = shape.AddComponent<Engine::MeshCollider>();
    collider->setIsTrigger(true);
    generator->_collider = collider;
    auto* follower = ring.AddComponent<LavaRadiusChanger>();
    follower->_baseLava = lava;
    follower->_heightToRadius = heightToRadius;
    follower->_lavaMeshGenerator = generator;
    const std::vector<Engine::Keyframe>& heights = heightToRadius.keys();
    // The first and last keys bound the heights the zone passes through: keys at -3, -1 and 0 give
    // -3 and 0. An empty curve falls back to 0 and 1, which keeps the two ends of the followers'
    // linear curves apart.
    const float firstHeight = heights.empty() ? 0.0F : heights.front().time;
    const float lastHeight = heights.empty() ? 1.0F : heights.back().time;
    AddLavaFollowers(ring, *lava, firstHeight, lastHeight);
    ring.SetActive(true);
    // The lava ring is the flowing surface: one distortion layer per stage of the zone.
    if (auto* flow = root.GetComponent<LavaFlowingController>()) {
        flow->_lavaFlowingPlane = ring.GetComponent<Engine::MeshRenderer>();
        // The number of layers comes from the greatest number of rings allowed, not from this
        // arena's own count, so every stage has a texture. They are appended, so the list is
        // expected to be empty at this point.
        for (int layer = 0; layer < FlowLayers; ++layer) {
            auto texture = std::make_shared<Engine::Texture2D>(256, 256);
            texture->setName("LavaDistortion" + std::to_string(layer));
            flow->_lavaDistortAlphaTextures.push_back(std::move(texture));
        }
        // Reported again now that it has its surface.
        flow->setEnabled(false);
        flow->setEnabled(true);
    }

    // The lava surges as each ring starts to fall.
    Engine::GameObject& surge = Child(ring, LavaWavesName);
    auto* particles = surge.AddComponent<Engine::ParticleSystem>();
    particles->main().playOnAwake = false;
    particles->main().loop = false;
    if (auto* rings = root.GetComponent<RingHexSystemModel>()) {
        // The rings' event may still fire after the surge is gone, so the handler holds a Ref and
        // checks it. Without a RingHexSystemModel the particles exist, but nothing here plays
        // them.
        const Engine::Ref<LavaWaves> waves = surge.AddComponent<LavaWaves>();
        rings->OnPlayZoneFall.Subscribe([waves] {
            if (LavaWaves* live = waves.Get()) {
                live->Play();
            }
        });
    }

    Engine::GameObject& band = MeshPart(root, WarningBandName, filter);
    // Hidden until a warning fades it in.
    auto* bandRenderer = band.GetComponent<Engine::MeshRenderer>();
    // Changing the shared material is contained here because MeshPart made one just for this band.
    bandRenderer->sharedMaterial()->SetColor(WarningFadeProperty, WarningBandColor);
    // Both the renderer and the fade start disabled, although the band's object is activated
    // below, so its mesh generator can be awake while nothing is drawn.
    bandRenderer->setEnabled(false);
    auto* fade = band.AddComponent<MaterialFadeTweneer>();
    fade->Duration = WarningFadeDuration;
    fade->_ease = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    fade->PropertyName = WarningFadeProperty;
    fade->setEnabled(false);
    auto* warning = band.AddComponent<NextLavaPositionMeshGenerator>();
    // The filter now belongs to the band, since the MeshPart call above replaced the ring's.
    warning->_meshFilters = {filter};
    warning->_heightToRadius = heightToRadius;
    band.SetActive(true);

    Engine::GameObject& rim = MeshPart(root, ZoneRimName, filter);
    auto* edge = rim.AddComponent<OstrelMeshGenerator>();
    edge->_meshFilters = {filter};
    edge->_parts = 3;
    edge->_qualityChangeable = true;
    edge->_slices = 24;
    // The rim's height is 0 at both ends of the curve and 0.3 in the middle, so it forms a low
    // ridge that meets the ground on either side.
    edge->_heightCurve = Engine::AnimationCurve{{0, 0}, {0.5F, 0.3F}, {1, 0}};
    auto* rimFollower = rim.AddComponent<RingMeshRadiusChanger>();
    rimFollower->_baseLava = lava;
    rimFollower->Radius = heightToRadius;
    // The outer radius is the inner curve raised by ZoneRimWidth at every key, so the rim keeps
    // the same width while the zone closes.
    rimFollower->BigRadius = Offset(heightToRadius, ZoneRimWidth);
    AddRimFollower(rim, *lava, firstHeight, lastHeight);
    rim.SetActive(true);
    // This comes after the ring is complete because the frost is applied to the ring's renderer.
    // It returns at once for zones that are not a blizzard's kind.
    AddBlizzardDress(root, ring);

    if (water) {
        AddWater(root, *water);
    }
}

// One rune type's explosion in its colour.
RuneExplosionVisual ExplosionVisual(const char* type, const Engine::Color& color) {
    RuneExplosionVisual visual;
    for (std::size_t i = 0; i < visual.Exp.size(); ++i) {
        // Each slot gets its own material even though name and colour are the same, so altering
        // one burst leaves the others unchanged.
        visual.Exp[i] = std::make_shared<Engine::Material>("Default", std::string("RuneExp") + type);
        visual.Exp[i]->setColor(color);
    }
    visual.Trail = std::make_shared<Engine::Material>("Default", std::string("RuneTrail") + type);
    visual.Trail->setColor(color);
    // The colour runs from the rune's own to white while the alpha drops from 1 to 0, so the trail
    // whitens as it vanishes.
    visual.Gradient.SetKeys({{color, 0.0F}, {Engine::Color::white, 1.0F}}, {{1.0F, 0.0F}, {0.0F, 1.0F}});
    return visual;
}

std::shared_ptr<Engine::AnimatorController> RuneController() {
    auto controller = std::make_shared<Engine::AnimatorController>("Rune");
    auto& layer = controller->AddLayer("Base Layer");
    // The states have a length but no clip. The default is named outright, so the rune begins in
    // its appearance whatever order the states are added in.
    layer.AddState(RuneAppearState, 1.0F);
    layer.AddState(RuneView::ChargeState, 1.0F);
    layer.defaultState = RuneAppearState;
    return controller;
}

} // namespace

void AddRuneView(Engine::GameObject& view) {
    for (const char* path : {RuneAppearSound, RuneCapturedSound, RuneStartCaptureSound, RuneStopCaptureSound}) {
        Engine::AudioSystem::RegisterEvent({.path = path, .length = 1.0F});
    }
    // The loop differs from the four sounds above by its sustain point: it holds halfway through
    // its second until it is released, so a capture of any length is covered.
    Engine::AudioSystem::RegisterEvent({.path = RuneCaptureLoop, .length = 1.0F, .sustainPoint = 0.5F});
    auto* rune = view.AddComponent<RuneView>();
    auto* loop = view.AddComponent<Engine::AudioEmitter>();
    loop->setEventPath(RuneCaptureLoop);
    rune->_loopCaptureSound = loop;
    rune->_onAppearSound = AudioEvent(RuneAppearSound);
    rune->_onCaptured = AudioEvent(RuneCapturedSound);
    rune->_onStartCaptureSound = AudioEvent(RuneStartCaptureSound);
    rune->_onStopCaptureSound = AudioEvent(RuneStopCaptureSound);
    rune->_redColor = {1.0F, 0.3F, 0.25F, 1.0F};
    rune->_blueColor = {0.3F, 0.6F, 1.0F, 1.0F};

    Engine::GameObject& canvas = Engine::CreateUIObject("Canvas", &view.transform());
    // A quarter turn about the x axis lays the canvas flat, so the radius and its fill are drawn
    // on the ground around the rune.
    canvas.transform().setLocalEulerAngles({90, 0, 0});
    rune->_canvas = canvas.AddComponent<Engine::Canvas>();
    rune->_canvas->setRenderMode(Engine::RenderMode::WorldSpace);
    rune->_radiusImage = Engine::CreateUIObject("Radius", &canvas.transform()).AddComponent<Engine::Image>();
    // The fill is a child of the radius image and starts at 0, so a new rune shows an empty
    // circle.
    auto* fill = Engine::CreateUIObject("Fill", &rune->_radiusImage->transform()).AddComponent<Engine::Image>();
    fill->setType(Engine::Image::Type::Filled);
    fill->setFillAmount(0);
    rune->_radiusFillImage = fill;

    Engine::GameObject& explosion = Child(view, "Explosion", false);
    auto* bursts = explosion.AddComponent<RuneExplosionView>();
    // The loop runs over the array itself, so there is one burst object for each slot. The
    // particle system and its renderer share that object, and only the renderer is stored, as the
    // part whose material can be swapped.
    for (std::size_t i = 0; i < bursts->Exp.size(); ++i) {
        Engine::GameObject& burst = Child(explosion, "Exp");
        burst.AddComponent<Engine::ParticleSystem>();
        bursts->Exp[i] = burst.AddComponent<Engine::ParticleSystemRenderer>();
    }
    bursts->Wave = Child(explosion, "Wave").AddComponent<Engine::ParticleSystem>();
    rune->_runeExplosionView = bursts;
    rune->_visuals = {ExplosionVisual("Power", {1.0F, 0.45F, 0.1F, 1.0F}),
                      ExplosionVisual("Shield", {0.3F, 0.7F, 1.0F, 1.0F}),
                      ExplosionVisual("Speed", {0.4F, 1.0F, 0.4F, 1.0F})};

    // The appear animation waits, still, for the rune's appearance; the charge is scrubbed by the progress.
    auto* animator = view.AddComponent<Engine::Animator>();
    animator->setRuntimeAnimatorController(RuneController());
    animator->setSpeed(0);
    // The same animator serves both states, so anything that plays the appearance has to raise the
    // speed from 0 first.
    rune->_appearAnimator = animator;

    Engine::GameObject& model = Child(view, "Model");
    model.AddComponent<Engine::MeshRenderer>()->setSharedMaterial(
        std::make_shared<Engine::Material>("Default", "Rune"));
    model.AddComponent<RuneAnimation>();
    DressRuneView(view, model);
}

// Returns an active root whose content is still hidden. The root is kept off while it is being
// built, so its controllers wake with all their references in place.
Engine::GameObject& BuildRuneIndicator() {
    Engine::GameObject& root = Engine::CreateUIObject(RuneIndicatorName);
    root.SetActive(false);
    root.AddComponent<Engine::Canvas>()->setRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
    Engine::GameObject& content = Engine::CreateUIObject("Content", &root.transform());
    content.SetActive(false);
    // Placed in screen units from the lower-left corner, where the avatar's viewport point is measured from.
    auto* contentRect = content.GetComponent<Engine::RectTransform>();
    contentRect->setAnchorMin({0, 0});
    contentRect->setAnchorMax({0, 0});
    auto* arrow = Engine::CreateUIObject("Indicator", &content.transform()).AddComponent<Engine::Image>();
    auto* bar = Engine::CreateUIObject("ProgressBar", &content.transform()).AddComponent<Engine::Image>();
    bar->setType(Engine::Image::Type::Filled);
    bar->setFillAmount(0);
    auto* highlight = Engine::CreateUIObject("Highlight", &content.transform()).AddComponent<Engine::Image>();

    // The controllers sit on the root and not on the content, so hiding the content does not also
    // switch off the component that has to show it again.
    root.AddComponent<RuneIndicatorVisibilityController>()->_content = &content;
    auto* position = root.AddComponent<RuneIndicatorPositionController>();
    position->_canvasTransform = root.GetComponent<Engine::RectTransform>();
    position->_content = contentRect;
    position->_indicator = arrow->rectTransform();
    position->_unitOffset = RuneIndicatorOffset;
    auto* view = root.AddComponent<RuneIndicatorView>();
    view->_progressBar = bar;
    view->_highlight = highlight;
    view->_content = &content;
    const auto sprite = [](const char* name) { return Engine::Sprite::Create(name, {64.0F, 64.0F}); };
    view->_allyBarSprite = sprite("RuneBarAlly");
    view->_enemyBarSprite = sprite("RuneBarEnemy");
    view->_neutralBarSprite = sprite("RuneBarNeutral");
    view->_allyHighlightSprite = sprite("RuneHighlightAlly");
    view->_enemyHighlightSprite = sprite("RuneHighlightEnemy");
    view->_neutralHighlightSprite = sprite("RuneHighlightNeutral");
    // Bar and highlight start with the neutral sprites, which match a rune that nobody is
    // capturing yet.
    bar->setSprite(view->_neutralBarSprite);
    highlight->setSprite(view->_neutralHighlightSprite);
    root.SetActive(true);
    return root;
}

void AddArenaViewParts(const LevelConfigurator* level) {
    if (level && level->SoundData && !level->SoundData->DamageZoneDecreasingSound.empty()) {
        // The sound lasts two seconds and holds at the first until released, so it can cover a
        // shrink of any length. The distance parameter is declared with 0 as its starting value. A
        // level without this sound registers nothing.
        Engine::AudioSystem::RegisterEvent({.path = level->SoundData->DamageZoneDecreasingSound,
                                            .length = 2.0F,
                                            .sustainPoint = 1.0F,
                                            .parameters = {{RingHexSystemView::DistanceParameter, 0}}});
    }
    // The lava reaches twice as far as the larger of the two radii: with a Radius of 20 and a
    // WaterMinRadius of 25 it extends to 50. Without a level it is 60.
    const float outerRadius = level ? std::max(level->Radius, level->WaterMinRadius) * 2.0F : 60.0F;
    const ArenaLayout* layout = level ? level->GetComponent<ArenaLayout>() : nullptr;
    const std::optional<ArenaWater> water = layout ? layout->Content.Water : std::nullopt;
    // The radius and the water are captured by value, so the step does not depend on the level
    // still being there when it runs.
    Engine::ExtendObjectTemplate(ArenaZone::Template, [outerRadius, water](Engine::GameObject& root) {
        AddZoneViews(root, outerRadius, water);
    });
}

} // namespace VT::MatchScene
