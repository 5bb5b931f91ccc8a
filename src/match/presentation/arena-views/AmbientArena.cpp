/*
 * Three independent ambient effects, each driven from its own object. The water finds the lowest
 * and highest stage of the zone at start, then turns its own height into an alpha whenever that
 * height changes. The shocks run as a chain of tasks, each waiting, playing one shock and starting
 * its successor. The birds run one endless task, whose handle is kept so that destruction can stop
 * it.
 */
#include "match/presentation/arena-views/AmbientArena.h"

#include "core/util/CommonExtensions.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/RingHexSystemModel.h"

#include <algorithm>
#include <vector>

namespace VT {

// The result is not clamped: with min -2 and max 6 (range 8), height 0 gives 0.25 and height 8
// gives 1.25. The check for a range near 0 keeps the division from blowing up.
float WaterDepth::GetNormalizedPosition(float pos) const {
    if (CommonExtensions::Approximately(range, 0)) {
        return 0;
    }
    return (pos - min) / range;
}

void WaterDepth::Awake() {
    if (auto* renderer = GetComponent<Engine::Renderer>()) {
        material = renderer->material();
    }
}

void WaterDepth::Start() {
    // The water of a zone rides on the zone, whose ring system may not have registered yet.
    const RingHexSystemModel* rings = GetComponentInParent<RingHexSystemModel>();
    if (!rings) {
        rings = RingHexSystemModel::Instance();
    }
    // Stages may come in any order: {3, 0, 5} gives min 0 and max 5. Without stages, min and max
    // keep the values the component already had.
    if (rings && !rings->StageProgress().empty()) {
        const std::vector<float>& stages = rings->StageProgress();
        min = *std::min_element(stages.begin(), stages.end());
        max = *std::max_element(stages.begin(), stages.end());
    }
    range = max - min;
    current = transform().position().y;
}

void WaterDepth::Update() {
    const float height = transform().position().y;
    // Start stored the first height, so the colour is first written once the water has left it.
    if (height == current) {
        return;
    }
    colorWithoutAlpha.a = Engine::Mathf::Lerp(startAlpha, endAlpha, GetNormalizedPosition(height));
    if (material) {
        material->SetColor(ColorProperty, colorWithoutAlpha);
    }
    current = height;
}

void WaterElectric::Start() {
    StartCoroutine(ShockLoop());
}

Engine::Task<> WaterElectric::ShockLoop() {
    Engine::WaitForSeconds delay(Engine::Random::Range(_minDelay, _maxDelay));
    co_await delay;
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger(Shock);
    }
    if (Engine::ParticleSystem* particle = _particle.Get()) {
        particle->Play();
    }
    // Without a particle system, or once it is gone, the condition is false and the wait ends.
    Engine::WaitWhile playing([particle = _particle] { return particle && particle->isPlaying(); });
    co_await playing;
    StartCoroutine(ShockLoop());
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger(StopShock);
    }
}

void Birds::Start() {
    _routine = StartCoroutine(Fly());
}

void Birds::OnDestroy() {
    StopCoroutine(_routine);
}

Engine::Task<> Birds::Fly() {
    for (;;) {
        Engine::WaitForSeconds delay(static_cast<float>(Engine::Random::Range(_minDelay, _maxDelay)));
        co_await delay;
        // Read after the wait, so x and y are the present ones; z is drawn around the world's 0,
        // not around the old spot.
        const Engine::Vector3 at = transform().position();
        transform().setPosition({at.x, at.y, Engine::Random::Range(-_radiusTerrain, _radiusTerrain)});
    }
}

} // namespace VT
