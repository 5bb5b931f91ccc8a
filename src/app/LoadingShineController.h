#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class RectTransform;
}

namespace VT {

namespace TweenControllerClasses {
class TweenController;
}

// The shine sweeping over the loading bar while the controller is enabled.
class LoadingShineController : public Engine::MonoBehaviour {
public:
    static constexpr const char* ShineAnimation = "MovingLoadingShine";

    Engine::Ref<TweenControllerClasses::TweenController> Tweens;
    Engine::Ref<Engine::RectTransform> LoadingShiningImage;

    // One step of the shine's animation, v from 0 to 1: a band one bar wide, from wholly left of the bar to
    // wholly right of it; the vertical anchors stay.
    void AnimatingLoadingShine(float v);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace VT
