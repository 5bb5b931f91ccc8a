#pragma once

// The match camera as the spell views, the lobby and the HUD reach it: the one of the scene, whether it follows
// its target, what it follows, per-axis overrides of the point it aims at, the free camera's pan and the lift for
// aimed cards. The match presentation's camera derives from it; on its own it is the plain follower of the engine.

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/CameraFollow.h"

#include <algorithm>
#include <optional>

namespace VT {

class ACameraOperator : public Engine::CameraFollow {
public:
    static ACameraOperator* Instance() { return _instance->Get(); }

    bool Follow() const { return follow(); }
    void Follow(bool value) { setFollow(value); }
    Engine::Transform* TargetTransform() const { return target(); }
    void TargetTransform(Engine::Transform* value) { setTarget(value); }
    void SetTargetAxisOverrides(std::optional<float> x, std::optional<float> y, std::optional<float> z) {
        setTargetAxisOverrides(x, y, z);
    }

    // The largest shift of the free camera, in metres across (x) and along (y) the ground.
    Engine::Vector2 MaxFreeCameraOffset{4, 4};
    // A pan of the free camera: -1..1 per axis (clamped) of the largest shift; (0, 0) is the normal place. The
    // match camera, which places itself, takes the pan its own way.
    virtual void SetFreeCameraOffset(Engine::Vector2 offset) {
        const Engine::Vector3 shift{std::clamp(offset.x, -1.0F, 1.0F) * MaxFreeCameraOffset.x, 0,
                                    std::clamp(offset.y, -1.0F, 1.0F) * MaxFreeCameraOffset.y};
        setOffset(this->offset() - _freeOffset + shift);
        _freeOffset = shift;
    }
    virtual const Engine::Vector3& FreeCameraOffset() const { return _freeOffset; }
    // The lift some cards ask for while they are aimed, and the way back; the plain follower has neither.
    virtual void RiseCamera() {}
    virtual void SetNormalCameraHeight() {}

protected:
    void Awake() override { *_instance = this; }
    void OnDestroy() override {
        if (_instance->Get() == this) {
            *_instance = nullptr;
        }
    }

private:
    Engine::Vector3 _freeOffset;
    static inline Engine::PerWorld<Engine::Ref<ACameraOperator>> _instance;
};

} // namespace VT
