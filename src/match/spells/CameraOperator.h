#pragma once

// The match camera's operator as the spell views and the HUD reach it: the one of the scene, whether it follows
// its target, per-axis overrides of the target it follows, and the free camera's pan.

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/CameraFollow.h"

#include <algorithm>
#include <optional>

namespace VT {

class CameraOperator : public Engine::CameraFollow {
public:
    static CameraOperator* Instance() { return _instance->Get(); }

    bool Follow() const { return follow(); }
    void Follow(bool value) { setFollow(value); }
    void SetTargetAxisOverrides(std::optional<float> x, std::optional<float> y, std::optional<float> z) {
        setTargetAxisOverrides(x, y, z);
    }

    // The largest shift of the free camera, in metres across (x) and along (y) the ground.
    Engine::Vector2 MaxFreeCameraOffset{4, 4};
    // A pan of the free camera: -1..1 per axis (clamped) of the largest shift; (0, 0) is the normal place.
    void SetFreeCameraOffset(Engine::Vector2 offset) {
        const Engine::Vector3 shift{std::clamp(offset.x, -1.0F, 1.0F) * MaxFreeCameraOffset.x, 0,
                                    std::clamp(offset.y, -1.0F, 1.0F) * MaxFreeCameraOffset.y};
        setOffset(this->offset() - _freeOffset + shift);
        _freeOffset = shift;
    }
    const Engine::Vector3& FreeCameraOffset() const { return _freeOffset; }

protected:
    void Awake() override { *_instance = this; }
    void OnDestroy() override {
        if (_instance->Get() == this) {
            *_instance = nullptr;
        }
    }

private:
    Engine::Vector3 _freeOffset;
    static inline Engine::PerWorld<Engine::Ref<CameraOperator>> _instance;
};

} // namespace VT
