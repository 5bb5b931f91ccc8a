/*
 * Plays the purchase, bounce and lock looks of bundle items in the store. The two larger
 * components build a purchase and a bounce sequence once, in Prepare; their Play methods restart
 * these, while the Complete and Reset methods write resting values straight to the objects.
 * BundleAnimation is the small case and only shrinks a list of parts. The sequences are kept after
 * they finish, so each component kills its own in OnDestroy. Images and transforms are optional
 * throughout, and a missing one drops its step.
 */
#include "menu/shop/store/StoreBundleAnimations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

#include <utility>

namespace VT::Shop {

namespace {

void ScaleOf(const Engine::Ref<Engine::Transform>& transform, const Engine::Vector3& scale) {
    if (Engine::Transform* live = transform.Get()) {
        live->setLocalScale(scale);
    }
}

void ScaleOf(const Engine::Ref<Engine::Transform>& transform, float scale) {
    ScaleOf(transform, Engine::Vector3{scale, scale, scale});
}

// The colour is written even when the image is being hidden, so it is already in place when a
// sequence later activates the object and fades from it.
void Look(const Engine::Ref<Engine::Image>& image, const Engine::Color& color, bool shown) {
    if (Engine::Image* live = image.Get()) {
        live->setColor(color);
        live->gameObject().SetActive(shown);
    }
}

void Alpha(const Engine::Ref<Engine::Image>& image, float alpha) {
    if (Engine::Image* live = image.Get()) {
        Engine::Color color = live->color();
        color.a = alpha;
        live->setColor(color);
    }
}

void Show(const Engine::Ref<Engine::Transform>& transform) {
    if (Engine::Transform* live = transform.Get()) {
        live->gameObject().SetActive(true);
    }
}

// Paused and kept, to be restarted.
std::shared_ptr<Engine::Sequence> Kept() {
    auto sequence = Engine::Tweens::NewSequence();
    // A sequence that killed itself on completion could not be restarted for the next play.
    sequence->SetAutoKill(false);
    sequence->Pause();
    return sequence;
}

// Takes the pointer by reference to clear the owner's member, so a second call finds nothing to
// kill.
void Stop(std::shared_ptr<Engine::Sequence>& sequence) {
    if (sequence) {
        sequence->Kill();
        sequence = nullptr;
    }
}

// Filled by position from braced lists. As the fields are all floats, a changed order here would
// still compile and silently swap scales and durations, so both Prepare methods must follow it.
struct BounceSteps {
    float Down, DownDuration, Start, StartDuration, Down2, Down2Duration, HighlightTiming, HighlightAlpha;
};

// Down with the highlight lit, back up as it fades, a smaller dip, and back again: the second return takes the
// second dip's duration too.
void AppendBounce(Engine::Sequence& bounce, Engine::Transform& target, Engine::Image* highlight,
                  const BounceSteps& steps) {
    // Append starts a step after the previous ones, and Join runs beside the step last appended.
    // With durations 0.1, 0.2 and 0.05 the four scale steps take 0.1 + 0.2 + 0.05 + 0.05 = 0.4
    // seconds, provided the highlight's fades are no longer than the steps they join.
    bounce.Append(Engine::Tweens::ScaleTo(target, steps.Down, steps.DownDuration));
    if (highlight) {
        bounce.Join(Engine::Tweens::FadeTo(*highlight, steps.HighlightAlpha, steps.HighlightTiming));
    }
    bounce.Append(Engine::Tweens::ScaleTo(target, steps.Start, steps.StartDuration));
    if (highlight) {
        bounce.Join(Engine::Tweens::FadeTo(*highlight, 0.0F, steps.HighlightTiming));
    }
    bounce.Append(Engine::Tweens::ScaleTo(target, steps.Down2, steps.Down2Duration));
    bounce.Append(Engine::Tweens::ScaleTo(target, steps.Start, steps.Down2Duration));
}

// Also filled by position. UpDuration times both the check mark's growth and that of the purchased
// text.
struct CheckMarkSteps {
    float FadeDuration;
    Engine::Vector3 Up;
    float UpDuration;
    Engine::Vector3 Down;
    float DownDuration;
};

// The check mark fades in and grows with the purchased text, then settles at its smaller size.
void AppendCheckMark(Engine::Sequence& bought, Engine::Image* check, Engine::Transform* label,
                     const CheckMarkSteps& steps) {
    if (check) {
        bought.Append(Engine::Tweens::FadeTo(*check, 1.0F, steps.FadeDuration));
        bought.Join(Engine::Tweens::ScaleTo(check->transform(), steps.Up, steps.UpDuration));
    }
    // Joined so that the text grows with the check mark; without a check mark it runs beside
    // whatever step was appended last.
    if (label) {
        bought.Join(Engine::Tweens::ScaleTo(*label, 1.0F, steps.UpDuration));
    }
    if (check) {
        bought.Append(Engine::Tweens::ScaleTo(check->transform(), steps.Down, steps.DownDuration));
    }
}

} // namespace

// ---- StoreBundleAnimation ----

void StoreBundleAnimation::Prepare() {
    // The purchase sequence marks both as built. Targets, scales and durations are read on the
    // first call, so changing those fields later does not alter the sequences.
    if (_purchasedAnimationSequence) {
        return;
    }
    _purchasedAnimationSequence = Kept();
    Engine::Sequence& bought = *_purchasedAnimationSequence;
    Engine::Ref<StoreBundleAnimation> self(this);
    // Runs at the start of each play, because the overlay may have been hidden and the check mark
    // left at another scale since the last one.
    bought.AppendCallback([self] {
        if (StoreBundleAnimation* live = self.Get()) {
            if (Engine::Image* check = live->_checkMarkImage.Get()) {
                check->transform().setLocalScale(live->_checkMarkStartScaleValue);
            }
            if (Engine::Image* overlay = live->_overlay.Get()) {
                overlay->gameObject().SetActive(true);
            }
        }
    });
    // The first button part that exists opens a new step and the other joins it, so they shrink
    // together and either may be missing.
    bool joined = false;
    for (const auto& button : {_buyButtonTransform, _buyButtonText}) {
        if (Engine::Transform* live = button.Get()) {
            const auto shrink = Engine::Tweens::ScaleTo(*live, 0.0F, _buyButtonDownscaleDuration);
            joined ? bought.Join(shrink) : bought.Append(shrink);
            joined = true;
        }
    }
    if (Engine::Image* overlay = _overlay.Get()) {
        bought.Append(Engine::Tweens::FadeTo(*overlay, BoughtOverlayAlpha, _fadingDuration));
    }
    // Fires after the overlay has darkened and just before the check mark starts to appear, not
    // when it has settled.
    bought.AppendCallback([self] {
        if (StoreBundleAnimation* live = self.Get()) {
            live->_onCheckMarkShowed.Invoke();
        }
    });
    AppendCheckMark(bought, _checkMarkImage.Get(), _purchasedText.Get(),
                    {_checkMarkFadingDuration, _checkMarkUpscaleValue, _checkMarkUpscaleDuration,
                     _checkMarkDownScaleValue, _checkMarkDownScaleDuration});

    // Created before the check for a transform, so that PlayBouncingAnimation has a sequence to
    // restart even when there is nothing to bounce.
    _bouncingAnimationSequence = Kept();
    Engine::Transform* bouncing = _bouncingTransform.Get();
    if (!bouncing) {
        return;
    }
    // Prepare serves the purchase methods too, so the first of those calls also puts the bouncing
    // object at its initial scale.
    bouncing->setLocalScale({_initialScale, _initialScale, _initialScale});
    Engine::Sequence& bounce = *_bouncingAnimationSequence;
    bounce.AppendCallback([self] {
        if (StoreBundleAnimation* live = self.Get()) {
            live->_onBouncingAnimationStarted.Invoke();
            if (Engine::Image* highlight = live->_highlight.Get()) {
                highlight->gameObject().SetActive(true);
            }
        }
    });
    AppendBounce(bounce, *bouncing, _highlight.Get(),
                 {_downscalingValue, _downscalingDuration, _startScaleValue, _startScaleDuration, _downscaling2Value,
                  _downscaling2Duration, _highlightTiming, HighlightAlpha});
    // Hides the highlight once the bounce ends; the callback at the start of the sequence
    // activates it again.
    bounce.OnComplete([self] {
        if (StoreBundleAnimation* live = self.Get()) {
            Alpha(live->_highlight, 0.0F);
            if (Engine::Image* shown = live->_highlight.Get()) {
                shown->gameObject().SetActive(false);
            }
        }
    });
}

void StoreBundleAnimation::OnDestroy() {
    Stop(_purchasedAnimationSequence);
    Stop(_bouncingAnimationSequence);
}

void StoreBundleAnimation::PlayPurchasedAnimation() {
    Prepare();
    // The sequence only scales the text, so an inactive text object has to be activated here.
    Show(_purchasedText);
    _purchasedAnimationSequence->Restart();
}

// Shows the bought state without playing it or raising the check mark event. The buttons at 0, the
// text at 1 and the overlay at BoughtOverlayAlpha repeat what the sequence ends on, so a change
// there belongs here as well.
void StoreBundleAnimation::CompletePurchasedAnimation() {
    Prepare();
    ScaleOf(_buyButtonTransform, 0.0F);
    ScaleOf(_buyButtonText, 0.0F);
    if (_purchasedText.Get()) {
        Show(_purchasedText);
        ScaleOf(_purchasedText, 1.0F);
    }
    if (Engine::Image* check = _checkMarkImage.Get()) {
        check->setColor(Engine::Color{1.0F, 1.0F, 1.0F, 1.0F});
        check->transform().setLocalScale({1.0F, 1.0F, 1.0F});
    }
    Look(_overlay, Engine::Color{0.0F, 0.0F, 0.0F, BoughtOverlayAlpha}, true);
}

void StoreBundleAnimation::PlayBouncingAnimation() {
    Prepare();
    _bouncingAnimationSequence->Restart();
}

// Writes the resting state directly and needs no Prepare, which lets ResetAnimation call it before
// anything was built.
void StoreBundleAnimation::CompleteBouncingAnimation() {
    Look(_highlight, Engine::Color{0.0F, 0.0F, 0.0F, 0.0F}, false);
    ScaleOf(_bouncingTransform, 1.0F);
}

// Brings back the buy button and makes the check mark transparent rather than inactive, since the
// purchase sequence fades it in but does not activate it.
void StoreBundleAnimation::ResetAnimation() {
    ScaleOf(_buyButtonTransform, 1.0F);
    ScaleOf(_buyButtonText, 1.0F);
    if (Engine::Image* check = _checkMarkImage.Get()) {
        Alpha(_checkMarkImage, 0.0F);
        check->transform().setLocalScale({1.0F, 1.0F, 1.0F});
    }
    Look(_overlay, Engine::Color{0.0F, 0.0F, 0.0F, 0.0F}, false);
    CompleteBouncingAnimation();
}

// Lock and purchase share one overlay, so the last call decides how dark it is.
void StoreBundleAnimation::PlayLockAnimation() {
    Look(_overlay, Engine::Color{0.0F, 0.0F, 0.0F, LockedOverlayAlpha}, true);
}

void StoreBundleAnimation::PlayUnlockAnimation() {
    Look(_overlay, Engine::Color{0.0F, 0.0F, 0.0F, 0.0F}, false);
}

// ---- CustomizationBundleAnimation ----

void CustomizationBundleAnimation::Prepare() {
    // As in StoreBundleAnimation, the purchase sequence stands for both, and the fields are read
    // only once.
    if (_purchasedAnimationSequence) {
        return;
    }
    _purchasedAnimationSequence = Kept();
    Engine::Sequence& bought = *_purchasedAnimationSequence;
    Engine::Ref<CustomizationBundleAnimation> self(this);
    bought.AppendCallback([self] {
        if (CustomizationBundleAnimation* live = self.Get()) {
            if (Engine::Image* check = live->_checkMarkImage.Get()) {
                check->transform().setLocalScale(live->_checkMarkStartScaleValue);
            }
            for (const auto* overlay : {&live->_overlay, &live->_overlayRight}) {
                if (Engine::Image* shown = overlay->Get()) {
                    shown->gameObject().SetActive(true);
                }
            }
        }
    });
    // Both overlays darken together, then grow together.
    const auto overlays = [this, &bought](const auto& tween) {
        // The flag is local to each call, so each use of this helper opens a new step with the
        // first overlay that exists and joins the second to it. A fade of 0.3 followed by a growth
        // of 0.2 puts the event below at 0.5 seconds.
        bool joined = false;
        for (const auto* overlay : {&_overlay, &_overlayRight}) {
            if (Engine::Image* live = overlay->Get()) {
                joined ? bought.Join(tween(*live)) : bought.Append(tween(*live));
                joined = true;
            }
        }
    };
    overlays([this](Engine::Image& overlay) {
        return Engine::Tweens::FadeTo(overlay, BoughtOverlayAlpha, _fadingDuration);
    });
    // The growth starts from whatever scale the overlays have: it is visible after
    // PlayUnlockAnimation, which leaves them at 0, but not when they are already at 1.
    overlays([this](Engine::Image& overlay) {
        return Engine::Tweens::ScaleTo(overlay.transform(), 1.0F, _overlayScaleDuration);
    });
    bought.AppendCallback([self] {
        if (CustomizationBundleAnimation* live = self.Get()) {
            live->_onCheckMarkShowed.Invoke();
        }
    });
    AppendCheckMark(bought, _checkMarkImage.Get(), _purchasedText.Get(),
                    {_checkMarkFadingDuration, _checkMarkUpscaleValue, _checkMarkUpscaleDuration,
                     _checkMarkDownScaleValue, _checkMarkDownScaleDuration});

    // Made before the early return below, as PlayBouncingAnimation restarts it without a null
    // check.
    _bouncingAnimationSequence = Kept();
    Engine::Transform* bouncing = _rectTransforms.Get();
    if (!bouncing) {
        return;
    }
    bouncing->setLocalScale({_initialScale, _initialScale, _initialScale});
    Engine::Sequence& bounce = *_bouncingAnimationSequence;
    bounce.AppendCallback([self] {
        if (CustomizationBundleAnimation* live = self.Get()) {
            if (Engine::Image* highlight = live->_highlight.Get()) {
                highlight->gameObject().SetActive(true);
            }
        }
    });
    AppendBounce(bounce, *bouncing, _highlight.Get(),
                 {_downscalingValue, _downscalingDuration, _startScaleValue, _startScaleDuration, _downscaling2Value,
                  _downscaling2Duration, _highlightTiming, HighlightAlpha});
    // Here the highlight ends transparent but still active; CompleteBouncingAnimation is what
    // deactivates it.
    bounce.OnComplete([self] {
        if (CustomizationBundleAnimation* live = self.Get()) {
            Alpha(live->_highlight, 0.0F);
        }
    });
}

void CustomizationBundleAnimation::OnDestroy() {
    Stop(_purchasedAnimationSequence);
    Stop(_bouncingAnimationSequence);
}

// Gives both overlays the same look. A null scale leaves their present scale alone, which is what
// ResetAnimation passes.
void CustomizationBundleAnimation::Overlays(const Engine::Color& color, bool shown,
                                            const Engine::Vector3* scale) const {
    for (const auto* overlay : {&_overlay, &_overlayRight}) {
        Look(*overlay, color, shown);
        if (Engine::Image* live = overlay->Get(); live && scale) {
            live->transform().setLocalScale(*scale);
        }
    }
}

void CustomizationBundleAnimation::PlayPurchasedAnimation() {
    Prepare();
    Show(_purchasedText);
    _purchasedAnimationSequence->Restart();
}

void CustomizationBundleAnimation::CompletePurchasedAnimation() {
    // Builds the sequences and sets the bouncing object's initial scale if this is the first call;
    // the end state below does not use the sequences.
    Prepare();
    if (_purchasedText.Get()) {
        Show(_purchasedText);
        ScaleOf(_purchasedText, 1.0F);
    }
    if (Engine::Image* check = _checkMarkImage.Get()) {
        check->setColor(Engine::Color{1.0F, 1.0F, 1.0F, 1.0F});
        check->transform().setLocalScale({1.0F, 1.0F, 1.0F});
    }
    const Engine::Vector3 one{1.0F, 1.0F, 1.0F};
    Overlays(Engine::Color{0.0F, 0.0F, 0.0F, BoughtOverlayAlpha}, true, &one);
}

void CustomizationBundleAnimation::PlayBouncingAnimation() {
    Prepare();
    _bouncingAnimationSequence->Restart();
}

void CustomizationBundleAnimation::CompleteBouncingAnimation() {
    Look(_highlight, Engine::Color{0.0F, 0.0F, 0.0F, 0.0F}, false);
    ScaleOf(_rectTransforms, 1.0F);
}

void CustomizationBundleAnimation::ResetAnimation() {
    if (Engine::Image* check = _checkMarkImage.Get()) {
        Alpha(_checkMarkImage, 0.0F);
        check->transform().setLocalScale({1.0F, 1.0F, 1.0F});
    }
    Overlays(Engine::Color{0.0F, 0.0F, 0.0F, 0.0F}, false, nullptr);
    CompleteBouncingAnimation();
}

// The overlays must be set to full scale here, because an earlier unlock leaves them at 0 and the
// dark colour alone would not be seen.
void CustomizationBundleAnimation::PlayLockAnimation() {
    const Engine::Vector3 one{1.0F, 1.0F, 1.0F};
    Overlays(Engine::Color{0.0F, 0.0F, 0.0F, LockedOverlayAlpha}, true, &one);
}

// Besides hiding the overlays this shrinks them to 0, the scale from which the purchase sequence
// grows them.
void CustomizationBundleAnimation::PlayUnlockAnimation() {
    const Engine::Vector3 zero{0.0F, 0.0F, 0.0F};
    Overlays(Engine::Color{0.0F, 0.0F, 0.0F, 0.0F}, false, &zero);
}

// ---- BundleAnimation ----

void BundleAnimation::Prepare() {
    // A flag of its own is needed because the sequence stays null when there are no parts, so its
    // absence cannot tell whether this has run.
    if (_prepared) {
        return;
    }
    _prepared = true;
    if (_hidingTransforms.empty()) {
        return;
    }
    _purchasedAnimationSequence = Kept();
    for (const auto& part : _hidingTransforms) {
        if (Engine::Transform* live = part.Get()) {
            // Joining each part starts them all together, so five parts with a duration of 0.3 are
            // gone after 0.3 seconds, not 1.5.
            _purchasedAnimationSequence->Join(Engine::Tweens::ScaleTo(*live, 0.0F, _hideDuration));
        }
    }
}

void BundleAnimation::OnDestroy() {
    Stop(_purchasedAnimationSequence);
}

void BundleAnimation::ScaleAll(float scale) {
    for (const auto& part : _hidingTransforms) {
        ScaleOf(part, scale);
    }
}

void BundleAnimation::PlayPurchasedAnimation() {
    Prepare();
    // Prepare leaves no sequence for an empty list, and then there is nothing to play.
    if (_purchasedAnimationSequence) {
        _purchasedAnimationSequence->Restart();
    }
}

// Scales the parts directly, so it works whether or not the sequence was ever built.
void BundleAnimation::CompletePurchasedAnimation() {
    ScaleAll(0.0F);
}

// Full size is taken to be 1 for each part, whatever scale it had before it was hidden.
void BundleAnimation::ResetAnimation() {
    ScaleAll(1.0F);
}

} // namespace VT::Shop
