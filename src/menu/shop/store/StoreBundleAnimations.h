/*
 * Gives store tiles and the items on them one interface for purchase, bounce and lock animations,
 * with three components behind it. StoreBundleView looks the interface up on the tile and on its
 * registered items, so the component an object carries decides what a call does there. Each
 * component sets itself up in Prepare(), which Start() calls, and holds its sequences in shared
 * pointers for later plays. The public fields are settings, so they must be filled in before
 * Prepare() runs.
 */
#pragma once

// The tile's animations (bought, bounce, lock) and an item's (its parts vanish when the tile is bought): tween
// sequences built once, kept paused and restarted.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIEvent.h"

#include <memory>
#include <vector>

namespace Engine {
class Image;
class Sequence;
class Transform;
} // namespace Engine

namespace VT::Shop {

// StoreBundleView forwards calls without tracking state, so an implementation has to bear a
// complete with no play before it, or the same play twice. A call that means nothing to a
// component still needs an override, which may be empty.
class IStoreBundleAnimation {
public:
    virtual ~IStoreBundleAnimation() = default;
    virtual void PlayPurchasedAnimation() = 0;
    virtual void CompletePurchasedAnimation() = 0;
    virtual void PlayBouncingAnimation() = 0;
    virtual void CompleteBouncingAnimation() = 0;
    virtual void ResetAnimation() = 0;
    // StoreBundleView sends lock and unlock to the tile's own animation alone, while purchase and
    // bounce calls go to the tile's items as well.
    virtual void PlayLockAnimation() = 0;
    virtual void PlayUnlockAnimation() = 0;
};

// The variant for a tile with a buy button and a single overlay. It also offers an event for the
// start of the bounce, which CustomizationBundleAnimation does not have, so a listener for that
// moment can be attached here only.
class StoreBundleAnimation : public Engine::MonoBehaviour, public IStoreBundleAnimation {
public:
    // Alpha runs from 0 to 1, so 0.5 for a locked tile covers more than 0.35 for a bought one.
    // CustomizationBundleAnimation has its own copies of these three values; a change here does
    // not reach them.
    static constexpr float BoughtOverlayAlpha = 0.35F;
    static constexpr float LockedOverlayAlpha = 0.5F;
    static constexpr float HighlightAlpha = 0.7F;

    Engine::Ref<Engine::Transform> _purchasedText;
    Engine::Ref<Engine::Transform> _buyButtonTransform;
    Engine::Ref<Engine::Transform> _buyButtonText;
    Engine::Ref<Engine::Image> _checkMarkImage;
    Engine::UIEvent<> _onCheckMarkShowed;
    Engine::UIEvent<> _onBouncingAnimationStarted;
    Engine::Ref<Engine::Image> _overlay;
    float _buyButtonDownscaleDuration = 0.0F;
    float _fadingDuration = 0.0F;
    float _checkMarkFadingDuration = 0.0F;
    float _checkMarkUpscaleDuration = 0.0F;
    float _checkMarkDownScaleDuration = 0.0F;
    Engine::Vector3 _checkMarkStartScaleValue{0.0F, 0.0F, 0.0F};
    Engine::Vector3 _checkMarkUpscaleValue{0.0F, 0.0F, 0.0F};
    Engine::Vector3 _checkMarkDownScaleValue{0.0F, 0.0F, 0.0F};
    Engine::Ref<Engine::Transform> _bouncingTransform;
    Engine::Ref<Engine::Image> _highlight;
    // The one timing with a preset; the durations around it start at zero and carry a value only
    // once the tile's settings supply it.
    float _highlightTiming = 0.3F;
    float _downscalingValue = 0.0F;
    float _downscalingDuration = 0.0F;
    float _startScaleValue = 0.0F;
    float _startScaleDuration = 0.0F;
    float _downscaling2Value = 0.0F;
    float _downscaling2Duration = 0.0F;
    // One stands for the unscaled size, unlike the bounce's scale steps above, which default to
    // zero.
    float _initialScale = 1.0F;

