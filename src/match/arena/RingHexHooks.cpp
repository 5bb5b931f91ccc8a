/*
 * Lets scene objects react to falling rings. One component waits for the ring system to exist,
 * then passes on the fall of a single ring as its own event; the other fades a material's emission
 * over several frames.
 */
#include "match/arena/RingHexHooks.h"

#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/RingHexSystemModel.h"

namespace VT {

void EventOnHexSystem::Start() {
    StartCoroutine(WaitForRings());
}

Engine::Task<> EventOnHexSystem::WaitForRings() {
    // The system registers itself in its own Start, which may run after this one, so the instance
    // is awaited rather than read once.
    Engine::WaitUntil ringsExist([] { return RingHexSystemModel::Instance() != nullptr; });
    co_await ringsExist;
    _ringHexSystem = RingHexSystemModel::Instance();
    _ringHexSystem->OnGroundFall.Subscribe({this, &EventOnHexSystem::OnGroundFall});
}

void EventOnHexSystem::OnDestroy() {
    // Null if the system never appeared or has gone; there is then nothing to unsubscribe from.
    if (RingHexSystemModel* rings = _ringHexSystem.Get()) {
        rings->OnGroundFall.Unsubscribe({this, &EventOnHexSystem::OnGroundFall});
    }
}

void EventOnHexSystem::OnGroundFall(std::int32_t index, std::int32_t /*count*/) {
    if (index == _hexIndex) {
        _onGroundFallEvent.Invoke();
    }
}

void EmissionSetter::SetEmission(float target) {
    StartCoroutine(Blend(target));
}

Engine::Task<> EmissionSetter::Blend(float target) {
    Engine::Renderer* renderer = _renderer.Get();
    if (!renderer) {
        co_return;
    }
    const std::shared_ptr<Engine::Material> material = renderer->material();
    if (!material) {
        co_return;
    }
    const float start = material->GetFloat(EmissionProperty);
    // The last value set is the one for the last elapsed time below the duration.
    for (float elapsed = 0; elapsed < _transitionDuration; elapsed += Engine::Time::deltaTime()) {
        // With a duration of 0.5 and frames of 0.25, this writes at 0 and 0.25, so the last value
        // is halfway from start to target.
        material->SetFloat(EmissionProperty, Engine::Mathf::Lerp(start, target, elapsed / _transitionDuration));
        co_await Engine::NextFrame();
    }
}

} // namespace VT
