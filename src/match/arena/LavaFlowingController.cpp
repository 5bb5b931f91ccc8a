/*
 * Passes a layer index from server to clients and turns each observed change into a timed texture
 * blend. On the server a ring fall sets the synced index through ChangeLavaFlowing, and a
 * battleground reset puts it back to 0. Update compares that index with the last one reported and
 * hands a difference to LayerChanged, which starts Blend as a coroutine. Blend waits, sets both
 * textures and then moves the switch value frame by frame.
 */
#include "match/arena/LavaFlowingController.h"

#include "core/util/KLogger.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/RingHexSystemModel.h"

namespace VT {

VT_NETWORK_DESCRIBE(LavaFlowingController, Engine::NetworkBehaviour) {
    t.SyncVar("_lavaLayerIndex", &LavaFlowingController::_lavaLayerIndex);
    t.ServerOnly(&LavaFlowingController::ChangeLavaFlowing,
                 "System.Void VT.View.LavaFlowingController::ChangeLavaFlowing(System.Int32,System.Int32)");
}

void LavaFlowingController::Start() {
    if (!isServer()) {
        return;
    }
    _ringHexSystem = GetComponent<RingHexSystemModel>();
    if (RingHexSystemModel* rings = _ringHexSystem.Get()) {
        rings->OnGroundFall.Subscribe({this, &LavaFlowingController::ChangeLavaFlowing});
    }
}

void LavaFlowingController::OnDestroy() {
    // Only the server's Start fills this reference, so elsewhere there is nothing to unsubscribe.
    if (RingHexSystemModel* rings = _ringHexSystem.Get()) {
        rings->OnGroundFall.Unsubscribe({this, &LavaFlowingController::ChangeLavaFlowing});
    }
}

void LavaFlowingController::ChangeLavaFlowing(std::int32_t hexIndex, std::int32_t /*hexCount*/) {
    if (ServerGuard(&LavaFlowingController::ChangeLavaFlowing)) {
        _lavaLayerIndex = hexIndex + 1;
    }
}

void LavaFlowingController::OnBattlegroundReset() {
    if (isServer()) {
        _lavaLayerIndex = 0;
    }
}

void LavaFlowingController::OnEnable() {
    // The flush: the current layer reported at once, as both its old and its new value.
    _observing = true;
    // Taking the index here keeps the next Update from reporting the same layer again.
    _observedIndex = _lavaLayerIndex.Get();
    LayerChanged(_observedIndex, _observedIndex);
}

void LavaFlowingController::OnDisable() {
    _observing = false;
}

void LavaFlowingController::Update() {
    // Comparing once per frame merges changes: if the index goes from 1 to 3 between two updates,
    // a single blend from 1 to 3 starts.
    if (!_observing || _lavaLayerIndex.Get() == _observedIndex) {
        return;
    }
    const std::int32_t old = _observedIndex;
    _observedIndex = _lavaLayerIndex.Get();
    LayerChanged(old, _observedIndex);
}

void LavaFlowingController::LayerChanged(std::int32_t oldValue, std::int32_t newValue) {
    if (_lavaFlowingPlane) {
        StartCoroutine(Blend(oldValue, newValue));
    }
}

std::shared_ptr<Engine::Texture> LavaFlowingController::TextureOf(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _lavaDistortAlphaTextures.size()) {
        KLogger::LogErrorFormat("[LavaFlowingController] No distortion texture for layer {0} of {1}", index,
                                static_cast<int>(_lavaDistortAlphaTextures.size()));
        return nullptr;
    }
    return _lavaDistortAlphaTextures[static_cast<std::size_t>(index)];
}

Engine::Task<> LavaFlowingController::Blend(std::int32_t from, std::int32_t to) {
    co_await Engine::WaitForSeconds(_transitionDelay);
    // The plane is looked up after the delay because it may be gone by then, in which case the
    // blend ends without touching a material.
    Engine::Renderer* plane = _lavaFlowingPlane.Get();
    const std::shared_ptr<Engine::Material> material = plane ? plane->material() : nullptr;
    if (!material) {
        co_return;
    }
    material->SetTexture(FromTexture, TextureOf(from));
    material->SetTexture(ToTexture, TextureOf(to));
    float blend = 0;
    float elapsed = 0;
    while (blend < 1) {
        material->SetFloat(SwitchProperty, blend);
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        // With a duration of 2 s, 0.5 s elapsed gives 0.25. A duration of 0 or less gives 1 at
        // once and avoids the division.
        blend = _transitionDuration > 0 ? Engine::Mathf::Clamp01(elapsed / _transitionDuration) : 1.0F;
    }
}

} // namespace VT
