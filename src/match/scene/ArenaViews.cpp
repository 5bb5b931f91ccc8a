#include "match/scene/ArenaViews.h"

#include "data/records/MapRecords.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplateSteps.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "match/arena/ArenaZone.h"
#include "match/arena/BaseLava.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/presentation/arena-views/RingHexSystemView.h"
#include "match/presentation/arena-views/RingMeshGenerators.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace VT::MatchScene {

namespace {

// An inactive child with a drawn mesh: its generator wakes once it knows its filter.
Engine::GameObject& MeshPart(Engine::GameObject& root, const char* name, Engine::MeshFilter*& filter) {
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.SetActive(false);
    object.transform().SetParent(&root.transform(), false);
    filter = object.AddComponent<Engine::MeshFilter>();
    object.AddComponent<Engine::MeshRenderer>()->setSharedMaterial(std::make_shared<Engine::Material>("Default", name));
    return object;
}

Engine::AnimationCurve Offset(const Engine::AnimationCurve& curve, float by) {
    std::vector<Engine::Keyframe> keys = curve.keys();
    for (Engine::Keyframe& key : keys) {
        key.value += by;
    }
    return Engine::AnimationCurve(std::move(keys));
}

void AddZoneViews(Engine::GameObject& root, float outerRadius) {
    auto* lava = root.GetComponent<BaseLava>();
    const auto* checker = root.GetComponent<LavaChecker>();
    if (!lava || !checker) {
        return;
    }
    const Engine::AnimationCurve& heightToRadius = checker->_heightToRadius;
    root.AddComponent<Engine::AudioEmitter>();
    root.AddComponent<RingHexSystemView>();

    Engine::MeshFilter* filter = nullptr;
    // The lava from the zone's edge out past the level.
    Engine::GameObject& ring = MeshPart(root, LavaRingName, filter);
    auto* generator = ring.AddComponent<LavaMeshGenerator>();
    generator->_meshFilters = {filter};
    generator->_bigRadius = outerRadius;
    auto* follower = ring.AddComponent<LavaRadiusChanger>();
    follower->_baseLava = lava;
    follower->_heightToRadius = heightToRadius;
    follower->_lavaMeshGenerator = generator;
    ring.SetActive(true);

    Engine::GameObject& band = MeshPart(root, WarningBandName, filter);
    auto* warning = band.AddComponent<NextLavaPositionMeshGenerator>();
    warning->_meshFilters = {filter};
    warning->_heightToRadius = heightToRadius;
    band.SetActive(true);

    Engine::GameObject& rim = MeshPart(root, ZoneRimName, filter);
    auto* edge = rim.AddComponent<OstrelMeshGenerator>();
    edge->_meshFilters = {filter};
    edge->_parts = 3;
    edge->_qualityChangeable = true;
    edge->_slices = 24;
    edge->_heightCurve = Engine::AnimationCurve{{0, 0}, {0.5F, 0.3F}, {1, 0}};
    auto* rimFollower = rim.AddComponent<RingMeshRadiusChanger>();
    rimFollower->_baseLava = lava;
    rimFollower->Radius = heightToRadius;
    rimFollower->BigRadius = Offset(heightToRadius, ZoneRimWidth);
    rim.SetActive(true);
}

} // namespace

void AddArenaViewParts(const LevelConfigurator* level) {
    if (level && level->SoundData && !level->SoundData->DamageZoneDecreasingSound.empty()) {
        Engine::AudioSystem::RegisterEvent({.path = level->SoundData->DamageZoneDecreasingSound,
                                            .length = 2.0F,
                                            .sustainPoint = 1.0F,
                                            .parameters = {{RingHexSystemView::DistanceParameter, 0}}});
    }
    const float outerRadius = level ? std::max(level->Radius, level->WaterMinRadius) * 2.0F : 60.0F;
    Engine::ExtendObjectTemplate(ArenaZone::Template,
                                 [outerRadius](Engine::GameObject& root) { AddZoneViews(root, outerRadius); });
}

} // namespace VT::MatchScene
