/*
 * Switches a bush between swaying (blend 0) and rest (blend 1) through its renderer's property
 * block, with a timer that ends the sway.
 */
#include "match/presentation/arena-views/BushesVertexAnimation.h"

#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

namespace VT {

void BushesVertexAnimation::Awake() {
    _meshRenderer = GetComponent<Engine::Renderer>();
    _props = Engine::MaterialPropertyBlock();
}

void BushesVertexAnimation::SetActive(bool active) {
    _props.SetFloat(_animationBlend, active ? 0.0F : 1.0F);
    if (Engine::Renderer* renderer = _meshRenderer.Get()) {
        renderer->SetPropertyBlock(_props);
    }
    if (active) {
        _timer = ActiveTime;
    }
}

void BushesVertexAnimation::Update() {
    if (_timer <= 0) {
        return;
    }
    _timer -= Engine::Time::deltaTime();
    // With 0.5 s and frames of 0.2 s the timer runs 0.3, 0.1, -0.1, so the sway ends on the third
    // frame; the spent timer then keeps Update idle.
    if (_timer <= 0) {
        SetActive(false);
    }
}

} // namespace VT
