#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

#include <memory>
#include <string>

namespace Engine {
class Material;
class Renderer;
class Tweener;
} // namespace Engine

namespace VT {

// Fades its renderer in each time it is enabled and switches itself off when the fade is done; switched off,
// the renderer is hidden and the colour's alpha back at 0.
class MaterialFadeTweneer : public Engine::MonoBehaviour {
public:
    float Duration = 0.25F;
    Engine::AnimationCurve _ease = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    std::string PropertyName = "_MainColor";

    // The renderer's own instance, which the fade writes.
    const std::shared_ptr<Engine::Material>& MaterialInstance() const { return _material; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Write(float alpha);

    std::shared_ptr<Engine::Material> _material;
    Engine::Color _originalColor;
    Engine::Ref<Engine::Renderer> _renderer;
    std::shared_ptr<Engine::Tweener> _tween;
};

} // namespace VT
