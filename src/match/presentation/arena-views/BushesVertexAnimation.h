#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace Engine {
class Renderer;
}

namespace VT {

// A bush that sways for a short while after something disturbs it. The sway is a per-renderer property
// override, so bushes share their material.
class BushesVertexAnimation : public Engine::MonoBehaviour {
public:
    static constexpr const char* _animationBlend = "_AnimationBlend";

    float ActiveTime = 0.5F;

    // True starts (or restarts) the sway for ActiveTime; false ends it.
    void SetActive(bool active);
    bool Swaying() const { return _timer > 0; }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::Renderer> _meshRenderer;
    Engine::MaterialPropertyBlock _props;
    float _timer = 0;
};

} // namespace VT
