/*
 * Keeps a shine tween looping while the component is enabled, and turns an animation value into
 * the image's horizontal anchors.
 */
#include "app/LoadingShineController.h"

#include "app/TweenController.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace VT {

void LoadingShineController::AnimatingLoadingShine(float v) {
    Engine::RectTransform* shine = LoadingShiningImage.Get();
    if (!shine) {
        return;
    }
    Engine::Vector2 anchorMin = shine->anchorMin();
    Engine::Vector2 anchorMax = shine->anchorMax();
    // The anchors stay 1 apart: v = 0 gives -1 and 0, v = 0.5 gives 0 and 1, v = 1 gives 1 and 2.
    anchorMin.x = 2.0F * v - 1.0F;
    anchorMax.x = 2.0F * v;
    shine->setAnchorMin(anchorMin);
    shine->setAnchorMax(anchorMax);
}

void LoadingShineController::OnEnable() {
    if (TweenController* tweens = Tweens.Get()) {
        if (std::shared_ptr<Engine::Tween> shine = tweens->Play(ShineAnimation)) {
            shine->SetLoops(-1);
        }
    }
}

void LoadingShineController::OnDisable() {
    if (TweenController* tweens = Tweens.Get()) {
        tweens->Kill(ShineAnimation);
    }
}

} // namespace VT
