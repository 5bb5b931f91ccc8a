#pragma once

// The match camera as the spell views and the lobby reach it: the one of the scene, whether it follows its
// target, what it follows, and per-axis overrides of the point it aims at. The match presentation's camera
// derives from it; on its own it is the plain follower of the engine.

#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/CameraFollow.h"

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

protected:
    void Awake() override { *_instance = this; }
    void OnDestroy() override {
        if (_instance->Get() == this) {
            *_instance = nullptr;
        }
    }

private:
    static inline Engine::PerWorld<Engine::Ref<ACameraOperator>> _instance;
};

} // namespace VT