    void PlayPurchasedAnimation() override;
    void CompletePurchasedAnimation() override;
    void PlayBouncingAnimation() override;
    void CompleteBouncingAnimation() override;
    void ResetAnimation() override;
    void PlayLockAnimation() override;
    void PlayUnlockAnimation() override;

protected:
    // A play may come before the first frame, so Prepare() can be reached more than once and must
    // build the sequences only the first time.
    void Start() override { Prepare(); }
    void OnDestroy() override;

private:
    // The sequences are built once the editor's settings are in: on the first frame or the first play.
    void Prepare();

    // A shared_ptr can be declared and destroyed with Sequence only forward-declared, which is why
    // this header does without the sequence's own header.
    std::shared_ptr<Engine::Sequence> _purchasedAnimationSequence;
    std::shared_ptr<Engine::Sequence> _bouncingAnimationSequence;
};

// A customization offer's tile: two overlays darken and grow over it when it is bought, the whole tile bounces.
class CustomizationBundleAnimation : public Engine::MonoBehaviour, public IStoreBundleAnimation {
public:
    // Kept in step by hand with the same constants of StoreBundleAnimation.
    static constexpr float BoughtOverlayAlpha = 0.35F;
    static constexpr float LockedOverlayAlpha = 0.5F;
    static constexpr float HighlightAlpha = 0.7F;

    Engine::Ref<Engine::Transform> _purchasedText;
    Engine::Ref<Engine::Image> _checkMarkImage;
    Engine::UIEvent<> _onCheckMarkShowed;
    Engine::Ref<Engine::Image> _overlay;
    Engine::Ref<Engine::Image> _overlayRight;
    float _overlayScaleDuration = 0.0F;
    float _fadingDuration = 0.0F;
    Engine::Vector3 _checkMarkStartScaleValue{0.0F, 0.0F, 0.0F};
    Engine::Vector3 _checkMarkUpscaleValue{0.0F, 0.0F, 0.0F};
    Engine::Vector3 _checkMarkDownScaleValue{0.0F, 0.0F, 0.0F};
    float _checkMarkFadingDuration = 0.0F;
    float _checkMarkUpscaleDuration = 0.0F;
    float _checkMarkDownScaleDuration = 0.0F;
    // Optional: without it the bounce is empty.
    Engine::Ref<Engine::Transform> _rectTransforms;
    Engine::Ref<Engine::Image> _highlight;
    float _highlightTiming = 0.3F;
    float _downscalingValue = 0.0F;
    float _downscalingDuration = 0.0F;
    float _startScaleValue = 0.0F;
    float _startScaleDuration = 0.0F;
    float _downscaling2Value = 0.0F;
    float _downscaling2Duration = 0.0F;
    float _initialScale = 1.0F;

    void PlayPurchasedAnimation() override;
    void CompletePurchasedAnimation() override;
    void PlayBouncingAnimation() override;
    void CompleteBouncingAnimation() override;
    void ResetAnimation() override;
    void PlayLockAnimation() override;
    void PlayUnlockAnimation() override;

protected:
    void Start() override { Prepare(); }
    void OnDestroy() override;

private:
    // Built once the editor's settings are in: on the first frame or the first play.
    void Prepare();
    void Overlays(const Engine::Color& color, bool shown, const Engine::Vector3* scale) const;

    std::shared_ptr<Engine::Sequence> _purchasedAnimationSequence;
    std::shared_ptr<Engine::Sequence> _bouncingAnimationSequence;
};

// Sits on an item rather than a tile. Bounce and lock are deliberately empty overrides:
// StoreBundleView sends a bounce to its items without asking what they are, and this component
// lets it pass.
class BundleAnimation : public Engine::MonoBehaviour, public IStoreBundleAnimation {
public:
    std::vector<Engine::Ref<Engine::Transform>> _hidingTransforms;
    float _hideDuration = 0.0F;

    void PlayPurchasedAnimation() override;
    void CompletePurchasedAnimation() override;
    void PlayBouncingAnimation() override {}
    void CompleteBouncingAnimation() override {}
    void ResetAnimation() override;
    void PlayLockAnimation() override {}
    void PlayUnlockAnimation() override {}

protected:
    void Start() override { Prepare(); }
    void OnDestroy() override;

private:
    void Prepare();
    void ScaleAll(float scale);

    std::shared_ptr<Engine::Sequence> _purchasedAnimationSequence;
    bool _prepared = false;
};

} // namespace VT::Shop
