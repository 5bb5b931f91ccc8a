#pragma once

// The match camera's operator as the spell views reach it: the one of the scene, whether it follows its
// target, and per-axis overrides of the target it follows.

#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/CameraFollow.h"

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

protected:
    void Awake() override { *_instance = this; }
    void OnDestroy() override {
        if (_instance->Get() == this) {
            *_instance = nullptr;
        }
    }

private:
    static inline Engine::PerWorld<Engine::Ref<CameraOperator>> _instance;
};

} // namespace VT
