#include "match/hud/controls/AimPreviewTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "match/arena/ArenaLoader.h"
#include "match/arena/LevelConfigurator.h"
#include "match/hud/controls/ArrowControllerBase.h"
#include "match/hud/controls/ConicImage.h"
#include "match/spells/AbilitySelector.h"

#include <memory>
#include <string>

namespace VT::Hud {

namespace {

constexpr float NeedlesHeight = 0.5F;

// Drawn with a material of its own, whose colour the preview sets.
template <class R> R& Drawn(Engine::GameObject& object) {
    auto* renderer = object.AddComponent<R>();
    renderer->setSharedMaterial(std::make_shared<Engine::Material>("Aim", object.name()));
    return *renderer;
}

Engine::GameObject& Child(const std::string& name, Engine::Transform& parent, bool active = true) {
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.transform().SetParent(&parent, false);
    object.SetActive(active);
    return object;
}

Engine::SpriteRenderer& Sprite(const std::string& name, Engine::Transform& parent) {
    Engine::GameObject& object = Child(name, parent);
    auto& renderer = Drawn<Engine::SpriteRenderer>(object);
    renderer.setSprite(Engine::Sprite::Create(name, {1, 1}));
    return renderer;
}

// The arrow's line with its tip as the first child, and the start the wall tests run from.
void AddArrow(ArrowControllerBase& preview, Engine::Transform& parent) {
    Engine::GameObject& arrow = Child("AbilityArrow", parent, false);
    Drawn<Engine::LineRenderer>(arrow).setPositionCount(2);
    Sprite("ArrowEnd", arrow.transform());
    preview._abilityArrow = &arrow;
    preview._lineBegin = &Child("LineBegin", arrow.transform()).transform();
}

// Three needles in child order, each a line along its up axis with its tip (child 0) and the probe its wall
// tests start from (child 1).
void AddNeedles(ArrowControllerBase& preview, Engine::Transform& parent) {
    Engine::GameObject& fan = Child("AbilityNeedles", parent, false);
    // Above the ground: the outer needles open by the middle one's pitch down to the aim point, wider the
    // nearer it is.
    fan.transform().setLocalPosition({0, NeedlesHeight, 0});
    for (int i = 0; i < ArrowControllerBase::NeedleCount; ++i) {
        Engine::GameObject& needle = Child("Needle" + std::to_string(i), fan.transform());
        auto& line = Drawn<Engine::LineRenderer>(needle);
        line.setUseWorldSpace(false);
        line.SetPositions({Engine::Vector3::zero, Engine::Vector3::up});
        Sprite("Tip", needle.transform());
        Child("Probe", needle.transform());
    }
    preview._abilityNeedles = &fan;
}

void AddArea(ArrowControllerBase& preview, Engine::Transform& parent) {
    Engine::GameObject& area = Child("AoE", parent, false);
    preview._AoEParent = &area;
    preview._AoEMaxDistance = &Sprite("AoEMaxDistance", area.transform());
    auto& radius = Sprite("AoERadius", area.transform());
    preview._AoERadius = &radius;
    preview._aoeAreaImage = Engine::Sprite::Create("AoEArea", {1, 1});
    preview._aoeAreaImagePrison = Engine::Sprite::Create("AoEAreaPrison", {1, 1});
    preview._aoeAreaImageMeteor = Engine::Sprite::Create("AoEAreaMeteor", {1, 1});
    radius.setSprite(preview._aoeAreaImage);
}

// The cone, with its blind-spot copy that keeps a colour of its own.
void AddCone(ArrowControllerBase& preview, Engine::Transform& parent) {
    Engine::GameObject& cone = Child("Cone", parent);
    cone.AddComponent<Engine::MeshFilter>();
    Drawn<Engine::MeshRenderer>(cone);
    auto* image = cone.AddComponent<ConicImage>();
    Engine::GameObject& blindSpot = Child(ArrowControllerBase::BLIND_SPOT_NAME, cone.transform());
    image->_blindSpot = blindSpot.AddComponent<Engine::MeshFilter>();
    Drawn<Engine::MeshRenderer>(blindSpot);
    preview._conicImage = image;
    cone.SetActive(false);
}

} // namespace

Engine::GameObject& BuildAimPreview(Engine::GameObject& avatar) {
    Engine::GameObject& root = Child(AimPreviewName, avatar.transform());
    auto* preview = root.AddComponent<PlayerArrowContoller>();
    // The friendly shields' layer too: the wall test lets the aim through them.
    preview->_wallMask = LevelConfigurator::WALL_MASK | (1 << ArenaLoader::FriendlyShieldLayer);
    preview->_blindSpotColor = Engine::Color{1, 1, 1, 0.35F};
    // Quick over a long way, and never so slow near the wall that the last centimetres take seconds.
    preview->_changeArrowSizeCurve = Engine::AnimationCurve::Linear(0, ArrowSizeStepFloor, 2, ArrowSizeStepCap);
    Engine::GameObject& circle = Child("AbilityCircle", root.transform(), false);
    Drawn<Engine::SpriteRenderer>(circle).setSprite(Engine::Sprite::Create("AbilityCircle", {1, 1}));
    preview->_abilityCircle = &circle;
    AddCone(*preview, root.transform());
    AddArrow(*preview, root.transform());
    AddNeedles(*preview, root.transform());
    AddArea(*preview, root.transform());
    for (auto [name, shape] : {std::pair{"AbilitySelf", &preview->_abilitySelf},
                               std::pair{"AbilityRectangle", &preview->_abilityRectangle}}) {
        Engine::SpriteRenderer& image = Sprite(name, root.transform());
        image.gameObject().SetActive(false);
        *shape = &image.gameObject();
    }
    return root;
}

void AddTargetMarker(Engine::GameObject& avatar) {
    auto* selector = avatar.GetComponent<Gameplay::Model::AbilitySelector>();
    if (!selector) {
        return;
    }
    Engine::SpriteRenderer& marker = Sprite(TargetMarkerName, avatar.transform());
    marker.gameObject().SetActive(false);
    selector->_lineTarget = &marker.gameObject();
}

} // namespace VT::Hud
